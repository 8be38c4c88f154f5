#include "data/TestRows.h"

#include "core/BulkUpdate.h"
#include "core/EngineHandles.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ClassStore.h"
#include "data/PupilStore.h"

#include <algorithm>
#include <charconv>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace markora {

namespace {

using LiteStatement = EngineHandles::LiteStatement;
using PgResult = EngineHandles::PgResult;

bool parseId(const char* text, int size, qint64* id)
{
    const auto [end, ec] = std::from_chars(text, text + size, *id);
    return ec == std::errc() && end == text + size;
}

} // namespace

// ---- TestRows ---------------------------------------------------------------------------------

TestRows::TestRows(Tdata& data, const QString& testName)
    : m_data(data), m_testName(testName), m_table(SqlNames::testTable(data.dialect(), testName))
{
}

TestRows::~TestRows() = default;

bool TestRows::valid() const
{
    return m_table.has_value();
}

int TestRows::engineRowsPerStatement(const Tdata& data)
{
    return data.dialect().isPostgres() ? serverRowsPerStatement : defaultRowsPerStatement;
}

std::optional<bool> TestRows::resultsProcessed() const
{
    if (!m_table)
        return std::nullopt;
    const SqlResult r = SqlStatement::select(m_data, QStringLiteral(" select GP from ") + *m_table +
                                                         QStringLiteral(" where GP is Null"));
    if (!r)
        return std::nullopt;
    return r.rows.isEmpty();
}

std::optional<QList<ClassInTest>> TestRows::classes() const
{
    if (!m_table)
        return std::nullopt;
    const SqlResult r = SqlStatement::select(m_data, ClassStore::withRowsInSql(*m_table));
    if (!r)
        return std::nullopt;
    QList<ClassInTest> out;
    for (int row = 0; row < r.rows.rowCount(); ++row)
        out << ClassInTest{r.rows.text(row, QStringLiteral("Kod")),
                           r.rows.text(row, QStringLiteral("Nama"))};
    return out;
}

std::optional<int> TestRows::countOfClass(const QString& classCode) const
{
    if (!m_table)
        return std::nullopt;
    const std::optional<qint64> n = SqlStatement::number(
        m_data,
        QStringLiteral("select count(*)") + PupilStore::fromPupilsInTest(*m_table) +
            QStringLiteral(" where ") + PupilStore::ofClasses(1),
        {classCode});
    return n ? std::optional<int>(int(*n)) : std::nullopt;
}

std::optional<DataSet> TestRows::pupilsOfClass(const QString& classCode) const
{
    if (!m_table)
        return std::nullopt;
    using F = PupilStore::Field;
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select ") + PupilStore::selected({F::Id, F::NamaMurid, F::NoSijilLahir}) +
            PupilStore::fromPupilsInTest(*m_table) + QStringLiteral(" where ") +
            PupilStore::ofClasses(1) + QStringLiteral(" order by ") + PupilStore::byNameThenId(),
        {classCode});
    if (!r)
        return std::nullopt;
    return r.rows;
}

const QStringList& TestRows::resultFields()
{
    static const QStringList names = {
        QStringLiteral("NamaMurid"),    QStringLiteral("Kelas"),
        QStringLiteral("AngkaGiliran"), QStringLiteral("NoSijilLahir"),
        QStringLiteral("BilA"),         QStringLiteral("BilB"),
        QStringLiteral("BilC"),         QStringLiteral("BilD"),
        QStringLiteral("BilE"),         QStringLiteral("BilT"),
        QStringLiteral("SemuaA"),       QStringLiteral("SemuaLulus"),
        QStringLiteral("GagalSatu"),    QStringLiteral("MPGagalSatu"),
        QStringLiteral("Jumlah"),       QStringLiteral("Peratus"),
        QStringLiteral("GP"),           QStringLiteral("WajibLulus"),
        QStringLiteral("JumlahMP"),     QStringLiteral("KedKelas"),
        QStringLiteral("KedTingkatan"),
    };
    return names;
}

