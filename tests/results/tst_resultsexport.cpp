// The export of a test's result columns to .csv and .xlsx: the flow on its own (what is
// written, the classes a user may choose, the refusals) and markora-cli's results command.
// A small school: 4A of four pupils with a row and one without, 4B and 5A of one each, and a
// row of a pupil who is no longer in murid$.
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/GateChecks.h"
#include "data/PasswordHash.h"
#include "results/ResultsExport.h"
#include "sheets/SheetReader.h"
#include "sheets/SheetWriter.h"
#include "support/CliProcess.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "support/ZipEntry.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace markora;
using markora::sheets::SheetTable;
using markora::sheets::SheetWriter;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;

namespace {

// One password for all the accounts: init gives it to the installed administrator and to the three
// users it inserts, and command() feeds it to markora-cli on stdin.
const QString kPassword = QStringLiteral("Sulit99");

// Names of 80 characters, the longest murid$ holds.
QString chineseName()
{
    // Twelve characters repeated seven times make 84, and left(80) cuts them to the limit.
    return QStringLiteral("陈伟明林美玲黄志强张丽华").repeated(7).left(80);
}
QString tamilName()
{
    // Fourteen UTF-16 units repeated six times make 84. The cut at 80 falls inside the second word
    // (70 + 10 units), so the name does not end in a blank, and a lost trailing blank cannot blur
    // the comparison.
    return QStringLiteral("கவிதா முருகன் ").repeated(6).left(80);
}

// Has both characters that force quoting in a .csv: the comma and the double quote. The inner
// quotes come out doubled in expectedLines(), and a reader that split at the comma would move
// every later column of this pupil.
const QString kQuoted = QStringLiteral("SITI \"ECAH\" BINTI ALI, KAK");

// The lines every export of the whole school holds, in order, as the .csv writes them.
QStringList expectedLines()
{
    // The order is Kelas, then KedKelas, then NamaMurid. Pupils 101 and 105 of 4A both stand at 2
    // in class, so the name decides and SITI comes before ZAINAB. A null is an empty field while a
    // zero is written as 0: compare Jumlah and Peratus of the Chinese name with those of AHMAD
    // FAIZ. MPGagalSatu is a text, so 02 keeps its zero.
    return {
        QStringLiteral("NamaMurid,Kelas,AngkaGiliran,NoSijilLahir,BilA,BilB,BilC,BilD,BilE,BilT,"
                       "SemuaA,SemuaLulus,GagalSatu,MPGagalSatu,Jumlah,Peratus,GP,WajibLulus,"
                       "JumlahMP,KedKelas,KedTingkatan"),
        tamilName() + QStringLiteral(",4A,AG103,BQ103,4,0,0,0,0,0,1,1,0,,360,90,1,1,4,1,1"),
        QStringLiteral("\"SITI \"\"ECAH\"\" BINTI ALI, KAK\",4A,AG101,BQ101,2,1,1,0,0,0,0,1,0,,"
                       "300,75,1.75,1,4,2,3"),
        QStringLiteral("ZAINAB BINTI HASSAN,4A,AG105,BQ105,1,0,1,0,0,1,0,0,0,,140,"
                       "46.666666666666664,2,1,3,2,4"),
        chineseName() + QStringLiteral(",4A,,BQ102,0,1,1,1,0,0,0,0,1,02,,,"
                                       "1.3333333333333333,0,3,3,5"),
        QStringLiteral("AHMAD FAIZ BIN OMAR,4B,AG201,BQ201,0,0,0,0,0,0,0,0,0,,0,0,0,0,0,1,2"),
        QStringLiteral("LIM MEI LING,5A,AG501,,1,1,0,0,0,0,0,1,0,,170,"
                       "0.30000000000000004,1.5,1,2,1,1"),
    };
}

// The Kelas of each line under the headings.
QStringList classesOf(const QList<QStringList>& rows)
{
    QStringList out;
    // Starts at 1 to pass over the headings. value(1) gives an empty string for a row that is too
    // short, so such a row shows up as a wrong class in the comparison instead of stopping the
    // program.
    for (int r = 1; r < rows.size(); ++r)
        out << rows.at(r).value(1);
    return out;
}

// Each cell of a sheet part by reference with its type attribute: "n" for a number (none
// given), "s" for a shared string.
QHash<QString, QString> cellTypes(const QByteArray& sheetXml)
{
    QHash<QString, QString> out;
    // Expects r as the first attribute of the cell. If the writer put another attribute before it,
    // the cell would be missing from the result and xlsxContent() would report it with an empty
    // type.
    static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>"));
    static const QRegularExpression type(QStringLiteral("t=\"([a-zA-Z]+)\""));
    auto it = cell.globalMatch(QString::fromUtf8(sheetXml));
    while (it.hasNext()) {
        const auto m = it.next();
        const auto t = type.match(m.captured(2));
        out.insert(m.captured(1), t.hasMatch() ? t.captured(1) : QStringLiteral("n"));
    }
    return out;
}

// A file that cannot be opened gives an empty array, so a file that has vanished fails a
// comparison with its old content just as a changed one does.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs init() and cleanup() around each row of data, not just around each test function.
// So each row has its own database and its own empty folder, which the checks that nothing is left
// beside the output rely on.
class TestResultsExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void decimalText_data();
    void decimalText();
    void csvField_data();
    void csvField();
    void csvContent();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void xlsxContent();
    void scope_data();
    void scope();
    void refused_data();
    void refused();
    void failedWriteKeepsFile_data();
    void failedWriteKeepsFile();
    void command_data();
    void command();

private:
    // What one export did: whether write() reported success, and the messages it sent, in order.
    // Tests compare the whole list, so an extra message fails them too.
    struct Run
    {
        bool ok = false;
        QList<RecordingMessenger::Entry> messages;
    };
    // The flow for a user of `level` (with his class and Darjah) on `test`.
    Run exportAs(int level, const QString& userClass, const QString& darjah, const QString& test,
                 const QString& path, const std::optional<QStringList>& classes);
    // Only joins the name to the test's folder and creates nothing. A name such as
    // "tiada/lama.csv" therefore points into a folder that does not exist, which
    // failedWriteKeepsFile() uses.
    QString path(const QString& name) const { return QDir(m_dir->path()).filePath(name); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the settings file init() writes; command() passes it to markora-cli as --config, and
    // the counts it expects there are those of the rows init() inserts.
    QString m_config;
};

void TestResultsExport::initTestCase()
{
    // The results guard reads the test tables through the row module, as in the program.
    GateChecks::install();
}

void TestResultsExport::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_db->createInstalled(QStringLiteral("rosnah"), kPassword), qPrintable(m_db->error()));
    m_config = m_db->writeConfigIni(QStringLiteral("SK UJIAN"));
    Tdata& data = m_db->data();
    // A QVERIFY2 inside a lambda returns from the lambda alone. A failed insert marks the test as
    // failed, with the database's error, but init() itself runs on to the next statement.
    auto exec = [&](const QString& sql, const QVariantList& values) {
        const SqlResult r = SqlStatement::exec(data, sql, values);
        QVERIFY2(r.ok, qPrintable(r.error));
    };
    for (const auto& c : QList<QStringList>{
             {"4A", "4 AMANAH"}, {"4B", "4 BESTARI"}, {"5A", "5 AMANAH"}, {"6A", "6 AMANAH"}})
        exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {c[0], c[1]});
    // Null, yet still of the string type. It stands for a missing AngkaGiliran or NoSijilLahir
    // here and for an empty MPGagalSatu in the rows below, all of which the export must leave
    // blank.
    const QVariant none(QMetaType::fromType<QString>());
    // The order here differs from the order of the export: 101, 102, 103, 105 of 4A must come out
    // as 103, 101, 105, 102. An export in order of insertion or of ID would fail csvContent().
    const QList<QVariantList> pupils = {
        {101, "4A", kQuoted, "AG101", "BQ101"},
        {102, "4A", chineseName(), none, "BQ102"},
        {103, "4A", tamilName(), "AG103", "BQ103"},
        {104, "4A", "NUR IMAN BINTI ZAKARIA", "AG104", "BQ104"}, // no row in the test
        {105, "4A", "ZAINAB BINTI HASSAN", "AG105", "BQ105"},
        {201, "4B", "AHMAD FAIZ BIN OMAR", "AG201", "BQ201"},
        {501, "5A", "LIM MEI LING", "AG501", none},
        {601, "6A", "ABU BIN BAKAR", "AG601", "BQ601"}, // no row in the test
    };
    for (const QVariantList& p : pupils)
        exec(QStringLiteral("insert into murid$ (ID, Kelas, NamaMurid, AngkaGiliran, "
                            "NoSijilLahir) values (?, ?, ?, ?, ?)"),
             p);
    // A class teacher of 4A, a supervisor of Darjah 4 and a user with neither. The administrator,
    // rosnah, is made by createInstalled() above. kelas and tingkatan stay empty where the level
    // does not use them.
    struct User
    {
        const char* login;
        int level;
        const char* kelas;
        const char* tingkatan;
    };
    for (const User& u :
         {User{"guru4a", 2, "4A", ""}, User{"penyelia", 3, "", "4"}, User{"biasa", 1, "", ""}}) {
        // Declared outside the macro because the condition assigns it and the failure message then
        // reads its error.
        Result<void> inserted;
        QVERIFY2((inserted = AccountStore::insert(
                      data, {QString::fromLatin1(u.login), PasswordHash::hash(kPassword),
                             QStringLiteral("PENGGUNA"), u.level, QString::fromLatin1(u.kelas),
                             QString::fromLatin1(u.tingkatan)}))
                     .ok(),
                 qPrintable(inserted.error().detail));
    }
    RecordingMessenger messenger;
    TestFileStore store(data, messenger);
    // Both tests get the same columns, with marks and grades for subjects 01 and 02, so they
    // differ only in the rows inserted below.
    for (const char* name : {"UJIAN1", "UJIAN2"})
        QVERIFY2(store.create(QString::fromLatin1(name),
                              TestTableDdl::resultColumnDefinitions() +
                                  TestTableDdl::subjectColumnDefinitions({"01", "02"}),
                              QStringLiteral("UJIAN"), ExamLevel::SchoolTest),
                 qPrintable(messenger.describe()));
    // A table name cannot be bound as a ? value, so it is joined into the statement; SqlNames
    // gives it in the form the database's dialect needs.
    const QString t1 = *SqlNames::testTable(data.dialect(), QStringLiteral("UJIAN1"));
    const QVariant null;
    // IDMurid, BilA..BilT, SemuaA, SemuaLulus, GagalSatu, MPGagalSatu, Jumlah, Peratus, GP,
    // WajibLulus, JumlahMP, KedKelas, KedTingkatan.
    const QList<QVariantList> rows = {
        {101, 2, 1, 1, 0, 0, 0, 0, 1, 0, none, 300, 75.0, 1.75, 1, 4, 2, 3},
        {102, 0, 1, 1, 1, 0, 0, 0, 0, 1, "02", null, null, 4.0 / 3, 0, 3, 3, 5},
        {103, 4, 0, 0, 0, 0, 0, 1, 1, 0, none, 360, 90.0, 1.0, 1, 4, 1, 1},
        {105, 1, 0, 1, 0, 0, 1, 0, 0, 0, none, 140, 140.0 / 3, 2.0, 1, 3, 2, 4},
        {201, 0, 0, 0, 0, 0, 0, 0, 0, 0, none, 0, 0.0, 0.0, 0, 0, 1, 2},
        {501, 1, 1, 0, 0, 0, 0, 0, 1, 0, none, 170, 0.1 + 0.2, 1.5, 1, 2, 1, 1},
        {999, 1, 0, 0, 0, 0, 0, 1, 1, 0, none, 90, 90.0, 1.0, 1, 1, 1, 1}, // not in murid$
    };
    // The 18 values of each row are bound by position, so the order of the names here must stay
    // that of the lists above.
    for (const QVariantList& r : rows)
        exec(QStringLiteral("insert into ") + t1 +
                 QStringLiteral(" (IDMurid, BilA, BilB, BilC, BilD, BilE, BilT, SemuaA, "
                                "SemuaLulus, GagalSatu, MPGagalSatu, Jumlah, Peratus, GP, "
                                "WajibLulus, JumlahMP, KedKelas, KedTingkatan) values (?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             r);
    // UJIAN2: one row not yet processed.
    const QString t2 = *SqlNames::testTable(data.dialect(), QStringLiteral("UJIAN2"));
    exec(QStringLiteral("insert into ") + t2 + QStringLiteral(" (IDMurid) values (?)"), {101});
    // GP is named and set to null here, whereas the row above leaves it to the column's default.
    exec(QStringLiteral("insert into ") + t2 + QStringLiteral(" (IDMurid, GP) values (?, ?)"),
         {201, null});
    // Both tests get the same record of processing. What makes refused() expect a refusal for
    // UJIAN2 and not for UJIAN1 is therefore the rows in the two tables.
    QVERIFY2(m_db->recordProcessing({"UJIAN1", "UJIAN2"}), qPrintable(m_db->error()));
}

void TestResultsExport::cleanup()
{
    // Released here and not left to the next init(), which would build the new database and folder
    // while the old ones still existed.
    m_db.reset();
    m_dir.reset();
}

TestResultsExport::Run TestResultsExport::exportAs(int level, const QString& userClass,
                                                   const QString& darjah, const QString& test,
                                                   const QString& path,
                                                   const std::optional<QStringList>& classes)
{
    // The user is put together here and does not log in, so scope() can try a level, class and
    // Darjah for which init() made no account, such as a teacher of 6A. The logged-in way is
    // tested by command().
    LoginContext context;
    context.loginName = QStringLiteral("pengguna");
    context.accessLevel = static_cast<AccessLevel>(level);
    context.userClass = userClass;
    context.userDarjah = darjah;
    context.currentTest = test;
    context.examLevel = ExamLevel::SchoolTest;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    AppServices services{m_db->data(), context, messenger, cursor, progress};
    Run run;
    // An empty optional means that no classes were named, and the export then takes all those this
    // user may choose. A list, by contrast, must hold only classes he may choose.
    run.ok = ResultsExport(services).write(path, classes);
    run.messages = messenger.entries();
    return run;
}

void TestResultsExport::decimalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 75.0 << "75";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("quarter") << 1.75 << "1.75";
    // The shortest text that reads back as the same double here has 17 digits; the usual six of a
    // default number format would give 46.6667.
    QTest::newRow("third needs 17 digits") << 140.0 / 3 << "46.666666666666664";
    QTest::newRow("sum off by one bit") << 0.1 + 0.2 << "0.30000000000000004";
    // A general number format would turn to an exponent at this size and write 1e-05.
    QTest::newRow("small, no exponent") << 0.00001 << "0.00001";
    QTest::newRow("large, no separator") << 1234567.5 << "1234567.5";
    QTest::newRow("negative") << -2.5 << "-2.5";
}

