// What is missing in a test before it is processed: the counts per class and subject, the
// pupils one by one, the table "Proses Keputusan" shows first (Teruskan / Batal), and the
// missing-marks command on the sample school. Also the figures that must agree between
// reports: the school grade average of the subject analysis and of the subjects by gender,
// and the order of pupils who tie on every key, the same on both engines.
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/ResultListOrder.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/Completeness.h"
#include "data/PupilStore.h"
#include "data/ReportQueries.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "prints/StudentResultLists.h"
#include "results/ResultsActions.h"
#include "sheets/SheetReader.h"
#include "support/CliProcess.h"
#include "support/ExamLevels.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedResultsDialogs.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace markora;
using markora::test::CliRun;
using markora::test::RecordingMessenger;
using markora::test::runCli;
using markora::test::ScriptedPickers;
using markora::test::ScriptedResultsDialogs;
using markora::test::TestDatabase;

namespace {

const QString kTest = QStringLiteral("UJIAN1");
const QStringList kCodes = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};

// A pupil's row: class, name, and the three subjects' mark and grade (an invalid QVariant is
// null).
struct Row
{
    QString kelas;
    QString name;
    QVariantList cells; // m01 g01 m02 g02 m03 g03
};

QVariant null()
{
    return QVariant();
}

} // namespace

class TestCompleteness : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void countsAndEntries_data();
    void countsAndEntries();
    void namesOnlyWhenFew();
    void processingAsksFirst_data();
    void processingAsksFirst();
    void tiesComeByNameThenId();
    void demoMissingMarksAndGps();

private:
    bool setUp(const QList<Row>& rows, int examLevel);
    void exec(const QString& sql, const QVariantList& values = {});
    QString table() const { return *SqlNames::testTable(m_db->data().dialect(), kTest); }
    // GP of every row, by ID ("-" for null).
    QStringList gps();

    std::unique_ptr<TestDatabase> m_db;
    LoginContext m_context;
    RecordingMessenger m_messenger;
    CursorControl m_cursor;
    RecordingProgressFactory m_progress;
    ScriptedPickers m_pickers;
    ScriptedResultsDialogs m_dialogs;
};

void TestCompleteness::init()
{
    m_messenger.clear();
    m_context = LoginContext();
    m_context.loginName = QStringLiteral("supep");
    m_context.accessLevel = AccessLevel::SuPeperiksaan;
    m_context.currentTest = kTest;
    m_dialogs = ScriptedResultsDialogs();
    m_progress = RecordingProgressFactory();
    m_db = std::make_unique<TestDatabase>();
}

void TestCompleteness::cleanup()
{
    m_db.reset();
}

void TestCompleteness::exec(const QString& sql, const QVariantList& values)
{
    const SqlResult r = SqlStatement::exec(m_db->data(), sql, values);
    QVERIFY2(r.ok, qPrintable(r.error));
}

// Classes 4A and 4B, the pupils of `rows` in that order, and the test over 01 to 03 with a row
// for each pupil, inserted in the reverse order of the pupils (so the table's own order is
// not the pupils').
bool TestCompleteness::setUp(const QList<Row>& rows, int examLevel)
{
    if (!m_db->createInstalled()) {
        qWarning() << m_db->error();
        return false;
    }
    RecordingMessenger messenger;
    if (!TestFileStore(m_db->data(), messenger)
             .create(kTest,
                     TestTableDdl::resultColumnDefinitions() +
                         TestTableDdl::subjectColumnDefinitions(kCodes),
                     QStringLiteral("UJIAN PERTAMA"), test::levelOf(examLevel))) {
        qWarning() << messenger.describe();
        return false;
    }
    m_context.examLevel = examLevelFromNumber(examLevel);
    for (const QString& code : kCodes) {
        Subject subject;
        subject.kod = code;
        subject.ringkas = QStringLiteral("S") + code;
        subject.nama = QStringLiteral("SUBJEK ") + code;
        subject.ambilKira = QStringLiteral("YA");
        if (!SubjectStore::insert(m_db->data(), subject))
            return false;
    }
    for (const char* kelas : {"4A", "4B"})
        if (!SqlStatement::exec(m_db->data(),
                                QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                                {QLatin1String(kelas), QStringLiteral("KELAS ") + kelas}))
            return false;
    QList<qint64> ids;
    for (const Row& r : rows) {
        if (!SqlStatement::exec(
                m_db->data(),
                QStringLiteral("insert into murid$ (NamaMurid, Kelas, Jantina) values (?, ?, ?)"),
                {r.name, r.kelas, QStringLiteral("LELAKI")}))
            return false;
        const std::optional<qint64> id =
            SqlStatement::number(m_db->data(), QStringLiteral("select max(ID) from murid$"), {});
        if (!id)
            return false;
        ids << *id;
    }
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const SqlResult r = SqlStatement::exec(
            m_db->data(),
            QStringLiteral("insert into ") + table() +
                QStringLiteral(" (IDMurid, m01, g01, m02, g02, m03, g03) values (?, ?, ?, ?, ?, "
                               "?, ?)"),
            QVariantList{ids.at(i)} + rows.at(i).cells);
        if (!r) {
            qWarning() << r.error;
            return false;
        }
    }
    return true;
}

