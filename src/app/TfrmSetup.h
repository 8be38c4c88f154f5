#pragma once

#include "ui/StandardDialog.h"

class QLineEdit;

namespace markora {

// First start on a new embedded database: the first Administrator's login name, name and
// password (typed twice).
class TfrmSetup : public StandardDialog
{
    Q_OBJECT
public:
    explicit TfrmSetup(QWidget* parent = nullptr);

    QString adminLogin() const;
    QString adminName() const;
    QString password() const;
    QString passwordAgain() const;
    void setValues(const QString& login, const QString& name);

private:
    QLineEdit* m_login;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_again;
};

} // namespace markora
