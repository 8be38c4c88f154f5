// Marks entry in a test of a district: a sample school of N pupils (DemoSchool, 100,000 by
// default, in 18 classes) with the demo's school test, a row and marks for every pupil, and a
// class of 40 more pupils. Times, on SQLite and PostgreSQL:
//   the row preparation of one class (RowPreparation::prepareClass in its own transaction, begin to
//   commit, as the entry actions run it), in three cases:
//     rows exist       a class whose pupils all have their row (the usual case), one of the
//                      school (N / 18 pupils) and the class of 40;
//     new class        the 40 pupils without rows, and 20 rows of deleted pupils in the test;
//     new big class    a class of the school whose rows were all deleted (N / 18 rows made);
//   opening a 40-pupil grid: the class's rows of one subject read (TestRows::rowsOfClass, by
//     name) and the editing buffer filled (SubjectMarkBuffer), as entry by subject opens it;
//   saving it: each pupil's mark typed through the buffer's store rule (not timed), then every
//     row written in one transaction (MarkWriter::writeMarksAndGrades, begin to commit).
// Before each timed run the case is put back as it starts (not timed). Prints the engine's
// plan of the preparation's two statements, each run and the medians, and checks that the
// preparation left one row per pupil of the class and the save wrote the typed marks.
//
//   bench_marks [--pupils 100000] [--engines sqlite,postgres] [--repeat 9]
//
// SQLite runs on a file in a temporary folder. PostgreSQL takes its server from the same
// variables as the tests (MARKORA_TEST_PG_HOST, _PORT, _USER, the password in PGPASSFILE)
// and empties its public schema first: give it a server of its own (scripts/pg-throwaway.sh).
#include "BenchDatabase.h"
#include "BenchMessenger.h"
#include "core/Config.h"
#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/SortKey.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ClassStore.h"
#include "data/DemoSchool.h"
#include "data/MarkWriter.h"
#include "data/RowPreparation.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "marks/SubjectMarkBuffer.h"
#include "results/DemoMarks.h"
#include "results/GradingScheme.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace markora;

namespace {

const QString kTest = QStringLiteral("PPT2026");
const QString kSubject = QStringLiteral("05");
const QString kSmallClass = QStringLiteral("6D"); // the 40 pupils
const QString kUsualClass = QStringLiteral("4A");
const QString kBigClass = QStringLiteral("6C");
constexpr int kSmallClassSize = 40;
constexpr int kOrphans = 20;

struct Options
{
    int pupils = 100000;
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    int repeat = 9;
};

Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--pupils"))
            o.pupils = qMax(18, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--engines"))
            o.engines = args.at(i + 1).split(QLatin1Char(','));
        else if (args.at(i) == QLatin1String("--repeat"))
            o.repeat = qMax(1, args.at(i + 1).toInt());
    }
    return o;
}

std::optional<int> count(Tdata& data, const QString& sql, const QVariantList& values = {})
{
    const SqlResult r = SqlStatement::select(data, sql, values);
    if (!r || r.rows.rowCount() != 1) {
        std::fprintf(stderr, "read failed: %s\n", qPrintable(r.error));
        return std::nullopt;
    }
    return r.rows.value(0, 0).toInt();
}