void TestResultsExport::decimalText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(SheetWriter::decimalText(value), text);
    // QCOMPARE on doubles allows a small relative difference, so the exact digits are held by the
    // text comparison above. This line checks that the text is a number a C-locale reader
    // understands, with a point and no separators.
    QCOMPARE(text.toDouble(), value);
}

// Two rules meet here. A comma, semicolon, quote or line break puts the field in quotes, with
// inner quotes doubled. A text that begins with =, +, -, @ or a tab gets an apostrophe in front,
// so that a spreadsheet does not run it as a formula.
void TestResultsExport::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "TAN WEI MING"
                           << "TAN WEI MING";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma") << "ALI, ABU"
                           << "\"ALI, ABU\"";
    QTest::newRow("quote") << "SITI \"ECAH\""
                           << "\"SITI \"\"ECAH\"\"\"";
    // Spreadsheets in regions with a decimal comma split a .csv at semicolons, so a bare one would
    // break the field there.
    QTest::newRow("semicolon") << "A;B"
                               << "\"A;B\"";
    QTest::newRow("line break") << "A\r\nB"
                                << "\"A\r\nB\"";
    // Needs both rules, and their order shows: the apostrophe goes in first and the quotes around
    // the result. Put in last, it would stand before the opening quote and the field would no
    // longer count as quoted.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                             << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+60123"
                          << "'+60123";
    // This is the rule for texts. A negative number goes through decimalText(), which leaves -2.5
    // as it is.
    QTest::newRow("minus") << "-1"
                           << "'-1";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    // The tab calls for the apostrophe but not for quotes.
    QTest::newRow("tab") << "\tX"
                         << "'\tX";
    // Only the first character decides about the apostrophe.
    QTest::newRow("inner equals left alone") << "A=B"
                                             << "A=B";
}

