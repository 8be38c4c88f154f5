// The completeness check of "Proses Keputusan" on a school test of N pupils x every subject:
// the program's check (Completeness::check: one grouped pass of the database over the rows,
// then the names of the few) against a floor of plain statements, one grouped count per
// subject, that must give the same (class, subject, pupils) lines. About 1% of the marks are
// not entered (null, empty or blank) and 3% are "T", which counts as entered.
//
//   bench_completeness [--pupils 100000] [--engines sqlite,postgres] [--repeat 5]
//
// The goal is under 1 s for the check on either engine. SQLite runs on a file in a temporary
// folder; PostgreSQL takes its server from the test variables (MARKORA_TEST_PG_HOST, _PORT,
// _USER) and empties its public schema first (scripts/pg-throwaway.sh).
#include "BenchDatabase.h"
#include "BenchMessenger.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/Completeness.h"
#include "data/DemoSchool.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <vector>

using namespace markora;

namespace {

// buildTest creates this table, and both the check and the floor read it, so their counts can be
// compared.
const QString kTest = QStringLiteral("UJIANBENCH");
// The median of the check must stay strictly below this on each engine and size, or the program
// ends with 1.
constexpr double goalSeconds = 1.0;

struct Options
{
    // Each size gets a database and a test of its own on each engine.
    QList<int> pupils{100000};
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    int repeat = 5;
};

// Arguments are read as name and value pairs. An unknown name is skipped with its value, and a
// last name without a value is ignored, so "--repeat" alone leaves 5.
Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--pupils")) {
            // The sizes given replace the default instead of joining it.
            o.pupils.clear();
            for (const QString& n : args.at(i + 1).split(QLatin1Char(',')))
                o.pupils << n.toInt();
        } else if (args.at(i) == QLatin1String("--engines")) {
            o.engines = args.at(i + 1).split(QLatin1Char(','));
        } else if (args.at(i) == QLatin1String("--repeat")) {
            // Text that is no number reads as 0; the lower bound keeps at least one run, so there
            // are times and counts to compare.
            o.repeat = qMax(1, args.at(i + 1).toInt());
        }
    }
    return o;
}