// A fresh database on the engine with the sample school and its test with every pupil's
// marks, as `demo` makes them, and the class of 40 without rows.
bool setUp(Tdata& data, const QString& engine, const QTemporaryDir& dir, int pupils)
{
    BenchMessenger messenger;
    if (!BenchDatabase::prepare(data, engine, QDir(dir.path()).filePath(QStringLiteral("bench.db")),
                                messenger))
        return false;
    QElapsedTimer marks;
    qint64 marksNs = 0;
    QElapsedTimer all;
    all.start();
    const bool filled = DemoSchool::fill(data, {pupils, 1}, messenger, nullptr, [&] {
        const QStringList codes = SubjectStore::codes(data).value_or(QStringList());
        if (!TestFileStore(data, messenger)
                 .createInTransaction(kTest,
                                      TestTableDdl::resultColumnDefinitions() +
                                          TestTableDdl::subjectColumnDefinitions(codes),
                                      QStringLiteral("PENANDA ARAS"), ExamLevel::SchoolTest))
            return false;
        marks.start();
        QString error;
        const bool ok = DemoMarks::fill(data, kTest, 1, &error);
        marksNs = marks.nsecsElapsed();
        if (!ok)
            std::fprintf(stderr, "marks: %s\n", qPrintable(error));
        return ok;
    });
    if (!filled)
        return false;
    std::printf("  the sample school with its test's marks: %.2f s, of which the marks %.2f s\n",
                all.nsecsElapsed() / 1e9, marksNs / 1e9);

    // The class of 40, pupils of no row yet.
    ScopedTransaction tx(data);
    if (!tx.begin() ||
        !ClassStore::insert(data, SchoolClass{{}, kSmallClass, QStringLiteral("6 DAHLIA")}))
        return false;
    for (int i = 0; i < kSmallClassSize; ++i)
        if (!BenchDatabase::exec(
                data,
                QStringLiteral("insert into murid$ (NamaMurid, Kelas, Jantina) values (?, ?, ?)"),
                {QStringLiteral("MURID BAHARU %1").arg(i + 1, 2, 10, QLatin1Char('0')), kSmallClass,
                 i % 2 ? QStringLiteral("PEREMPUAN") : QStringLiteral("LELAKI")}))
            return false;
    if (!tx.commit())
        return false;
    if (data.dialect().isPostgres())
        return BenchDatabase::exec(
            data, QStringLiteral("vacuum analyze")); // as the server's autovacuum would
    return BenchDatabase::exec(data, QStringLiteral("analyze"));
}

// The engine's plan of a statement. On PostgreSQL with what each step took (EXPLAIN ANALYZE,
// in a transaction rolled back after), the class code written into the text: the driver
// prepares a statement with bound values, and the server explains no prepared statement.
void printPlan(Tdata& data, const QString& what, QString sql, const QString& classCode = {})
{
    const bool server = data.dialect().isPostgres();
    if (!classCode.isEmpty())
        sql.replace(QLatin1Char('?'), QLatin1Char('\'') + classCode + QLatin1Char('\''));
    ScopedTransaction tx(data);
    if (server && !tx.begin())
        return;
    const SqlResult r =
        SqlStatement::select(data, (server ? QStringLiteral("explain (analyze, buffers) ")
                                           : QStringLiteral("explain query plan ")) +
                                       sql);
    std::printf("  plan of %s:\n", qPrintable(what));
    if (!r) {
        std::printf("    (failed: %s)\n", qPrintable(r.error));
        return;
    }
    // SQLite: id, parent, notused, detail; PostgreSQL: one column of text.
    const int column = r.rows.fieldCount() - 1;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        std::printf("    %s\n", qPrintable(r.rows.value(i, column).toString()));
}

// Where the time of one preparation goes: each statement and the commit, in ms.
void printBreakdown(Tdata& data, const QString& classCode)
{
    const auto sql = RowPreparation(data, kTest).prepareStatements();
    QElapsedTimer t;
    ScopedTransaction tx(data);
    t.start();
    if (!tx.begin())
        return;
    const double begun = t.nsecsElapsed() / 1e6;
    const bool orphans = BenchDatabase::exec(data, sql->orphans);
    const double deleted = t.nsecsElapsed() / 1e6;
    const bool missing = BenchDatabase::exec(data, sql->missing, {classCode});
    const double inserted = t.nsecsElapsed() / 1e6;
    const bool committed = tx.commit();
    const double done = t.nsecsElapsed() / 1e6;
    std::printf("  one preparation of %s: begin %.1f ms, orphans' delete %.1f ms, missing rows' "
                "insert %.1f ms, commit %.1f ms%s\n",
                qPrintable(classCode), begun, deleted - begun, inserted - deleted, done - inserted,
                orphans && missing && committed ? "" : " (FAILED)");
}