void TestResultsExport::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(SheetWriter::csvField(text), field);
}

// The whole file, byte for byte: the byte order mark, the headings, each pupil who has a row
// and is in murid$ in the order Kelas, KedKelas, NamaMurid, CRLF after every line.
void TestResultsExport::csvContent()
{
    const QString file = path(QStringLiteral("keputusan.csv"));
    const Run run = exportAs(5, {}, {}, QStringLiteral("UJIAN1"), file, std::nullopt);
    QVERIFY(run.ok);
    // Six of the seven rows in UJIAN1: 999 has no pupil in murid$. Pupils 104 and 601 have no row,
    // so they are not counted either.
    QCOMPARE(run.messages,
             QList<RecordingMessenger::Entry>{RecordingMessenger::information(
                 QStringLiteral("Keputusan telah ditulis ke %1 (6 murid).").arg(file))});
    const QByteArray expected =
        "\xEF\xBB\xBF" + expectedLines().join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    const QByteArray written = fileBytes(file);
    // On a difference the files are compared line by line first, so that the failure shows the one
    // line that is wrong and not two whole files. Splitting at \n leaves the \r on each line, so a
    // wrong line ending shows too, and value(i) gives an empty line once the shorter file has run
    // out.
    if (written != expected) {
        const QList<QByteArray> got = written.split('\n');
        const QList<QByteArray> want = expected.split('\n');
        for (int i = 0; i < qMax(got.size(), want.size()); ++i)
            QCOMPARE(QString::fromUtf8(got.value(i)), QString::fromUtf8(want.value(i)));
    }
    QCOMPARE(written, expected);

    // The program's own reader takes the quoted name back whole.
    const sheets::SheetReadResult read = sheets::SheetReader::read(file);
    // Rows and columns count from 0 and row 0 holds the headings, so cell(2, 0) is the name in the
    // second pupil's line.
    QVERIFY2(read.ok(), qPrintable(read.message));
    QCOMPARE(read.sheet->cell(2, 0), kQuoted);
    QCOMPARE(read.sheet->cell(4, 0), chineseName());
    QCOMPARE(read.sheet->cell(1, 0), tamilName());
}

