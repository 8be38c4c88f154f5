#pragma once

#include <QString>
#include <QVariant>

namespace markora {

// One user account (a row of AccountStore's table).
struct Account
{
    QString loginName;
    QString passwordHash;
    QString name;
    QVariant level; // may be null in a row made by hand
    QString kelas;
    QString tingkatan;
};

} // namespace markora