std::optional<DataSet> TestRows::resultsOfClasses(const QStringList& classCodes) const
{
    if (!m_table)
        return std::nullopt;
    const QStringList& fields = resultFields();
    DataSet out(fields);
    if (classCodes.isEmpty())
        return out;
    // The first fields are the pupil's, the rest the test table's.
    using F = PupilStore::Field;
    const QList<F> pupilFields{F::NamaMurid, F::Kelas, F::AngkaGiliran, F::NoSijilLahir};
    const QString& t = *m_table;
    QStringList columns{PupilStore::selected(pupilFields)};
    for (qsizetype f = pupilFields.size(); f < fields.size(); ++f)
        columns << t + QLatin1Char('.') + fields.at(f) + QStringLiteral(" as ") + fields.at(f);
    QVariantList values;
    for (const QString& code : classCodes)
        values << code;
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
            PupilStore::fromPupilsInTest(t) + QStringLiteral(" where ") +
            PupilStore::ofClasses(int(classCodes.size())) + QStringLiteral(" order by ") +
            PupilStore::column(F::Kelas) + QStringLiteral(", ") + t +
            QStringLiteral(".KedKelas, ") + PupilStore::byNameThenId(),
        values);
    if (!r)
        return std::nullopt;
    // Fields by name, without regard to case: PostgreSQL gives them in lower case.
    QList<int> at;
    for (const QString& f : fields) {
        at << r.rows.fieldIndex(f);
        if (at.last() < 0)
            return std::nullopt;
    }
    auto isText = [](const QString& f) {
        return f == QLatin1String("NamaMurid") || f == QLatin1String("Kelas") ||
               f == QLatin1String("AngkaGiliran") || f == QLatin1String("NoSijilLahir") ||
               f == QLatin1String("MPGagalSatu");
    };
    auto isReal = [](const QString& f) {
        return f == QLatin1String("Peratus") || f == QLatin1String("GP");
    };
    for (int row = 0; row < r.rows.rowCount(); ++row) {
        QVariantList typed;
        typed.reserve(fields.size());
        for (int f = 0; f < fields.size(); ++f) {
            const QVariant v = r.rows.value(row, at.at(f));
            if (v.isNull())
                typed << QVariant();
            else if (isText(fields.at(f)))
                typed << v.toString();
            else if (isReal(fields.at(f)))
                typed << v.toDouble();
            else
                typed << v.toLongLong();
        }
        out.appendRow(typed);
    }
    return out;
}

namespace {

// "case when coalesce(trim(<column>), '') = '' then 1 else 0 end": 1 where nothing is entered.
QString missingFlag(const QString& column)
{
    return QStringLiteral("case when coalesce(trim(") + column +
           QStringLiteral("), '') = '' then 1 else 0 end");
}

// The mark or grade column of a subject of table `t`, as the completeness check reads it.
QString enteredColumn(const QString& t, const QString& code, TestRows::Entered entered)
{
    return t + QLatin1Char('.') +
           (entered == TestRows::Entered::Grades ? SqlNames::gradeColumn(code)
                                                 : SqlNames::markColumn(code));
}

} // namespace

std::optional<QList<MissingCount>> TestRows::missingCounts(const QStringList& classCodes,
                                                           const QStringList& codes,
                                                           Entered entered) const
{
    if (!m_table)
        return std::nullopt;
    for (const QString& code : codes)
        if (!SqlNames::isSubjectCode(code))
            return std::nullopt;
    QList<MissingCount> out;
    if (classCodes.isEmpty() || codes.isEmpty())
        return out;
    const QString& t = *m_table;
    QStringList sums;
    for (const QString& code : codes)
        sums << QStringLiteral("sum(") + missingFlag(enteredColumn(t, code, entered)) +
                    QLatin1Char(')');
    QVariantList values;
    for (const QString& c : classCodes)
        values << c;
    const QString kelas = PupilStore::column(PupilStore::Field::Kelas);
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select ") + kelas + QStringLiteral(", ") + sums.join(QStringLiteral(", ")) +
            PupilStore::fromPupilsInTest(t) + QStringLiteral(" where ") +
            PupilStore::ofClasses(int(classCodes.size())) + QStringLiteral(" group by ") + kelas +
            QStringLiteral(" order by ") + kelas,
        values);
    if (!r)
        return std::nullopt;
    for (int row = 0; row < r.rows.rowCount(); ++row) {
        const QString kelas = r.rows.value(row, 0).toString();
        for (int c = 0; c < codes.size(); ++c)
            if (const int n = r.rows.value(row, c + 1).toInt(); n > 0)
                out << MissingCount{kelas, codes.at(c), n};
    }
    return out;
}

