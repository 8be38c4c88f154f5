/*
 * Keeps the state row of each test, which tells whether its results are not processed, processed
 * or out of date, and moves it on when results are computed or the data under them changes. Rows
 * are found by key(), and a test without a row gets its state from derived(), which looks at the
 * test's own table. Out of date is reached only from processed, so a test whose results were never
 * computed stays as it is. The methods for a level, subject, pupil or class pick the registered
 * tests a change touches and send them through markOutOfDate, stopping at the first failure. No
 * transaction is opened here.
 */
#include "data/ResultStateStore.h"

#include "core/EngineHandles.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/TestRegistry.h"
#include "data/TestRows.h"

#include <libpq-fe.h>

#include <vector>

namespace markora {

namespace {

// These numbers are stored in the state column, so changing one would give existing rows another
// meaning.
constexpr int notProcessed = 0;
constexpr int processed = 1;
constexpr int outOfDate = 2;

// One spelling per test: " ujian1 " and "Ujian1" both become "UJIAN1". Every read and write of a
// state row must go through it, or the same test could get a second row.
QString key(const QString& test)
{
    return test.trimmed().toUpper();
}

// Null gives an invalid QDateTime, and so does text in another form than the one timeText()
// writes.
QDateTime timeFrom(const QVariant& v)
{
    if (v.isNull())
        return {};
    return QDateTime::fromString(v.toString().trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Returns true when the statement succeeded, so callers can return the result directly or chain it
// with &&. The error text is touched only on failure.
bool failed(const SqlResult& r, QString* error)
{
    if (!r && error)
        *error = r.error;
    return r.ok;
}

// The state of a test without a row, from its rows.
std::optional<ResultState> derived(Tdata& data, const QString& test)
{
    const std::optional<bool> done = TestRows(data, test).resultsProcessed();
    if (!done)
        return std::nullopt;
    ResultState s;
    s.kind = *done ? ResultState::Kind::Processed : ResultState::Kind::NotProcessed;
    return s;
}

// Writes the test, its state and the processing time; the out-of-date columns are not named and
// take the table's defaults. It does not look for an existing row, so callers delete or check
// first.
bool insertState(Tdata& data, const QString& test, int state, const QVariant& processedAt,
                 QString* error)
{
    const SqlResult r = SqlStatement::exec(
        data,
        QStringLiteral("insert into ") + ResultStateStore::table() + QStringLiteral(" (") +
            ResultStateStore::namaUjian() + QStringLiteral(", ") + ResultStateStore::keadaan() +
            QStringLiteral(", ") + ResultStateStore::diprosesPada() +
            QStringLiteral(") values (?, ?, ?)"),
        {key(test), state, processedAt});
    return failed(r, error);
}

// The registered tests whose tables exist: a statement on a missing table would end the
// caller's transaction on the server.
std::optional<QList<RegisteredTest>> testsWithTables(Tdata& data, QString* error)
{
    const std::optional<QList<RegisteredTest>> tests = TestRegistry::all(data);
    if (!tests) {
        if (error)
            *error = QStringLiteral("Gagal membaca senarai ujian.");
        return std::nullopt;
    }
    // The list of tables is fetched once for all tests. Names are compared without regard to case,
    // as a registered name and its table may be spelled differently.
    const QStringList present = data.tables();
    QList<RegisteredTest> found;
    for (const RegisteredTest& t : *tests)
        if (SqlNames::isTestName(t.name) && present.contains(t.name, Qt::CaseInsensitive))
            found << t;
    return found;
}

} // namespace

// Whole seconds and no time zone, so the text means the clock time of the given QDateTime.
// timeFrom() reads the same pattern, and the two must change together.
QString ResultStateStore::timeText(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<ResultState> ResultStateStore::read(Tdata& data, const QString& test, QString* error)
{
    const SqlResult r = SqlStatement::select(
        data,
        QStringLiteral("select ") + keadaan() + QStringLiteral(", ") + diprosesPada() +
            QStringLiteral(", ") + tidakTerkiniSejak() + QStringLiteral(", ") + diubahOleh() +
            QStringLiteral(", ") + sebab() + QStringLiteral(" from ") + table() +
            QStringLiteral(" where ") + namaUjian() + QStringLiteral(" = ?"),
        {key(test)});
    if (!r) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    // No row is not an error: the state is worked out from the test's rows and nothing is written,
    // so reading has no side effect. Such a state carries no times, login or reason.
    if (r.rows.rowCount() == 0)
        return derived(data, test);
    ResultState s;
    switch (r.rows.value(0, keadaan()).toInt()) {
    case processed:
        s.kind = ResultState::Kind::Processed;
        break;
    case outOfDate:
        s.kind = ResultState::Kind::OutOfDate;
        break;
    // A null or unknown number also lands here, so it shows as not processed instead of claiming
    // results.
    default:
        s.kind = ResultState::Kind::NotProcessed;
    }
    s.processedAt = timeFrom(r.rows.value(0, diprosesPada()));
    s.outOfDateSince = timeFrom(r.rows.value(0, tidakTerkiniSejak()));
    s.changedBy = r.rows.value(0, diubahOleh()).toString();
    s.reason = r.rows.value(0, sebab()).toString();
    return s;
}

// Deletes first, so a row left by an earlier test of the same name cannot lend its state to the
// new one. If the delete fails, nothing is inserted.
bool ResultStateStore::create(Tdata& data, const QString& test, QString* error)
{
    return remove(data, test, error) && insertState(data, test, notProcessed, QVariant(), error);
}

// Deleting a row that is not there succeeds as well, which create() relies on.
bool ResultStateStore::remove(Tdata& data, const QString& test, QString* error)
{
    return failed(SqlStatement::exec(data,
                                     QStringLiteral("delete from ") + table() +
                                         QStringLiteral(" where ") + namaUjian() +
                                         QStringLiteral(" = ?"),
                                     {key(test)}),
                  error);
}

bool ResultStateStore::markProcessed(Tdata& data, const QString& test, const QDateTime& when,
                                     QString* error)
{
    // Clears the three out-of-date columns together with setting the state, so a processed test
    // never shows the cause of an earlier change.
    const SqlResult r = SqlStatement::exec(
        data,
        QStringLiteral("update ") + table() + QStringLiteral(" set ") + keadaan() +
            QStringLiteral(" = ?, ") + diprosesPada() + QStringLiteral(" = ?, ") +
            tidakTerkiniSejak() + QStringLiteral(" = Null, ") + diubahOleh() +
            QStringLiteral(" = Null, ") + sebab() + QStringLiteral(" = Null where ") + namaUjian() +
            QStringLiteral(" = ?"),
        {processed, timeText(when), key(test)});
    if (!failed(r, error))
        return false;
    // No row changed means the test had none yet, and it is inserted as processed with the same
    // time.
    return r.rowsAffected > 0 || insertState(data, test, processed, timeText(when), error);
}

bool ResultStateStore::markOutOfDate(Tdata& data, const QString& test, const QString& login,
                                     const QString& reason, QString* error)
{
    // The last condition limits the update to processed tests. On one that is already out of date
    // it matches nothing, so the time, login and reason of the first change are kept.
    const QString update = QStringLiteral("update ") + table() + QStringLiteral(" set ") +
                           keadaan() + QStringLiteral(" = ?, ") + tidakTerkiniSejak() +
                           QStringLiteral(" = ?, ") + diubahOleh() + QStringLiteral(" = ?, ") +
                           sebab() + QStringLiteral(" = ? where ") + namaUjian() +
                           QStringLiteral(" = ? and ") + keadaan() + QStringLiteral(" = ?");
    // In the order of the placeholders of `update`. The login is cut to 8 characters and the
    // reason to reasonLength before they are sent.
    const QVariantList values = {outOfDate,     timeText(QDateTime::currentDateTime()),
                                 login.left(8), reason.left(reasonLength),
                                 key(test),     processed};
    // On the server straight through libpq, in one statement that also says whether the
    // test has its row: one round trip, where the driver's prepared statements take three
    // each.
    if (pg_conn* conn = EngineHandles::idleServer(data)) {
        std::vector<QByteArray> texts;
        for (const QVariant& v : values)
            texts.push_back(v.toString().toUtf8());
        // Holds bare pointers into `texts`, which therefore has to live until PQexecParams has
        // returned.
        std::vector<const char*> params;
        for (const QByteArray& t : texts)
            params.push_back(t.constData());
        // The count reads the rows as they were before the update, which keeps every row.
        const QByteArray sql = EngineHandles::numberedPlaceholders(
            QStringLiteral("with u as (") + update +
            QStringLiteral(
                " returning 1) select (select count(*) from u), (select count(*) from ") +
            table() + QStringLiteral(" where ") + namaUjian() +
            QStringLiteral(" = cast(? as text))"));
        // The added count needs the test's key once more, as the seventh parameter; 4 is its index
        // in `values`, so reordering that list would break this line. Pointers already taken stay
        // valid when the vector grows, since a moved QByteArray keeps its data.
        texts.push_back(texts.at(4));
        params.push_back(texts.back().constData());
        // No types are given, so the server infers them; the null lengths and formats mean
        // zero-terminated text, and the final 0 asks for text results.
        EngineHandles::PgResult done{PQexecParams(conn, sql.constData(), int(params.size()),
                                                  nullptr, params.data(), nullptr, nullptr, 0)};
        // Two counts without a from clause give exactly one row, so another number is treated as a
        // failure.
        if (!done.tuplesOk() || PQntuples(done.result) != 1) {
            if (error)
                *error = done.error();
            return false;
        }
        // The first count is the rows changed, the second whether the test has a row. 1 and 1
        // means marked now, 0 and 1 a row that was not in the processed state, and 0 and 0 goes on
        // to write the row.
        if (QByteArray(PQgetvalue(done.result, 0, 0)).toLongLong() > 0 ||
            QByteArray(PQgetvalue(done.result, 0, 1)).toLongLong() > 0)
            return true;
    } else {
        const SqlResult r = SqlStatement::exec(data, update, values);
        if (!failed(r, error))
            return false;
        if (r.rowsAffected > 0)
            return true;
    }
    // A test of an earlier version without its row: its row is written as derived first.
    const std::optional<qint64> rows =
        SqlStatement::number(data,
                             QStringLiteral("select count(*) from ") + table() +
                                 QStringLiteral(" where ") + namaUjian() + QStringLiteral(" = ?"),
                             {key(test)}, error);
    if (!rows)
        return false;
    // The row exists but was not in the processed state, so there is nothing to mark.
    if (*rows > 0)
        return true;
    const std::optional<ResultState> now = derived(data, test);
    if (!now)
        return true; // no such test table: nothing of it can go out of date
    if (now->kind == ResultState::Kind::NotProcessed)
        return insertState(data, test, notProcessed, QVariant(), error);
    // The row goes in as processed without a time, as that is not known, and the same update then
    // finds it and sets it out of date with login and reason.
    return insertState(data, test, processed, QVariant(), error) &&
           failed(SqlStatement::exec(data, update, values), error);
}

// For a change that touches all tests of one exam level. Tests marked before a failure stay marked
// unless the caller rolls back.
bool ResultStateStore::markOutOfDateOfLevel(Tdata& data, ExamLevel examLevel, const QString& login,
                                            const QString& reason, QString* error)
{
    const std::optional<QList<RegisteredTest>> tests = testsWithTables(data, error);
    if (!tests)
        return false;
    for (const RegisteredTest& t : *tests)
        if (t.examLevel == examLevel && !markOutOfDate(data, t.name, login, reason, error))
            return false;
    return true;
}

bool ResultStateStore::markOutOfDateWithSubject(Tdata& data, const QString& subjectCode,
                                                const QString& login, const QString& reason,
                                                QString* error)
{
    const std::optional<QList<RegisteredTest>> tests = testsWithTables(data, error);
    if (!tests)
        return false;
    for (const RegisteredTest& t : *tests) {
        const std::optional<QStringList> codes = TestRows(data, t.name).subjectCodes();
        // The code is compared exactly, case included, with the subject codes of the test's table.
        if (codes && codes->contains(subjectCode) &&
            !markOutOfDate(data, t.name, login, reason, error))
            return false;
    }
    return true;
}

bool ResultStateStore::markOutOfDateWithPupil(Tdata& data, qint64 pupilId, const QString& login,
                                              const QString& reason, QString* error)
{
    return markOutOfDateWithPupils(data, {pupilId}, login, reason, error);
}

bool ResultStateStore::markOutOfDateWithPupils(Tdata& data, const QList<qint64>& pupilIds,
                                               const QString& login, const QString& reason,
                                               QString* error)
{
    // Leaves before the registry is read, as no pupil means no test is touched.
    if (pupilIds.isEmpty())
        return true;
    const std::optional<QList<RegisteredTest>> tests = testsWithTables(data, error);
    if (!tests)
        return false;
    for (const RegisteredTest& t : *tests) {
        const TestRows rows(data, t.name);
        for (const qint64 id : pupilIds) {
            const std::optional<DataSet> row = rows.rowOfPupil(id);
            if (!row || row->rowCount() == 0)
                continue;
            if (!markOutOfDate(data, t.name, login, reason, error))
                return false;
            // One of the pupils having a row is enough to mark the test, so the remaining IDs are
            // not looked up in it.
            break;
        }
    }
    return true;
}

bool ResultStateStore::markOutOfDateWithClass(Tdata& data, const QString& classCode,
                                              const QString& login, const QString& reason,
                                              QString* error)
{
    const std::optional<QList<RegisteredTest>> tests = testsWithTables(data, error);
    if (!tests)
        return false;
    for (const RegisteredTest& t : *tests) {
        // Counts the class's rows in the test, so a test that has none of its pupils keeps its
        // state.
        const std::optional<int> rows = TestRows(data, t.name).countOfClass(classCode);
        if (rows && *rows > 0 && !markOutOfDate(data, t.name, login, reason, error))
            return false;
    }
    return true;
}

// Gives each registered test with a table its missing row. Tests that already have one are left
// alone, so running it again adds nothing and overwrites no state.
bool ResultStateStore::deriveAll(Tdata& data, QString* error)
{
    const std::optional<QList<RegisteredTest>> tests = testsWithTables(data, error);
    if (!tests)
        return false;
    for (const RegisteredTest& t : *tests) {
        const std::optional<qint64> rows = SqlStatement::number(
            data,
            QStringLiteral("select count(*) from ") + table() + QStringLiteral(" where ") +
                namaUjian() + QStringLiteral(" = ?"),
            {key(t.name)}, error);
        if (!rows)
            return false;
        if (*rows > 0)
            continue;
        const std::optional<ResultState> s = derived(data, t.name);
        if (!s)
            continue; // a registered test without its table has no results
        // The time stays null, since the rows tell that results were processed but not when.
        if (!insertState(data, t.name,
                         s->kind == ResultState::Kind::Processed ? processed : notProcessed,
                         QVariant(), error))
            return false;
    }
    return true;
}

} // namespace markora
