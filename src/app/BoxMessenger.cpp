#include "app/BoxMessenger.h"

#include "core/Version.h"

#include <QApplication>
#include <QMessageBox>

namespace markora {

namespace {
QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}
} // namespace

QWidget* BoxMessenger::owner() const
{
    // A box over a window that is not on the screen yet (the main window during the first-run
    // set-up) would be placed around that window's unshown corner: centre it on the screen.
    return m_parent && m_parent->isVisible() ? m_parent : nullptr;
}

void BoxMessenger::show(MessageKind kind, const QString& text)
{
    QMessageBox box(iconFor(kind), applicationTitle(), displayText(text), QMessageBox::Ok, owner());
    box.setButtonText(QMessageBox::Ok, QStringLiteral("OK"));
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
}

Answer BoxMessenger::ask(QuestionKind kind, const QString& text)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok | QMessageBox::Cancel;
    if (kind == QuestionKind::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (kind == QuestionKind::YesNoCancel)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, applicationTitle(), displayText(text), buttons, owner());
    const struct
    {
        QMessageBox::StandardButton button;
        const char* text;
    } captions[] = {{QMessageBox::Yes, "Ya"},
                    {QMessageBox::No, "Tidak"},
                    {QMessageBox::Ok, "OK"},
                    {QMessageBox::Cancel, "Batal"}};
    for (const auto& c : captions)
        if (buttons & c.button)
            box.setButtonText(c.button, QString::fromLatin1(c.text));
    // Esc and the close box answer Cancel when there is one, No otherwise.
    if (kind == QuestionKind::YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int pressed = box.exec();
    QApplication::restoreOverrideCursor();
    switch (pressed) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

} // namespace markora
