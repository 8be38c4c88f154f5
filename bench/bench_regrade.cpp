// Re-grading two subjects of a test: the program's re-grading (MarkRegrader, with the
// progress window and its per-row progress and window messages) against one bulk UPDATE
// that writes the same grades to the same rows (only those whose grade changes), on the same
// database in the same run. A sample school of N
// pupils (DemoSchool) gets a test with every subject and a row of marks per pupil. Two cases:
//   raised bounds: LowerBound1 of 01 and LowerBound3 of 05 were raised since the grades were
//                  stored (the usual case: some grades change);
//   all stale:     every grade of 01 and 05 is empty (every row changes; the worst case).
// Before each timed run the grades are put back as the case starts (not timed). Both ways
// re-grade 01 and 05, in turn, `--repeat` times; the program also runs once per round
// without a window. Prints each time, the medians and their ratio, and checks that both
// ways wrote the same grades and the same number of rows.
//
//   bench_regrade [--pupils 3000,100000] [--engines sqlite,postgres] [--repeat 3] [--block N]
//
// SQLite runs on a file in a temporary folder. PostgreSQL takes its server from the same
// variables as the tests (MARKORA_TEST_PG_HOST, _PORT, _USER, the password in PGPASSFILE)
// and empties its public schema first: give it a server of its own (scripts/pg-throwaway.sh).
#include "app/TfrmProgress.h"
#include "BenchDatabase.h"
#include "BenchMessenger.h"
#include "core/Config.h"
#include "core/CursorControl.h"
#include "core/Messenger.h"
#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/DemoSchool.h"
#include "results/GradingScheme.h"
#include "results/MarkRegrader.h"
#include "results/MarkToGrade.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace markora;

namespace {

const QString kTest = QStringLiteral("UJIANBENCH");
const QStringList kGraded = {QStringLiteral("01"), QStringLiteral("05")};

struct Options
{
    QList<int> pupils{3000, 100000};
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    int repeat = 3;
    int block = 0; // rows per execution of the write statement; 0: the program's default
};

Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--pupils")) {
            o.pupils.clear();
            for (const QString& n : args.at(i + 1).split(QLatin1Char(',')))
                o.pupils << n.toInt();
        } else if (args.at(i) == QLatin1String("--engines")) {
            o.engines = args.at(i + 1).split(QLatin1Char(','));
        } else if (args.at(i) == QLatin1String("--block")) {
            o.block = qMax(1, args.at(i + 1).toInt());
        } else if (args.at(i) == QLatin1String("--repeat")) {
            o.repeat = qMax(1, args.at(i + 1).toInt());
        }
    }
    return o;
}

// A fresh, installed database on the engine.
bool prepare(Tdata& data, const QString& engine, const QTemporaryDir& dir, int pupils)
{
    BenchMessenger messenger;
    return BenchDatabase::prepare(
               data, engine, QDir(dir.path()).filePath(QStringLiteral("bench%1.db").arg(pupils)),
               messenger) &&
           DemoSchool::fill(data, {pupils, 1}, messenger, nullptr);
}

// The test: every subject, one row per pupil, marks 0 to 100 with some absent and some not
// entered, graded under the bounds of now.
bool buildTest(Tdata& data, int pupils)
{
    const SqlResult subjects =
        SqlStatement::select(data, QStringLiteral("select Kod from matapelajaran$ order by Kod"));
    QStringList codes;
    for (int i = 0; i < subjects.rows.rowCount(); ++i)
        codes << subjects.rows.value(i, 0).toString();
    BenchMessenger messenger;
    if (!TestFileStore(data, messenger)
             .create(kTest,
                     TestTableDdl::resultColumnDefinitions() +
                         TestTableDdl::subjectColumnDefinitions(codes),
                     QStringLiteral("PENANDA ARAS"), ExamLevel::SchoolTest))
        return false;
    const SqlResult ids =
        SqlStatement::select(data, QStringLiteral("select ID from murid$ order by ID"));
    if (ids.rows.rowCount() != pupils)
        return false;
    const GradingScheme scheme = GradingScheme::load(data).value_or(GradingScheme());
    QStringList columns{QStringLiteral("IDMurid")};
    for (const QString& c : codes)
        columns << SqlNames::markColumn(c) << SqlNames::gradeColumn(c);
    const int perStatement = 200;
    auto insertSql = [&](int rows) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString one = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        QStringList all;
        for (int r = 0; r < rows; ++r)
            all << one;
        return QStringLiteral("insert into ") + *SqlNames::testTable(data.dialect(), kTest) +
               QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values ") +
               all.join(QLatin1Char(','));
    };
    QRandomGenerator random(42);
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    QSqlQuery full(data.database());
    if (!full.prepare(insertSql(perStatement)))
        return false;
    QVariantList values;
    for (int p = 0; p < pupils; ++p) {
        values << ids.rows.value(p, 0);
        for (const QString& c : codes) {
            const quint32 roll = random.bounded(100);
            const QVariant mark = roll < 3   ? QVariant(QStringLiteral("T"))
                                  : roll < 4 ? QVariant()
                                             : QVariant(QString::number(random.bounded(101)));
            values << mark << markToGrade(scheme, c, mark).value_or(QVariant());
        }
        const int pending = int(values.size() / columns.size());
        if (pending == perStatement || p + 1 == pupils) {
            QSqlQuery last(data.database());
            QSqlQuery& q = pending == perStatement ? full : last;
            if (&q == &last && !last.prepare(insertSql(pending)))
                return false;
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values.at(i));
            if (!q.exec()) {
                std::fprintf(stderr, "insert failed\n");
                return false;
            }
            values.clear();
        }
    }
    return tx.commit();
}