// Seconds of one preparation, begin to commit; -1 when it failed.
double timePreparation(Tdata& data, const QString& classCode)
{
    const TestRows rows(data, kTest);
    QElapsedTimer t;
    t.start();
    ScopedTransaction tx(data);
    QString error;
    if (!tx.begin() ||
        !RowPreparation(rows.data(), rows.testName()).prepareClass(classCode, &error)) {
        std::fprintf(stderr, "preparation failed: %s\n", qPrintable(error));
        return -1;
    }
    if (!tx.commit())
        return -1;
    return t.nsecsElapsed() / 1e9;
}

// Rows of pupils that are gone, as a pupil's deletion leaves them.
bool addOrphans(Tdata& data, int round)
{
    const QString table = *SqlNames::testTable(data.dialect(), kTest);
    for (int i = 0; i < kOrphans; ++i)
        if (!BenchDatabase::exec(data,
                                 QStringLiteral("insert into ") + table +
                                     QStringLiteral(" (IDMurid) values (?)"),
                                 {10000000 + round * 100 + i}))
            return false;
    return true;
}

bool checkClassRows(Tdata& data, const QString& classCode)
{
    const QString table = *SqlNames::testTable(data.dialect(), kTest);
    const auto pupils =
        count(data, QStringLiteral("select count(*) from murid$ where Kelas = ?"), {classCode});
    const auto rows =
        count(data,
              QStringLiteral("select count(*) from murid$ inner join ") + table +
                  QStringLiteral(" t on t.IDMurid = murid$.ID where murid$.Kelas = ?"),
              {classCode});
    const auto orphans = count(data, QStringLiteral("select count(*) from ") + table +
                                         QStringLiteral(" t where not exists (select 1 from murid$ "
                                                        "where murid$.ID = t.IDMurid)"));
    return pupils && rows && orphans && *pupils > 0 && *pupils == *rows && *orphans == 0;
}

struct Grid
{
    std::optional<SubjectMarkBuffer> buffer;
    QHash<qint64, qint64> rowOfPupil;
};

// Opens the grid as entry by subject does: the rows read, the buffer filled.
bool openGrid(Tdata& data, const GradingScheme& scheme, Grid& grid)
{
    const std::optional<QList<PupilMarks>> read =
        TestRows(data, kTest).rowsOfClass(kSmallClass, {kSubject}, SortOrder{SortKey::Name});
    if (!read)
        return false;
    DataSet set(SubjectMarkBuffer::fieldNames());
    grid.rowOfPupil.clear();
    for (const PupilMarks& p : *read) {
        set.appendRow(
            {p.pupilId, p.namaMurid, p.kelas, p.jantina, p.marks.value(0), p.grades.value(0)});
        grid.rowOfPupil.insert(p.pupilId, p.id);
    }
    grid.buffer.emplace(scheme, kSubject);
    return grid.buffer->fill(set).isEmpty() && grid.buffer->rowCount() == kSmallClassSize;
}

// Saves the grid as entry by subject does: every row, in one transaction.
bool saveGrid(Tdata& data, const Grid& grid)
{
    QList<RowMarks> write;
    for (int r = 0; r < grid.buffer->rowCount(); ++r) {
        const Mark mark = grid.buffer->mark(r);
        write << RowMarks{grid.rowOfPupil.value(grid.buffer->pupilId(r)),
                          {mark},
                          {mark.isNone() ? QVariant() : grid.buffer->grade(r)}};
    }
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    if (!MarkWriter::writeMarksAndGrades(data, kTest, {kSubject}, write,
                                         TestRows::engineRowsPerStatement(data)))
        return false;
    return tx.commit();
}