void TestResultsExport::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "keputusan.csv";
    QTest::newRow("xlsx") << "keputusan.xlsx";
}

void TestResultsExport::failedWriteKeepsTheOldFile()
{
    // Written over an earlier export and failing partway (the disk full after 120 bytes):
    // the earlier file stays whole, and nothing is left beside it.
    QFETCH(QString, file);
    // A folder of its own, holding just the one file, so that the listing below must be exactly
    // that name.
    QTemporaryDir folder;
    const QString target = folder.filePath(file);
    // Five times 18 bytes are 90, under the limit of 120 set below, so the old file is no larger
    // than the limit allows.
    const QByteArray old = QByteArray("keputusan semalam\n").repeated(5);
    {
        // The block closes the file, and so flushes it, before the export writes over it.
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    sheets::SheetTable table;
    table.sheetName = QStringLiteral("Keputusan");
    table.headings = {QStringLiteral("NamaMurid"), QStringLiteral("Jumlah")};
    // Large enough to pass the limit: as .csv the rows alone take 10 x 13 + 10 x 14 = 270 bytes.
    for (int i = 0; i < 20; ++i)
        table.rows << QVariantList{QStringLiteral("MURID %1").arg(i), 300 + i};
    std::optional<QString> problem;
    {
        // The limit holds only inside this block. It has to be lifted before the checks, since the
        // last of them writes the same file in full.
        test::FileSizeLimit full(120);
        QVERIFY(full.ok());
        problem = SheetWriter::write(target, table);
    }
    QVERIFY(problem);
    QVERIFY2(problem->startsWith(QStringLiteral("Fail %1 tidak dapat ditulis").arg(target)),
             qPrintable(*problem));
    QCOMPARE(fileBytes(target), old);
    // Hidden files are listed too, because a temporary file left behind may have a name that
    // starts with a dot.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    // The same table goes through once the limit is gone, so the failure above came from the limit
    // and not from the table or the path. An empty optional means success.
    QCOMPARE(SheetWriter::write(target, table), std::nullopt);
    QVERIFY(QFileInfo(target).size() > 120);
}

// Every cell read back with the program's reader, and the cells' types in the sheet: the
// numbers as numbers, the texts as texts, the nulls as no cell.
void TestResultsExport::xlsxContent()
{
    const QString file = path(QStringLiteral("keputusan.xlsx"));
    const Run run = exportAs(5, {}, {}, QStringLiteral("UJIAN1"), file, std::nullopt);
    QVERIFY2(run.ok, qPrintable(run.messages.isEmpty() ? QString() : run.messages.first().text));
    const sheets::SheetReadResult read = sheets::SheetReader::read(file);
    QVERIFY2(read.ok(), qPrintable(read.message));
    const QStringList lines = expectedLines();
    QCOMPARE(read.sheet->rowCount(), lines.size());
    for (int r = 0; r < lines.size(); ++r) {
        // The expected line split as a reader of the .csv splits it.
        QStringList cells;
        // Just one expected line starts with a quote, that of kQuoted. Its first `",` is the end
        // of the quoted name, since the inner doubled quotes are followed by a letter or a blank,
        // so the text two characters on begins with 4A. No other line has a quoted field, and a
        // plain split will do.
        if (lines.at(r).startsWith(QLatin1Char('"'))) {
            cells << kQuoted;
            cells << lines.at(r)
                         .mid(lines.at(r).indexOf(QStringLiteral("\",")) + 2)
                         .split(QLatin1Char(','));
        } else {
            cells = lines.at(r).split(QLatin1Char(','));
        }
        // A line ends at its last cell that holds something.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        QCOMPARE(read.sheet->rows.at(r), cells);
    }
    // Peratus and GP hold every digit of the double.
    QCOMPARE(read.sheet->cell(3, 15).toDouble(), 140.0 / 3);
    QCOMPARE(read.sheet->cell(4, 16).toDouble(), 4.0 / 3);
    QCOMPARE(read.sheet->cell(6, 15).toDouble(), 0.1 + 0.2);

    const QHash<QString, QString> types =
        cellTypes(test::unzipEntry(file, "xl/worksheets/sheet1.xml"));
    // One letter for each of the 21 headings; a new column in the export needs one more here and a
    // look at the text columns below.
    const QString columns = QStringLiteral("ABCDEFGHIJKLMNOPQRSTU");
    // Sheet rows count from 1 with the headings in row 1, while cell() counts from 0, hence r - 1.
    // The missing AngkaGiliran of the Chinese name is row 4, column 2 for cell() and C5 in the
    // sheet.
    for (int r = 2; r <= lines.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const QString ref = columns.at(c) + QString::number(r);
            const QString cell = read.sheet->cell(r - 1, c);
            // The four leading columns and MPGagalSatu are texts. Stored as a number, its 02 would
            // turn into 2.
            const bool text = c < 4 || c == 13;
            if (cell.isEmpty())
                QVERIFY2(!types.contains(ref), qPrintable(ref));
            else
                QVERIFY2(types.value(ref) == (text ? QStringLiteral("s") : QStringLiteral("n")),
                         qPrintable(ref + QLatin1Char(' ') + types.value(ref)));
        }
    }
}

