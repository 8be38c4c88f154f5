#pragma once

#include <QDialog>

class QAbstractItemView;
class QBoxLayout;
class QLabel;
class QPushButton;

namespace markora {

class Messenger;

// What the program's dialogs share: their name and caption, a bold heading, the buttons
// "OK" (default) and "Batal", and their place in the middle of the screen. A fixed dialog
// cannot be resized; a sizeable one (check lists, grids) can.
class StandardDialog : public QDialog
{
    Q_OBJECT
public:
    QPushButton* okButton() const { return m_ok; }

protected:
    enum class Border
    {
        Fixed,
        Sizeable
    };
    enum class Buttons
    {
        OkCancel,
        OkOnly
    };

    StandardDialog(const QString& objectName, const QString& caption, Border border,
                   QWidget* parent);

    QLabel* addHeading(QBoxLayout* layout, const QString& text);
    // Adds the buttons at the end of `layout`. OK runs confirm(); "Batal" rejects.
    void addButtons(QBoxLayout* layout, Buttons buttons);
    // Takes what an editor still open in the grid holds into the grid's model and closes it.
    static void commitOpenEditor(QAbstractItemView* grid);
    // Called when OK is pressed; closes the window with OK.
    virtual void confirm() { accept(); }
    // For a reject() (close box, Alt+F4, Esc) of a window whose changes wait for OK: with
    // `changed`, asks `question` with Ya, Tidak and Batal. Ya runs confirm() (the window
    // closes once they are saved) and Batal keeps the window: both return false. Tidak, and
    // no change at all, return true: the caller drops the changes and closes.
    bool closeWithoutSaving(Messenger& messenger, const QString& question, bool changed);

    void showEvent(QShowEvent* event) override;

private:
    Border m_border;
    QPushButton* m_ok = nullptr;
};

} // namespace markora
