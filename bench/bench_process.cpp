// Processing the results of a school test (exam level 1): "Proses Keputusan" as the program
// runs it (ResultsActions::processResults under the real progress window: the computation,
// the ranking and the one transaction that writes the results and positions) against the
// floor, the best plain SQL that writes the same result columns and positions to the same rows
// in one transaction, with values computed beforehand (not timed): on SQLite an UPDATE ... FROM
// (VALUES ...) prepared once per block size and bound straight through the engine's library;
// on PostgreSQL one UPDATE ... FROM unnest() of one array per column. Both on the same database
// in the same run.
//
// The sample school has N pupils in classes of about 35 (as many classes per Darjah as two
// character codes allow: 36), 15 subjects all counted (AmbilKira YA), 01 the compulsory
// subject, the criteria "Gred Purata" then "Peratus Markah", and a test with the marks of the
// sample school (DemoMarks: marks around each pupil's ability, some T, some blank, grades by
// the grading rule). Before every timed run the written columns are set to values that no
// processing gives (not timed), so each run writes every column of every row; after every run
// the table is read back and compared, every written column and position of every row, with
// what the floor wrote. Prints each run, the medians, their ratio, and the peak resident memory
// (VmHWM, reset before each run) of the program's runs.
//
//   bench_process [--pupils 3000,100000] [--engines sqlite,postgres] [--repeat 3]
//                 [--block N] [--floor-block N]
//
// SQLite runs on a file in a temporary folder. PostgreSQL takes its server from the same
// variables as the tests (MARKORA_TEST_PG_HOST, _PORT, _USER, the password in PGPASSFILE) and
// empties its public schema first: give it a server of its own (scripts/pg-throwaway.sh).
#include "app/TfrmProgress.h"
#include "BenchDatabase.h"
#include "BenchMessenger.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/SubjectPickers.h"
#include "core/Tdata.h"
#include "data/DemoSchool.h"
#include "data/RankingStore.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "results/DemoMarks.h"
#include "results/Ranking.h"
#include "results/ResultComputation.h"
#include "results/ResultsActions.h"
#include "results/ResultsDialogs.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace markora;

namespace {

const QString kTest = QStringLiteral("UJIANPROSES");

// The action asks for nothing: the test is chosen before it runs.
class NoPickers : public SubjectPickers
{
public:
    std::optional<QStringList> pickSubjects() override { return std::nullopt; }
    std::optional<QString> pickOneSubject(const LoginContext&) override { return std::nullopt; }
    std::optional<QStringList> pickSubjectsOfTest(const LoginContext&) override
    {
        return std::nullopt;
    }
};

class NoDialogs : public ResultsDialogs
{
public:
    bool editSubjects(SubjectTable&) override { return false; }
    bool editRankingSetting(RankingSettingEditor&, Messenger&) override { return false; }
    bool editGradeDescriptions(GradeDescriptionTable&) override { return false; }
    bool confirmIncomplete(const QString&, ExamLevel, const QList<MissingLine>&) override
    {
        return true;
    }
};

struct Options
{
    QList<int> pupils{3000, 100000};
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    int repeat = 3;
    int floorBlock = 500; // rows per statement of the floor on SQLite; 0: WHERE ID = ? per row
    int block = 0;        // rows per statement of the program; 0: its default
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
        } else if (args.at(i) == QLatin1String("--repeat")) {
            o.repeat = qMax(1, args.at(i + 1).toInt());
        } else if (args.at(i) == QLatin1String("--block")) {
            o.block = qMax(1, args.at(i + 1).toInt());
        } else if (args.at(i) == QLatin1String("--floor-block")) {
            o.floorBlock = qMax(0, args.at(i + 1).toInt());
        }
    }
    return o;
}

