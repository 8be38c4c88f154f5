#include "core/SqlNames.h"

#include "core/ResultColumns.h"

#include <QRegularExpression>

namespace markora {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

const QStringList& SqlNames::firstVersionTables()
{
    static const QStringList names = {
        QStringLiteral("murid$"),     QStringLiteral("kelas$"), QStringLiteral("matapelajaran$"),
        QStringLiteral("pengguna$"),  QStringLiteral("ujian$"), QStringLiteral("keterangangred$"),
        QStringLiteral("kedudukan$"),
    };
    return names;
}

const QStringList& SqlNames::fixedTables()
{
    static const QStringList names = firstVersionTables() + QStringList{
                                                                QStringLiteral("versiskema$"),
                                                                QStringLiteral("statuskeputusan$"),
                                                                QStringLiteral("sejarahmarkah$"),
                                                            };
    return names;
}

bool SqlNames::isFixedTable(const QString& name)
{
    return fixedTables().contains(name, Qt::CaseInsensitive);
}

bool SqlNames::isTestName(const QString& name)
{
    if (name.isEmpty() || name.size() > maxTestNameLength || !isAsciiLetter(name.at(0)))
        return false;
    for (QChar c : name)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != QLatin1Char('_'))
            return false;
    return true;
}

const QStringList& SqlNames::fixedIndexes()
{
    static const QStringList names = {QStringLiteral("KodIdx"), QStringLiteral("MuridKelasIdx")};
    return names;
}

bool SqlNames::isReservedTestName(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("pg_"), Qt::CaseInsensitive) ||
           fixedIndexes().contains(name, Qt::CaseInsensitive);
}

bool SqlNames::isSubjectCode(const QString& code)
{
    return code.size() == 2 && isAsciiDigit(code.at(0)) && isAsciiDigit(code.at(1));
}

bool SqlNames::isSubjectColumn(const QString& column)
{
    return isMarkColumn(column) || isGradeColumn(column);
}

bool SqlNames::isMarkColumn(const QString& column)
{
    return column.size() == 3 && column.at(0) == QLatin1Char('m') && isSubjectCode(column.mid(1));
}

bool SqlNames::isGradeColumn(const QString& column)
{
    return column.size() == 3 && column.at(0) == QLatin1Char('g') && isSubjectCode(column.mid(1));
}

QString SqlNames::subjectCodeOf(const QString& column)
{
    return isSubjectColumn(column) ? column.mid(1) : QString();
}

QString SqlNames::markColumn(const QString& code)
{
    return isSubjectCode(code) ? QStringLiteral("m") + code : QString();
}

QString SqlNames::gradeColumn(const QString& code)
{
    return isSubjectCode(code) ? QStringLiteral("g") + code : QString();
}

const QStringList& SqlNames::resultColumns()
{
    static const QStringList names = [] {
        QStringList out;
        for (const ResultColumnSpec& c : resultColumnTable())
            out << c.name;
        return out;
    }();
    return names;
}

bool SqlNames::isResultColumn(const QString& column)
{
    return resultColumns().contains(column, Qt::CaseInsensitive);
}

std::optional<QString> SqlNames::testTable(const SqlDialect& dialect, const QString& testName)
{
    if (!isTestName(testName))
        return std::nullopt;
    return dialect.tableName(testName);
}

std::optional<ColumnDefinition> ColumnDefinition::parse(const QString& definition)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\w+)\\s+(\\w+(?:\\(\\d{1,4}\\))?)(?:\\s+default\\s+(-?\\d+(?:\\.\\d+"
                       ")?))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = form.match(definition);
    if (!m.hasMatch())
        return std::nullopt;
    ColumnDefinition def{m.captured(1), m.captured(2), m.captured(3)};
    if (!SqlNames::isSubjectColumn(def.name) && !SqlNames::isResultColumn(def.name))
        return std::nullopt;
    if (SqlDialect().columnType(def.type).isEmpty() ||
        def.type.compare(QLatin1String("AutoInc"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return def;
}

QString ColumnDefinition::toSql(const SqlDialect& dialect) const
{
    QString sql = name + QLatin1Char(' ') + dialect.columnType(type);
    if (!defaultValue.isEmpty())
        sql += QStringLiteral(" default ") + defaultValue;
    return sql;
}

} // namespace markora
