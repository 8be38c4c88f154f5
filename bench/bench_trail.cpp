// What the trail of mark changes costs the work that writes marks and grades: each of four
// pieces of work timed as the program does it (with its rows of the trail) against the same
// work without the trail, side by side in one run, on SQLite and PostgreSQL. A sample school
// of N pupils (DemoSchool, 100,000 by default) with the demo's school test and every pupil's
// marks, and five classes of 40 more pupils (6D to 6H, 200 pupils) with rows in the test:
//   grid of 40:    a class's marks of one subject saved from the grid, every mark changed
//                  (MarksActions::writeSubject with the grid's loaded values: the stored
//                  values read under the table's lock, compared, written, 40 rows of the
//                  trail) against the same 40 rows written in one transaction
//                  (MarkWriter::writeMarksAndGrades, as the save was before the trail);
//   import of 200: the marks of every subject of the 200 pupils, one subject at a time as the
//                  import of a filled sheet writes them (writeSubject, action Import) against
//                  the same rows written one subject a transaction;
//   re-grade:      the grades of one subject worked out again for every row, every grade
//                  stale (MarkRegrader, N rows of the trail in one bulk insert) against the
//                  same loop over the same rows under the same lock with the same writer and
//                  no trail;
//   processing:    "Proses Keputusan" of the test (ResultProcessor with the ranking), with
//                  N rows of earlier changes in the trail against an empty trail: processing
//                  writes no marks, so it must write no row of the trail and take no longer.
// Before each timed run the case is put back as it starts (not timed). Checks after every run
// that both ways left the same marks and grades (for processing: the same result columns and
// positions) and that the trail grew by exactly the changes. Prints the medians, their ratio
// and the goal of at most 1.15.
//
//   bench_trail [--pupils 100000] [--engines sqlite,postgres] [--repeat 5]
//
// SQLite runs on a file in a temporary folder. PostgreSQL takes its server from the same
// variables as the tests and empties its public schema first: give it a server of its own
// (scripts/pg-throwaway.sh).
#include "BenchDatabase.h"
#include "BenchMessenger.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "core/SortKey.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ClassStore.h"
#include "data/DemoSchool.h"
#include "data/MarkHistoryStore.h"
#include "data/MarkWriter.h"
#include "data/RowPreparation.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "marks/MarksActions.h"
#include "results/DemoMarks.h"
#include "results/GradingScheme.h"
#include "results/MarkRegrader.h"
#include "results/MarkToGrade.h"
#include "results/ResultProcessor.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace markora;

namespace {

const QString kTest = QStringLiteral("PPT2026");
const QString kGridSubject = QStringLiteral("05");
const QString kRegraded = QStringLiteral("01");
const QStringList kNewClasses = {"6D", "6E", "6F", "6G", "6H"};
constexpr int kClassSize = 40;
constexpr double kGoal = 1.15;

struct Options
{
    int pupils = 100000;
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    int repeat = 5;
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

// The sample school, its test with every pupil's marks, the five classes of 40 with rows.
bool setUp(Tdata& data, const QString& engine, const QTemporaryDir& dir, int pupils)
{
    BenchMessenger messenger;
    if (!BenchDatabase::prepare(data, engine, QDir(dir.path()).filePath(QStringLiteral("bench.db")),
                                messenger))
        return false;
    QElapsedTimer all;
    all.start();
    const bool filled = DemoSchool::fill(data, {pupils, 1}, messenger, nullptr, [&] {
        const QStringList codes = SubjectStore::codes(data).value_or(QStringList());
        QString error;
        const bool ok =
            TestFileStore(data, messenger)
                .createInTransaction(kTest,
                                     TestTableDdl::resultColumnDefinitions() +
                                         TestTableDdl::subjectColumnDefinitions(codes),
                                     QStringLiteral("PENANDA ARAS"), ExamLevel::SchoolTest) &&
            DemoMarks::fill(data, kTest, 1, &error);
        if (!ok)
            std::fprintf(stderr, "the test: %s\n", qPrintable(error));
        return ok;
    });
    if (!filled)
        return false;
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    for (const QString& code : kNewClasses) {
        if (!ClassStore::insert(data, SchoolClass{{}, code, QStringLiteral("6 ") + code}))
            return false;
        for (int i = 0; i < kClassSize; ++i)
            if (!BenchDatabase::exec(
                    data,
                    QStringLiteral("insert into murid$ (NamaMurid, Kelas, "
                                   "Jantina) values (?, ?, ?)"),
                    {QStringLiteral("MURID %1 %2").arg(code).arg(i + 1), code,
                     i % 2 ? QStringLiteral("PEREMPUAN") : QStringLiteral("LELAKI")}))
                return false;
        if (!RowPreparation(data, kTest).prepareClass(code))
            return false;
    }
    if (!tx.commit())
        return false;
    std::printf("  the sample school, its test's marks and the classes of 40: %.1f s\n",
                all.nsecsElapsed() / 1e9);
    return BenchDatabase::exec(data, data.dialect().isPostgres() ? QStringLiteral("vacuum analyze")
                                                                 : QStringLiteral("analyze"));
}

std::optional<qint64> trailRows(Tdata& data)
{
    return SqlStatement::number(data, QStringLiteral("select count(*) from sejarahmarkah$"));
}

// A digest of the columns asked for of every row, by ID: what two ways must leave alike.
QByteArray digest(Tdata& data, const QString& columns)
{
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select ") + columns + QStringLiteral(" from ") +
                  *SqlNames::testTable(data.dialect(), kTest) + QStringLiteral(" order by ID"));
    if (!r)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int row = 0; row < r.rows.rowCount(); ++row)
        for (int c = 0; c < r.rows.fieldCount(); ++c) {
            const QVariant v = r.rows.value(row, c);
            hash.addData(v.isNull() ? QByteArray("\x01") : v.toString().toUtf8() + '\x02');
        }
    return hash.result();
}

