#pragma once

#include "core/ChoiceItem.h"
#include "ui/StandardDialog.h"

#include <QStringList>

class QComboBox;

namespace markora {

// "Pilih Murid": "Semua murid" (selected first) or one of the pupils given ("ID - NAMA").
class TfrmPilihMurid : public StandardDialog
{
    Q_OBJECT
public:
    explicit TfrmPilihMurid(const QList<ChoiceItem>& pupils, QWidget* parent = nullptr);

    static QString everyPupilItem() { return QStringLiteral("Semua murid"); }

    QStringList items() const;
    void select(int index);
    // The selected pupil's ID; 0 for "Semua murid".
    qint64 chosenId() const;

private:
    QComboBox* m_list;
};

} // namespace markora
