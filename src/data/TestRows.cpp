#include "data/TestRows.h"

#include "core/EngineHandles.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"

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

QVariant variantOf(const char* data, int size)
{
    return size < 0 ? QVariant(QMetaType::fromType<QString>())
                    : QVariant(QString::fromUtf8(data, size));
}

} // namespace

// ---- StoredText, SubjectRows ------------------------------------------------------------------

StoredText StoredText::fromVariant(const QVariant& value, QByteArray& keep)
{
    if (value.isNull())
        return StoredText();
    keep = value.toString().toUtf8();
    return StoredText(QByteArrayView(keep.constData(), keep.size()));
}

QVariant StoredText::toVariant() const
{
    return variantOf(m_data, int(m_size));
}

void SubjectRows::addCell(const char* data, qsizetype size)
{
    m_cells.push_back(Cell{quint32(m_bytes.size()), qint32(size)});
    m_bytes.append(data, size);
}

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
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select distinct murid$.Kelas as Kod, kelas$.Nama as Nama from murid$ "
                       "inner join kelas$ on murid$.Kelas = kelas$.Kod "
                       "where murid$.ID in (select IDMurid from ") +
            *m_table + QStringLiteral(") order by murid$.Kelas"));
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
    const std::optional<qint64> n =
        SqlStatement::number(m_data,
                             QStringLiteral("select count(*) from murid$ inner join ") + *m_table +
                                 QStringLiteral(" on murid$.ID = ") + *m_table +
                                 QStringLiteral(".IDMurid where murid$.Kelas = ?"),
                             {classCode});
    return n ? std::optional<int>(int(*n)) : std::nullopt;
}

std::optional<TestRows::PrepareStatements> TestRows::prepareStatements() const
{
    if (!m_table)
        return std::nullopt;
    const QString& t = *m_table;
    // Both statements find their rows through the index on IDMurid and the key of murid$.
    // The orphans are looked for among the test's (IDMurid, ID) pairs, which SQLite reads
    // from the index alone instead of every wide row, then deleted by ID.
    return PrepareStatements{
        QStringLiteral("delete from ") + t + QStringLiteral(" where ID in (select o.ID from ") + t +
            QStringLiteral(" o where not exists (select 1 from murid$ where murid$.ID = "
                           "o.IDMurid))"),
        QStringLiteral("insert into ") + t +
            QStringLiteral(
                " (IDMurid, GP) select murid$.ID, Null from murid$ where murid$.Kelas = ? "
                "and not exists (select 1 from ") +
            t + QStringLiteral(" where ") + t + QStringLiteral(".IDMurid = murid$.ID)")};
}

bool TestRows::prepareClass(const QString& classCode, QString* error, int* changed) const
{
    const std::optional<PrepareStatements> sql = prepareStatements();
    if (!sql)
        return false;
    const SqlResult orphans = SqlStatement::exec(m_data, sql->orphans);
    if (!orphans) {
        if (error)
            *error = orphans.error;
        return false;
    }
    const SqlResult missing = SqlStatement::exec(m_data, sql->missing, {classCode});
    if (!missing) {
        if (error)
            *error = missing.error;
        return false;
    }
    if (changed)
        *changed = orphans.rowsAffected + missing.rowsAffected;
    return true;
}

bool TestRows::setResultsUnprocessed(QString* error) const
{
    if (!m_table)
        return false;
    const SqlResult r = SqlStatement::exec(m_data, QStringLiteral("update ") + *m_table +
                                                       QStringLiteral(" set GP = Null"));
    if (!r && error)
        *error = r.error;
    return r.ok;
}

std::optional<int> TestRows::deleteClass(const QString& classCode) const
{
    if (!m_table)
        return std::nullopt;
    const SqlResult r = SqlStatement::exec(
        m_data,
        QStringLiteral("delete from ") + *m_table +
            QStringLiteral(" where IDMurid in (select ID from murid$ where Kelas = ?)"),
        {classCode});
    if (!r)
        return std::nullopt;
    return r.rowsAffected;
}

