#include "login/TfrmTukarKatalaluan.h"

#include "ui/NoBlankFilter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace markora {

TfrmTukarKatalaluan::TfrmTukarKatalaluan(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmTukarKatalaluan"));
    setWindowTitle(QStringLiteral("Tukar Katalaluan"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Sila taipkan kata laluan semasa dan kata laluan baru. Sila ulang taip kata laluan baru untuk kepastian."), this);
    intro->setWordWrap(true);
    intro->setMinimumWidth(300);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    auto secret = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(8);
        e->setEchoMode(QLineEdit::Password);
        NoBlankFilter::install(e);
        return e;
    };
    m_current = secret(QStringLiteral("edSemasa"));
    m_new = secret(QStringLiteral("edBaru"));
    m_again = secret(QStringLiteral("edUlang"));
    form->addRow(QStringLiteral("Kata laluan semasa"), m_current);
    form->addRow(QStringLiteral("Kata laluan baru"), m_new);
    form->addRow(QStringLiteral("Ulang taip"), m_again);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Batal"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmTukarKatalaluan::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_current->setFocus();
}

QString TfrmTukarKatalaluan::current() const { return m_current->text().trimmed(); }
QString TfrmTukarKatalaluan::newPassword() const { return m_new->text().trimmed(); }
QString TfrmTukarKatalaluan::again() const { return m_again->text().trimmed(); }

} // namespace markora