// The rows of the new classes and their marks of `codes`, by class and name.
QList<PupilMarks> newRows(Tdata& data, const QStringList& classes, const QStringList& codes)
{
    QList<PupilMarks> out;
    for (const QString& code : classes)
        out += TestRows(data, kTest)
                   .rowsOfClass(code, codes, SortOrder{SortKey::Name})
                   .value_or(QList<PupilMarks>());
    return out;
}

// Marks of round `round` (a different set each round, some absent) with their grades.
QList<RowMarks> typedMarks(const QList<PupilMarks>& rows, const QString& code, int round,
                           const GradingScheme& scheme)
{
    QList<RowMarks> out;
    for (int i = 0; i < rows.size(); ++i) {
        const Mark mark =
            (i + round) % 17 == 0 ? Mark::absent() : Mark::score((i * 37 + round * 11) % 101);
        out << RowMarks{rows.at(i).id,
                        {mark},
                        {markToGrade(scheme, code, mark.toVariant()).value_or(QVariant())}};
    }
    return out;
}

// Every row of the new classes back to no mark of `codes` (not timed).
bool clearMarks(Tdata& data, const QList<PupilMarks>& rows, const QStringList& codes)
{
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    for (const QString& code : codes) {
        QList<RowMarks> none;
        for (const PupilMarks& p : rows)
            none << RowMarks{p.id, {Mark()}, {QVariant()}};
        if (!MarkWriter::writeMarksAndGrades(data, kTest, {code}, none,
                                             TestRows::engineRowsPerStatement(data)))
            return false;
    }
    return tx.commit();
}

struct Pair
{
    std::vector<double> with, without;
    bool checked = true;
};

void report(const char* what, const Pair& p)
{
    const bool failed = std::find(p.with.begin(), p.with.end(), -1.0) != p.with.end() ||
                        std::find(p.without.begin(), p.without.end(), -1.0) != p.without.end();
    const double w = BenchDatabase::median(p.with), wo = BenchDatabase::median(p.without);
    const double ratio = wo > 0 ? w / wo : 0;
    std::printf("  %-16s with the trail %9.1f ms, without %9.1f ms, ratio %.3f (goal <= %.2f: "
                "%s)%s\n",
                what, w * 1000, wo * 1000, ratio, kGoal,
                !failed && p.checked && ratio <= kGoal ? "met" : "MISSED",
                failed ? "; A RUN FAILED" : (p.checked ? "" : "; CHECK FAILED"));
    std::fflush(stdout);
}

double seconds(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e9;
}

