#pragma once

#include "pickers/widgets/CheckListPicker.h"

namespace markora {

// "Pilih Mata Pelajaran": every subject; OK with nothing ticked gives an empty list without a
// message.
class TfrmPilihMataPelajaran : public CheckListPicker
{
    Q_OBJECT
public:
    // items: SubjectChoices::all. When it is empty the caller shows emptyMessage() first.
    TfrmPilihMataPelajaran(const QList<ChoiceItem>& items, Messenger& messenger,
                           QWidget* parent = nullptr);

    static QString emptyMessage(); // "Tiada mata pelajaran."

private:
    static Setup setup(const QList<ChoiceItem>& items);
};

} // namespace markora