std::optional<DataSet> TestRows::pupilsOfClass(const QString& classCode) const
{
    if (!m_table)
        return std::nullopt;
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select murid$.ID as ID, murid$.NamaMurid as NamaMurid, "
                       "murid$.NoSijilLahir as NoSijilLahir from murid$ inner join ") +
            *m_table + QStringLiteral(" on murid$.ID = ") + *m_table +
            QStringLiteral(".IDMurid where murid$.Kelas = ? order by murid$.NamaMurid, murid$.ID"),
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
    constexpr int pupilFields = 4;
    const QString& t = *m_table;
    QStringList columns;
    for (int f = 0; f < fields.size(); ++f)
        columns << (f < pupilFields ? QStringLiteral("murid$.") : t + QLatin1Char('.')) +
                       fields.at(f) + QStringLiteral(" as ") + fields.at(f);
    QStringList marks;
    QVariantList values;
    for (const QString& code : classCodes) {
        marks << QStringLiteral("?");
        values << code;
    }
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
            QStringLiteral(" from murid$ inner join ") + t + QStringLiteral(" on murid$.ID = ") +
            t + QStringLiteral(".IDMurid where murid$.Kelas in (") +
            marks.join(QStringLiteral(", ")) + QStringLiteral(") order by murid$.Kelas, ") + t +
            QStringLiteral(".KedKelas, murid$.NamaMurid, murid$.ID"),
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
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select murid$.Kelas, ") + sums.join(QStringLiteral(", ")) +
            QStringLiteral(" from murid$ inner join ") + t + QStringLiteral(" on murid$.ID = ") +
            t + QStringLiteral(".IDMurid where murid$.Kelas in (") +
            SqlStatement::placeholders(int(classCodes.size())) +
            QStringLiteral(") group by murid$.Kelas order by murid$.Kelas"),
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
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select murid$.Kelas, murid$.ID, murid$.NamaMurid, ") +
            flags.join(QStringLiteral(", ")) + QStringLiteral(" from murid$ inner join ") + t +
            QStringLiteral(" on murid$.ID = ") + t +
            QStringLiteral(".IDMurid where murid$.Kelas in (") +
            SqlStatement::placeholders(int(classCodes.size())) + QStringLiteral(") and (") +
            any.join(QStringLiteral(" or ")) +
            QStringLiteral(") order by murid$.Kelas, murid$.NamaMurid, murid$.ID"),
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
    QStringList marks;
    QVariantList values;
    for (const QString& code : classCodes) {
        marks << QStringLiteral("?");
        values << code;
    }
    // No class: the same columns, no row.
    const QString where = classCodes.isEmpty()
                              ? QStringLiteral(" where 1 = 0")
                              : QStringLiteral(" where murid$.Kelas in (") +
                                    marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    const SqlResult r = SqlStatement::select(
        m_data,
        QStringLiteral("select murid$.NamaMurid as NamaMurid, murid$.AngkaGiliran as AngkaGiliran, "
                       "murid$.NoSijilLahir as NoSijilLahir, murid$.Kelas as Kelas, "
                       "kelas$.Nama as NamaKelas, ") +
            t +
            QStringLiteral(".* from murid$ inner join kelas$ on murid$.Kelas = kelas$.Kod "
                           "inner join ") +
            t + QStringLiteral(" on murid$.ID = ") + t + QStringLiteral(".IDMurid") + where +
            QStringLiteral(" order by murid$.Kelas, murid$.NamaMurid, murid$.ID"),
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
    QStringList columns{t + QStringLiteral(".ID as ID"), QStringLiteral("murid$.ID as PupilID"),
                        QStringLiteral("murid$.NamaMurid as NamaMurid"),
                        QStringLiteral("murid$.Kelas as Kelas")};
    static const char* const results[] = {"BilA", "BilB", "BilC",    "BilD",       "BilE",
                                          "BilT", "GP",   "Peratus", "WajibLulus", "JumlahMP"};
    if (withResults)
        for (const char* name : results)
            columns << t + QLatin1Char('.') + QLatin1String(name) + QStringLiteral(" as ") +
                           QLatin1String(name);
    const QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(" from ") + t +
                        QStringLiteral(" left join murid$ on murid$.ID = ") + t +
                        QStringLiteral(".IDMurid order by ") + t + QStringLiteral(".ID");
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
            const auto number = [&](int c) { return isNull(c) ? 0 : int(whole(c)); };
            ResultColumns& c = s.columns;
            c.bilA = number(4);
            c.bilB = number(5);
            c.bilC = number(6);
            c.bilD = number(7);
            c.bilE = number(8);
            c.bilT = number(9);
            c.gp = isNull(10) ? 0 : fraction(10);
            c.peratus =
                isNull(11) ? QVariant(QMetaType::fromType<double>()) : QVariant(fraction(11));
            c.wajibLulus = number(12);
            c.jumlahMP = number(13);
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

bool TestRows::writePositions(const QList<RowPositions>& rows, int rowsPerStatement, QString* error,
                              const WriteProgress& progress) const
{
    if (!m_table)
        return false;
    const int block = qMax(1, rowsPerStatement);
    for (qsizetype first = 0; first < rows.size(); first += block) {
        const qsizetype count = qMin<qsizetype>(block, rows.size() - first);
        QStringList valueRows;
        QVariantList values;
        values.reserve(count * 3);
        for (qsizetype i = first; i < first + count; ++i) {
            valueRows << QStringLiteral("(?, ?, ?)");
            values << rows[i].id << rows[i].positions.kedKelas << rows[i].positions.kedTingkatan;
        }
        const QString sql =
            QStringLiteral("update ") + *m_table +
            QStringLiteral(" set KedKelas = cast(v.column2 as integer), KedTingkatan = "
                           "cast(v.column3 as integer) from (values ") +
            valueRows.join(QStringLiteral(", ")) + QStringLiteral(") as v where ") + *m_table +
            QStringLiteral(".ID = cast(v.column1 as bigint)");
        const SqlResult r = SqlStatement::exec(m_data, sql, values);
        if (!r) {
            if (error)
                *error = r.error;
            return false;
        }
        if (progress)
            progress(int(first + count), int(rows.size()));
    }
    return true;
}

bool TestRows::writeResults(const QList<RowResults>& rows, bool withTotals, int rowsPerStatement,
                            QString* error, const WriteProgress& progress) const
{
    if (!m_table)
        return false;
    enum class Kind
    {
        Number,   // an int
        Fraction, // a double
        Code,     // MPGagalSatu: a null keeps the stored code
        Position  // a null keeps the stored position
    };
    // Each column with the type its value is given on both engines (the server takes the
    // bound values of a VALUES list as texts).
    struct Column
    {
        const char* name;
        const char* type;
        Kind kind;
    };
    QList<Column> columns = {
        {"BilA", "integer", Kind::Number},          {"BilB", "integer", Kind::Number},
        {"BilC", "integer", Kind::Number},          {"BilD", "integer", Kind::Number},
        {"BilE", "integer", Kind::Number},          {"BilT", "integer", Kind::Number},
        {"SemuaA", "integer", Kind::Number},        {"SemuaLulus", "integer", Kind::Number},
        {"GagalSatu", "integer", Kind::Number},     {"MPGagalSatu", "varchar(2)", Kind::Code},
        {"GP", "double precision", Kind::Fraction}, {"WajibLulus", "integer", Kind::Number},
        {"JumlahMP", "integer", Kind::Number},
    };
    if (withTotals)
        columns << Column{"Jumlah", "integer", Kind::Number}
                << Column{"Peratus", "double precision", Kind::Fraction};
    // The positions are written when any row has them; a row without keeps its own.
    const bool withPositions = std::any_of(
        rows.cbegin(), rows.cend(), [](const RowResults& r) { return r.positions.has_value(); });
    const int firstPosition = int(columns.size());
    if (withPositions)
        columns << Column{"KedKelas", "integer", Kind::Position}
                << Column{"KedTingkatan", "integer", Kind::Position};
    const int perRow = int(columns.size()) + 1;

    // The value of column `c` of a row: null, an int, or a double.
    struct Value
    {
        bool null = false;
        bool fraction = false;
        qint64 number = 0;
        double real = 0;
        QByteArray text; // MPGagalSatu
    };
    const auto valueOf = [&](const RowResults& row, int c) {
        const ResultColumns& r = row.columns;
        Value v;
        const auto fromVariant = [&](const QVariant& value, bool fraction) {
            v.null = value.isNull();
            v.fraction = fraction;
            if (fraction)
                v.real = value.toDouble();
            else
                v.number = value.toLongLong();
        };
        switch (c) {
        case 0:
            v.number = r.bilA;
            break;
        case 1:
            v.number = r.bilB;
            break;
        case 2:
            v.number = r.bilC;
            break;
        case 3:
            v.number = r.bilD;
            break;
        case 4:
            v.number = r.bilE;
            break;
        case 5:
            v.number = r.bilT;
            break;
        case 6:
            v.number = r.semuaA;
            break;
        case 7:
            v.number = r.semuaLulus;
            break;
        case 8:
            v.number = r.gagalSatu;
            break;
        case 9:
            v.null = r.mpGagalSatu.isNull();
            v.text = r.mpGagalSatu.toString().toUtf8();
            break;
        case 10:
            v.fraction = true;
            v.real = r.gp;
            break;
        case 11:
            v.number = r.wajibLulus;
            break;
        case 12:
            v.number = r.jumlahMP;
            break;
        default:
            if (c >= firstPosition) { // KedKelas, then KedTingkatan
                v.null = !row.positions.has_value();
                if (row.positions)
                    v.number =
                        c == firstPosition ? row.positions->kedKelas : row.positions->kedTingkatan;
            } else if (c == 13) {
                fromVariant(r.jumlah, false);
            } else {
                fromVariant(r.peratus, true);
            }
        }
        return v;
    };
    // What each column is set to, from the block's column `value`.
    const auto assignment = [&](int c, const QString& value, bool cast) {
        const QString name = QLatin1String(columns[c].name);
        const QString typed = cast ? QStringLiteral("cast(") + value + QStringLiteral(" as ") +
                                         QLatin1String(columns[c].type) + QLatin1Char(')')
                                   : value;
        return columns[c].kind == Kind::Code || columns[c].kind == Kind::Position
                   ? name + QStringLiteral(" = coalesce(") + typed + QStringLiteral(", ") + name +
                         QLatin1Char(')')
                   : name + QStringLiteral(" = ") + typed;
    };
    const auto failed = [&](const QString& why) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("write failed") : why;
        return false;
    };
    const int block = qMax(1, rowsPerStatement);

    if (PGconn* conn = EngineHandles::idleServer(m_data)) {
        // A block as one array per column, through libpq: the IDs, then each result column.
        QStringList arrays{QStringLiteral("cast(? as bigint[])")}, names{QStringLiteral("k")}, sets;
        for (int c = 0; c < columns.size(); ++c) {
            const QString type = columns[c].kind == Kind::Code ? QStringLiteral("text")
                                                               : QLatin1String(columns[c].type);
            arrays << QStringLiteral("cast(? as ") + type + QStringLiteral("[])");
            names << QStringLiteral("n") + QString::number(c + 1);
            sets << assignment(c, QStringLiteral("v.n") + QString::number(c + 1), false);
        }
        const QByteArray sql = EngineHandles::numberedPlaceholders(
            QStringLiteral("update ") + *m_table + QStringLiteral(" set ") +
            sets.join(QStringLiteral(", ")) + QStringLiteral(" from unnest(") +
            arrays.join(QStringLiteral(", ")) + QStringLiteral(") as v(") +
            names.join(QStringLiteral(", ")) + QStringLiteral(") where ") + *m_table +
            QStringLiteral(".ID = v.k"));
        std::vector<QByteArray> literals(static_cast<size_t>(perRow));
        for (qsizetype first = 0; first < rows.size(); first += block) {
            const qsizetype count = qMin<qsizetype>(block, rows.size() - first);
            for (QByteArray& l : literals) {
                l.clear();
                l.reserve(count * 6 + 2);
                l += '{';
            }
            for (qsizetype i = first; i < first + count; ++i) {
                const char* separator = i == first ? "" : ",";
                (literals[0] += separator) += QByteArray::number(rows[i].id);
                for (int c = 0; c < columns.size(); ++c) {
                    QByteArray& out = literals[size_t(c + 1)];
                    out += separator;
                    const Value v = valueOf(rows[i], c);
                    if (v.null)
                        out += "NULL";
                    else if (columns[c].kind == Kind::Code)
                        EngineHandles::appendArrayElement(out, v.text.constData(),
                                                          int(v.text.size()));
                    else if (v.fraction)
                        out += QByteArray::number(v.real, 'g', 17);
                    else
                        out += QByteArray::number(v.number);
                }
            }
            std::vector<const char*> values;
            for (QByteArray& l : literals) {
                l += '}';
                values.push_back(l.constData());
            }
            PgResult r{PQexecParams(conn, sql.constData(), int(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0)};
            if (!r.commandOk())
                return failed(r.error());
            if (progress)
                progress(int(first + count), int(rows.size()));
        }
        return true;
    }

    // Elsewhere a VALUES list of the block's rows. Through the driver the casts give the bound
    // values their types (on PostgreSQL a bare parameter in a VALUES list would be text);
    // SQLite is given each value with its type and needs none.
    QString oneRow = QStringLiteral("(?");
    for (int c = 1; c < perRow; ++c)
        oneRow += QStringLiteral(", ?");
    oneRow += QLatin1Char(')');
    const auto statement = [&](qsizetype count, bool typed) {
        QStringList sets;
        for (int c = 0; c < columns.size(); ++c)
            sets << assignment(c, QStringLiteral("v.column") + QString::number(c + 2), !typed);
        QStringList valueRows;
        valueRows.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            valueRows << oneRow;
        return QStringLiteral("update ") + *m_table + QStringLiteral(" set ") +
               sets.join(QStringLiteral(", ")) + QStringLiteral(" from (values ") +
               valueRows.join(QStringLiteral(", ")) + QStringLiteral(") as v where ") + *m_table +
               (typed ? QStringLiteral(".ID = v.column1")
                      : QStringLiteral(".ID = cast(v.column1 as bigint)"));
    };

    if (sqlite3* db = EngineHandles::embedded(m_data)) {
        // Prepared once per block size and bound straight through SQLite: the driver would
        // look every parameter up by name.
        LiteStatement update;
        qsizetype prepared = 0;
        for (qsizetype first = 0; first < rows.size(); first += block) {
            const qsizetype count = qMin<qsizetype>(block, rows.size() - first);
            if (count != prepared) {
                if (!update.prepare(db, statement(count, true)))
                    return failed(QString::fromUtf8(sqlite3_errmsg(db)));
                prepared = count;
            }
            sqlite3_stmt* stmt = update.stmt;
            int at = 1;
            bool bound = true;
            // The texts bound stay alive until the statement has run.
            std::vector<QByteArray> texts;
            texts.reserve(size_t(count));
            for (qsizetype i = first; i < first + count; ++i) {
                bound = bound && sqlite3_bind_int64(stmt, at++, rows[i].id) == SQLITE_OK;
                for (int c = 0; c < columns.size(); ++c) {
                    const Value v = valueOf(rows[i], c);
                    int rc;
                    if (v.null) {
                        rc = sqlite3_bind_null(stmt, at);
                    } else if (columns[c].kind == Kind::Code) {
                        texts.push_back(v.text);
                        rc = sqlite3_bind_text(stmt, at, texts.back().constData(),
                                               int(texts.back().size()), SQLITE_STATIC);
                    } else if (v.fraction) {
                        rc = sqlite3_bind_double(stmt, at, v.real);
                    } else {
                        rc = sqlite3_bind_int64(stmt, at, v.number);
                    }
                    bound = bound && rc == SQLITE_OK;
                    ++at;
                }
            }
            const bool ok = bound && sqlite3_step(stmt) == SQLITE_DONE;
            const QString why = ok ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
            // Reset at once: a statement left running would hold up the commit.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (!ok)
                return failed(why);
            if (progress)
                progress(int(first + count), int(rows.size()));
        }
        return true;
    }

    for (qsizetype first = 0; first < rows.size(); first += block) {
        const qsizetype count = qMin<qsizetype>(block, rows.size() - first);
        QVariantList values;
        values.reserve(count * perRow);
        for (qsizetype i = first; i < first + count; ++i) {
            values << rows[i].id;
            for (int c = 0; c < columns.size(); ++c) {
                const Value v = valueOf(rows[i], c);
                if (columns[c].kind == Kind::Code)
                    values << (v.null ? QVariant(QMetaType::fromType<QString>())
                                      : QVariant(QString::fromUtf8(v.text)));
                else if (v.null)
                    values << QVariant(v.fraction ? QMetaType::fromType<double>()
                                                  : QMetaType::fromType<int>());
                else if (v.fraction)
                    values << v.real;
                else
                    values << v.number;
            }
        }
        const SqlResult r = SqlStatement::exec(m_data, statement(count, false), values);
        if (!r)
            return failed(r.error);
        if (progress)
            progress(int(first + count), int(rows.size()));
    }
    return true;
}

std::optional<QList<PupilMarks>> TestRows::rowsOfClass(const QString& classCode,
                                                       const QStringList& codes,
                                                       const SortOrder& order) const
{
    QStringList ordering;
    for (SortKey key : order) {
        switch (key) {
        case SortKey::Class:
            ordering << QStringLiteral("murid$.Kelas");
            break;
        case SortKey::GenderMaleFirst:
            ordering << QStringLiteral("murid$.Jantina");
            break;
        case SortKey::GenderFemaleFirst:
            ordering << QStringLiteral("murid$.Jantina desc");
            break;
        case SortKey::Name:
            ordering << QStringLiteral("murid$.NamaMurid");
            break;
        }
    }
    // Pupils who tie on every key come by name, then ID, on every engine.
    if (!ordering.isEmpty())
        ordering << QStringLiteral("murid$.NamaMurid") << QStringLiteral("murid$.ID");
    return pupilMarks(false, QStringLiteral("murid$.Kelas = ?"), {classCode}, codes, ordering);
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
    return pupilMarks(true, QStringLiteral("murid$.ID is null"), {}, codes, {});
}

std::optional<QList<PupilMarks>> TestRows::pupilMarks(bool everyRow, const QString& where,
                                                      const QVariantList& values,
                                                      const QStringList& codes,
                                                      const QStringList& ordering) const
{
    if (!m_table)
        return std::nullopt;
    const QString& t = *m_table;
    QStringList columns{t + QStringLiteral(".ID as ID"), t + QStringLiteral(".IDMurid as IDMurid"),
                        QStringLiteral("murid$.NamaMurid"), QStringLiteral("murid$.Kelas"),
                        QStringLiteral("murid$.Jantina")};
    for (const QString& code : codes) {
        if (!SqlNames::isSubjectCode(code))
            return std::nullopt;
        columns << t + QLatin1Char('.') + SqlNames::markColumn(code)
                << t + QLatin1Char('.') + SqlNames::gradeColumn(code);
    }
    // Every row of the test table, or only those whose pupil is in murid$.
    QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                  (everyRow ? QStringLiteral(" from ") + t + QStringLiteral(" left join murid$")
                            : QStringLiteral(" from murid$ inner join ") + t) +
                  QStringLiteral(" on murid$.ID = ") + t + QStringLiteral(".IDMurid where ") +
                  where;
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

// ---- writing by ID ----------------------------------------------------------------------------

struct TestRows::Writer::Prepared
{
    explicit Prepared(Tdata& data) : query(data.database()) {}
    QSqlQuery query;
    LiteStatement lite; // on SQLite, in place of the query
    int rows = 0;       // the block size it was prepared for
};

std::unique_ptr<TestRows::Writer>
TestRows::writer(const QStringList& codes, Writer::Columns columns, int rowsPerStatement) const
{
    if (!m_table || codes.isEmpty())
        return nullptr;
    for (const QString& code : codes)
        if (!SqlNames::isSubjectCode(code))
            return nullptr;
    return std::unique_ptr<Writer>(
        new Writer(m_data, *m_table, codes, columns, qMax(1, rowsPerStatement)));
}

bool TestRows::writeMarksAndGrades(const QStringList& codes, const QList<RowMarks>& rows,
                                   int rowsPerStatement) const
{
    const auto w = writer(codes, Writer::Columns::MarksAndGrades, rowsPerStatement);
    if (!w)
        return false;
    for (const RowMarks& row : rows)
        if (!w->add(row))
            return false;
    return w->finish();
}

TestRows::Writer::Writer(Tdata& data, const QString& table, const QStringList& codes,
                         Columns columns, int rowsPerStatement)
    : m_data(data), m_table(table), m_codes(codes), m_columns(columns), m_block(rowsPerStatement),
      m_perRow(int(codes.size()) * (columns == Columns::MarksAndGrades ? 2 : 1))
{
}

TestRows::Writer::~Writer() = default;

bool TestRows::Writer::add(qint64 id, const StoredText* values)
{
    if (!m_error.isEmpty())
        return false;
    m_ids.push_back(id);
    for (int i = 0; i < m_perRow; ++i) {
        const StoredText& v = values[i];
        m_sizes.push_back(v.isNull() ? -1 : qint32(v.bytes().size()));
        m_bytes.append(v.bytes());
    }
    ++m_pending;
    return m_pending < m_block || flush();
}

bool TestRows::Writer::add(const RowMarks& row)
{
    const bool withMarks = m_columns == Columns::MarksAndGrades;
    if (row.grades.size() != m_codes.size() || (withMarks && row.marks.size() != m_codes.size())) {
        m_error = QStringLiteral("row without a value for every code");
        return false;
    }
    const size_t n = size_t(m_perRow);
    std::vector<QByteArray> keep(n);
    std::vector<StoredText> values(n);
    for (int c = 0, i = 0; c < m_codes.size(); ++c) {
        if (withMarks) {
            values[size_t(i)] = StoredText::fromVariant(row.marks.at(c), keep[size_t(i)]);
            ++i;
        }
        values[size_t(i)] = StoredText::fromVariant(row.grades.at(c), keep[size_t(i)]);
        ++i;
    }
    return add(row.id, values.data());
}

bool TestRows::Writer::finish()
{
    if (!m_error.isEmpty())
        return false;
    const bool ok = m_pending == 0 || flush();
    m_prepared.reset();
    return ok;
}

bool TestRows::Writer::flush()
{
    const int rows = m_pending;
    const bool withMarks = m_columns == Columns::MarksAndGrades;
    // The derived table v(k, n1, n2, ...) and what each of its columns sets.
    QStringList names{QStringLiteral("k")}, sets;
    for (int c = 0, i = 1; c < m_codes.size(); ++c) {
        if (withMarks) {
            names << QStringLiteral("n") + QString::number(i);
            sets << SqlNames::markColumn(m_codes.at(c)) + QStringLiteral(" = v.n") +
                        QString::number(i++);
        }
        names << QStringLiteral("n") + QString::number(i);
        sets << SqlNames::gradeColumn(m_codes.at(c)) + QStringLiteral(" = v.n") +
                    QString::number(i++);
    }
    auto done = [&](bool ok, const QString& error) {
        if (!ok) {
            m_error = error.isEmpty() ? QStringLiteral("write failed") : error;
            return false;
        }
        m_written += rows;
        m_pending = 0;
        m_ids.clear();
        m_sizes.clear();
        m_bytes.clear();
        return true;
    };

    if (PGconn* conn = EngineHandles::idleServer(m_data)) {
        // The block as one array per column, through libpq: the IDs, then each text column.
        QStringList arrays{QStringLiteral("cast(? as integer[])")};
        for (int i = 0; i < m_perRow; ++i)
            arrays << QStringLiteral("cast(? as text[])");
        const QByteArray sql = EngineHandles::numberedPlaceholders(
            QStringLiteral("update ") + m_table + QStringLiteral(" set ") +
            sets.join(QStringLiteral(", ")) + QStringLiteral(" from unnest(") +
            arrays.join(QStringLiteral(", ")) + QStringLiteral(") as v(") +
            names.join(QStringLiteral(", ")) + QStringLiteral(") where ") + m_table +
            QStringLiteral(".ID = v.k"));
        std::vector<QByteArray> literals(size_t(m_perRow + 1));
        literals[0].reserve(rows * 8 + 2);
        literals[0] += '{';
        for (int r = 0; r < rows; ++r) {
            if (r)
                literals[0] += ',';
            literals[0] += QByteArray::number(m_ids[size_t(r)]);
        }
        literals[0] += '}';
        std::vector<qsizetype> offsets(m_sizes.size());
        for (size_t i = 0, at = 0; i < m_sizes.size(); ++i) {
            offsets[i] = qsizetype(at);
            at += size_t(qMax(0, m_sizes[i]));
        }
        for (int c = 0; c < m_perRow; ++c) {
            QByteArray& out = literals[size_t(c + 1)];
            out.reserve(rows * 5 + 2);
            out += '{';
            for (int r = 0; r < rows; ++r) {
                if (r)
                    out += ',';
                const size_t i = size_t(r) * m_perRow + c;
                EngineHandles::appendArrayElement(out, m_bytes.constData() + offsets[i],
                                                  m_sizes[i]);
            }
            out += '}';
        }
        std::vector<const char*> values;
        for (const QByteArray& l : literals)
            values.push_back(l.constData());
        PgResult r{PQexecParams(conn, sql.constData(), int(values.size()), nullptr, values.data(),
                                nullptr, nullptr, 0)};
        return done(r.commandOk(), r.error());
    }

    // A VALUES list of the block's rows, the statement prepared once per block size. The casts
    // give the bound values their types on PostgreSQL, where a bare parameter in a VALUES list
    // would be text.
    if (!m_prepared || m_prepared->rows != rows) {
        QStringList one{QStringLiteral("cast(? as integer)")};
        for (int i = 0; i < m_perRow; ++i)
            one << QStringLiteral("cast(? as text)");
        const QString tuple = QLatin1Char('(') + one.join(QStringLiteral(", ")) + QLatin1Char(')');
        QStringList all;
        all.reserve(rows);
        for (int r = 0; r < rows; ++r)
            all << tuple;
        const QString sql = QStringLiteral("with v(") + names.join(QStringLiteral(", ")) +
                            QStringLiteral(") as (values ") + all.join(QStringLiteral(", ")) +
                            QStringLiteral(") update ") + m_table + QStringLiteral(" set ") +
                            sets.join(QStringLiteral(", ")) + QStringLiteral(" from v where ") +
                            m_table + QStringLiteral(".ID = v.k");
        m_prepared.reset(); // the server frees a statement before the next is prepared
        m_prepared = std::make_unique<Prepared>(m_data);
        m_prepared->rows = rows;
        if (sqlite3* db = EngineHandles::embedded(m_data)) {
            if (!m_prepared->lite.prepare(db, sql)) {
                const QString error = QString::fromUtf8(sqlite3_errmsg(db));
                m_prepared.reset();
                return done(false, error);
            }
        } else if (!m_prepared->query.prepare(sql)) {
            const QString error = m_prepared->query.lastError().text();
            m_prepared.reset();
            return done(false, error);
        }
    }
    if (sqlite3_stmt* stmt = m_prepared->lite.stmt) {
        // Bound in place from the block's buffer, which outlives the execution.
        int at = 1;
        qsizetype offset = 0;
        bool bound = true;
        for (int r = 0; r < rows; ++r) {
            bound = bound && sqlite3_bind_int64(stmt, at++, m_ids[size_t(r)]) == SQLITE_OK;
            for (int c = 0; c < m_perRow; ++c) {
                const qint32 size = m_sizes[size_t(r) * m_perRow + c];
                bound =
                    bound && (size < 0 ? sqlite3_bind_null(stmt, at)
                                       : sqlite3_bind_text(stmt, at, m_bytes.constData() + offset,
                                                           size, SQLITE_STATIC)) == SQLITE_OK;
                ++at;
                offset += qMax(0, size);
            }
        }
        const bool ok = bound && sqlite3_step(stmt) == SQLITE_DONE;
        const QString error =
            ok ? QString() : QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
        // Reset at once: a statement left running would hold up the commit.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return done(ok, error);
    }
    QSqlQuery& q = m_prepared->query;
    int at = 0;
    qsizetype offset = 0;
    for (int r = 0; r < rows; ++r) {
        q.bindValue(at++, m_ids[size_t(r)]);
        for (int c = 0; c < m_perRow; ++c) {
            const qint32 size = m_sizes[size_t(r) * m_perRow + c];
            q.bindValue(at++, variantOf(m_bytes.constData() + offset, size));
            offset += qMax(0, size);
        }
    }
    const bool ok = q.exec();
    return done(ok, ok ? QString() : q.lastError().text());
}

} // namespace markora