std::optional<QList<MissingEntry>> TestRows::missingEntries(const QStringList& classCodes,
                                                            const QStringList& codes,
                                                            Entered entered) const
{
    if (!m_table)
        return std::nullopt;
    for (const QString& code : codes)
        if (!SqlNames::isSubjectCode(code))
            return std::nullopt;
    QList<MissingEntry> out;
    if (classCodes.isEmpty() || codes.isEmpty())
        return out;
    const QString& t = *m_table;
    QStringList flags, any;
    for (const QString& code : codes) {
        const QString column = enteredColumn(t, code, entered);
        flags << missingFlag(column);
        any << QStringLiteral("coalesce(trim(") + column + QStringLiteral("), '') = ''");
    }
    QVariantList values;
    for (const QString& c : classCodes)
        values << c;
    using F = PupilStore::Field;
    const QString kelas = PupilStore::column(F::Kelas);
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select ") + kelas + QStringLiteral(", ") + PupilStore::column(F::Id) +
            QStringLiteral(", ") + PupilStore::column(F::NamaMurid) + QStringLiteral(", ") +
            flags.join(QStringLiteral(", ")) + PupilStore::fromPupilsInTest(t) +
            QStringLiteral(" where ") + PupilStore::ofClasses(int(classCodes.size())) +
            QStringLiteral(" and (") + any.join(QStringLiteral(" or ")) +
            QStringLiteral(") order by ") + kelas + QStringLiteral(", ") +
            PupilStore::byNameThenId(),
        values);
    if (!r)
        return std::nullopt;
    // The rows come by class and name; within a class the subjects go in the order of `codes`.
    const DataSet& set = r.rows;
    for (int first = 0; first < set.rowCount();) {
        const QString kelas = set.value(first, 0).toString();
        int end = first;
        while (end < set.rowCount() && set.value(end, 0).toString() == kelas)
            ++end;
        for (int c = 0; c < codes.size(); ++c)
            for (int row = first; row < end; ++row)
                if (set.value(row, c + 3).toInt() == 1)
                    out << MissingEntry{kelas, codes.at(c), set.value(row, 1).toLongLong(),
                                        set.value(row, 2).toString()};
        first = end;
    }
    return out;
}

std::optional<DataSet> TestRows::slipRowsOfClasses(const QStringList& classCodes) const
{
    if (!m_table)
        return std::nullopt;
    const QString& t = *m_table;
    QVariantList values;
    for (const QString& code : classCodes)
        values << code;
    // No class: the same columns, no row.
    const QString where = classCodes.isEmpty() ? QStringLiteral(" where 1 = 0")
                                               : QStringLiteral(" where ") +
                                                     PupilStore::ofClasses(int(classCodes.size()));
    using F = PupilStore::Field;
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select ") +
            PupilStore::selected({F::NamaMurid, F::AngkaGiliran, F::NoSijilLahir, F::Kelas}) +
            QStringLiteral(", ") + ClassStore::nameAs(PupilStore::namaKelas()) +
            QStringLiteral(", ") + t + QStringLiteral(".*") +
            PupilStore::fromPupilsInTest(t, ClassStore::joinOfPupils()) + where +
            QStringLiteral(" order by ") + PupilStore::column(F::Kelas) + QStringLiteral(", ") +
            PupilStore::byNameThenId(),
        values);
    if (!r)
        return std::nullopt;
    return r.rows;
}