// The grades of the re-graded subjects, one text per row in ID order: a fingerprint of the
// whole to compare both ways, and the rows that differ between two of them.
QStringList snapshot(Tdata& data)
{
    QSqlQuery q(data.database());
    q.setForwardOnly(true);
    q.exec(QStringLiteral("select ID, m01, g01, m05, g05 from ") +
           *SqlNames::testTable(data.dialect(), kTest) + QStringLiteral(" order by ID"));
    QStringList rows;
    while (q.next()) {
        QString row;
        for (int i = 0; i < 1 + 2 * kGraded.size(); ++i)
            row += (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString()) +
                   QLatin1Char('|');
        rows << row;
    }
    return rows;
}

QByteArray fingerprint(const QStringList& rows)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& row : rows)
        hash.addData(row.toUtf8());
    return hash.result().toHex().left(12);
}

int rowsChanged(const QStringList& before, const QStringList& after)
{
    if (before.size() != after.size())
        return -1;
    int n = 0;
    for (int i = 0; i < before.size(); ++i)
        n += before.at(i) != after.at(i) ? 1 : 0;
    return n;
}

// The same grades with one statement: CASE over the mark, the bounds bound. Like the program
// it writes only the rows where a grade comes out other than it is stored (a null grade
// differs from every grade, an empty one included).
QString bulkUpdate(Tdata& data, QVariantList& values)
{
    const GradingScheme scheme = GradingScheme::load(data).value_or(GradingScheme());
    QStringList sets, differs;
    QVariantList setValues, whereValues;
    const QString distinct = data.dialect().isPostgres() ? QStringLiteral(" is distinct from ")
                                                         : QStringLiteral(" is not ");
    for (const QString& code : kGraded) {
        const QString m = SqlNames::markColumn(code);
        const QString g = SqlNames::gradeColumn(code);
        const SubjectBounds* b = scheme.find(code);
        QString e =
            QStringLiteral("case when %1 is null or %1 = '' then '' when %1 = 'T' then 'T'").arg(m);
        static const char grades[] = "ABCD";
        for (int i = 0; i < 4; ++i) {
            e += QStringLiteral(" when cast(%1 as integer) >= ? then '%2'")
                     .arg(m)
                     .arg(QLatin1Char(grades[i]));
            setValues << *b->lower[i];
        }
        e += QStringLiteral(" else 'E' end");
        sets << g + QStringLiteral(" = ") + e;
        differs << g + distinct + QLatin1Char('(') + e + QLatin1Char(')');
    }
    values << setValues << setValues;
    return QStringLiteral("update ") + *SqlNames::testTable(data.dialect(), kTest) +
           QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") +
           differs.join(QStringLiteral(" or "));
}

// Seconds, or -1 when it failed; `written` gets the rows the statement wrote.
double timeBulk(Tdata& data, int* written = nullptr)
{
    QVariantList values;
    const QString sql = bulkUpdate(data, values);
    QElapsedTimer t;
    t.start();
    ScopedTransaction tx(data);
    if (!tx.begin())
        return -1;
    const SqlResult r = SqlStatement::exec(data, sql, values);
    if (!r) {
        std::fprintf(stderr, "statement failed: %s\n", qPrintable(r.error));
        return -1;
    }
    if (!tx.commit())
        return -1;
    if (written)
        *written = r.rowsAffected;
    return t.nsecsElapsed() / 1e9;
}