QStringList TestCompleteness::gps()
{
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select GP from ") + table() + QStringLiteral(" order by ID"));
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        out << (r.rows.value(i, 0).isNull() ? QStringLiteral("-")
                                            : QString::number(r.rows.value(i, 0).toDouble()));
    return out;
}

using Lines = QList<MissingLine>;
using Entries = QList<MissingEntry>;

// What counts as missing, on each exam level: a null, an empty or a blank text; "T" is a mark.
void TestCompleteness::countsAndEntries_data()
{
    QTest::addColumn<int>("examLevel");
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QStringList>("expected"); // "kelas code name" per entry, in order

    const QList<Row> school = {
        {"4A", "CHONG", {"80", "A", null(), null(), "T", "T"}},
        {"4A", "ALI", {"", "", "55", "C", "  ", "B"}},
        {"4B", "BAKAR", {"70", "B", "60", "C", "50", "C"}},
        {"4B", "AMIN", {"70", "B", null(), "C", "50", "C"}},
    };
    QTest::newRow("school test: marks")
        << 1 << school << QStringList{"4A 01 ALI", "4A 02 CHONG", "4A 03 ALI", "4B 02 AMIN"};
    // In the real examination only the grades are read: a mark without a grade is missing,
    // a grade without a mark is not.
    QTest::newRow("real examination: grades")
        << 2 << school << QStringList{"4A 01 ALI", "4A 02 CHONG"};
    QTest::newRow("nothing missing")
        << 1
        << QList<Row>{{"4A", "ALI", {"T", "T", "0", "E", "100", "A"}},
                      {"4B", "BAKAR", {"70", "B", "60", "C", "50", "C"}}}
        << QStringList{};
    QTest::newRow("a pupil with no mark at all")
        << 1 << QList<Row>{{"4B", "DOL", {null(), null(), null(), null(), null(), null()}}}
        << QStringList{"4B 01 DOL", "4B 02 DOL", "4B 03 DOL"};
}

void TestCompleteness::countsAndEntries()
{
    QFETCH(int, examLevel);
    QFETCH(QList<Row>, rows);
    QFETCH(QStringList, expected);
    QVERIFY(setUp(rows, examLevel));

    const TestRows test(m_db->data(), kTest);
    const TestRows::Entered entered = Completeness::enteredFor(test::levelOf(examLevel));
    const std::optional<Entries> entries = test.missingEntries({"4A", "4B"}, kCodes, entered);
    QVERIFY(entries);
    QStringList got;
    for (const MissingEntry& e : *entries)
        got << e.kelas + QLatin1Char(' ') + e.code + QLatin1Char(' ') + e.namaMurid.trimmed();
    QCOMPARE(got, expected);

    // The grouped counts give the same lines as the entries counted one by one.
    QMap<QPair<QString, QString>, int> byLine;
    for (const MissingEntry& e : *entries)
        ++byLine[qMakePair(e.kelas, e.code)];
    const std::optional<QList<MissingCount>> counts =
        test.missingCounts({"4A", "4B"}, kCodes, entered);
    QVERIFY(counts);
    QList<MissingCount> expectedCounts;
    for (auto it = byLine.cbegin(); it != byLine.cend(); ++it)
        expectedCounts << MissingCount{it.key().first, it.key().second, it.value()};
    QCOMPARE(*counts, expectedCounts);

    // One class only: the other's pupils are left out.
    const std::optional<QList<MissingCount>> only4B = test.missingCounts({"4B"}, kCodes, entered);
    QVERIFY(only4B);
    for (const MissingCount& c : *only4B)
        QCOMPARE(c.kelas, QStringLiteral("4B"));

    // The report's rows: the same entries with the class's and subject's names.
    const std::optional<DataSet> report =
        Completeness::entries(m_db->data(), kTest, test::levelOf(examLevel), {"4A", "4B"});
    QVERIFY(report);
    QCOMPARE(report->rowCount(), int(expected.size()));
    for (int r = 0; r < report->rowCount(); ++r) {
        QCOMPARE(report->text(r, "Kelas") + ' ' + report->text(r, "KodMPel") + ' ' +
                     report->text(r, "NamaMurid"),
                 expected.at(r));
        QCOMPARE(report->text(r, "NamaKelas"), QStringLiteral("KELAS ") + report->text(r, "Kelas"));
        QCOMPARE(report->text(r, "MataPelajaran"),
                 QStringLiteral("SUBJEK ") + report->text(r, "KodMPel"));
    }
    // A code that breaks the name rule reaches no statement.
    QVERIFY(!test.missingCounts({"4A"}, {"01; drop table murid$"}, entered));
    QVERIFY(!test.missingEntries({"4A"}, {"1"}, entered));
}