// Each row fills either exported or refusal. An empty refusal means the export must succeed, and
// exported then lists the class of each line in the file, headings left out.
void TestResultsExport::scope_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("userClass");
    QTest::addColumn<QString>("darjah");
    QTest::addColumn<QString>("classes"); // comma separated; "*": none given
    QTest::addColumn<QStringList>("exported");
    QTest::addColumn<QString>("refusal");

    // Four lines though 4A has five pupils, since 104 has no row in the test.
    const QStringList fourA{"4A", "4A", "4A", "4A"};
    QTest::newRow("class teacher, own class by default") << 2 << "4A"
                                                         << ""
                                                         << "*" << fourA << "";
    QTest::newRow("class teacher names own class") << 2 << "4A"
                                                   << ""
                                                   << "4A" << fourA << "";
    QTest::newRow("class teacher names another class")
        << 2 << "4A"
        << ""
        << "4B" << QStringList() << "Kelas 4B tiada dalam senarai kelas yang boleh dipilih.";
    // One class he may not choose refuses the whole export. 4A is not written on its own, and the
    // message names the class that was turned down.
    QTest::newRow("class teacher names own and another class")
        << 2 << "4A"
        << ""
        << "4A,5A" << QStringList() << "Kelas 5A tiada dalam senarai kelas yang boleh dipilih.";
    QTest::newRow("supervisor, own Darjah by default") << 3 << ""
                                                       << "4"
                                                       << "*" << (fourA + QStringList{"4B"}) << "";
    QTest::newRow("supervisor names a class of another Darjah")
        << 3 << ""
        << "4"
        << "4B,5A" << QStringList() << "Kelas 5A tiada dalam senarai kelas yang boleh dipilih.";
    // A user of level 1 may choose from the whole school. The file keeps its own order of classes,
    // so 5A,4B comes out as 4B, 5A.
    QTest::newRow("everyone, in class order whatever the order named")
        << 1 << ""
        << ""
        << "5A,4B" << QStringList{"4B", "5A"} << "";
    QTest::newRow("administrator, every class in the test")
        << 5 << ""
        << ""
        << "*" << (fourA + QStringList{"4B", "5A"}) << "";
    // 6A is in kelas$ and has a pupil, but no one in it has a row in UJIAN1; the choice is made
    // from the classes in the test.
    QTest::newRow("a class without rows in the test")
        << 5 << ""
        << ""
        << "6A" << QStringList() << "Kelas 6A tiada dalam senarai kelas yang boleh dipilih.";
    // With nothing left to choose from, the message names the test, as there is no class to name.
    QTest::newRow("class teacher of a class without rows")
        << 2 << "6A"
        << ""
        << "*" << QStringList() << "Tiada kelas yang boleh dipilih dalam ujian UJIAN1.";
}