double timeProgram(Tdata& data, ProgressFactory& progress, int pupils, int block)
{
    BenchMessenger messenger;
    CursorControl cursor;
    MarkRegrader regrader(data, messenger, cursor, progress);
    if (block > 0)
        regrader.setRowsPerStatement(block);
    QElapsedTimer t;
    t.start();
    const MarkRegrader::Outcome outcome = regrader.run(kTest, kGraded);
    const double s = t.nsecsElapsed() / 1e9;
    if (outcome != MarkRegrader::Outcome::Done ||
        messenger.last != MarkRegrader::doneMessage(pupils))
        return -1;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options = parse(app.arguments());
    WindowProgressFactory windows;
    RecordingProgressFactory recording;
    bool allOk = true;
    for (const QString& engine : options.engines) {
        for (const int pupils : options.pupils) {
            QTemporaryDir dir;
            Tdata data;
            QElapsedTimer setup;
            setup.start();
            if (!prepare(data, engine, dir, pupils) || !buildTest(data, pupils)) {
                std::fprintf(stderr, "%s, %d pupils: the sample data could not be made\n",
                             qPrintable(engine), pupils);
                allOk = false;
                continue;
            }
            std::printf("%s, %d pupils (set up in %.1f s)\n", qPrintable(engine), pupils,
                        setup.nsecsElapsed() / 1e9);
            const QString table = *SqlNames::testTable(data.dialect(), kTest);
            for (const bool allStale : {false, true}) {
                // Puts the grades back as the case starts.
                auto reset = [&] {
                    bool ok = true;
                    if (allStale) {
                        ok = BenchDatabase::exec(data,
                                                 QStringLiteral("update ") + table +
                                                     QStringLiteral(" set g01 = null, g05 = null"));
                    } else {
                        ok = BenchDatabase::exec(
                                 data, QStringLiteral("update matapelajaran$ set LowerBound1 = "
                                                      "LowerBound1 - 3 where Kod = '01'")) &&
                             BenchDatabase::exec(
                                 data, QStringLiteral("update matapelajaran$ set LowerBound3 = "
                                                      "LowerBound3 - 2 where Kod = '05'")) &&
                             timeBulk(data) >= 0 &&
                             BenchDatabase::exec(
                                 data, QStringLiteral("update matapelajaran$ set LowerBound1 = "
                                                      "LowerBound1 + 3 where Kod = '01'")) &&
                             BenchDatabase::exec(
                                 data, QStringLiteral("update matapelajaran$ set LowerBound3 = "
                                                      "LowerBound3 + 2 where Kod = '05'"));
                    }
                    if (data.dialect().isPostgres())
                        ok = ok &&
                             BenchDatabase::exec(data, QStringLiteral("vacuum analyze ") + table);
                    return ok;
                };
                std::printf(" %s\n", allStale ? "all stale (every row written)"
                                              : "raised bounds (some grades change)");
                std::vector<double> program, bulk, headless;
                bool same = true;
                bool failed = false;
                for (int r = 0; r < options.repeat; ++r) {
                    failed = failed || !reset();
                    const QStringList before = snapshot(data);
                    program.push_back(timeProgram(data, windows, pupils, options.block));
                    const QStringList byProgram = snapshot(data);
                    failed = failed || !reset();
                    int bulkWritten = -1;
                    bulk.push_back(timeBulk(data, &bulkWritten));
                    const QStringList byBulk = snapshot(data);
                    failed = failed || !reset();
                    headless.push_back(timeProgram(data, recording, pupils, options.block));
                    // Both write the rows whose grades change, and only those.
                    const int changed = rowsChanged(before, byProgram);
                    same = same && fingerprint(byProgram) == fingerprint(byBulk) && changed > 0 &&
                           bulkWritten == changed &&
                           fingerprint(snapshot(data)) == fingerprint(byBulk);
                    std::printf("  run %d: program %.3f s, bulk UPDATE %.3f s, program without "
                                "window %.3f s (rows written: %d, by the UPDATE %d)\n",
                                r + 1, program.back(), bulk.back(), headless.back(), changed,
                                bulkWritten);
                }
                const double p = BenchDatabase::median(program), b = BenchDatabase::median(bulk);
                for (const auto* v : {&program, &bulk, &headless})
                    failed = failed || std::find(v->begin(), v->end(), -1.0) != v->end();
                std::printf("  median: program %.3f s, bulk UPDATE %.3f s, ratio %.2f (without "
                            "window %.3f s, ratio %.2f); "
                            "same grades and rows: %s%s\n",
                            p, b, b > 0 ? p / b : 0.0, BenchDatabase::median(headless),
                            b > 0 ? BenchDatabase::median(headless) / b : 0.0, same ? "yes" : "NO",
                            failed ? "; A RUN FAILED" : "");
                std::fflush(stdout);
                allOk = allOk && same && !failed;
            }
        }
    }
    return allOk ? 0 : 1;
}