bool prepare(Tdata& data, const QString& engine, const QTemporaryDir& dir, int pupils)
{
    BenchMessenger messenger;
    if (!BenchDatabase::prepare(data, engine,
                                QDir(dir.path()).filePath(QStringLiteral("bench%1.db").arg(pupils)),
                                messenger) ||
        !DemoSchool::fill(data, {pupils, 1}, messenger, nullptr) ||
        !BenchDatabase::regroupClasses(data, pupils))
        return false;
    // Every subject counted; 01 compulsory; the average grade, then the percentage.
    if (!BenchDatabase::exec(data, QStringLiteral("update matapelajaran$ set AmbilKira = 'YA'")) ||
        !RankingStore::writeCompulsorySubject(data, QStringLiteral("01")) ||
        !RankingStore::writeCriteria(data, {QStringLiteral("Gred Purata"),
                                            QStringLiteral("Peratus Markah"), QString(), QString(),
                                            QString()}))
        return false;
    const std::optional<QStringList> codes = SubjectStore::codes(data);
    if (!codes || codes->size() != 15)
        return false;
    if (!TestFileStore(data, messenger)
             .create(kTest,
                     TestTableDdl::resultColumnDefinitions() +
                         TestTableDdl::subjectColumnDefinitions(*codes),
                     QStringLiteral("PENANDA ARAS PROSES"), ExamLevel::SchoolTest))
        return false;
    ScopedTransaction tx(data);
    QString error;
    if (!tx.begin(&error) || !DemoMarks::fill(data, kTest, 7, &error) || !tx.commit(&error)) {
        std::fprintf(stderr, "marks: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// ---- what is written ---------------------------------------------------------------------------

// The result columns and positions of every row, computed from the stored marks by the
// results library (not timed).
std::optional<QList<RowResults>> expectedResults(Tdata& data)
{
    const TestRows table(data, kTest);
    const std::optional<RankingSetting> setting = RankingStore::read(data);
    const std::optional<QList<Subject>> all = SubjectStore::all(data);
    const std::optional<QStringList> codes = table.subjectCodes();
    if (!setting || !all || !codes)
        return std::nullopt;
    const std::optional<SubjectRows> stored = table.subjectsById(*codes);
    const std::optional<QList<RankingSource>> sources = table.rankingSources(false);
    if (!stored || !sources || sources->size() != stored->rowCount())
        return std::nullopt;
    const QString compulsory = setting->compulsorySubject.value_or(QString());
    QList<SubjectValue> subjects;
    for (const QString& code : *codes) {
        QString ambilKira;
        for (const Subject& s : *all)
            if (s.kod == code)
                ambilKira = s.ambilKira;
        subjects << SubjectValue{code, {}, {}, ambilKira, code == compulsory};
    }
    QList<RowResults> out;
    QList<RankingRow> rows;
    for (int row = 0; row < stored->rowCount(); ++row) {
        for (int c = 0; c < subjects.size(); ++c) {
            subjects[c].mark = stored->mark(row, c);
            subjects[c].grade = stored->grade(row, c);
        }
        out << RowResults{stored->id(row), computeSchoolTest(subjects, EarlierResults())};
        if (sources->at(row).id != out.last().id)
            return std::nullopt;
        rows << rankingRowOf(sources->at(row), out.last().columns);
    }
    const QList<std::optional<RankingPositions>> positions =
        rankPositions(ExamLevel::SchoolTest, rows, RankingOrder::fromSetting(*setting));
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (!positions[i])
            return std::nullopt;
        out[i].positions = positions[i];
    }
    return out;
}

// The columns the processing writes, in the order of the floor's statement.
const QStringList kWritten = {
    QStringLiteral("BilA"),        QStringLiteral("BilB"),        QStringLiteral("BilC"),
    QStringLiteral("BilD"),        QStringLiteral("BilE"),        QStringLiteral("BilT"),
    QStringLiteral("SemuaA"),      QStringLiteral("SemuaLulus"),  QStringLiteral("GagalSatu"),
    QStringLiteral("MPGagalSatu"), QStringLiteral("GP"),          QStringLiteral("WajibLulus"),
    QStringLiteral("JumlahMP"),    QStringLiteral("Jumlah"),      QStringLiteral("Peratus"),
    QStringLiteral("KedKelas"),    QStringLiteral("KedTingkatan")};

// Every written column set to a value no processing gives, so that a run that skips a row or
// a column is seen (MPGagalSatu "ZZ": both ways keep it where GagalSatu is 0).
bool resetResults(Tdata& data)
{
    const QString table = *SqlNames::testTable(data.dialect(), kTest);
    bool ok = BenchDatabase::exec(
        data, QStringLiteral("update ") + table +
                  QStringLiteral(" set BilA = 99, BilB = 99, BilC = 99, BilD = 99, BilE = 99, "
                                 "BilT = 99, SemuaA = 9, SemuaLulus = 9, GagalSatu = 9, "
                                 "MPGagalSatu = 'ZZ', GP = -1, WajibLulus = 9, JumlahMP = 99, "
                                 "Jumlah = -1, Peratus = -1, KedKelas = -1, KedTingkatan = -1"));
    if (data.dialect().isPostgres())
        ok = ok && BenchDatabase::exec(data, QStringLiteral("vacuum analyze ") + table);
    return ok;
}

// The written columns of every row, in ID order, as the engine returns them.
QStringList snapshot(Tdata& data)
{
    QSqlQuery q(data.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select ID, ") + kWritten.join(QStringLiteral(", ")) +
                QStringLiteral(" from ") + *SqlNames::testTable(data.dialect(), kTest) +
                QStringLiteral(" order by ID")))
        return {};
    QStringList rows;
    while (q.next()) {
        QString row;
        for (int i = 0; i <= kWritten.size(); ++i)
            row += (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString()) +
                   QLatin1Char('|');
        rows << row;
    }
    return rows;
}

// Rows of `a` that differ from `b`; -1 when the counts differ. The first is shown when `show`.
int rowsDiffering(const QStringList& a, const QStringList& b, bool show = true)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i)) {
            if (n == 0 && show)
                std::fprintf(stderr, "  first difference:\n   %s\n   %s\n", qPrintable(a.at(i)),
                             qPrintable(b.at(i)));
            ++n;
        }
    return n;
}

