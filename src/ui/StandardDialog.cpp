#include "ui/StandardDialog.h"

#include "core/Messenger.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace markora {

StandardDialog::StandardDialog(const QString& objectName, const QString& caption, Border border,
                               QWidget* parent)
    : QDialog(parent), m_border(border)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(border == Border::Sizeable);
}

QLabel* StandardDialog::addHeading(QBoxLayout* layout, const QString& text)
{
    auto* heading = new QLabel(text, this);
    heading->setObjectName(QStringLiteral("lblTajuk"));
    heading->setWordWrap(false);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    return heading;
}

void StandardDialog::addButtons(QBoxLayout* layout, Buttons buttons)
{
    auto* box = new QDialogButtonBox(this);
    m_ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    if (buttons == Buttons::OkCancel)
        box->addButton(QStringLiteral("Batal"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("btnBatal"));
    connect(box, &QDialogButtonBox::accepted, this, [this] { confirm(); });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    if (m_border == Border::Fixed)
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool StandardDialog::closeWithoutSaving(Messenger& messenger, const QString& question, bool changed)
{
    if (!changed)
        return true;
    switch (messenger.yesNoCancel(question)) {
    case Answer::Yes:
        confirm();
        return false;
    case Answer::No:
        return true;
    default:
        return false;
    }
}

void StandardDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window shown maximised or minimised keeps its place and state.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void StandardDialog::commitOpenEditor(QAbstractItemView* grid)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->parentWidget() != grid->viewport())
        return;
    QMetaObject::invokeMethod(grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, focused));
    QMetaObject::invokeMethod(
        grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, focused),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

} // namespace markora