std::optional<DataSet> TestRows::rowOfPupil(qint64 pupilId) const
{
    if (!m_table)
        return std::nullopt;
    const SqlResult r = SqlStatement::select(
        m_data, QStringLiteral("select * from ") + *m_table + QStringLiteral(" where IDMurid = ?"),
        {pupilId});
    if (!r)
        return std::nullopt;
    return r.rows;
}

std::optional<SubjectRows> TestRows::subjectsById(const QStringList& codes,
                                                  const std::function<void()>& whileReading) const
{
    if (codes.isEmpty())
        return std::nullopt;
    return readById(codes, false, whileReading);
}

std::optional<SubjectRows>
TestRows::lockedSubjectsById(const QStringList& codes,
                             const std::function<void()>& whileReading) const
{
    return readById(codes, true, whileReading);
}

std::optional<SubjectRows> TestRows::readById(const QStringList& codes, bool lock,
                                              const std::function<void()>& whileReading) const
{
    if (!m_table)
        return std::nullopt;
    // Runs once, whatever path the read takes.
    bool ran = false;
    auto meanwhile = [&] {
        if (whileReading && !ran)
            whileReading();
        ran = true;
    };
    QStringList columns{QStringLiteral("ID"), QStringLiteral("IDMurid")};
    for (const QString& code : codes) {
        if (!SqlNames::isSubjectCode(code))
            return std::nullopt;
        columns << SqlNames::markColumn(code) << SqlNames::gradeColumn(code);
    }
    if (lock && !lockForWriting())
        return std::nullopt;
    const QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(" from ") + *m_table + QStringLiteral(" order by ID");
    SubjectRows rows;
    rows.m_codes = codes;
    rows.m_cellsPerRow = size_t(2 * codes.size());
    const int perRow = int(columns.size());

    if (PGconn* conn = EngineHandles::idleServer(m_data)) {
        // Straight from libpq's result: no QVariant or QString per cell.
        if (!PQsendQuery(conn, sql.toUtf8().constData()))
            return std::nullopt;
        meanwhile();
        PgResult r{PQgetResult(conn)};
        // The end of the answer (one statement: nothing follows its result).
        while (PGresult* more = PQgetResult(conn))
            PQclear(more);
        if (!r.tuplesOk() || PQnfields(r.result) != perRow)
            return std::nullopt;
        const int n = PQntuples(r.result);
        rows.m_ids.reserve(size_t(n));
        rows.m_pupils.reserve(size_t(n));
        rows.m_cells.reserve(size_t(n) * rows.m_cellsPerRow);
        qsizetype bytes = 0;
        for (int row = 0; row < n; ++row)
            for (int c = 2; c < perRow; ++c)
                bytes += PQgetlength(r.result, row, c);
        rows.m_bytes.reserve(bytes);
        for (int row = 0; row < n; ++row) {
            qint64 id = 0;
            qint64 pupil = 0;
            if (PQgetisnull(r.result, row, 0) ||
                !parseId(PQgetvalue(r.result, row, 0), PQgetlength(r.result, row, 0), &id))
                return std::nullopt;
            if (!PQgetisnull(r.result, row, 1) &&
                !parseId(PQgetvalue(r.result, row, 1), PQgetlength(r.result, row, 1), &pupil))
                return std::nullopt;
            rows.addRow(id, pupil);
            for (int c = 2; c < perRow; ++c) {
                if (PQgetisnull(r.result, row, c))
                    rows.addNull();
                else
                    rows.addCell(PQgetvalue(r.result, row, c), PQgetlength(r.result, row, c));
            }
        }
        return rows;
    }

    if (sqlite3* db = EngineHandles::embedded(m_data)) {
        // Straight from SQLite's row: no QVariant or QString per cell.
        meanwhile();
        LiteStatement read;
        if (!read.prepare(db, sql) || sqlite3_column_count(read.stmt) != perRow)
            return std::nullopt;
        int rc;
        while ((rc = sqlite3_step(read.stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(read.stmt, 0) != SQLITE_INTEGER)
                return std::nullopt;
            rows.addRow(sqlite3_column_int64(read.stmt, 0), sqlite3_column_int64(read.stmt, 1));
            for (int c = 2; c < perRow; ++c) {
                if (sqlite3_column_type(read.stmt, c) == SQLITE_NULL) {
                    rows.addNull();
                } else {
                    const auto* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(read.stmt, c));
                    rows.addCell(text, sqlite3_column_bytes(read.stmt, c));
                }
            }
        }
        if (rc != SQLITE_DONE)
            return std::nullopt;
        return rows;
    }

    meanwhile();
    QSqlQuery read(m_data.database());
    read.setForwardOnly(true);
    if (!read.exec(sql))
        return std::nullopt;
    if (read.size() > 0) {
        rows.m_ids.reserve(size_t(read.size()));
        rows.m_pupils.reserve(size_t(read.size()));
        rows.m_cells.reserve(size_t(read.size()) * rows.m_cellsPerRow);
    }
    while (read.next()) {
        bool ok = false;
        const qint64 id = read.value(0).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        rows.addRow(id, read.value(1).toLongLong());
        for (int c = 2; c < perRow; ++c) {
            const QVariant v = read.value(c);
            if (v.isNull()) {
                rows.addNull();
            } else {
                const QByteArray text = v.toString().toUtf8();
                rows.addCell(text.constData(), text.size());
            }
        }
    }
    if (read.lastError().isValid())
        return std::nullopt;
    return rows;
}

