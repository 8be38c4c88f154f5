#pragma once

#include <QDialog>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace markora {

// What every picker window shares: its name and caption, a heading, the buttons "OK"
// (default) and "Batal", and its place in the middle of the screen. A fixed window cannot be
// resized; a sizeable one (the check lists) can.
class PickerDialog : public QDialog
{
    Q_OBJECT
public:
    QPushButton* okButton() const { return m_ok; }

protected:
    enum class Border { Fixed, Sizeable };
    enum class Buttons { OkCancel, OkOnly };

    PickerDialog(const QString& objectName, const QString& caption, Border border, QWidget* parent);

    QLabel* addHeading(QBoxLayout* layout, const QString& text);
    // Adds the buttons at the end of `layout`. OK runs confirm(); "Batal" rejects.
    void addButtons(QBoxLayout* layout, Buttons buttons);
    // Called when OK is pressed; closes the window with OK.
    virtual void confirm() { accept(); }

    void showEvent(QShowEvent* event) override;

private:
    Border m_border;
    QPushButton* m_ok = nullptr;
};

} // namespace markora
