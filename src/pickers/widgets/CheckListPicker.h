#pragma once

#include "pickers/PickerRules.h"
#include "ui/StandardDialog.h"

#include <QStringList>

class QCheckBox;
class QListWidget;

namespace markora {

class Messenger;

// The window of the pickers that choose several classes or subjects: a check list filling the
// window, the check box "Semua" (ticks or unticks every item) and the buttons. OK always
// closes with OK; the result is the codes of the ticked items in list order, or empty. The
// caller loads the items first; the window shows only what it is given.
class CheckListPicker : public StandardDialog
{
    Q_OBJECT
public:
    struct Setup
    {
        QString objectName;
        QString caption;
        QString heading;
        QList<ChoiceItem> items;
        // With nothing to offer OK is disabled (the caller has said why before building the
        // window); otherwise OK stays enabled.
        bool okNeedsItems = false;
        // Shown when OK is pressed with nothing ticked; empty: no message.
        QString nothingTickedMessage;
    };

    static QString classHeading();   // "Sila pilih kelas-kelas daripada di bawah"
    static QString subjectHeading(); // "Sila pilih mata pelajaran daripada di bawah"

    CheckListPicker(const Setup& setup, Messenger& messenger, QWidget* parent = nullptr);

    QStringList items() const;
    QStringList tickedItems() const;
    // Set when OK is pressed.
    QStringList chosenCodes() const { return m_chosen; }
    int tickedCount() const { return int(m_chosen.size()); }

protected:
    void confirm() override;

private:
    void tickAll(bool ticked);

    Messenger& m_messenger;
    QString m_nothingTicked;
    QListWidget* m_list;
    QCheckBox* m_all;
    QStringList m_chosen;
};

} // namespace markora
