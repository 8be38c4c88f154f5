#pragma once

#include "core/SqlDialect.h"

#include <optional>
#include <QStringList>

namespace markora {

// The only names ever pasted into statement text are test table names and subject column
// names. These rules decide what such a name may be; the statement builders (the test-table
// definitions in testfiles, the rows in data) refuse anything else, so a hostile name never
// reaches the database.
class SqlNames
{
public:
    static constexpr int maxTestNameLength = 15;

    // The fixed tables every installation has.
    static const QStringList& fixedTables();
    // The fixed tables every database of the program has had from its first version: what
    // tells one of its databases from another. A later version's tables (the trail of mark
    // changes) are made when an older database is brought up to date.
    static const QStringList& firstFixedTables();
    static bool isFixedTable(const QString& name);
    // 1 to 15 ASCII letters, digits and underscores, the first a letter.
    static bool isTestName(const QString& name);
    // The indexes of the fixed tables; they share one namespace with the tables.
    static const QStringList& fixedIndexes();
    // A name that passes the test name rule but that a new test may not take: a fixed
    // table's index, or a name the engines keep for themselves (sqlite_..., pg_...).
    static bool isReservedTestName(const QString& name);
    // Exactly two ASCII digits.
    static bool isSubjectCode(const QString& code);
    // "m" or "g" followed by a subject code (lower-case letter; MPGagalSatu is not one).
    static bool isSubjectColumn(const QString& column);
    static bool isMarkColumn(const QString& column);
    static bool isGradeColumn(const QString& column);
    // The code of a subject column ("m03" -> "03"); empty for any other name.
    static QString subjectCodeOf(const QString& column);
    // "m" + code and "g" + code; empty when the code breaks the rule.
    static QString markColumn(const QString& code);
    static QString gradeColumn(const QString& code);
    // The result columns of every test table, in order.
    static const QStringList& resultColumns();
    static bool isResultColumn(const QString& column);
    // A test table as statements name it: quoted, and on PostgreSQL in lower case and in the
    // schema public. nullopt for a name that breaks the test name rule.
    static std::optional<QString> testTable(const SqlDialect& dialect, const QString& testName);
};

// One column of a test table as its definition is written: "BilA byte default 0".
struct ColumnDefinition
{
    QString name;
    QString type;
    QString defaultValue; // empty: no default

    // Accepts only a result column or a subject column, a known type and a numeric default.
    static std::optional<ColumnDefinition> parse(const QString& definition);
    QString toSql(const SqlDialect& dialect) const;
};

} // namespace markora