void TestResultsExport::scope()
{
    QFETCH(int, level);
    QFETCH(QString, userClass);
    QFETCH(QString, darjah);
    QFETCH(QString, classes);
    QFETCH(QStringList, exported);
    QFETCH(QString, refusal);
    const QString file = path(QStringLiteral("kelas.csv"));
    // The asterisk becomes an empty optional, which is not the same as an empty list of classes.
    const std::optional<QStringList> chosen =
        classes == QLatin1String("*") ? std::nullopt : std::optional(classes.split(','));
    const Run run = exportAs(level, userClass, darjah, QStringLiteral("UJIAN1"), file, chosen);
    if (!refusal.isEmpty()) {
        QVERIFY(!run.ok);
        QCOMPARE(run.messages,
                 QList<RecordingMessenger::Entry>{RecordingMessenger::error(refusal)});
        QVERIFY(!QFile::exists(file));
        return;
    }
    QVERIFY(run.ok);
    const sheets::SheetReadResult read = sheets::SheetReader::read(file);
    QVERIFY2(read.ok(), qPrintable(read.message));
    QCOMPARE(classesOf(read.sheet->rows), exported);
}

// An empty message stands for the one about the kind of file. It contains the full path, which is
// known only once init() has made the folder, so refused() builds it.
void TestResultsExport::refused_data()
{
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("results not processed")
        << "UJIAN2"
        << "a.csv"
        << "Keputusan ujian tersebut belum diproses.\r\nSila laksanakan Proses Keputusan "
           "terlebih dahulu.";
    QTest::newRow("not processed, xlsx too")
        << "UJIAN2"
        << "a.xlsx"
        << "Keputusan ujian tersebut belum diproses.\r\nSila laksanakan Proses Keputusan "
           "terlebih dahulu.";
    QTest::newRow("text file") << "UJIAN1"
                               << "a.txt"
                               << "";
    QTest::newRow("old workbook") << "UJIAN1"
                                  << "a.xls"
                                  << "";
    QTest::newRow("no ending") << "UJIAN1"
                               << "keputusan"
                               << "";
    // Only the last ending counts.
    QTest::newRow("csv in the name only") << "UJIAN1"
                                          << "a.csv.pdf"
                                          << "";
}

