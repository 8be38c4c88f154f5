// Compaction of a district-sized database: a sample school of N pupils (DemoSchool, 100,000
// by default) with 5 school tests, each with a row and marks for every pupil, after a third
// of each test's rows were deleted (so there is space to give back). Times, on SQLite and
// PostgreSQL, the maintenance action's compaction (DatabaseCompaction::run: the exclusive
// claim, every table compacted, the shared claim taken back) against its floor, the engine's
// own statements alone (SQLite VACUUM; PostgreSQL VACUUM FULL of each table of public and
// ANALYZE). Prints the file or database size before and after and checks that every pupil
// and row is still there.
//
//   bench_compact [--pupils 100000] [--engines sqlite,postgres] [--tests 5]
//
// PostgreSQL takes its server from the same variables as the tests and empties its public
// schema first: give it a server of its own (scripts/pg-throwaway.sh).
#include "BenchDatabase.h"
#include "BenchMessenger.h"
#include "core/DatabaseClaim.h"
#include "core/Messenger.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/DemoSchool.h"
#include "data/SubjectStore.h"
#include "maintenance/DatabaseCompaction.h"
#include "results/DemoMarks.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace markora;

namespace {

struct Options
{
    int pupils = 100000;
    int tests = 5;
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgres")};
};

Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--pupils"))
            o.pupils = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--tests"))
            o.tests = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--engines"))
            o.engines = args[i + 1].split(QLatin1Char(','));
    }
    return o;
}

QString testName(int i)
{
    return QStringLiteral("UJIAN%1").arg(i);
}

qint64 size(Tdata& data)
{
    if (data.engine() == Engine::Server)
        return SqlStatement::number(data,
                                    QStringLiteral("select pg_database_size(current_database())"))
            .value_or(-1);
    return QFileInfo(data.config().file).size();
}

qint64 count(Tdata& data, const QString& table)
{
    return SqlStatement::number(data, QStringLiteral("select count(*) from ") + table).value_or(-1);
}

bool setUp(Tdata& data, const QString& engine, QTemporaryDir& dir, const Options& o)
{
    BenchMessenger messenger;
    if (!BenchDatabase::prepare(data, engine, QDir(dir.path()).filePath(QStringLiteral("bench.db")),
                                messenger))
        return false;
    const bool filled = DemoSchool::fill(data, {o.pupils, 1}, messenger, nullptr, [&] {
        const QStringList codes = SubjectStore::codes(data).value_or(QStringList());
        for (int i = 1; i <= o.tests; ++i) {
            if (!TestFileStore(data, messenger)
                     .createInTransaction(testName(i),
                                          TestTableDdl::resultColumnDefinitions() +
                                              TestTableDdl::subjectColumnDefinitions(codes),
                                          QStringLiteral("UJIAN %1").arg(i), ExamLevel::SchoolTest))
                return false;
            QString error;
            if (!DemoMarks::fill(data, testName(i), quint32(i), &error)) {
                std::fprintf(stderr, "marks: %s\n", qPrintable(error));
                return false;
            }
        }
        return true;
    });
    if (!filled)
        return false;
    for (int i = 1; i <= o.tests; ++i)
        if (!BenchDatabase::exec(
                data, QStringLiteral("delete from %1 where ID % 3 = 0").arg(testName(i))))
            return false;
    // As a logged-in workstation holds it.
    return data.claim().takeShared(data.claimTarget());
}

// The floor: the engine's statements alone, as the action sends them.
bool floor(Tdata& data)
{
    if (data.engine() != Engine::Server)
        return BenchDatabase::exec(data, QStringLiteral("vacuum"));
    const SqlResult names = SqlStatement::select(
        data, QStringLiteral("select tablename from pg_catalog.pg_tables where schemaname = "
                             "'public' order by tablename"));
    if (!names)
        return false;
    QStringList tables;
    for (int i = 0; i < names.rows.rowCount(); ++i) {
        tables << QStringLiteral("public.\"%1\"").arg(names.rows.value(i, 0).toString());
        if (!BenchDatabase::exec(data, QStringLiteral("vacuum full ") + tables.last()))
            return false;
    }
    return BenchDatabase::exec(data,
                               QStringLiteral("analyze ") + tables.join(QStringLiteral(", ")));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    bool allOk = true;
    for (const QString& engine : options.engines) {
        QTemporaryDir dir;
        Tdata data;
        std::printf("%s, %d pupils, %d tests\n", qPrintable(engine), options.pupils, options.tests);
        QElapsedTimer timer;
        timer.start();
        if (!setUp(data, engine, dir, options)) {
            std::fprintf(stderr, "%s: the sample data could not be made\n", qPrintable(engine));
            allOk = false;
            continue;
        }
        std::printf("  set up: %.1f s, size %.1f MB\n", timer.nsecsElapsed() / 1e9,
                    size(data) / 1e6);
        const qint64 pupils = count(data, QStringLiteral("murid$"));
        const qint64 rows = count(data, testName(1));

        timer.restart();
        const DatabaseCompaction::Result r = DatabaseCompaction::run(data);
        const double action = timer.nsecsElapsed() / 1e9;
        const bool done = r.outcome == DatabaseCompaction::Result::Outcome::Done;
        std::printf("  compaction (the action): %.2f s, %d tables, size %.1f MB%s\n", action,
                    r.tables, size(data) / 1e6,
                    done ? "" : qPrintable(QStringLiteral(", FAILED: ") + r.detail));

        timer.restart();
        const bool floorOk = floor(data);
        std::printf("  floor (the statements alone, on the compacted database): %.2f s%s\n",
                    timer.nsecsElapsed() / 1e9, floorOk ? "" : ", FAILED");

        const bool intact = count(data, QStringLiteral("murid$")) == pupils &&
                            count(data, testName(1)) == rows &&
                            data.claim().state() == DatabaseClaim::State::Shared;
        std::printf("  every pupil and row kept, shared claim back: %s\n", intact ? "yes" : "NO");
        allOk = allOk && done && floorOk && intact;
    }
    return allOk ? 0 : 1;
}
