#include "data/SubjectStore.h"

#include "core/SqlStatement.h"

namespace markora {

namespace {

std::optional<int> boundOf(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

QStringList SubjectStore::columns()
{
    return {kod(),         ringkas(),     mataPelajaran(), ambilKira(),
            lowerBound(1), lowerBound(2), lowerBound(3),   lowerBound(4)};
}

std::optional<QList<Subject>> SubjectStore::all(Tdata& data, QString* error)
{
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select ") + columns().join(QStringLiteral(", ")) +
                  QStringLiteral(" from ") + table() + QStringLiteral(" order by ") + kod());
    if (!r) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    QList<Subject> subjects;
    for (int row = 0; row < r.rows.rowCount(); ++row) {
        Subject s;
        s.kod = r.rows.text(row, kod());
        s.ringkas = r.rows.text(row, ringkas());
        s.nama = r.rows.text(row, mataPelajaran());
        // As stored: a subject counts only where it holds exactly "YA".
        s.ambilKira = r.rows.value(row, ambilKira()).toString();
        for (int i = 0; i < int(s.lower.size()); ++i)
            s.lower[i] = boundOf(r.rows.value(row, lowerBound(i + 1)));
        subjects << s;
    }
    return subjects;
}

std::optional<QStringList> SubjectStore::codes(Tdata& data, QString* error)
{
    const std::optional<QList<Subject>> subjects = all(data, error);
    if (!subjects)
        return std::nullopt;
    QStringList out;
    for (const Subject& s : *subjects)
        out << s.kod;
    return out;
}

Result<QHash<QString, QString>> SubjectStore::namesByCode(Tdata& data)
{
    QString error;
    const std::optional<QList<Subject>> subjects = all(data, &error);
    if (!subjects)
        return Error{readFailedMessage(), error};
    QHash<QString, QString> names;
    for (const Subject& s : *subjects)
        names.insert(s.kod, s.nama);
    return names;
}

std::optional<qint64> SubjectStore::count(Tdata& data, QString* error)
{
    return SqlStatement::number(data, QStringLiteral("select count(*) from ") + table(), {}, error);
}

SqlResult SubjectStore::insert(Tdata& data, const Subject& subject)
{
    QVariantList values{subject.kod, subject.ringkas, subject.nama, subject.ambilKira};
    for (const std::optional<int>& bound : subject.lower)
        values << (bound ? QVariant(*bound) : QVariant(QMetaType(QMetaType::Int)));
    return SqlStatement::exec(data,
                              QStringLiteral("insert into ") + table() + QStringLiteral(" (") +
                                  columns().join(QStringLiteral(", ")) +
                                  QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?)"),
                              values);
}

} // namespace markora