// A value of a row as the floor binds it.
struct FloorRow
{
    qint64 id;
    int ints[9];            // BilA .. GagalSatu
    QByteArray mpGagalSatu; // empty: null (keeps the stored code)
    double gp;
    int wajibLulus, jumlahMP, jumlah;
    double peratus;
    int kedKelas, kedTingkatan;
};

std::vector<FloorRow> floorRows(const QList<RowResults>& rows)
{
    std::vector<FloorRow> out;
    out.reserve(size_t(rows.size()));
    for (const RowResults& r : rows) {
        const ResultColumns& c = r.columns;
        out.push_back(FloorRow{
            r.id,
            {c.bilA, c.bilB, c.bilC, c.bilD, c.bilE, c.bilT, c.semuaA, c.semuaLulus, c.gagalSatu},
            c.mpGagalSatu.isNull() ? QByteArray() : c.mpGagalSatu.toString().toUtf8(),
            c.gp,
            c.wajibLulus,
            c.jumlahMP,
            c.jumlah.toInt(),
            c.peratus.toDouble(),
            r.positions->kedKelas,
            r.positions->kedTingkatan});
    }
    return out;
}

QString floorAssignments(const QString& table, const QString& prefix)
{
    QStringList sets;
    for (int i = 0; i < kWritten.size(); ++i) {
        const QString v = prefix + QString::number(i + 2);
        sets << (kWritten.at(i) == QLatin1String("MPGagalSatu")
                     ? kWritten.at(i) + QStringLiteral(" = coalesce(") + v + QStringLiteral(", ") +
                           table + QStringLiteral(".MPGagalSatu)")
                     : kWritten.at(i) + QStringLiteral(" = ") + v);
    }
    return sets.join(QStringLiteral(", "));
}