std::optional<QStringList> TestRows::subjectCodes() const
{
    if (!m_table)
        return std::nullopt;
    QSqlQuery read(m_data.database());
    if (!read.exec(QStringLiteral("select * from ") + *m_table + QStringLiteral(" where 1 = 0")))
        return std::nullopt;
    const QSqlRecord record = read.record();
    QStringList codes;
    bool afterJumlahMP = false;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (!afterJumlahMP) {
            afterJumlahMP = name.compare(QLatin1String("JumlahMP"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // m01 or g01 as created; M01 or G01 would read the same to both engines.
        const QString lower = name.toLower();
        if (!SqlNames::isSubjectColumn(lower))
            continue;
        const QString code = lower.mid(1);
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}

bool TestRows::lockForWriting(QString* error) const
{
    if (!m_table)
        return false;
    if (!m_data.dialect().isPostgres())
        return true;
    // Conflicts with the lock every insert, update and delete takes, and with itself; plain
    // reads go on.
    const SqlResult r =
        SqlStatement::exec(m_data, QStringLiteral("lock table ") + *m_table +
                                       QStringLiteral(" in share row exclusive mode"));
    if (!r && error)
        *error = r.error;
    return r.ok;
}

std::optional<QList<RankingSource>> TestRows::rankingSources(bool withResults, QString* error) const
{
    if (!m_table)
        return std::nullopt;
    const QString& t = *m_table;
    using F = PupilStore::Field;
    QStringList columns{t + QStringLiteral(".ID as ID"),
                        PupilStore::column(F::Id) + QStringLiteral(" as PupilID"),
                        PupilStore::selected({F::NamaMurid}), PupilStore::selected({F::Kelas})};
    QList<const ResultColumnSpec*> ranked;
    for (const ResultColumnSpec& c : resultColumnTable())
        if (c.ranked)
            ranked << &c;
    if (withResults)
        for (const ResultColumnSpec* c : ranked)
            columns << t + QLatin1Char('.') + c->name + QStringLiteral(" as ") + c->name;
    const QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                        PupilStore::fromEveryRowOfTest(t) + QStringLiteral(" order by ") + t +
                        QStringLiteral(".ID");
    const int fields = int(columns.size());
    QList<RankingSource> out;
    // One row by position (the fields are as selected, whatever case the engine gives their
    // names), through what reads a field: whether it is null, and it as a whole number, a
    // fraction or a text. A null result column reads as 0.
    const auto add = [&](const auto& isNull, const auto& whole, const auto& fraction,
                         const auto& text) {
        RankingSource s;
        s.id = whole(0);
        s.inRegister = !isNull(1);
        s.pupilId = s.inRegister ? whole(1) : 0;
        s.namaMurid = text(2);
        s.kelas = text(3);
        if (withResults) {
            for (int i = 0; i < ranked.size(); ++i) {
                const int c = 4 + i;
                const auto& field = ranked[i]->field;
                if (const auto* w = std::get_if<int ResultColumns::*>(&field))
                    s.columns.*(*w) = isNull(c) ? 0 : int(whole(c));
                else if (const auto* f = std::get_if<double ResultColumns::*>(&field))
                    s.columns.*(*f) = isNull(c) ? 0 : fraction(c);
                else if (const auto* v = std::get_if<QVariant ResultColumns::*>(&field))
                    s.columns.*(*v) =
                        isNull(c) ? QVariant(QMetaType::fromType<double>()) : QVariant(fraction(c));
            }
        }
        out << s;
    };
    const auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };

    if (PGconn* conn = EngineHandles::idleServer(m_data)) {
        // Straight from libpq's result: no QVariant per field.
        PgResult r{PQexec(conn, sql.toUtf8().constData())};
        if (!r.tuplesOk() || PQnfields(r.result) != fields)
            return failed(r.error());
        const int n = PQntuples(r.result);
        out.reserve(n);
        bool ok = true;
        for (int row = 0; row < n && ok; ++row) {
            const auto isNull = [&](int c) { return PQgetisnull(r.result, row, c) != 0; };
            const auto whole = [&](int c) {
                qint64 v = 0;
                ok = ok && parseId(PQgetvalue(r.result, row, c), PQgetlength(r.result, row, c), &v);
                return v;
            };
            const auto fraction = [&](int c) {
                bool parsed = false;
                const double v =
                    QByteArrayView(PQgetvalue(r.result, row, c), PQgetlength(r.result, row, c))
                        .toDouble(&parsed);
                ok = ok && parsed;
                return v;
            };
            const auto text = [&](int c) {
                return QString::fromUtf8(PQgetvalue(r.result, row, c),
                                         PQgetlength(r.result, row, c));
            };
            if (isNull(0))
                ok = false;
            else
                add(isNull, whole, fraction, text);
        }
        if (!ok)
            return failed(QStringLiteral("unreadable row"));
        return out;
    }

    if (sqlite3* db = EngineHandles::embedded(m_data)) {
        // Straight from SQLite's row: no QVariant per field.
        LiteStatement read;
        if (!read.prepare(db, sql) || sqlite3_column_count(read.stmt) != fields)
            return failed(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_stmt* stmt = read.stmt;
        const auto isNull = [&](int c) { return sqlite3_column_type(stmt, c) == SQLITE_NULL; };
        const auto whole = [&](int c) { return qint64(sqlite3_column_int64(stmt, c)); };
        const auto fraction = [&](int c) { return sqlite3_column_double(stmt, c); };
        const auto text = [&](int c) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt, c));
        };
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER)
                return failed(QStringLiteral("unreadable row"));
            add(isNull, whole, fraction, text);
        }
        if (rc != SQLITE_DONE)
            return failed(QString::fromUtf8(sqlite3_errmsg(db)));
        return out;
    }

    const SqlResult r = SqlStatement::select(m_data, sql);
    if (!r)
        return failed(r.error);
    const DataSet& set = r.rows;
    out.reserve(set.rowCount());
    for (int row = 0; row < set.rowCount(); ++row)
        add([&](int c) { return set.value(row, c).isNull(); },
            [&](int c) { return set.value(row, c).toLongLong(); },
            [&](int c) { return set.value(row, c).toDouble(); },
            [&](int c) { return set.value(row, c).toString(); });
    return out;
}

