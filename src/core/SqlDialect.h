#pragma once

#include <QString>

namespace markora {

// The few places where SQLite and PostgreSQL differ. Statements are otherwise written once,
// with unquoted names (both engines then compare names without regard to case) and with
// every value bound.
class SqlDialect
{
public:
    enum class Kind
    {
        SQLite,
        PostgreSQL
    };

    explicit SqlDialect(Kind kind = Kind::SQLite) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    bool isPostgres() const { return m_kind == Kind::PostgreSQL; }

    // Maps a column type as the school's statements write it ("AutoInc", "Integer",
    // "byte", "char(2)", "float(2)", "text(40)", "WrittenAt", ...) to the engine's type. Returns an
    // empty string for a type that is not known, so a caller never passes text through unchecked.
    QString columnType(const QString& type) const;

    // The auto-numbered key column type (already a primary key).
    QString autoIncKey() const;

    // First character of a text expression (the server's "substring(x from 1 for 1)").
    QString firstChar(const QString& expression) const;

    // Start of a write transaction. SQLite takes the write lock at once, so two workstations
    // never both read and then fail to write.
    QString beginTransaction() const;

    // A table name as it goes into a statement. The name must already have passed the name
    // rules; it is quoted so that test names such as ORDER work, and PostgreSQL gets it in
    // lower case, the form its unquoted references fold to, and in the schema "public", so
    // that a name such as pg_class never resolves to one of the server's own tables.
    QString tableName(const QString& validatedName) const;
    // The name of an index or constraint as it goes into a statement: quoted like a table
    // name but never schema-qualified (PostgreSQL puts an index beside its table).
    QString objectName(const QString& validatedName) const;

private:
    Kind m_kind;
};

} // namespace markora
