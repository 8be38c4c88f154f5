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
    else if (kind == QuestionKind::NoCancel)
        buttons = QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, applicationTitle(), displayText(text), buttons, owner());
    if (buttons.testFlag(QMessageBox::Yes))
        box.setButtonText(QMessageBox::Yes, QStringLiteral("Ya"));
    if (buttons.testFlag(QMessageBox::No))
        box.setButtonText(QMessageBox::No, QStringLiteral("Tidak"));
    if (buttons.testFlag(QMessageBox::Ok))
        box.setButtonText(QMessageBox::Ok, QStringLiteral("OK"));
    if (buttons.testFlag(QMessageBox::Cancel))
        box.setButtonText(QMessageBox::Cancel, QStringLiteral("Batal"));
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