void TestResultsExport::refused()
{
    QFETCH(QString, test);
    QFETCH(QString, file);
    QFETCH(QString, message);
    const QString target = path(file);
    if (message.isEmpty())
        message =
            QStringLiteral("Jenis fail tidak dikenali: %1 (gunakan .csv atau .xlsx).").arg(target);
    const Run run = exportAs(5, {}, {}, test, target, std::nullopt);
    QVERIFY(!run.ok);
    QCOMPARE(run.messages, QList<RecordingMessenger::Entry>{RecordingMessenger::error(message)});
    QVERIFY(!QFile::exists(target));
    // No temporary file may be left either, so a refusal has to come before the writer touches the
    // folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestResultsExport::failedWriteKeepsFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << "lama.xlsx";
    QTest::newRow("csv into a folder that is not there") << "tiada/lama.csv";
}

// A write that fails keeps the file that was there and leaves nothing beside it.
void TestResultsExport::failedWriteKeepsFile()
{
    QFETCH(QString, file);
    const QString target = path(file);
    // The slash in the name tells the two cases apart: with it there is no old file to keep, and
    // the folder itself must not appear.
    const bool inMissingFolder = file.contains(QLatin1Char('/'));
    if (!inMissingFolder) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("LAMA");
    }
    // The two cases fail for different reasons. The .xlsx fails on its second row, after a first
    // row that is fine, because 40,000 characters are too many for a cell. The .csv fails because
    // its folder is missing.
    SheetTable table;
    table.sheetName = QStringLiteral("Keputusan");
    table.headings = {QStringLiteral("NamaMurid"), QStringLiteral("GP")};
    // Past what a workbook cell holds (32,767 characters).
    table.rows = {{QStringLiteral("ALI"), 1.5}, {QString(40000, QLatin1Char('A')), 2.0}};
    const std::optional<QString> problem = SheetWriter::write(target, table);
    QVERIFY(problem.has_value());
    QVERIFY2(problem->startsWith(QStringLiteral("Fail %1 tidak dapat ditulis: ").arg(target)),
             qPrintable(*problem));
    if (inMissingFolder) {
        QVERIFY(!QFile::exists(target));
        // Lists folders as well as files, so a writer that created "tiada" would be noticed.
        QCOMPARE(
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    } else {
        QCOMPARE(fileBytes(target), QByteArray("LAMA"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("lama.xlsx")});
    }
}