// A line names its pupils up to Completeness::namesUpTo, by name; a longer one only counts.
void TestCompleteness::namesOnlyWhenFew()
{
    QList<Row> rows;
    const int many = Completeness::namesUpTo + 1;
    for (int i = 0; i < many; ++i)
        rows << Row{"4A",
                    QStringLiteral("MURID %1").arg(many - i, 2, 10, QLatin1Char('0')),
                    {null(), null(), "50", "C", "50", "C"}};
    rows << Row{"4B", "ZAINAL", {"50", "C", "50", "C", null(), null()}};
    rows << Row{"4B", "ABU", {"50", "C", "50", "C", "", ""}};
    QVERIFY(setUp(rows, 1));
    QString error;
    const std::optional<Lines> lines =
        Completeness::check(m_db->data(), kTest, ExamLevel::SchoolTest, std::nullopt, &error);
    QVERIFY2(lines, qPrintable(error));
    QCOMPARE(lines->size(), 2);
    QCOMPARE(lines->at(0).kelas, QStringLiteral("4A"));
    QCOMPARE(lines->at(0).code, QStringLiteral("01"));
    QCOMPARE(lines->at(0).pupils, many);
    QVERIFY(lines->at(0).names.isEmpty());
    QCOMPARE(Completeness::namesText(lines->at(0)), QStringLiteral("-"));
    QCOMPARE(lines->at(1).kelas, QStringLiteral("4B"));
    QCOMPARE(lines->at(1).code, QStringLiteral("03"));
    QCOMPARE(lines->at(1).names, (QStringList{"ABU", "ZAINAL"}));
    QCOMPARE(Completeness::namesText(lines->at(1)), QStringLiteral("ABU, ZAINAL"));
    QCOMPARE(Completeness::total(*lines), many + 2);
    // Only the classes asked for.
    const std::optional<Lines> only4B =
        Completeness::check(m_db->data(), kTest, ExamLevel::SchoolTest, QStringList{"4B"}, &error);
    QVERIFY(only4B);
    QCOMPARE(only4B->size(), 1);
}

// "Proses Keputusan": with something missing the table comes first; Batal writes nothing,
// Teruskan processes as without it. With nothing missing no table is shown.
void TestCompleteness::processingAsksFirst_data()
{
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("proceed");
    QTest::newRow("missing, Teruskan") << false << true;
    QTest::newRow("missing, Batal") << false << false;
    QTest::newRow("complete") << true << true;
}

void TestCompleteness::processingAsksFirst()
{
    QFETCH(bool, complete);
    QFETCH(bool, proceed);
    QVERIFY(setUp({{"4A", "ALI", {"80", "A", "70", "B", complete ? "T" : "", "T"}},
                   {"4B", "BAKAR", {"70", "B", "60", "C", "50", "C"}}},
                  1));
    exec(QStringLiteral("update ") + table() + QStringLiteral(" set GP = null"));
    m_dialogs.nextIncomplete(proceed);
    AppServices services{m_db->data(), m_context, m_messenger, m_cursor, m_progress};
    ResultsActions actions(services, m_pickers, m_dialogs);
    QCOMPARE(actions.processResults(), proceed);
    QCOMPARE(m_dialogs.calls, complete ? QStringList{} : QStringList{"incomplete"});
    if (!complete) {
        QCOMPARE(m_dialogs.incompleteTest, kTest);
        QCOMPARE(m_dialogs.incompleteShown, (Lines{{"4A", "03", "SUBJEK 03", 1, {"ALI"}}}));
    }
    using Entry = RecordingMessenger::Entry;
    if (proceed) {
        QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::information(
                                            ResultsActions::processedMessage(kTest))});
        QVERIFY(!gps().contains(QStringLiteral("-")));
    } else {
        QCOMPARE(m_messenger.entries(), QList<Entry>{});
        QCOMPARE(gps(), (QStringList{"-", "-"}));
        QCOMPARE(m_progress.created, 0);
    }
}