// The re-grading without the trail: MarkRegrader's loop (the lock, the read, the rule, the
// writer of the changed rows, one transaction) and nothing else.
bool regradeWithoutTrail(Tdata& data, const GradingScheme& scheme, const QStringList& codes)
{
    const TestRows table(data, kTest);
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    const std::optional<SubjectRows> stored = table.lockedSubjectsById(codes);
    if (!stored)
        return false;
    std::unique_ptr<MarkWriter> writer =
        MarkWriter::open(table.data(), table.testName(), codes, MarkWriter::Columns::Grades,
                         qMin(TestRows::engineRowsPerStatement(data), qMax(stored->rowCount(), 1)));
    if (!writer)
        return false;
    std::vector<const SubjectBounds*> bounds;
    for (const QString& code : codes)
        bounds.push_back(scheme.find(code));
    std::vector<StoredText> grades(size_t(codes.size()));
    for (int row = 0; row < stored->rowCount(); ++row) {
        bool changed = false;
        for (int c = 0; c < codes.size(); ++c) {
            const StoredText mark = stored->mark(row, c);
            const StoredText was = stored->grade(row, c);
            const QByteArrayView text = mark.isNull() ? QByteArrayView("", 0) : mark.bytes();
            const std::optional<MarkGrade> grade =
                markToGrade(bounds[size_t(c)], text.data(), text.size());
            grades[size_t(c)] =
                grade ? (*grade == MarkGrade::Null ? StoredText() : StoredText(gradeText(*grade)))
                      : was;
            changed = changed || !(grades[size_t(c)] == was);
        }
        if (changed && !writer->add(stored->id(row), grades.data()))
            return false;
    }
    if (!writer->finish())
        return false;
    writer.reset();
    return tx.commit();
}