// The test: every subject, a row per pupil, its marks written in blocks of 200 rows.
bool buildTest(Tdata& data, int pupils, QStringList* codes)
{
    const SqlResult subjects =
        SqlStatement::select(data, QStringLiteral("select Kod from matapelajaran$ order by Kod"));
    for (int i = 0; i < subjects.rows.rowCount(); ++i)
        *codes << subjects.rows.value(i, 0).toString().trimmed();
    BenchMessenger messenger;
    if (!TestFileStore(data, messenger)
             .create(kTest,
                     TestTableDdl::resultColumnDefinitions() +
                         TestTableDdl::subjectColumnDefinitions(*codes),
                     QStringLiteral("PENANDA ARAS"), ExamLevel::SchoolTest))
        return false;
    // With the fixed order and the fixed seed below, the pupil at a given place in the list gets
    // the same marks each time for the same subjects.
    const SqlResult ids =
        SqlStatement::select(data, QStringLiteral("select ID from murid$ order by ID"));
    // The loop below reads the IDs by row number up to `pupils`, so the two must agree.
    if (ids.rows.rowCount() != pupils)
        return false;
    QStringList columns{QStringLiteral("IDMurid")};
    for (const QString& c : *codes)
        columns << SqlNames::markColumn(c);
    // Each row binds one value per column: with 20 subjects a full block holds 200 x 21 = 4,200
    // parameters. Both engines limit the parameters of one statement, so a larger block has to be
    // checked against the number of subjects.
    const int perStatement = 200;
    // Makes the insert for a given number of rows: 2 rows of 3 columns end in "values
    // (?,?,?),(?,?,?)".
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
    QRandomGenerator random(7);
    // One transaction spans all blocks: 100,000 pupils take 500 inserts but a single commit.
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    QVariantList values;
    for (int p = 0; p < pupils; ++p) {
        values << ids.rows.value(p, 0);
        for (int c = 0; c < codes->size(); ++c) {
            // Of 1000 equally likely rolls, 0 to 3 give null, 4 to 6 an empty mark, 7 to 9 a
            // blank, 10 to 39 "T", and the rest a number from 0 to 100. A roll of 5 is thus a
            // missing mark, while a mark of 0 is an entered one. The order of the tests matters,
            // as each bound relies on the ones before it.
            const quint32 roll = random.bounded(1000);
            values << (roll < 4    ? QVariant()
                       : roll < 7  ? QVariant(QStringLiteral(""))
                       : roll < 10 ? QVariant(QStringLiteral(" "))
                       : roll < 40 ? QVariant(QStringLiteral("T"))
                                   : QVariant(QString::number(random.bounded(101))));
        }
        // `values` is flat, pupil after pupil, so its length over the columns is the rows waiting.
        // With 250 pupils, 200 are written at p = 199 and the last 50 at p = 249.
        const int pending = int(values.size() / columns.size());
        if (pending == perStatement || p + 1 == pupils) {
            QSqlQuery q(data.database());
            if (!q.prepare(insertSql(pending)))
                return false;
            // The values lie in the order of `columns`, ID first, so position i fits the i-th
            // placeholder.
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

using Counted = std::map<std::pair<QString, QString>, int>;

// The floor: for each subject one grouped count of its rows with nothing entered.
bool floorCounts(Tdata& data, const QStringList& codes, Counted* out)
{
    const QString t = *SqlNames::testTable(data.dialect(), kTest);
    for (const QString& code : codes) {
        const QString m = t + QLatin1Char('.') + SqlNames::markColumn(code);
        QSqlQuery q(data.database());
        q.setForwardOnly(true);
        // Null needs its own test, because trim(null) = '' is null and not true. The trim makes ''
        // and ' ' alike, and "T" stays out. A class with nothing missing in the subject gives no
        // row, hence no entry in `out`.
        if (!q.exec(QStringLiteral("select murid$.Kelas, count(*) from murid$ inner join ") + t +
                    QStringLiteral(" on murid$.ID = ") + t + QStringLiteral(".IDMurid where ") + m +
                    QStringLiteral(" is null or trim(") + m +
                    QStringLiteral(") = '' group by murid$.Kelas")))
            return false;
        while (q.next())
            (*out)[{q.value(0).toString(), code}] = q.value(1).toInt();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    // Declared outside the loops, so each Tdata is gone before the folder with its SQLite file is
    // removed.
    QTemporaryDir dir;
    bool allGood = true;
    for (const QString& engine : options.engines) {
        for (int pupils : options.pupils) {
            Tdata data;
            BenchMessenger messenger;
            if (!BenchDatabase::prepare(
                    data, engine,
                    QDir(dir.path()).filePath(QStringLiteral("bench%1.db").arg(pupils)),
                    messenger) ||
                !DemoSchool::fill(data, {pupils, 1}, messenger, nullptr)) {
                std::fprintf(stderr, "%s: the school could not be made\n", qPrintable(engine));
                return 1;
            }
            QStringList codes;
            if (!buildTest(data, pupils, &codes)) {
                std::fprintf(stderr, "%s: the test could not be made\n", qPrintable(engine));
                return 1;
            }
            // Gives PostgreSQL's planner statistics on the rows just loaded, so the timed queries
            // are not planned without them.
            if (engine == QLatin1String("postgres"))
                BenchDatabase::exec(data, QStringLiteral("analyze"));

            std::vector<double> program, floor;
            Counted fromProgram, fromFloor;
            int lines = 0, missing = 0;
            // Check and floor take turns within each run, so a slow spell of the machine is less
            // likely to fall on one of them alone.
            for (int run = 0; run < options.repeat; ++run) {
                QElapsedTimer timer;
                timer.start();
                QString error;
                const std::optional<QList<MissingLine>> checked =
                    Completeness::check(data, kTest, ExamLevel::SchoolTest, std::nullopt, &error);
                // Taken before the lines are copied into the map, so only the check itself is
                // timed; the floor's time includes filling its map.
                program.push_back(timer.nsecsElapsed() / 1e9);
                if (!checked) {
                    std::fprintf(stderr, "check failed: %s\n", qPrintable(error));
                    return 1;
                }
                // Emptied each run, so what is compared after the loop is the last run's counts.
                fromProgram.clear();
                for (const MissingLine& l : *checked)
                    fromProgram[{l.kelas, l.code}] = l.pupils;
                lines = int(checked->size());
                missing = Completeness::total(*checked);

                timer.restart();
                fromFloor.clear();
                if (!floorCounts(data, codes, &fromFloor)) {
                    std::fprintf(stderr, "floor failed\n");
                    return 1;
                }
                floor.push_back(timer.nsecsElapsed() / 1e9);
            }
            // Equal maps have the same class and subject pairs with the same counts, so a line
            // found by only one side also makes this false.
            const bool same = fromProgram == fromFloor;
            const double p = BenchDatabase::median(program);
            const double f = BenchDatabase::median(floor);
            std::printf("%-8s %7d pupils x %d subjects: %d lines, %d missing; check %.3f s, "
                        "floor %.3f s (ratio %.2f); same counts: %s; goal under %.1f s: %s\n",
                        qPrintable(engine), pupils, int(codes.size()), lines, missing, p, f,
                        f > 0 ? p / f : 0.0, same ? "yes" : "NO", goalSeconds,
                        p < goalSeconds ? "met" : "MISSED");
            // Wrong counts or a missed goal do not stop the other engines and sizes; they only
            // turn the exit code to 1.
            allGood = allGood && same && p < goalSeconds;
        }
    }
    return allGood ? 0 : 1;
}