// Pupils who tie on every key (same class, name, gender and results) come by ID in every
// list: the result lists with or without keys, the class lists of the prints, the rows of
// marks entry and the single-failure list. The test's rows are in the reverse order of the
// pupils, so nothing but the ID puts them in order.
void TestCompleteness::tiesComeByNameThenId()
{
    QList<Row> rows;
    for (int i = 0; i < 6; ++i)
        rows << Row{
            i < 3 ? "4A" : "4B", i % 3 == 2 ? "BUDI" : "AHMAD", {"45", "D", "80", "A", "80", "A"}};
    QVERIFY(setUp(rows, 1));
    exec(QStringLiteral("update ") + table() +
         QStringLiteral(" set GP = 2, Peratus = 60, KedKelas = 1, KedTingkatan = 1, GagalSatu = 1, "
                        "MPGagalSatu = '01', BilA = 2, BilD = 1"));
    const SqlResult idRows = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID, Kelas, NamaMurid from murid$ order by ID"));
    QVERIFY(idRows);
    // Expected: by name then ID, and by class, name then ID where a key names the class.
    QList<std::tuple<QString, qint64>> named;
    QList<std::tuple<QString, QString, qint64>> classed;
    for (int r = 0; r < idRows.rows.rowCount(); ++r) {
        const qint64 id = idRows.rows.value(r, 0).toLongLong();
        named.append({idRows.rows.text(r, "NamaMurid"), id});
        classed.append({idRows.rows.text(r, "Kelas"), idRows.rows.text(r, "NamaMurid"), id});
    }
    std::sort(named.begin(), named.end());
    std::sort(classed.begin(), classed.end());
    QList<qint64> byName, byClassAndName;
    for (const auto& n : named)
        byName << std::get<1>(n);
    for (const auto& c : classed)
        byClassAndName << std::get<2>(c);
    auto idsOf = [](const DataSet& set, const QString& field) {
        QList<qint64> out;
        const int f = set.fieldIndex(field);
        for (int r = 0; r < set.rowCount(); ++r)
            out << set.value(r, f).toLongLong();
        return out;
    };
    const QVariantList both{QStringLiteral("4A"), QStringLiteral("4B")};

    struct Case
    {
        const char* what;
        QList<ResultSortKey> keys;
        QList<qint64> expected;
    };
    const QList<Case> cases = {
        {"no key", {}, byName},
        {"Peratus, GP", {ResultSortKey::Percentage, ResultSortKey::GradeAverage}, byName},
        {"Kelas, Analisa Gred",
         {ResultSortKey::Class, ResultSortKey::GradeAnalysis},
         byClassAndName},
        {"Ked Kelas, Jantina", {ResultSortKey::ClassPosition, ResultSortKey::Gender}, byName},
    };
    for (const Case& c : cases) {
        ResultListOrder order;
        order.keys = c.keys;
        const std::optional<QString> sql =
            ReportQueries::resultListSql(m_db->data(), kTest, 2, order);
        QVERIFY(sql);
        const SqlResult r = SqlStatement::select(m_db->data(), *sql, both);
        QVERIFY2(r, qPrintable(r.error));
        QVERIFY2(idsOf(r.rows, QStringLiteral("IDMurid")) == c.expected, c.what);
    }

    // The class lists of the prints, by a key and by index number (all of them empty).
    for (const PupilList& list :
         {PupilList{PupilList::Fields::Profile, PupilList::Order::Keys, {SortKey::Class}},
          PupilList{PupilList::Fields::Profile, PupilList::Order::IndexNumber, {}}}) {
        const SqlResult r = PupilStore::classList(m_db->data(), {"4A", "4B"}, list);
        QVERIFY2(r, qPrintable(r.error));
        const QList<qint64> got = idsOf(r.rows, QStringLiteral("ID"));
        QCOMPARE(got, list.order == PupilList::Order::Keys ? byClassAndName : byName);
    }

    // Marks entry: one class by gender.
    const std::optional<QList<PupilMarks>> marks =
        TestRows(m_db->data(), kTest).rowsOfClass("4A", kCodes, {SortKey::GenderMaleFirst});
    QVERIFY(marks);
    QList<qint64> got;
    for (const PupilMarks& m : *marks)
        got << m.pupilId;
    QCOMPARE(got, byClassAndName.mid(0, 3));
}