// SQLite: blocks of `block` rows, each an UPDATE ... FROM (VALUES ...) prepared once per block
// size and bound through the engine's library, in one transaction. False when it failed.
bool floorSqlite(Tdata& data, const std::vector<FloorRow>& rows, int block)
{
    const QVariant handle = data.database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
    const QString table = *SqlNames::testTable(data.dialect(), kTest);
    const int perRow = int(kWritten.size()) + 1;
    auto statementFor = [&](int count) {
        sqlite3_stmt* stmt = nullptr;
        if (count == 0) { // one row per statement: a plain UPDATE ... WHERE ID = ?
            QStringList sets;
            for (int i = 0; i < kWritten.size(); ++i)
                sets << (kWritten.at(i) == QLatin1String("MPGagalSatu")
                             ? QStringLiteral("MPGagalSatu = coalesce(?%1, MPGagalSatu)").arg(i + 2)
                             : kWritten.at(i) + QStringLiteral(" = ?%1").arg(i + 2));
            const QByteArray sql =
                (QStringLiteral("update ") + table + QStringLiteral(" set ") +
                 sets.join(QStringLiteral(", ")) + QStringLiteral(" where ID = ?1"))
                    .toUtf8();
            sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
            return stmt;
        }
        QString one = QStringLiteral("(?");
        for (int c = 1; c < perRow; ++c)
            one += QStringLiteral(", ?");
        one += QLatin1Char(')');
        QStringList all;
        for (int r = 0; r < count; ++r)
            all << one;
        const QByteArray sql =
            (QStringLiteral("update ") + table + QStringLiteral(" set ") +
             floorAssignments(table, QStringLiteral("v.column")) +
             QStringLiteral(" from (values ") + all.join(QStringLiteral(", ")) +
             QStringLiteral(") as v where ") + table + QStringLiteral(".ID = v.column1"))
                .toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
        return stmt;
    };
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    sqlite3_stmt* stmt = nullptr;
    int prepared = 0;
    bool ok = true;
    // Block 0: a row per statement, without a VALUES list.
    const size_t step = size_t(qMax(1, block));
    for (size_t first = 0; ok && first < rows.size(); first += step) {
        const int count = int(std::min(rows.size() - first, step));
        const int shape = block == 0 ? 0 : count;
        if (!stmt || shape != prepared) {
            sqlite3_finalize(stmt);
            stmt = statementFor(shape);
            prepared = shape;
            ok = stmt != nullptr;
        }
        int at = 1;
        for (int i = 0; ok && i < count; ++i) {
            const FloorRow& r = rows[first + size_t(i)];
            sqlite3_bind_int64(stmt, at++, r.id);
            for (int v : r.ints)
                sqlite3_bind_int(stmt, at++, v);
            if (r.mpGagalSatu.isEmpty())
                sqlite3_bind_null(stmt, at++);
            else
                sqlite3_bind_text(stmt, at++, r.mpGagalSatu.constData(), int(r.mpGagalSatu.size()),
                                  SQLITE_STATIC);
            sqlite3_bind_double(stmt, at++, r.gp);
            sqlite3_bind_int(stmt, at++, r.wajibLulus);
            sqlite3_bind_int(stmt, at++, r.jumlahMP);
            sqlite3_bind_int(stmt, at++, r.jumlah);
            sqlite3_bind_double(stmt, at++, r.peratus);
            sqlite3_bind_int(stmt, at++, r.kedKelas);
            sqlite3_bind_int(stmt, at++, r.kedTingkatan);
        }
        ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
        if (!ok)
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return ok && tx.commit();
}

// PostgreSQL: one UPDATE ... FROM unnest() of one array per column, in one transaction.
bool floorPostgres(Tdata& data, const std::vector<FloorRow>& rows)
{
    const QVariant handle = data.database().driver()->handle();
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return false;
    PGconn* conn = *static_cast<PGconn* const*>(handle.data());
    const QString table = *SqlNames::testTable(data.dialect(), kTest);
    // Each column's array type.
    static const char* const types[] = {"bigint",   "smallint", "smallint", "smallint", "smallint",
                                        "smallint", "smallint", "smallint", "smallint", "smallint",
                                        "text",     "float8",   "smallint", "smallint", "integer",
                                        "float8",   "integer",  "integer"};
    QStringList arrays, names;
    for (int i = 0; i < int(std::size(types)); ++i) {
        arrays << QStringLiteral("$%1::%2[]").arg(i + 1).arg(QLatin1String(types[i]));
        names << QStringLiteral("c%1").arg(i + 1);
    }
    const QByteArray sql = (QStringLiteral("update ") + table + QStringLiteral(" set ") +
                            floorAssignments(table, QStringLiteral("v.c")) +
                            QStringLiteral(" from unnest(") + arrays.join(QStringLiteral(", ")) +
                            QStringLiteral(") as v(") + names.join(QStringLiteral(", ")) +
                            QStringLiteral(") where ") + table + QStringLiteral(".ID = v.c1"))
                               .toUtf8();
    // The array literals are built on the clock, as the program builds its statements on its.
    std::vector<QByteArray> literals(std::size(types));
    for (QByteArray& l : literals) {
        l.reserve(qsizetype(rows.size()) * 8);
        l += '{';
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const FloorRow& r = rows[i];
        const char* sep = i ? "," : "";
        int c = 0;
        (literals[size_t(c++)] += sep) += QByteArray::number(r.id);
        for (int v : r.ints)
            (literals[size_t(c++)] += sep) += QByteArray::number(v);
        (literals[size_t(c++)] += sep) +=
            r.mpGagalSatu.isEmpty() ? QByteArray("NULL") : '"' + r.mpGagalSatu + '"';
        (literals[size_t(c++)] += sep) += QByteArray::number(r.gp, 'g', 17);
        (literals[size_t(c++)] += sep) += QByteArray::number(r.wajibLulus);
        (literals[size_t(c++)] += sep) += QByteArray::number(r.jumlahMP);
        (literals[size_t(c++)] += sep) += QByteArray::number(r.jumlah);
        (literals[size_t(c++)] += sep) += QByteArray::number(r.peratus, 'g', 17);
        (literals[size_t(c++)] += sep) += QByteArray::number(r.kedKelas);
        (literals[size_t(c++)] += sep) += QByteArray::number(r.kedTingkatan);
    }
    std::vector<const char*> values;
    for (QByteArray& l : literals) {
        l += '}';
        values.push_back(l.constData());
    }
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    PGresult* r = PQexecParams(conn, sql.constData(), int(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "floor: %s\n", r ? PQresultErrorMessage(r) : "no result");
    PQclear(r);
    return ok && tx.commit();
}

// Seconds, or -1 when it failed.
double timeFloor(Tdata& data, const std::vector<FloorRow>& rows, int block)
{
    QElapsedTimer t;
    t.start();
    const bool ok =
        data.dialect().isPostgres() ? floorPostgres(data, rows) : floorSqlite(data, rows, block);
    return ok ? t.nsecsElapsed() / 1e9 : -1;
}

// "Proses Keputusan" on the chosen test, under the progress window. Seconds, or -1 when it
// failed.
double timeProgram(Tdata& data, ProgressFactory& progress, int block)
{
    BenchMessenger messenger;
    CursorControl cursor;
    LoginContext context;
    context.currentTest = kTest;
    context.examLevel = ExamLevel::SchoolTest;
    AppServices services{data, context, messenger, cursor, progress};
    NoPickers pickers;
    NoDialogs dialogs;
    ResultsActions actions(services, pickers, dialogs);
    if (block > 0)
        actions.setRowsPerStatement(block);
    QElapsedTimer t;
    t.start();
    const bool done = actions.processResults();
    const double s = t.nsecsElapsed() / 1e9;
    if (!done || messenger.errors != 0 || messenger.last != ResultsActions::processedMessage(kTest))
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
    bool allOk = true;
    struct Line
    {
        QString engine;
        int pupils;
        double program, floor, rss;
        bool ok;
    };
    QList<Line> lines;
    for (const QString& engine : options.engines) {
        for (const int pupils : options.pupils) {
            QTemporaryDir dir;
            Tdata data;
            QElapsedTimer setup;
            setup.start();
            if (!prepare(data, engine, dir, pupils)) {
                std::fprintf(stderr, "%s, %d pupils: the sample data could not be made\n",
                             qPrintable(engine), pupils);
                allOk = false;
                continue;
            }
            const SqlResult classes =
                SqlStatement::select(data, QStringLiteral("select count(*) from kelas$"));
            std::optional<QList<RowResults>> expected = expectedResults(data);
            if (!expected || expected->size() != pupils) {
                std::fprintf(stderr, "%s, %d pupils: the results could not be computed\n",
                             qPrintable(engine), pupils);
                allOk = false;
                continue;
            }
            const std::vector<FloorRow> rows = floorRows(*expected);
            expected.reset();
            std::printf("%s, %d pupils in %s classes (set up in %.1f s)\n", qPrintable(engine),
                        pupils, qPrintable(classes.rows.value(0, 0).toString()),
                        setup.nsecsElapsed() / 1e9);
            std::fflush(stdout);

            std::vector<double> program, floor, rss;
            bool same = true, failed = false;
            QStringList byFloor;
            for (int r = 0; r < options.repeat; ++r) {
                failed = failed || !resetResults(data);
                floor.push_back(timeFloor(data, rows, options.floorBlock));
                const QStringList f = snapshot(data);
                if (byFloor.isEmpty())
                    byFloor = f;
                const int floorDiff = rowsDiffering(f, byFloor);

                failed = failed || !resetResults(data);
                const QStringList reset = snapshot(data);
                BenchDatabase::resetPeakRss();
                program.push_back(timeProgram(data, windows, options.block));
                rss.push_back(BenchDatabase::peakRssMb());
                const QStringList p = snapshot(data);
                const int programDiff = rowsDiffering(p, byFloor);
                // Every row was written by both: none still holds the reset's values.
                const int untouched =
                    rowsDiffering(reset, byFloor, false) == int(byFloor.size()) ? 0 : 1;
                same = same && byFloor.size() == pupils && floorDiff == 0 && programDiff == 0 &&
                       untouched == 0;
                std::printf("  run %d: program %.3f s (peak RSS %.0f MB), floor %.3f s; rows "
                            "differing from the floor's: %d\n",
                            r + 1, program.back(), rss.back(), floor.back(), programDiff);
                std::fflush(stdout);
            }
            for (const auto* v : {&program, &floor})
                failed = failed || std::find(v->begin(), v->end(), -1.0) != v->end();
            const double p = BenchDatabase::median(program), f = BenchDatabase::median(floor);
            const double m = *std::max_element(rss.begin(), rss.end());
            std::printf("  median: program %.3f s, floor %.3f s, ratio %.2f, peak RSS %.0f MB; "
                        "same columns and positions in every row: %s%s\n",
                        p, f, f > 0 ? p / f : 0.0, m, same ? "yes" : "NO",
                        failed ? "; A RUN FAILED" : "");
            std::fflush(stdout);
            lines << Line{engine, pupils, p, f, m, same && !failed};
            allOk = allOk && same && !failed;
        }
    }
    std::printf("\n| engine | pupils | program (s) | floor (s) | ratio | peak RSS (MB) | same |\n"
                "|---|---|---|---|---|---|---|\n");
    for (const Line& l : lines)
        std::printf("| %s | %d | %.3f | %.3f | %.2f | %.0f | %s |\n", qPrintable(l.engine),
                    l.pupils, l.program, l.floor, l.floor > 0 ? l.program / l.floor : 0.0, l.rss,
                    l.ok ? "yes" : "NO");
    return allOk ? 0 : 1;
}
