#include "login/TfrmLogin.h"

#include "ui/NoBlankFilter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace markora {

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmLogin"));
    setWindowTitle(QStringLiteral("Login..."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_login = new QLineEdit(this);
    m_login->setObjectName(QStringLiteral("edLogin"));
    m_login->setMaxLength(8);
    NoBlankFilter::install(m_login);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setMaxLength(8);
    m_password->setEchoMode(QLineEdit::Password);
    NoBlankFilter::install(m_password);
    m_server = new QLineEdit(this);
    m_server->setObjectName(QStringLiteral("edServer"));
    form->addRow(QStringLiteral("Nama login"), m_login);
    form->addRow(QStringLiteral("Kata laluan"), m_password);
    form->addRow(QStringLiteral("Server"), m_server);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Batal"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnBatal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_login->setFocus();
}

QString TfrmLogin::loginName() const { return m_login->text().trimmed(); }
QString TfrmLogin::password() const { return m_password->text().trimmed(); }
QString TfrmLogin::server() const { return m_server->text().trimmed(); }

} // namespace markora