std::optional<QList<PupilMarks>> TestRows::rowsOfClass(const QString& classCode,
                                                       const QStringList& codes,
                                                       const SortOrder& order) const
{
    // Pupils who tie on every key come by name, then ID, on every engine.
    return pupilMarks(false, PupilStore::ofClasses(1), {classCode}, codes,
                      PupilStore::orderTerms(order));
}

std::optional<QList<PupilMarks>> TestRows::rowsWithIds(const QList<qint64>& ids,
                                                       const QStringList& codes) const
{
    if (!m_table)
        return std::nullopt;
    // Within every engine's limit of bound values.
    constexpr int block = 500;
    QList<PupilMarks> out;
    for (qsizetype from = 0; from < ids.size(); from += block) {
        const int n = int(qMin<qsizetype>(block, ids.size() - from));
        QVariantList values;
        for (int i = 0; i < n; ++i)
            values << ids.at(from + i);
        const std::optional<QList<PupilMarks>> part =
            pupilMarks(true,
                       *m_table + QStringLiteral(".ID in (") + SqlStatement::placeholders(n) +
                           QLatin1Char(')'),
                       values, codes, {});
        if (!part)
            return std::nullopt;
        out << *part;
    }
    return out;
}

std::optional<QList<PupilMarks>> TestRows::orphanRows(const QStringList& codes) const
{
    return pupilMarks(true, PupilStore::notInRegister(), {}, codes, {});
}

