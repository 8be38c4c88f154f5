#pragma once

#include "pickers/widgets/CheckListPicker.h"

namespace markora {

// "Pilih Mata Pelajaran": every subject of the current test, sorted, also one whose code is no
// longer a known subject; OK with nothing ticked gives an empty list without a message.
class TfrmPilihMPelEx : public CheckListPicker
{
    Q_OBJECT
public:
    // items: SubjectChoices::everyOfTest.
    TfrmPilihMPelEx(const QList<ChoiceItem>& items, Messenger& messenger,
                    QWidget* parent = nullptr);

private:
    static Setup setup(const QList<ChoiceItem>& items);
};

} // namespace markora
