// The sample school of `markora-cli demo --pupils N` on the server: the school's classes,
// subjects, accounts and N pupils (DemoSchool::fill), and within the same transaction its two
// test files with every pupil's marks (DemoMarks::fill), as the demo command writes them
// before it computes their results (the computation has its own benchmark, bench_process).
//
// The floor loads the same rows with COPY in one transaction: what the program wrote to
// murid$ and to the two test tables is taken out with COPY TO, the tables emptied, and the
// rows put back with COPY FROM; only putting them back is timed. The rows are then compared
// with what the program wrote.
//
//   bench_demo [--pupils 100000] [--repeat 3]
//
// PostgreSQL takes its server from the same variables as the tests (MARKORA_TEST_PG_HOST,
// _PORT, _USER, the password in PGPASSFILE) and empties its public schema first: give it a
// server of its own (scripts/pg-throwaway.sh).
#include "BenchDatabase.h"
#include "BenchMessenger.h"
#include "core/EngineHandles.h"
#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/DemoSchool.h"
#include "data/SubjectStore.h"
#include "results/DemoMarks.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <cstdio>
#include <vector>

using namespace markora;

namespace {

const QStringList kTables = {QStringLiteral("murid$"), QStringLiteral("PPT2026"),
                             QStringLiteral("UPSR2026")};

// The demo command's two tests: every subject at exam level 1, the six papers at level 2.
bool createTests(Tdata& data, Messenger& messenger)
{
    const QStringList all = SubjectStore::codes(data).value_or(QStringList());
    QStringList papers;
    for (const char* code : {"01", "02", "03", "04", "05", "06"})
        if (all.contains(QLatin1String(code)))
            papers << QLatin1String(code);
    const struct
    {
        QString name;
        ExamLevel level;
        QStringList codes;
    } tests[] = {{kTables[1], ExamLevel::SchoolTest, all},
                 {kTables[2], ExamLevel::RealExamination, papers}};
    for (const auto& t : tests) {
        if (!TestFileStore(data, messenger)
                 .createInTransaction(t.name,
                                      TestTableDdl::resultColumnDefinitions() +
                                          TestTableDdl::subjectColumnDefinitions(t.codes),
                                      t.name, t.level))
            return false;
        QString error;
        if (!DemoMarks::fill(data, t.name, 7, &error)) {
            std::fprintf(stderr, "marks: %s\n", qPrintable(error));
            return false;
        }
    }
    return true;
}

// The whole table as COPY text, ordered by ID.
std::optional<QByteArray> copyOut(pg_conn* conn, const QString& table)
{
    const QByteArray sql =
        QStringLiteral("copy (select * from %1 order by ID) to stdout").arg(table).toUtf8();
    EngineHandles::PgResult start{PQexec(conn, sql.constData())};
    if (!start.result || PQresultStatus(start.result) != PGRES_COPY_OUT)
        return std::nullopt;
    QByteArray out;
    char* buffer = nullptr;
    int n;
    while ((n = PQgetCopyData(conn, &buffer, 0)) > 0) {
        out.append(buffer, n);
        PQfreemem(buffer);
    }
    EngineHandles::PgResult done{PQgetResult(conn)};
    while (PGresult* more = PQgetResult(conn))
        PQclear(more);
    return n == -1 && done.commandOk() ? std::optional<QByteArray>(out) : std::nullopt;
}

bool copyIn(pg_conn* conn, const QString& table, const QByteArray& rows)
{
    const QByteArray sql = QStringLiteral("copy %1 from stdin").arg(table).toUtf8();
    {
        EngineHandles::PgResult start{PQexec(conn, sql.constData())};
        if (!start.result || PQresultStatus(start.result) != PGRES_COPY_IN)
            return false;
    }
    for (qsizetype at = 0; at < rows.size(); at += 1 << 20)
        if (PQputCopyData(conn, rows.constData() + at,
                          int(std::min<qsizetype>(1 << 20, rows.size() - at))) != 1)
            return false;
    if (PQputCopyEnd(conn, nullptr) != 1)
        return false;
    EngineHandles::PgResult done{PQgetResult(conn)};
    while (PGresult* more = PQgetResult(conn))
        PQclear(more);
    if (!done.commandOk())
        std::fprintf(stderr, "copy %s: %s\n", qPrintable(table), qPrintable(done.error()));
    return done.commandOk();
}

struct Run
{
    double pupils = 0; // the school up to its last pupil
    double total = 0;  // and its test files with their marks
    double floor = 0;
    bool ok = false;
};

Run once(int pupils)
{
    Run run;
    Tdata data;
    BenchMessenger messenger;
    if (!BenchDatabase::prepare(data, QStringLiteral("postgres"), QString(), messenger))
        return run;
    QElapsedTimer timer;
    timer.start();
    const bool filled = DemoSchool::fill(data, {pupils, 20261220}, messenger, nullptr, [&] {
        run.pupils = timer.nsecsElapsed() / 1e9;
        return createTests(data, messenger);
    });
    run.total = timer.nsecsElapsed() / 1e9;
    if (!filled)
        return run;

    pg_conn* conn = EngineHandles::idleServer(data);
    std::vector<QByteArray> rows;
    for (const QString& t : kTables) {
        const std::optional<QByteArray> r = conn ? copyOut(conn, t) : std::nullopt;
        if (!r || r->isEmpty())
            return run;
        rows.push_back(*r);
    }
    for (auto t = kTables.crbegin(); t != kTables.crend(); ++t)
        if (!BenchDatabase::exec(data, QStringLiteral("delete from ") + *t))
            return run;
    BenchDatabase::exec(data, QStringLiteral("vacuum"));

    timer.restart();
    {
        ScopedTransaction tx(data);
        if (!tx.begin())
            return run;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!copyIn(EngineHandles::idleServer(data), kTables[int(i)], rows[i]))
                return run;
        if (!tx.commit())
            return run;
    }
    run.floor = timer.nsecsElapsed() / 1e9;

    bool same = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::optional<QByteArray> back =
            copyOut(EngineHandles::idleServer(data), kTables[int(i)]);
        same = same && back && *back == rows[i];
    }
    run.ok = same;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int pupils = 100000;
    int repeat = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--pupils"))
            pupils = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            repeat = std::max(1, args[i + 1].toInt());
    }
    std::vector<double> totals, schools, floors;
    bool ok = true;
    for (int i = 0; i < repeat; ++i) {
        const Run r = once(pupils);
        std::printf("run %d: school %.2f s, with its tests' marks %.2f s; COPY floor %.2f s%s\n",
                    i + 1, r.pupils, r.total, r.floor, r.ok ? "" : "  FAILED");
        ok = ok && r.ok;
        totals.push_back(r.total);
        schools.push_back(r.pupils);
        floors.push_back(r.floor);
    }
    const double t = BenchDatabase::median(totals);
    const double f = BenchDatabase::median(floors);
    std::printf("postgres %d pupils: demo data %.2f s (school %.2f s), COPY floor %.2f s, "
                "ratio %.2f, peak RSS %.0f MB\n",
                pupils, t, BenchDatabase::median(schools), f, f > 0 ? t / f : 0.0,
                BenchDatabase::peakRssMb());
    return ok ? 0 : 1;
}
