#include "core/SqlDialect.h"

#include <QRegularExpression>

namespace markora {

QString SqlDialect::columnType(const QString& type) const
{
    const QString t = type.trimmed().toLower();
    if (t == QLatin1String("autoinc"))
        return autoIncKey();
    if (t == QLatin1String("integer") || t == QLatin1String("int"))
        return QStringLiteral("integer");
    if (t == QLatin1String("byte") || t == QLatin1String("smallint"))
        return QStringLiteral("smallint");
    static const QRegularExpression sized(
        QStringLiteral("^(char|varchar|text|float)\\s*\\((\\d{1,4})\\)$"));
    const auto m = sized.match(t);
    if (m.hasMatch()) {
        const QString base = m.captured(1);
        const QString size = m.captured(2);
        // The server's float(2)/float(3) are double precision: the percentage and grade
        // average keep the unrounded quotient. (PostgreSQL's own float(2) would be real.)
        if (base == QLatin1String("float"))
            return QStringLiteral("double precision");
        // Text of the given size. varchar keeps PostgreSQL from padding marks with blanks.
        return QStringLiteral("varchar(") + size + QLatin1Char(')');
    }
    if (t == QLatin1String("text"))
        return QStringLiteral("text");
    // The time a row was written: on the server its own clock, given by the column's
    // default; elsewhere the program writes the workstation's time as "yyyy-MM-dd hh:mm:ss".
    if (t == QLatin1String("writtenat"))
        return m_kind == Kind::PostgreSQL
                   ? QStringLiteral("timestamp(0) not null default localtimestamp(0)")
                   : QStringLiteral("varchar(19) not null");
    if (t == QLatin1String("float") || t == QLatin1String("double"))
        return QStringLiteral("double precision");
    return {};
}

QString SqlDialect::autoIncKey() const
{
    return m_kind == Kind::PostgreSQL ? QStringLiteral("serial primary key")
                                      : QStringLiteral("integer primary key autoincrement");
}

QString SqlDialect::firstChar(const QString& expression) const
{
    return QStringLiteral("substr(") + expression + QStringLiteral(", 1, 1)");
}

QString SqlDialect::beginTransaction() const
{
    return m_kind == Kind::PostgreSQL ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString SqlDialect::tableName(const QString& validatedName) const
{
    const QString quoted = objectName(validatedName);
    return m_kind == Kind::PostgreSQL ? QStringLiteral("public.") + quoted : quoted;
}

QString SqlDialect::objectName(const QString& validatedName) const
{
    const QString n = m_kind == Kind::PostgreSQL ? validatedName.toLower() : validatedName;
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace markora