// The exit status is 0 for a written file, 1 when the data or the user's rights refuse the export,
// and 2 when the command line itself is wrong: a missing test, a missing --output or an ending
// that is not known.
void TestResultsExport::command_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("args"); // "@" stands for the output file
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a line written to stderr

    QTest::newRow("administrator, every class")
        << "rosnah" << QStringList{"results", "UJIAN1", "--output", "@"} << "semua.xlsx" << 0
        << "Keputusan telah ditulis ke @ (6 murid).\n"
        << "";
    // The class may be typed in lower case: 4a has to find 4A.
    QTest::newRow("class teacher, own class, lower case")
        << "guru4a" << QStringList{"results", "UJIAN1", "--classes", "4a", "--output", "@"}
        << "4a.csv" << 0 << "Keputusan telah ditulis ke @ (4 murid).\n"
        << "";
    QTest::newRow("class teacher, another class")
        << "guru4a" << QStringList{"results", "UJIAN1", "--classes", "4A,4B", "--output", "@"}
        << "4b.csv" << 1 << ""
        << "Kelas 4B tiada dalam senarai kelas yang boleh dipilih.";
    // Only the first line of the two-line message is given, as command() looks for err inside what
    // was written to stderr.
    QTest::newRow("results not processed")
        << "biasa" << QStringList{"results", "UJIAN2", "--output", "@"} << "u2.csv" << 1 << ""
        << "Keputusan ujian tersebut belum diproses.";
    QTest::newRow("unknown test") << "rosnah" << QStringList{"results", "TIADA", "--output", "@"}
                                  << "t.csv" << 1 << ""
                                  << "Fail ujian TIADA tiada dalam database.";
    QTest::newRow("bad extension")
        << "rosnah" << QStringList{"results", "UJIAN1", "--output", "@"} << "k.pdf" << 2 << ""
        << "Jenis fail tidak dikenali: @ (gunakan .csv atau .xlsx).";
    QTest::newRow("no output") << "rosnah" << QStringList{"results", "UJIAN1"} << "x.csv" << 2 << ""
                               << "results memerlukan --output FAIL (.csv atau .xlsx).";
    QTest::newRow("no test")
        << "rosnah" << QStringList{"results", "--output", "@"} << "x.csv" << 2 << ""
        << "Penggunaan: markora-cli --login LOGIN results UJIAN [--classes 4A,4B] --output "
           "FAIL.csv|FAIL.xlsx";
}

void TestResultsExport::command()
{
    QFETCH(QString, login);
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString target = path(file);
    // Only an argument that is exactly "@" becomes the path, while in the two expected texts the
    // sign is replaced wherever it stands.
    for (QString& a : args)
        if (a == QLatin1String("@"))
            a = target;
    out.replace(QLatin1Char('@'), target);
    err.replace(QLatin1Char('@'), target);
    const test::CliRun run = test::runCli(
        QStringList{"--config", m_config, "--login", login} + args, kPassword.toUtf8() + "\n");
    // On a wrong status the program's stderr is shown, which usually says why.
    QVERIFY2(run.status == status, qPrintable(run.err));
    // stdout is compared whole, so a refused command must print nothing there. An empty err leaves
    // stderr unchecked.
    QCOMPARE(run.out, out);
    if (!err.isEmpty())
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // The file exists exactly when the status is 0. In the row without --output the name is never
    // passed, so nothing may appear there either.
    QCOMPARE(QFile::exists(target), status == 0);
}

// Runs on a QCoreApplication, so these tests need no display. The .moc is included because the
// class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestResultsExport)
#include "tst_resultsexport.moc"