// The sample school through the command line: after a few marks that were entered are
// blanked, missing-marks lists exactly what was missing before and those, its csv holds the
// same lines, and processing says the count. The subject analysis and the subjects by gender
// print the same GPS, with the same note.
void TestCompleteness::demoMissingMarksAndGps()
{
    QVERIFY2(m_db->reset(), qPrintable(m_db->error()));
    const QString config = m_db->writeConfigIni();
    const QByteArray password("Sulit99\n");
    const CliRun installed = runCli(
        {"--config", config, "init", "--admin-login", "rosnah", "--admin-name", "PUAN ROSNAH"},
        password);
    QVERIFY2(installed.status == 0, qPrintable(installed.err));
    const CliRun demo = runCli(
        {"--config", config, "--login", "rosnah", "--yes", "demo", "--pupils", "240"}, password);
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    const QStringList admin = {"--config", config, "--login", "rosnah"};
    const QString test = QStringLiteral("PPT2026");

    Tdata data;
    data.configure(m_db->config());
    QVERIFY(!data.open());
    const QString t = *SqlNames::testTable(data.dialect(), test);
    const std::optional<QStringList> codes = TestRows(data, test).subjectCodes();
    QVERIFY(codes);

    // What is missing, read here cell by cell.
    auto missingNow = [&]() {
        QSet<QString> out;
        const SqlResult r = SqlStatement::select(
            data, QStringLiteral("select murid$.ID, murid$.Kelas, ") + t +
                      QStringLiteral(".* from murid$ inner join ") + t +
                      QStringLiteral(" on murid$.ID = ") + t + QStringLiteral(".IDMurid"));
        for (int row = 0; row < r.rows.rowCount(); ++row)
            for (const QString& code : *codes)
                if (r.rows.text(row, SqlNames::markColumn(code)).isEmpty())
                    out << r.rows.text(row, "Kelas") + QLatin1Char('|') + code + QLatin1Char('|') +
                               r.rows.value(row, 0).toString();
        return out;
    };
    const QSet<QString> before = missingNow();

    // Three marks that were entered, blanked three ways.
    const SqlResult entered = SqlStatement::select(
        data, QStringLiteral("select ") + t + QStringLiteral(".ID, murid$.ID, murid$.Kelas from ") +
                  t + QStringLiteral(" inner join murid$ on murid$.ID = ") + t +
                  QStringLiteral(".IDMurid where m03 is not null and m03 <> '' order by ") + t +
                  QStringLiteral(".ID"));
    QVERIFY(entered.rows.rowCount() > 100);
    QSet<QString> blanked;
    const QList<QVariant> blanks{QVariant(), QStringLiteral(""), QStringLiteral(" ")};
    for (int i = 0; i < 3; ++i) {
        const int row = i * 50;
        QVERIFY(SqlStatement::exec(
            data, QStringLiteral("update ") + t + QStringLiteral(" set m03 = ? where ID = ?"),
            {blanks.at(i), entered.rows.value(row, 0)}));
        blanked << entered.rows.text(row, "Kelas") + QStringLiteral("|03|") +
                       entered.rows.value(row, 1).toString();
    }
    QCOMPARE(missingNow(), before + blanked);

    const QString csv = QDir(m_db->tempPath()).filePath(QStringLiteral("belum.csv"));
    const CliRun listed =
        runCli(admin + QStringList{"missing-marks", test, "--output", csv}, password);
    QCOMPARE(listed.status, 3);
    QVERIFY2(listed.out.contains(QStringLiteral("Jumlah: %1").arg(before.size() + 3)),
             qPrintable(listed.out));
    const auto sheet = sheets::SheetReader::read(csv, {});
    QVERIFY(sheet.sheet);
    QSet<QString> fromFile;
    const QList<QStringList>& cells = sheet.sheet->rows;
    QCOMPARE(cells.value(0), Completeness::entryHeadings());
    for (int r = 1; r < cells.size(); ++r)
        fromFile << cells.at(r).value(0) + QLatin1Char('|') + cells.at(r).value(2) +
                        QLatin1Char('|') + cells.at(r).value(4);
    QCOMPARE(int(cells.size()) - 1, int(fromFile.size()));
    QCOMPARE(fromFile, before + blanked);

    // One class: only its lines; a class not in the test is refused.
    const QString oneClass = blanked.values().first().section('|', 0, 0);
    const CliRun narrowed =
        runCli(admin + QStringList{"missing-marks", test, "--classes", oneClass}, password);
    QCOMPARE(narrowed.status, 3);
    for (const QString& line : narrowed.out.split('\n', Qt::SkipEmptyParts).mid(1))
        if (!line.startsWith(QStringLiteral("Jumlah")))
            QVERIFY2(line.startsWith(oneClass + ' '), qPrintable(line));
    QCOMPARE(runCli(admin + QStringList{"missing-marks", test, "--classes", "9Z"}, password).status,
             1);
    // The PDF report.
    const QString pdf = QDir(m_db->tempPath()).filePath(QStringLiteral("belum.pdf"));
    QCOMPARE(runCli(admin + QStringList{"missing-marks", test, "--output", pdf}, password).status,
             3);
    QVERIFY(QFileInfo(pdf).size() > 1000);

    // Processing says the count, then goes on.
    const CliRun processed = runCli(admin + QStringList{"process", test}, password);
    QCOMPARE(processed.status, 0);
    const int said =
        processed.out.indexOf(QStringLiteral("Markah belum diisi: %1").arg(before.size() + 3));
    QVERIFY2(said >= 0, qPrintable(processed.out));
    QVERIFY(processed.out.indexOf(QStringLiteral("Tamat memproses fail PPT2026")) > said);

    // Nothing missing once every blank is filled: exit 0.
    for (const QString& code : *codes)
        QVERIFY(SqlStatement::exec(
            data, QStringLiteral("update ") + t + QStringLiteral(" set ") +
                      SqlNames::markColumn(code) + QStringLiteral(" = 'T' where coalesce(trim(") +
                      SqlNames::markColumn(code) + QStringLiteral("), '') = ''")));
    const CliRun none = runCli(admin + QStringList{"missing-marks", test}, password);
    QCOMPARE(none.status, 0);
    QVERIFY2(none.out.contains(QStringLiteral("Semua markah telah diisi.")), qPrintable(none.out));
    QCOMPARE(runCli(admin + QStringList{"process", test}, password).status, 0);

    // The same GPS on both reports, over every class and subject.
    const SqlResult classes = SqlStatement::select(
        data, QStringLiteral("select distinct Kelas from murid$ where Kelas is not null order by "
                             "Kelas"));
    QStringList all;
    for (int r = 0; r < classes.rows.rowCount(); ++r)
        all << classes.rows.text(r, "Kelas");
    const QString analysis = QDir(m_db->tempPath()).filePath(QStringLiteral("analisis.txt"));
    const QString byGender = QDir(m_db->tempPath()).filePath(QStringLiteral("jantina.txt"));
    for (const auto& [report, path] :
         {qMakePair(QStringLiteral("acPrintSubjects"), analysis),
          qMakePair(QStringLiteral("acPrintSubjectsByGender"), byGender)}) {
        const CliRun printed =
            runCli(admin + QStringList{"report", report, "--test", test, "--classes", all.join(','),
                                       "--output", path},
                   password);
        QVERIFY2(printed.status == 0, qPrintable(printed.err));
    }
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString a = read(analysis), g = read(byGender);
    const QRegularExpressionMatch inAnalysis =
        QRegularExpression(QStringLiteral("Gred Purata Sekolah \\(GPS\\)\\s+(\\d\\.\\d\\d)"))
            .match(a);
    const QRegularExpressionMatch inGender =
        QRegularExpression(QStringLiteral("GPS sekolah:\\s+(\\d\\.\\d\\d)")).match(g);
    QVERIFY2(inAnalysis.hasMatch(), qPrintable(a.left(3000)));
    QVERIFY2(inGender.hasMatch(), qPrintable(g.right(3000)));
    QCOMPARE(inGender.captured(1), inAnalysis.captured(1));
    // The note in the same words on both (the text export wraps it alike: its first words).
    const QString note = QStringLiteral("GPS (Gred Purata Sekolah) = jumlah");
    QVERIFY(a.contains(note));
    QVERIFY(g.contains(note));
}

QTEST_GUILESS_MAIN(TestCompleteness)
#include "tst_completeness.moc"