std::optional<QList<PupilMarks>> TestRows::pupilMarks(bool everyRow, const QString& where,
                                                      const QVariantList& values,
                                                      const QStringList& codes,
                                                      const QStringList& ordering) const
{
    if (!m_table)
        return std::nullopt;
    const QString& t = *m_table;
    using F = PupilStore::Field;
    QStringList columns{t + QStringLiteral(".ID as ID"), t + QStringLiteral(".IDMurid as IDMurid"),
                        PupilStore::selected({F::NamaMurid, F::Kelas, F::Jantina})};
    for (const QString& code : codes) {
        if (!SqlNames::isSubjectCode(code))
            return std::nullopt;
        columns << t + QLatin1Char('.') + SqlNames::markColumn(code)
                << t + QLatin1Char('.') + SqlNames::gradeColumn(code);
    }
    // Every row of the test table, or only those whose pupil is in the register.
    QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                  (everyRow ? PupilStore::fromEveryRowOfTest(t) : PupilStore::fromPupilsInTest(t)) +
                  QStringLiteral(" where ") + where;
    if (!ordering.isEmpty())
        sql += QStringLiteral(" order by ") + ordering.join(QStringLiteral(", "));
    const SqlResult r = SqlStatement::select(m_data, sql, values);
    if (!r)
        return std::nullopt;
    // Fields by name, without regard to case: PostgreSQL gives them in lower case.
    const DataSet& set = r.rows;
    const int id = set.fieldIndex(QStringLiteral("ID"));
    const int pupil = set.fieldIndex(QStringLiteral("IDMurid"));
    QList<int> marks, grades;
    for (const QString& code : codes) {
        marks << set.fieldIndex(SqlNames::markColumn(code));
        grades << set.fieldIndex(SqlNames::gradeColumn(code));
    }
    if (id < 0 || pupil < 0 || marks.contains(-1) || grades.contains(-1))
        return std::nullopt;
    QList<PupilMarks> out;
    out.reserve(set.rowCount());
    for (int row = 0; row < set.rowCount(); ++row) {
        PupilMarks p;
        p.id = set.value(row, id).toLongLong();
        p.pupilId = set.value(row, pupil).toLongLong();
        p.namaMurid = set.text(row, QStringLiteral("NamaMurid"));
        p.kelas = set.text(row, QStringLiteral("Kelas"));
        p.jantina = set.text(row, QStringLiteral("Jantina"));
        for (int c = 0; c < codes.size(); ++c) {
            p.marks << set.value(row, marks.at(c));
            p.grades << set.value(row, grades.at(c));
        }
        out << p;
    }
    return out;
}

} // namespace markora