// Where the time of one subject of the import goes with the trail: each step of
// writeSubject on its own, in ms.
void printBreakdown(Tdata& data, const QList<PupilMarks>& rows, const QString& code,
                    const GradingScheme& scheme)
{
    const QList<RowMarks> typed = typedMarks(rows, code, 99, scheme);
    QList<qint64> ids;
    for (const RowMarks& r : typed)
        ids << r.id;
    const TestRows table(data, kTest);
    QElapsedTimer t;
    t.start();
    ScopedTransaction tx(data);
    if (!tx.begin())
        return;
    const double begun = t.nsecsElapsed() / 1e6;
    const bool locked = table.lockForWriting();
    const std::optional<QList<PupilMarks>> read = table.rowsWithIds(ids, {code});
    const double readMs = t.nsecsElapsed() / 1e6;
    QList<MarkChange> changes;
    for (int i = 0; read && i < typed.size() && i < read->size(); ++i)
        changes << MarkChange{read->at(i).pupilId,
                              code,
                              read->at(i).marks.value(0),
                              read->at(i).grades.value(0),
                              typed.at(i).marks.value(0).toVariant(),
                              typed.at(i).grades.value(0)};
    const bool written = MarkWriter::writeMarksAndGrades(
        table.data(), table.testName(), {code}, typed, TestRows::engineRowsPerStatement(data));
    const double writeMs = t.nsecsElapsed() / 1e6;
    const bool recorded = MarkHistoryStore::record(data, QStringLiteral("penanda"), kTest,
                                                   MarkChangeAction::Import, changes);
    const double recordMs = t.nsecsElapsed() / 1e6;
    const bool committed = tx.commit();
    const double done = t.nsecsElapsed() / 1e6;
    std::printf("  one subject of the import (%lld rows): begin %.1f ms, lock and read %.1f ms, "
                "write %.1f ms, trail %.1f ms, commit %.1f ms%s\n",
                qint64(typed.size()), begun, readMs - begun, writeMs - readMs, recordMs - writeMs,
                done - recordMs,
                locked && read && written && recorded && committed ? "" : " (FAILED)");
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
        BenchMessenger messenger;
        CursorControl cursor;
        RecordingProgressFactory progress;
        LoginContext context;
        context.loginName = QStringLiteral("penanda");
        context.currentTest = kTest;
        context.examLevel = ExamLevel::SchoolTest;
        AppServices services{data, context, messenger, cursor, progress};
        const GradingScheme scheme = GradingScheme::load(data).value_or(GradingScheme());
        const QStringList codes =
            TestRows(data, kTest).subjectCodes().value_or(QStringList{kGridSubject});
        const QString markColumns = [&] {
            QStringList c;
            for (const QString& code : codes)
                c << SqlNames::markColumn(code) << SqlNames::gradeColumn(code);
            return c.join(QStringLiteral(", "));
        }();

        // One piece of work both ways in turn, each after its reset; then the marks both left
        // and the trail's growth compared.
        auto run = [&](Pair& pair, int round, const std::function<bool()>& reset,
                       const std::function<bool()>& with, const std::function<bool()>& without,
                       const QString& columns, const std::function<qint64()>& trailGrowth) {
            QByteArray left[2];
            for (int way = 0; way < 2; ++way) {
                const bool program = (round + way) % 2 == 0; // which goes first alternates
                if (!reset()) {
                    (program ? pair.with : pair.without).push_back(-1);
                    continue;
                }
                const qint64 before = trailRows(data).value_or(-1);
                QElapsedTimer t;
                t.start();
                const bool ok = program ? with() : without();
                const double s = seconds(t);
                (program ? pair.with : pair.without).push_back(ok ? s : -1);
                const qint64 after = trailRows(data).value_or(-1);
                pair.checked = pair.checked && ok && messenger.errors == 0 &&
                               after - before == (program ? trailGrowth() : 0);
                left[program ? 0 : 1] = digest(data, columns);
            }
            pair.checked = pair.checked && !left[0].isEmpty() && left[0] == left[1];
        };

        // A grid of 40: every mark of one subject changed.
        {
            const QList<PupilMarks> rows = newRows(data, {kNewClasses.first()}, {kGridSubject});
            Pair pair;
            pair.checked = rows.size() == kClassSize;
            for (int r = 0; r < options.repeat; ++r) {
                const QList<RowMarks> typed = typedMarks(rows, kGridSubject, r, scheme);
                run(
                    pair, r, [&] { return clearMarks(data, rows, {kGridSubject}); },
                    [&] {
                        LoadedMarks loaded;
                        for (const PupilMarks& p : rows)
                            loaded.insert(p.id, LoadedMark{QVariant(), QVariant()});
                        return MarksActions::writeSubject(services, kGridSubject, typed,
                                                          MarkChangeAction::Grid, &loaded);
                    },
                    [&] {
                        ScopedTransaction tx(data);
                        return tx.begin() &&
                               MarkWriter::writeMarksAndGrades(
                                   data, kTest, {kGridSubject}, typed,
                                   TestRows::engineRowsPerStatement(data)) &&
                               tx.commit();
                    },
                    SqlNames::markColumn(kGridSubject) + QStringLiteral(", ") +
                        SqlNames::gradeColumn(kGridSubject),
                    [] { return qint64(kClassSize); });
            }
            report("grid of 40", pair);
            allOk = allOk && pair.checked;
        }

        // The import of 200 pupils' marks, subject by subject.
        {
            const QList<PupilMarks> rows = newRows(data, kNewClasses, codes);
            Pair pair;
            pair.checked = rows.size() == kClassSize * kNewClasses.size();
            for (int r = 0; r < options.repeat; ++r) {
                QList<QList<RowMarks>> typed;
                for (const QString& code : codes)
                    typed << typedMarks(rows, code, r + int(typed.size()), scheme);
                run(
                    pair, r, [&] { return clearMarks(data, rows, codes); },
                    [&] {
                        for (int c = 0; c < codes.size(); ++c)
                            if (!MarksActions::writeSubject(services, codes.at(c), typed.at(c),
                                                            MarkChangeAction::Import))
                                return false;
                        return true;
                    },
                    [&] {
                        for (int c = 0; c < codes.size(); ++c) {
                            ScopedTransaction tx(data);
                            if (!tx.begin() ||
                                !MarkWriter::writeMarksAndGrades(
                                    data, kTest, {codes.at(c)}, typed.at(c),
                                    TestRows::engineRowsPerStatement(data)) ||
                                !tx.commit())
                                return false;
                        }
                        return true;
                    },
                    markColumns, [&] { return qint64(rows.size()) * codes.size(); });
            }
            std::printf("  (import: %lld rows x %lld subjects)\n", qint64(rows.size()),
                        qint64(codes.size()));
            if (clearMarks(data, rows, codes))
                printBreakdown(data, rows, codes.first(), scheme);
            report("import of 200", pair);
            allOk = allOk && pair.checked;
        }

        // A re-grade of every row of one subject, every grade stale.
        {
            const QString table = *SqlNames::testTable(data.dialect(), kTest);
            const QString mark = SqlNames::markColumn(kRegraded);
            const QString grade = SqlNames::gradeColumn(kRegraded);
            // Every grade is null before a run: each one there afterwards is a change.
            qint64 graded = -1;
            auto gradesNow = [&] {
                graded = SqlStatement::number(data, QStringLiteral("select count(*) from ") +
                                                        table + QStringLiteral(" where ") + grade +
                                                        QStringLiteral(" is not null"))
                             .value_or(-1);
                return graded;
            };
            Pair pair;
            for (int r = 0; r < options.repeat; ++r) {
                run(
                    pair, r,
                    [&] {
                        return BenchDatabase::exec(data, QStringLiteral("update ") + table +
                                                             QStringLiteral(" set ") + grade +
                                                             QStringLiteral(" = null"));
                    },
                    [&] {
                        MarkRegrader regrader(data, messenger, cursor, progress);
                        regrader.setLogin(context.loginName);
                        return regrader.run(kTest, {kRegraded}) == MarkRegrader::Outcome::Done;
                    },
                    [&] { return regradeWithoutTrail(data, scheme, {kRegraded}); },
                    QStringLiteral("ID, ") + mark + QStringLiteral(", ") + grade, gradesNow);
            }
            std::printf("  (re-grade: %lld grades changed a run)\n", graded);
            report("re-grade", pair);
            allOk = allOk && pair.checked;
        }

        // Processing with a trail of N rows against an empty trail.
        {
            const QString results = SqlNames::resultColumns().join(QStringLiteral(", "));
            auto process = [&] {
                RecordingProgress shown;
                ResultProcessor processor(data);
                processor.rankAfterwards(QStringLiteral("Menyusun kedudukan..."));
                return processor.run(kTest, ExamLevel::SchoolTest, shown) ==
                       ResultProcessor::Outcome::Done;
            };
            // The trail: one changed grade for every pupil, as one re-grade leaves it.
            auto fillTrail = [&] {
                const std::optional<SubjectRows> rows =
                    TestRows(data, kTest).subjectsById({kRegraded});
                if (!rows)
                    return false;
                QList<MarkChange> changes;
                for (int row = 0; row < rows->rowCount(); ++row)
                    changes << MarkChange{rows->pupilId(row),   kRegraded,
                                          QStringLiteral("50"), QStringLiteral("C"),
                                          QStringLiteral("50"), QStringLiteral("B")};
                ScopedTransaction tx(data);
                return tx.begin() &&
                       MarkHistoryStore::record(data, context.loginName, kTest,
                                                MarkChangeAction::Regrade, changes) &&
                       tx.commit();
            };
            Pair pair;
            QByteArray left[2];
            for (int r = 0; r < options.repeat; ++r) {
                for (int way = 0; way < 2; ++way) {
                    const bool program = (r + way) % 2 == 0;
                    // The trail filled or emptied as this way needs it (not timed).
                    const qint64 rows = trailRows(data).value_or(-1);
                    bool ready = true;
                    if (program && rows < options.pupils)
                        ready = fillTrail() &&
                                BenchDatabase::exec(data, QStringLiteral("analyze sejarahmarkah$"));
                    if (!program && rows != 0)
                        ready =
                            BenchDatabase::exec(data, QStringLiteral("delete from sejarahmarkah$"));
                    const qint64 before = trailRows(data).value_or(-1);
                    QElapsedTimer t;
                    t.start();
                    const bool ok = ready && process();
                    (program ? pair.with : pair.without).push_back(ok ? seconds(t) : -1);
                    pair.checked = pair.checked && ok && trailRows(data).value_or(-2) == before &&
                                   (program ? before >= options.pupils : before == 0);
                    left[program ? 0 : 1] = digest(data, QStringLiteral("ID, ") + results);
                }
                pair.checked = pair.checked && !left[0].isEmpty() && left[0] == left[1];
            }
            report("processing", pair);
            allOk = allOk && pair.checked;
        }
    }
    return allOk ? 0 : 1;
}