void report(const char* what, const std::vector<double>& runs, double goal, bool checked)
{
    const bool failed = std::find(runs.begin(), runs.end(), -1.0) != runs.end();
    QStringList each;
    for (double s : runs)
        each << QString::number(s * 1000, 'f', 1);
    std::printf("  %-42s median %7.1f ms (goal %4.0f ms: %s)  runs: %s ms%s\n", what,
                BenchDatabase::median(runs) * 1000, goal * 1000,
                !failed && BenchDatabase::median(runs) < goal ? "met" : "MISSED",
                qPrintable(each.join(", ")),
                failed ? "; A RUN FAILED" : (checked ? "" : "; CHECK FAILED"));
    std::fflush(stdout);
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
        std::printf("%s, %d pupils\n", qPrintable(engine), options.pupils);
        if (!setUp(data, engine, dir, options.pupils)) {
            std::fprintf(stderr, "%s: the sample data could not be made\n", qPrintable(engine));
            allOk = false;
            continue;
        }
        const TestRows rows(data, kTest);
        const auto statements = RowPreparation(rows.data(), rows.testName()).prepareStatements();
        printPlan(data, "the orphans' delete", statements->orphans);
        printPlan(data, "the missing rows' insert, class of 5,556", statements->missing,
                  kUsualClass);
        printPlan(data, "the missing rows' insert, class of 40", statements->missing, kSmallClass);
        printBreakdown(data, kUsualClass);

        struct Case
        {
            const char* name;
            QString classCode;
            std::function<bool(int)> reset;
        };
        const QList<Case> cases = {
            {"preparation, rows exist (class of 5,556)", kUsualClass, [](int) { return true; }},
            {"preparation, new class of 40", kSmallClass,
             [&](int round) {
                 return RowPreparation(rows.data(), rows.testName()).deleteClass(kSmallClass) &&
                        addOrphans(data, round);
             }},
            {"preparation, rows exist (class of 40)", kSmallClass, [](int) { return true; }},
            {"preparation, new big class", kBigClass,
             [&](int) {
                 return RowPreparation(rows.data(), rows.testName())
                     .deleteClass(kBigClass)
                     .has_value();
             }},
        };
        for (const Case& c : cases) {
            std::vector<double> runs;
            bool checked = true;
            for (int r = 0; r < options.repeat; ++r) {
                if (!c.reset(r)) {
                    runs.push_back(-1);
                    continue;
                }
                runs.push_back(timePreparation(data, c.classCode));
                checked = checked && checkClassRows(data, c.classCode);
            }
            report(c.name, runs, 0.2, checked);
            allOk = allOk && checked && BenchDatabase::median(runs) >= 0 &&
                    BenchDatabase::median(runs) < 0.2;
        }

        const GradingScheme scheme = GradingScheme::load(data).value_or(GradingScheme());
        std::vector<double> opening, saving;
        bool checked = true;
        for (int r = 0; r < options.repeat; ++r) {
            Grid grid;
            QElapsedTimer t;
            t.start();
            const bool opened = openGrid(data, scheme, grid);
            opening.push_back(opened ? t.nsecsElapsed() / 1e9 : -1);
            if (!opened)
                continue;
            // "85 Enter 72 Enter T Enter ...", a different mark each round.
            QStringList typed;
            for (int row = 0; row < grid.buffer->rowCount(); ++row) {
                const QString mark = (row + r) % 17 == 0
                                         ? QStringLiteral("T")
                                         : QString::number((row * 37 + r * 11) % 101);
                typed << mark;
                checked = checked && grid.buffer->storeMark(row, mark).isEmpty();
            }
            t.restart();
            const bool saved = saveGrid(data, grid);
            saving.push_back(saved ? t.nsecsElapsed() / 1e9 : -1);
            // What was typed is what is stored, in the grid's order.
            Grid again;
            checked = checked && saved && openGrid(data, scheme, again);
            for (int row = 0; checked && row < again.buffer->rowCount(); ++row)
                checked = again.buffer->rows().value(row, QStringLiteral("Markah")).toString() ==
                          typed.at(row);
        }
        report("grid of 40, opening", opening, 0.05, checked);
        report("grid of 40, saving", saving, 0.05, checked);
        allOk = allOk && checked && BenchDatabase::median(opening) >= 0 &&
                BenchDatabase::median(opening) < 0.05 && BenchDatabase::median(saving) >= 0 &&
                BenchDatabase::median(saving) < 0.05;
    }
    return allOk ? 0 : 1;
}
