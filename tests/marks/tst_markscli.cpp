// The marks commands of markora-cli: fill-in sheets written and imported, the class's marks
// shown and deleted, each through the gate of its action. A small school of its own (class 4A
// of five pupils with fixed IDs, 4B of two, 6A without pupils) so that the filled workbook in
// tests/fixtures/marks names real pupils.
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"
#include "data/SubjectStore.h"
#include "sheets/SheetReader.h"
#include "support/BiffWriter.h"
#include "support/CliProcess.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace markora;
using markora::test::runCli;
using markora::test::TestDatabase;
using Run = markora::test::CliRun;

namespace {

// One password serves every account: init hands it to createInstalled for rosnah and hashes it for
// the three others, and cli() types it at the program. A test can therefore change user by login
// name alone.
const QString kPassword = QStringLiteral("Sulit99");

// MARKORA_TEST_DATA_DIR has to be defined as a quoted string, because it is joined to "/marks/" as
// adjacent literals before the QString is made. Every caller passes the bare name of a file in
// that folder.
QString fixture(const QString& name)
{
    return QStringLiteral(MARKORA_TEST_DATA_DIR "/marks/") + name;
}

// Only the lines of a tool's output that start with `prefix`.
QStringList linesStartingWith(const QString& text, const QString& prefix)
{
    QStringList out;
    // The prefix has to stand at the very start of a line, so a message that merely mentions it
    // further on is not collected. The order of the output is kept, which lets refusedFiles
    // compare the whole list of faults in one step.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            out << line;
    return out;
}

} // namespace

// QtTest runs the private slots, and a slot X_data supplies the rows for X. init and cleanup
// surround each row and not just each function, so every row starts with a new database and no row
// can lean on what another stored. Tests that need marks beforehand import the filled workbook
// themselves.
class TestMarksCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void roundTrip();
    void refusedFiles_data();
    void refusedFiles();
    void formulaMarksXls_data();
    void formulaMarksXls();
    void encodingOption_data();
    void encodingOption();
    void partlyFilledSheets_data();
    void partlyFilledSheets();
    void refusedUsers_data();
    void refusedUsers();
    void classTeacherImportsOwnClass();
    void preparationNeedsYes();
    void deleteMarks();
    void usageErrors_data();
    void usageErrors();
    void processCommand_data();
    void processCommand();

private:
    // Runs the real command-line program against the database of this test and returns its status,
    // stdout and stderr. The default login is the account that createInstalled sets up in init.
    Run cli(const QStringList& args, const QString& login = QStringLiteral("rosnah"));
    // Every row of a test table as "IDMurid|m01|g01|m02|g02" (NULL as <null>), by IDMurid.
    QStringList table(const QString& test);
    // Returns the full path of the written file, or an empty string when it could not be opened or
    // written whole; callers check the result before they pass it on.
    QString writeFile(const QString& name, const QByteArray& content);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_config;
};

// Builds the whole school in steps that depend on each other: the database first, then the
// configuration file the program is pointed to, then classes, pupils, subjects, users and finally
// the two tests. Both tests start without a single row, which is what the questions about missing
// rows and the checks for an empty table rely on.
void TestMarksCli::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_db->createInstalled(QStringLiteral("rosnah"), kPassword), qPrintable(m_db->error()));
    m_config = m_db->writeConfigIni(QStringLiteral("SK UJIAN"));
    Tdata& data = m_db->data();
    // QVERIFY2 returns from the function it stands in, and here that is the lambda. A failed
    // insert is recorded as a failure of the test, but the loop that called it goes on with the
    // next one.
    auto exec = [&](const QString& sql, const QVariantList& values) {
        const SqlResult r = SqlStatement::exec(data, sql, values);
        QVERIFY2(r.ok, qPrintable(r.error));
    };
    for (const auto& c :
         QList<QStringList>{{"4A", "4 AMANAH"}, {"4B", "4 BESTARI"}, {"6A", "6 AMANAH"}})
        exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {c[0], c[1]});
    // By name, class 4A runs 104, 102, 105, 101, 103, which differs from the order of the IDs. The
    // expected sheets and listings can thus show that the program sorts by name, while table()
    // reads the same pupils by ID.
    const QList<QVariantList> pupils = {
        {101, "4A", "SITI AISYAH BINTI AHMAD", "P", "BQ 101101"},
        {102, "4A", "MUHAMMAD HAZIQ BIN ROSLAN", "L", "BQ 102102"},
        {103, "4A", "TAN WEI MING", "L", "BQ 103103"},
        {104, "4A", "KAVITHA A/P MURUGAN", "P", "BQ 104104"},
        {105, "4A", "NUR IMAN BINTI ZAKARIA", "P", "BQ 105105"},
        {201, "4B", "AHMAD FAIZ BIN OMAR", "L", "BQ 201201"},
        {202, "4B", "LIM MEI LING", "P", "BQ 202202"},
    };
    for (const QVariantList& p : pupils)
        exec(QStringLiteral("insert into murid$ (ID, Kelas, NamaMurid, Jantina, NoSijilLahir) "
                            "values (?, ?, ?, ?, ?)"),
             p);
    // Different bounds per subject: 64 is a C in 01 and a B in 02.
    const QList<Subject> subjects = {
        {"01", "BM", "BAHASA MELAYU", "Y", {80, 65, 50, 40}},
        {"02", "MT", "MATEMATIK", "Y", {80, 60, 40, 20}},
        {"03", "SN", "SAINS", "Y", {80, 65, 50, 40}},
    };
    // All three subjects exist in the school, but the tests below get columns for 01 and 02 only.
    // Subject 03 is what the rows about a subject that is not in the test need.
    for (const Subject& s : subjects) {
        const SqlResult r = SubjectStore::insert(data, s);
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    struct User
    {
        const char* login;
        int level;
        const char* kelas;
        const char* tingkatan;
    };
    // Each account meets a different gate. guru4a is tied to class 4A, penyelia to Darjah 5, in
    // which this school has no class at all, and biasa has level 1, which the marks commands and
    // process turn away.
    for (const User& u :
         {User{"guru4a", 2, "4A", "4"}, User{"penyelia", 3, "", "5"}, User{"biasa", 1, "", ""}}) {
        // Declared outside the macro because the condition assigns it and the message then reads
        // the error of that same result.
        Result<void> inserted;
        QVERIFY2((inserted = AccountStore::insert(
                      data, {QString::fromLatin1(u.login), PasswordHash::hash(kPassword),
                             QStringLiteral("PENGGUNA"), u.level, QString::fromLatin1(u.kelas),
                             QString::fromLatin1(u.tingkatan)}))
                     .ok(),
                 qPrintable(inserted.error().detail));
    }
    // The store needs somewhere to send its messages; here they are only taken up, and success is
    // judged by what create() returns.
    test::RecordingMessenger messenger;
    TestFileStore store(data, messenger);
    QVERIFY(store.create(QStringLiteral("UJIAN1"),
                         TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions({"01", "02"}),
                         QStringLiteral("UJIAN PERTAMA"), ExamLevel::SchoolTest));
    // The columns are the same as those of UJIAN1, so the level is what sets the two apart. As a
    // real examination, UPSR9 must refuse sheets and imports, and process must give it averages
    // without positions.
    QVERIFY(store.create(QStringLiteral("UPSR9"),
                         TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions({"01", "02"}),
                         QStringLiteral("UPSR SEBENAR"), ExamLevel::RealExamination));
}

// QtTest calls this after each row, also after one that failed. Dropping the QTemporaryDir removes
// the sheets the row wrote, so no file is carried over to the next.
void TestMarksCli::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

Run TestMarksCli::cli(const QStringList& args, const QString& login)
{
    // The fixed options come ahead of the caller's arguments, so a test that wants --yes puts it
    // first in its list, before the command. The password goes in on standard input and ends with
    // a newline, as if typed at a prompt.
    return runCli(QStringList{"--config", m_config, "--login", login} + args,
                  kPassword.toUtf8() + "\n");
}

QStringList TestMarksCli::table(const QString& test)
{
    // Reads straight from the database instead of through show-marks, so the checks on stored
    // marks do not depend on the program under test.
    Tdata& data = m_db->data();
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select IDMurid, m01, g01, m02, g02 from ") +
                  *SqlNames::testTable(data.dialect(), test) + QStringLiteral(" order by IDMurid"));
    // A failed read becomes a row of its own. An empty list would pass for an empty table, which
    // several tests expect, while this text makes their comparison fail and shows the reason.
    if (!r.ok)
        return {QStringLiteral("<read failed: %1>").arg(r.error)};
    QStringList rows;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        QStringList cells;
        // The five cells follow the select list above; a column added there has to be counted here
        // too. NULL is written out as a word because an empty string in the column would otherwise
        // look the same, and a mark left out must stay NULL.
        for (int c = 0; c < 5; ++c) {
            const QVariant v = r.rows.value(i, c);
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QString TestMarksCli::writeFile(const QString& name, const QByteArray& content)
{
    const QString path = QDir(m_dir->path()).filePath(name);
    QFile f(path);
    // An existing file of that name is overwritten from the start, which roundTrip uses to put the
    // filled CSV in place of the written one. Fewer bytes written than asked for counts as a
    // failure. The file is closed when f goes out of scope, so the content is complete before a
    // caller starts the program.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return {};
    return path;
}

// The office writes the sheets, the teacher fills them (the workbook of tests/fixtures, a CSV
// filled here), the office imports them and checks what was stored.
void TestMarksCli::roundTrip()
{
    const QString xlsx = QDir(m_dir->path()).filePath(QStringLiteral("4A-01.xlsx"));
    // The class is typed in lower case on purpose: the sheet read back below must carry 4A, the
    // code as the school has it.
    const Run sheet = cli(
        {"--yes", "marks-sheet", "UJIAN1", "--class", "4a", "--subject", "01", "--output", xlsx});
    QVERIFY2(sheet.status == 0, qPrintable(sheet.err));
    // The class had no rows: the question, answered by --yes, then five empty rows.
    QVERIFY2(sheet.err.contains(QStringLiteral("Rekod ujian kelas berkenaan tiada dalam\nfail. "
                                               "Adakah anda ingin membinanya? [--yes]")),
             qPrintable(sheet.err));
    // The question went to stderr and the result comes on stdout, so the output can be compared
    // whole even though a question was asked.
    QCOMPARE(sheet.out, QStringLiteral("Hamparan %1 telah ditulis (5 murid).\n").arg(xlsx));
    QCOMPARE(table(QStringLiteral("UJIAN1")),
             (QStringList{"101|<null>|<null>|<null>|<null>", "102|<null>|<null>|<null>|<null>",
                          "103|<null>|<null>|<null>|<null>", "104|<null>|<null>|<null>|<null>",
                          "105|<null>|<null>|<null>|<null>"}));

    // The workbook is read back through the reader and compared cell by cell, since the bytes of
    // an xlsx file are no useful thing to compare. The eleven rows are four lines of heading, a
    // blank one, the titles and five pupils; lines with fewer cells are expected to give empty
    // text up to the fourth column.
    const sheets::SheetReadResult written = sheets::SheetReader::read(xlsx);
    QVERIFY2(written.ok(), qPrintable(written.message));
    const QList<QStringList> expectedXlsx = {
        {"Sekolah", "SK UJIAN", "", ""},
        {"Ujian", "UJIAN1", "", ""},
        {"Kelas", "4A", "", ""},
        {"Mata Pelajaran", "01 - BAHASA MELAYU", "", ""},
        {"", "", "", ""},
        {"ID", "Nama Murid", "No Sijil Lahir", "Markah"},
        {"104", "KAVITHA A/P MURUGAN", "BQ 104104", ""},
        {"102", "MUHAMMAD HAZIQ BIN ROSLAN", "BQ 102102", ""},
        {"105", "NUR IMAN BINTI ZAKARIA", "BQ 105105", ""},
        {"101", "SITI AISYAH BINTI AHMAD", "BQ 101101", ""},
        {"103", "TAN WEI MING", "BQ 103103", ""},
    };
    // The count is checked first, so a surplus row at the end cannot slip past the loop, which
    // visits the expected rows only. The cast is there because QCOMPARE wants both sides of one
    // type.
    QCOMPARE(written.sheet->rowCount(), int(expectedXlsx.size()));
    for (int r = 0; r < expectedXlsx.size(); ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(written.sheet->cell(r, c), expectedXlsx.at(r).at(c));

    // The workbook as the teacher sends it back: 85.0, "072", T, 100 and one mark left out.
    const QString filled = fixture(QStringLiteral("filled-4A-01.xlsx"));
    // No --yes here: writing the sheet has already made the rows of the class, so the import has
    // nothing to ask.
    const Run imported =
        cli({"import-marks", "UJIAN1", "--class", "4A", "--subject", "01", filled});
    QVERIFY2(imported.status == 0, qPrintable(imported.err));
    QCOMPARE(imported.out,
             QStringLiteral("4 markah disimpan (4 baru, 0 diubah); 1 sel kosong dibiarkan.\n"));
    // What the cells turn into: 85.0 is stored as 85 and "072" as 72, without the decimal or the
    // leading zero. T is stored as both mark and grade. 72 lies between 65 and 80 in subject 01
    // and gives B. Pupil 103, left blank, keeps NULL in both columns and gets neither 0 nor a
    // grade.
    const QStringList afterXlsx = {"101|100|A|<null>|<null>", "102|72|B|<null>|<null>",
                                   "103|<null>|<null>|<null>|<null>", "104|85|A|<null>|<null>",
                                   "105|T|T|<null>|<null>"};
    QCOMPARE(table(QStringLiteral("UJIAN1")), afterXlsx);

    // A second import of the same file changes nothing.
    const Run again = cli({"import-marks", "UJIAN1", "--class", "4A", "--subject", "01", filled});
    QVERIFY2(again.status == 0, qPrintable(again.err));
    // Marks equal to the stored ones count neither as new nor as changed, while the blank cell is
    // still reported. The equality is judged on the normalised value, since the file still says
    // 85.0 and "072".
    QCOMPARE(again.out,
             QStringLiteral("0 markah disimpan (0 baru, 0 diubah); 1 sel kosong dibiarkan.\n"));
    QCOMPARE(table(QStringLiteral("UJIAN1")), afterXlsx);

    // The sheet now carries the stored marks; as CSV for subject 02 it has none yet.
    const QString csv01 = QDir(m_dir->path()).filePath(QStringLiteral("4A-01.csv"));
    const Run sheet01 =
        cli({"marks-sheet", "UJIAN1", "--class", "4A", "--subject", "01", "--output", csv01});
    QVERIFY2(sheet01.status == 0, qPrintable(sheet01.err));
    // Opened without the text flag, so that the line ends reach the comparison as the CR LF pairs
    // that were written.
    QFile f01(csv01);
    QVERIFY(f01.open(QIODevice::ReadOnly));
    // UTF-8 with a byte-order mark.
    QCOMPARE(f01.readAll(),
             QByteArray("\xEF\xBB\xBFSekolah,SK UJIAN\r\nUjian,UJIAN1\r\nKelas,4A\r\n"
                        "Mata Pelajaran,01 - BAHASA MELAYU\r\n\r\n"
                        "ID,Nama Murid,No Sijil Lahir,Markah\r\n"
                        "104,KAVITHA A/P MURUGAN,BQ 104104,85\r\n"
                        "102,MUHAMMAD HAZIQ BIN ROSLAN,BQ 102102,72\r\n"
                        "105,NUR IMAN BINTI ZAKARIA,BQ 105105,T\r\n"
                        "101,SITI AISYAH BINTI AHMAD,BQ 101101,100\r\n"
                        "103,TAN WEI MING,BQ 103103,\r\n"));

    const QString csv02 = QDir(m_dir->path()).filePath(QStringLiteral("4A-02.csv"));
    const Run sheet02 =
        cli({"marks-sheet", "UJIAN1", "--class", "4A", "--subject", "02", "--output", csv02});
    QVERIFY2(sheet02.status == 0, qPrintable(sheet02.err));
    QFile f02(csv02);
    QVERIFY(f02.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f02.readAll());
    // The last line ends right after its comma, which shows that subject 02 is still blank for
    // this pupil although the sheet is made from the same test.
    QVERIFY2(text.endsWith(QStringLiteral("103,TAN WEI MING,BQ 103103,\r\n")), qPrintable(text));
    // Filled as a spreadsheet program saves it: the marks typed into the last column.
    const QList<QPair<QString, QString>> marks02 = {
        {"104,KAVITHA A/P MURUGAN,BQ 104104,", "64"},
        {"102,MUHAMMAD HAZIQ BIN ROSLAN,BQ 102102,", "39"},
        {"101,SITI AISYAH BINTI AHMAD,BQ 101101,", "t"},
        {"103,TAN WEI MING,BQ 103103,", "0"}};
    for (const auto& m : marks02) {
        // replace() does nothing when the text is not found, so the line is looked for first. The
        // line end is part of the searched text and ties the match to an empty last cell: "BQ
        // 104104," followed by CR LF becomes "BQ 104104,64" followed by CR LF. Pupil 105 is not in
        // the list and stays blank.
        QVERIFY(text.contains(m.first + QStringLiteral("\r\n")));
        text.replace(m.first + QStringLiteral("\r\n"), m.first + m.second + QStringLiteral("\r\n"));
    }
    // Getting the same path back shows both that the write succeeded and that the sheet the
    // program made is the one replaced.
    QVERIFY(writeFile(QStringLiteral("4A-02.csv"), text.toUtf8()) == csv02);
    const Run imported02 =
        cli({"import-marks", "UJIAN1", "--class", "4A", "--subject", "02", csv02});
    QVERIFY2(imported02.status == 0, qPrintable(imported02.err));
    QCOMPARE(imported02.out,
             QStringLiteral("4 markah disimpan (4 baru, 0 diubah); 1 sel kosong dibiarkan.\n"));
    // Subject 02 has its own bounds, 80, 60, 40 and 20: 64 gives B and 39 gives D. The small t is
    // stored as T. A typed 0 is a real mark with grade E, unlike the blank of 105, which stays
    // NULL. The columns of subject 01 must come through this import unchanged.
    QCOMPARE(table(QStringLiteral("UJIAN1")),
             (QStringList{"101|100|A|T|T", "102|72|B|39|D", "103|<null>|<null>|0|E",
                          "104|85|A|64|B", "105|T|T|<null>|<null>"}));

    const Run shown = cli({"show-marks", "UJIAN1", "--class", "4A"});
    QVERIFY2(shown.status == 0, qPrintable(shown.err));
    // The listing goes by name, not by ID, and a dash stands for a subject without a mark. Pupil
    // 103 shows the difference between none in 01 and a stored 0 in 02. The text is compared
    // whole, so the column widths and the absence of trailing blanks count as well.
    QCOMPARE(shown.out, QStringLiteral("Ujian UJIAN1, kelas 4A\n"
                                       " ID  NAMA MURID                 01     02\n"
                                       "104  KAVITHA A/P MURUGAN        85/A   64/B\n"
                                       "102  MUHAMMAD HAZIQ BIN ROSLAN  72/B   39/D\n"
                                       "105  NUR IMAN BINTI ZAKARIA     T/T    -\n"
                                       "101  SITI AISYAH BINTI AHMAD    100/A  T/T\n"
                                       "103  TAN WEI MING               -      0/E\n"));
    const Run shownOne = cli({"show-marks", "UJIAN1", "--class", "4A", "--subject", "02"});
    QVERIFY2(shownOne.status == 0, qPrintable(shownOne.err));
    QCOMPARE(shownOne.out, QStringLiteral("Ujian UJIAN1, kelas 4A\n"
                                          " ID  NAMA MURID                 02\n"
                                          "104  KAVITHA A/P MURUGAN        64/B\n"
                                          "102  MUHAMMAD HAZIQ BIN ROSLAN  39/D\n"
                                          "105  NUR IMAN BINTI ZAKARIA     -\n"
                                          "101  SITI AISYAH BINTI AHMAD    T/T\n"
                                          "103  TAN WEI MING               0/E\n"));
}

// Each row is one way for a file to be refused. Files that can be read as a sheet give a summary
// with the number of faults and one line for each; files that cannot be taken as a sheet at all
// give a single message and no such lines.
void TestMarksCli::refusedFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // empty: the workbook of tests/fixtures
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("messages"); // on stderr; %1 is the file's path
    QTest::addColumn<QStringList>("faults");   // every "Baris ..." line, in order

    const QByteArray titles = "ID,Nama Murid,No Sijil Lahir,Markah\r\n";
    const QString refused2 =
        QStringLiteral("Fail %1 ditolak (2 kesalahan). Tiada markah disimpan.");
    const QString refused1 =
        QStringLiteral("Fail %1 ditolak (1 kesalahan). Tiada markah disimpan.");
    QTest::newRow("ID not of the class")
        << "a.csv"
        << titles + "104,KAVITHA A/P MURUGAN,,85\r\n201,AHMAD FAIZ BIN OMAR,,70\r\n999,ALI,,70\r\n"
        << "01" << QStringList{refused2}
        << QStringList{"Baris 3: ID 201 bukan murid kelas ini.",
                       "Baris 4: ID 999 bukan murid kelas ini."};
    QTest::newRow("name does not match the ID")
        << "b.csv"
        << titles + "104,SITI AISYAH BINTI AHMAD,,85\r\n101,SITI AISYAH BINTI AHMAD,,60\r\n"
        << "01" << QStringList{refused1}
        << QStringList{"Baris 2: nama SITI AISYAH BINTI AHMAD tidak sama dengan nama murid ID 104 "
                       "(KAVITHA A/P MURUGAN)."};
    // The later line is the one at fault, and its message points back to the first. Neither 85 nor
    // 20 may be picked in silence.
    QTest::newRow("a pupil twice")
        << "c.csv" << titles + "104,KAVITHA A/P MURUGAN,,85\r\n104,KAVITHA A/P MURUGAN,,20\r\n"
        << "01" << QStringList{refused1}
        << QStringList{"Baris 3: murid ID 104 sudah ada pada baris 2."};
    QTest::newRow("invalid marks")
        << "d.csv"
        << QByteArray("Sekolah;SK UJIAN\r\n\r\nID;Nama Murid;Markah\r\n"
                      "104;KAVITHA A/P MURUGAN;101\r\n102;MUHAMMAD HAZIQ BIN ROSLAN;1T\r\n"
                      "105;NUR IMAN BINTI ZAKARIA;60\r\n101;SITI AISYAH BINTI AHMAD;-3\r\n")
        << "01"
        << QStringList{QStringLiteral("Fail %1 ditolak (3 kesalahan). Tiada markah disimpan.")}
        << QStringList{"Baris 4: markah \"101\" tidak sah.", "Baris 5: markah \"1T\" tidak sah.",
                       "Baris 7: markah \"-3\" tidak sah."};
    // The content would be a good CSV sheet, but under the name .xlsx it has to be a workbook and
    // is not tried as text.
    QTest::newRow("text named .xlsx")
        << "e.xlsx" << QByteArray("ID,Nama Murid,Markah\n104,KAVITHA A/P MURUGAN,85\n") << "01"
        << QStringList{"Fail ini bukan buku kerja Excel (xlsx) yang sah."} << QStringList{};
    QTest::newRow("not a spreadsheet")
        << "f.pdf" << QByteArray("%PDF-1.4\n") << "01"
        << QStringList{"Jenis fail \"f.pdf\" tidak disokong. Pilih fail Excel (xlsx atau xls), CSV "
                       "atau teks (txt)."}
        << QStringList{};
    // The lines hold pupils of the class and valid marks; without titles the file is still no
    // marks sheet, and the columns are not guessed from their position.
    QTest::newRow("no title line")
        << "g.csv"
        << QByteArray("104,KAVITHA A/P MURUGAN,,85\r\n102,MUHAMMAD HAZIQ BIN ROSLAN,,70\r\n")
        << "01"
        << QStringList{"Fail %1 bukan hamparan markah: baris tajuk \"ID, Nama Murid, No Sijil "
                       "Lahir, Markah\" tiada."}
        << QStringList{};
    QTest::newRow("no line under the title")
        << "h.csv" << titles << "01"
        << QStringList{"Fail %1 tiada baris murid di bawah baris tajuk."} << QStringList{};
    // An empty file name makes refusedFiles send the filled workbook itself. Its fourth line names
    // subject 01 while the command asks for 02, and that one contradiction is the only fault
    // reported, with no complaint about the marks below it.
    QTest::newRow("the sheet of another subject")
        << "" << QByteArray() << "02" << QStringList{refused1}
        << QStringList{"Baris 4: hamparan ini bagi mata pelajaran 01 - BAHASA MELAYU, bukan 02."};
    // The pupil line is good for class 4A; the heading alone is enough to refuse the file.
    QTest::newRow("the sheet of another class")
        << "i.csv"
        << "Kelas,4B\r\n" + titles + "104,KAVITHA A/P MURUGAN,,85\r\n"
        << "01" << QStringList{refused1}
        << QStringList{"Baris 1: hamparan ini bagi kelas 4B, bukan 4A."};
}

// Each file is refused whole: the marks stored before stay as they were.
void TestMarksCli::refusedFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, subject);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, faults);

    const QString filled = fixture(QStringLiteral("filled-4A-01.xlsx"));
    // Marks are stored first, so that an unchanged table means something: a refused file has real
    // values it could have damaged. --yes is needed this once to make the rows.
    const Run first =
        cli({"--yes", "import-marks", "UJIAN1", "--class", "4A", "--subject", "01", filled});
    QVERIFY2(first.status == 0, qPrintable(first.err));
    const QStringList before = table(QStringLiteral("UJIAN1"));
    // Guards the last comparison, which would also hold between two empty tables.
    QCOMPARE(before.size(), 5);

    const QString path = fileName.isEmpty() ? filled : writeFile(fileName, content);
    QVERIFY(!path.isEmpty());
    const Run r = cli({"import-marks", "UJIAN1", "--class", "4A", "--subject", subject, path});
    QCOMPARE(r.status, 1);
    // The refusal text itself contains "disimpan", but on stderr. On stdout the word would mean
    // that the program had reported marks as saved.
    QVERIFY2(!r.out.contains(QStringLiteral("disimpan")), qPrintable(r.out));
    const QStringList errLines = r.err.split(QLatin1Char('\n'));
    // Messages are compared with whole lines, so a longer text around the expected one does not
    // pass. The path is filled in only where there is a place for it, because QString::arg prints
    // a warning when it finds no marker.
    for (const QString& message : messages)
        QVERIFY2(
            errLines.contains(message.contains(QLatin1String("%1")) ? message.arg(path) : message),
            qPrintable(r.err));
    // The whole list is compared: every fault has to be reported in one run, in file order, with
    // nothing beyond it. Files refused as no sheet at all must give an empty list here.
    QCOMPARE(linesStartingWith(r.err, QStringLiteral("Baris ")), faults);
    QCOMPARE(table(QStringLiteral("UJIAN1")), before);
}

namespace biff = markora::test::biff;

// An Excel 97-2003 fill-in sheet whose names and marks are formulas, as a spreadsheet program
// saves it: each name the cached text of =UPPER(...), each mark a cached number or text.
// `broken`: the mark of the last row has lost the text record of its result.
QByteArray formulaMarkSheet(const QList<std::pair<int, QString>>& marks, bool broken)
{
    // Only the ID and the mark come from the caller; the name is looked up here, so the name check
    // of the import passes and the marks are all that a row tests.
    const QMap<int, QString> names = {{101, "SITI AISYAH BINTI AHMAD"},
                                      {102, "MUHAMMAD HAZIQ BIN ROSLAN"},
                                      {103, "TAN WEI MING"},
                                      {104, "KAVITHA A/P MURUGAN"},
                                      {105, "NUR IMAN BINTI ZAKARIA"}};
    QByteArray cells;
    const QList<std::pair<QString, QString>> heads = {{"Sekolah", "SK UJIAN"},
                                                      {"Ujian", "UJIAN1"},
                                                      {"Kelas", "4A"},
                                                      {"Mata Pelajaran", "01 - BAHASA MELAYU"}};
    // The headings fill rows 0 to 3, the titles stand in row 5 and the pupils start in row 6, all
    // counted from zero. Row 4 gets no cell and plays the blank line of a written sheet.
    for (int r = 0; r < heads.size(); ++r)
        cells += biff::label(r, 0, heads[r].first) + biff::label(r, 1, heads[r].second);
    const QStringList titles = {"ID", "Nama Murid", "No Sijil Lahir", "Markah"};
    for (int c = 0; c < titles.size(); ++c)
        cells += biff::label(5, c, titles[c]);
    int row = 6;
    for (const auto& [id, mark] : marks) {
        // An RK value keeps a whole number in its upper 30 bits, and bit 1 marks it as an integer:
        // ID 101 becomes 101 * 4 + 2 = 406. The shift binds tighter than the or, so no brackets
        // are needed.
        cells += biff::rk(row, 0, quint32(id) << 2 | 2u);
        // A formula with a text result does not hold the text itself; it sits in the string record
        // that comes directly after, so these two must stay together and in this order.
        cells += biff::formulaText(row, 1) + biff::stringRecord(names.value(id));
        // arg() replaces both markers with the same number: 104 gives BQ 104104, the certificate
        // number init stored for that pupil.
        cells += biff::label(row, 2, QStringLiteral("BQ %1%1").arg(id));
        bool number = false;
        const double value = mark.toDouble(&number);
        // A mark that parses as a number is cached in the formula record itself; any other, such
        // as T, needs the string record. Only this second kind can be broken, so with `broken` set
        // the last mark has to be a text. The broken row is followed by a number cell of the next
        // row where the string record belongs.
        if (number)
            cells += biff::formulaNumber(row, 3, value);
        else if (!(broken && row == 6 + marks.size() - 1))
            cells += biff::formulaText(row, 3) + biff::stringRecord(mark);
        else
            cells += biff::formulaText(row, 3) + biff::number(row + 1, 0, 1);
        ++row;
    }
    return biff::xlsFile(cells);
}

void TestMarksCli::formulaMarksXls_data()
{
    QTest::addColumn<QByteArray>("xls");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("refusal"); // empty: imported

    // The table as the filled workbook leaves it; a refused file has to keep exactly this.
    const QStringList stored = {"101|100|A|<null>|<null>", "102|72|B|<null>|<null>",
                                "103|<null>|<null>|<null>|<null>", "104|85|A|<null>|<null>",
                                "105|T|T|<null>|<null>"};
    // Every value differs from the workbook's except 85 and T. By the bounds of subject 01, 99 is
    // an A, 64 a C and 39 an E, and pupil 103 gets a mark where there was none. Formula cells read
    // as blanks would leave the old marks standing and fail here.
    QTest::newRow("formula marks replace the stored ones with their values")
        << formulaMarkSheet({{104, "85"}, {102, "64"}, {105, "T"}, {101, "99"}, {103, "39"}}, false)
        << QStringList{"101|99|A|<null>|<null>", "102|64|C|<null>|<null>", "103|39|E|<null>|<null>",
                       "104|85|A|<null>|<null>", "105|T|T|<null>|<null>"}
        << QString();
    // Three pupils fill rows 6 to 8 counted from zero, so the damaged mark is in the ninth row of
    // the fourth column, cell D9. The readable 70 and 64 above it must not be stored.
    QTest::newRow("a formula mark that cannot be read refuses the file")
        << formulaMarkSheet({{104, "70"}, {102, "64"}, {105, "T"}}, true) << stored
        << "Sel D9 tidak dapat dibaca kerana nilainya rosak; fail ini tidak dibaca.";
}

// A workbook of formulas imported over good stored marks: the cached results are the marks,
// never blanks.
void TestMarksCli::formulaMarksXls()
{
    QFETCH(QByteArray, xls);
    QFETCH(QStringList, after);
    QFETCH(QString, refusal);

    const Run first = cli({"--yes", "import-marks", "UJIAN1", "--class", "4A", "--subject", "01",
                           fixture(QStringLiteral("filled-4A-01.xlsx"))});
    QVERIFY2(first.status == 0, qPrintable(first.err));
    const QString path = writeFile(QStringLiteral("4A-01.xls"), xls);
    QVERIFY(!path.isEmpty());
    const Run r = cli({"import-marks", "UJIAN1", "--class", "4A", "--subject", "01", path});
    if (refusal.isEmpty()) {
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("markah disimpan")), qPrintable(r.out));
    } else {
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.split(QLatin1Char('\n')).contains(refusal), qPrintable(r.err));
    }
    // Checked in both cases: an imported file has to give the new marks, and a refused one has to
    // leave the old.
    QCOMPARE(table(QStringLiteral("UJIAN1")), after);
}

// A CSV sheet read in the encoding --encoding names: a UTF-16 file without its byte order
// mark is read, bytes the encoding cannot decode and names no converter takes are refused.
void TestMarksCli::encodingOption_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("encoding");
    QTest::addColumn<QString>("kavitha"); // her row after the import
    QTest::addColumn<QString>("error");   // on stderr; empty: imported

    // Each ASCII character followed by a zero byte is its UTF-16LE form. No byte order mark is put
    // in front, so nothing in the file announces the encoding and only the option can name it.
    QByteArray utf16;
    for (const char c : QByteArray("ID,Nama Murid,No Sijil Lahir,Markah\r\n"
                                   "104,KAVITHA A/P MURUGAN,,72\r\n"))
        utf16.append(c).append('\0');
    QTest::newRow("UTF-16LE without a BOM, named")
        << utf16 << QStringList{"--encoding", "utf-16le"} << "104|72|B|<null>|<null>"
        << "";
    // Without the option the zero bytes are taken as NUL characters in plain text, and the file is
    // refused on its first line. The 72 is not stored and 85 remains.
    QTest::newRow("the same file without --encoding")
        << utf16 << QStringList() << "104|85|A|<null>|<null>"
        << "Fail ini mengandungi aksara NUL pada baris 1; ia bukan fail teks biasa.";
    QTest::newRow("a byte UTF-8 cannot decode on line 3")
        << QByteArray("ID,Nama Murid,No Sijil Lahir,Markah\r\n104,KAVITHA A/P MURUGAN,,64\r\n"
                      "101,SITI AISYAH BINTI AHMAD,,\xFF\r\n")
        << QStringList{"--encoding", "UTF-8"} << "104|85|A|<null>|<null>"
        << "Fail ini tidak dapat dibaca dengan pengekodan UTF-8: baris 3 mengandungi bait yang "
           "tidak sah bagi pengekodan itu. Pilih pengekodan aksara yang lain.";
    // The file has titles only, which would be a fault of its own; the message expected is the one
    // about the encoding name.
    QTest::newRow("an encoding no converter takes")
        << QByteArray("ID,Nama Murid,No Sijil Lahir,Markah\r\n")
        << QStringList{"--encoding", "tiada-99"} << "104|85|A|<null>|<null>"
        << "Pengekodan aksara \"tiada-99\" tidak dikenali.";
}

void TestMarksCli::encodingOption()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, encoding);
    QFETCH(QString, kavitha);
    QFETCH(QString, error);
    const Run first = cli({"--yes", "import-marks", "UJIAN1", "--class", "4A", "--subject", "01",
                           fixture(QStringLiteral("filled-4A-01.xlsx"))});
    QVERIFY2(first.status == 0, qPrintable(first.err));
    // The rows that expect a refusal look for this same text afterwards, so it has to be there
    // before the second import for them to prove anything.
    QVERIFY(table(QStringLiteral("UJIAN1")).contains(QStringLiteral("104|85|A|<null>|<null>")));

    const QString path = writeFile(QStringLiteral("4A-01.csv"), content);
    const Run r = cli(
        QStringList{"import-marks", "UJIAN1", "--class", "4A", "--subject", "01", path} + encoding);
    QCOMPARE(r.status, error.isEmpty() ? 0 : 1);
    if (!error.isEmpty())
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
    QVERIFY2(table(QStringLiteral("UJIAN1")).contains(kavitha),
             qPrintable(table(QStringLiteral("UJIAN1")).join(u' ')));
}

void TestMarksCli::partlyFilledSheets_data()
{
    QTest::addColumn<QByteArray>("lines"); // under the title line
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("after");

    // Blank cells never erase: all five are counted, the stored marks stay, and the import still
    // succeeds with nothing saved.
    QTest::newRow("every cell empty")
        << QByteArray("104,KAVITHA A/P MURUGAN,,\r\n102,MUHAMMAD HAZIQ BIN ROSLAN,,\r\n"
                      "105,NUR IMAN BINTI ZAKARIA,,\r\n101,SITI AISYAH BINTI AHMAD,,\r\n"
                      "103,TAN WEI MING,,\r\n")
        << "0 markah disimpan (0 baru, 0 diubah); 5 sel kosong dibiarkan.\n"
        << QStringList{"101|100|A|<null>|<null>", "102|72|B|<null>|<null>",
                       "103|<null>|<null>|<null>|<null>", "104|85|A|<null>|<null>",
                       "105|T|T|<null>|<null>"};
    // A cell holding only a space counts as empty, so 104 keeps 85. 072 equals the stored 72 and
    // is not counted at all. 90 over 100 is a change although the grade stays A, and 50 is new for
    // 103, which makes two saved. Pupil 105 has no line in the file and is not counted among the
    // empty cells.
    QTest::newRow("new, changed, unchanged and empty")
        << QByteArray("104,KAVITHA A/P MURUGAN,, \r\n102,MUHAMMAD HAZIQ BIN ROSLAN,,072\r\n"
                      "101,SITI AISYAH BINTI AHMAD,,90\r\n103,TAN WEI MING,,50\r\n")
        << "2 markah disimpan (1 baru, 1 diubah); 1 sel kosong dibiarkan.\n"
        << QStringList{"101|90|A|<null>|<null>", "102|72|B|<null>|<null>", "103|50|C|<null>|<null>",
                       "104|85|A|<null>|<null>", "105|T|T|<null>|<null>"};
    // T replaces mark and grade together, and 64 over T brings back a proper grade, C in subject
    // 01. Both count as changed, since something was stored before.
    QTest::newRow("absent over a mark, a mark over absent")
        << QByteArray("104,KAVITHA A/P MURUGAN,,T\r\n105,NUR IMAN BINTI ZAKARIA,,64\r\n"
                      "101,SITI AISYAH BINTI AHMAD,,\r\n")
        << "2 markah disimpan (0 baru, 2 diubah); 1 sel kosong dibiarkan.\n"
        << QStringList{"101|100|A|<null>|<null>", "102|72|B|<null>|<null>",
                       "103|<null>|<null>|<null>|<null>", "104|T|T|<null>|<null>",
                       "105|64|C|<null>|<null>"};
}

// A sheet filled in part over marks stored from a full one: the empty cells leave the stored
// marks and grades, and the summary counts what was written.
void TestMarksCli::partlyFilledSheets()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, out);
    QFETCH(QStringList, after);

    const QString filled = fixture(QStringLiteral("filled-4A-01.xlsx"));
    const Run first =
        cli({"--yes", "import-marks", "UJIAN1", "--class", "4A", "--subject", "01", filled});
    QVERIFY2(first.status == 0, qPrintable(first.err));
    // The heading is cut down to the class, directly followed by the titles: the other heading
    // lines and the blank one may be missing.
    const QString path =
        writeFile(QStringLiteral("sebahagian.csv"),
                  QByteArray("Kelas,4A\r\nID,Nama Murid,No Sijil Lahir,Markah\r\n") + lines);
    QVERIFY(!path.isEmpty());
    const Run r = cli({"import-marks", "UJIAN1", "--class", "4A", "--subject", "01", path});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.out, out);
    QCOMPARE(table(QStringLiteral("UJIAN1")), after);
}

void TestMarksCli::refusedUsers_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("test");
    QTest::addColumn<bool>("onStdout"); // the refusal is an information box
    QTest::addColumn<QString>("message");

    const QString filled = fixture(QStringLiteral("filled-4A-01.xlsx"));
    // No row may leave a file here. refusedUsers checks the path after every row, also after the
    // import rows that never mention it, so nothing else may write to it.
    const QString sheet = QStringLiteral("/tmp/markora-never-written.xlsx");
    // --yes is given in every row of this table. The refusal therefore has to come from the
    // program's own rules and not from a question left unanswered, and the empty table afterwards
    // shows that the yes was not used to make rows.
    QTest::newRow("class teacher, another class")
        << "guru4a" << QStringList{"--yes", "import-marks", "UJIAN1", "--class",
                                   "4B",    "--subject",    "01",     filled}
        << "UJIAN1" << false << "Guru Kelas hanya boleh memilih kelas sendiri (4A).";
    QTest::newRow("class teacher, sheet of another class")
        << "guru4a" << QStringList{"--yes",     "marks-sheet", "UJIAN1",   "--class", "4B",
                                   "--subject", "01",          "--output", sheet}
        << "UJIAN1" << false << "Guru Kelas hanya boleh memilih kelas sendiri (4A).";
    // 4A is a real class with pupils, but it is not in Darjah 5, the one this user supervises, so
    // it is missing from the classes offered.
    QTest::newRow("Darjah supervisor, another Darjah")
        << "penyelia" << QStringList{"--yes", "import-marks", "UJIAN1", "--class",
                                     "4A",    "--subject",    "01",     filled}
        << "UJIAN1" << false << "Kelas 4A tiada dalam senarai kelas yang boleh dipilih.";
    // The only row whose message comes on stdout, as an information box; the exit status is 1 all
    // the same.
    QTest::newRow("level 1")
        << "biasa" << QStringList{"--yes", "import-marks", "UJIAN1", "--class",
                                  "4A",    "--subject",    "01",     filled}
        << "UJIAN1" << true
        << "Anda tidak mempunyai hak untuk\nproses berkenaan. Sila hubungi\nadmin untuk bantuan.";
    QTest::newRow("real examination, import")
        << "rosnah"
        << QStringList{"--yes", "import-marks", "UPSR9", "--class", "4A", "--subject", "01", filled}
        << "UPSR9" << false << "Tidak boleh memasukkan markah bagi\npeperiksaan sebenar UPSR9";
    QTest::newRow("real examination, sheet")
        << "rosnah" << QStringList{"--yes",     "marks-sheet", "UPSR9",    "--class", "4A",
                                   "--subject", "01",          "--output", sheet}
        << "UPSR9" << false << "Tidak boleh memasukkan markah bagi\npeperiksaan sebenar UPSR9";
    // Subject 03 is in the school's subject list, but UJIAN1 was created without its columns.
    QTest::newRow("subject not in the test")
        << "rosnah" << QStringList{"--yes", "import-marks", "UJIAN1", "--class",
                                   "4A",    "--subject",    "03",     filled}
        << "UJIAN1" << false << "Mata pelajaran 03 tiada dalam fail ujian UJIAN1.";
    QTest::newRow("class without pupils")
        << "rosnah" << QStringList{"--yes", "import-marks", "UJIAN1", "--class",
                                   "6A",    "--subject",    "01",     filled}
        << "UJIAN1" << false << "Tiada rekod untuk kelas 6A";
    // UJIAN7 has no table to read afterwards, so UJIAN1 is checked in its place.
    QTest::newRow("test not there")
        << "rosnah" << QStringList{"--yes", "import-marks", "UJIAN7", "--class",
                                   "4A",    "--subject",    "01",     filled}
        << "UJIAN1" << false << "Fail ujian UJIAN7 tiada dalam database.";
}

// Refused at the gate or the choice of class or subject: no row is prepared, nothing written.
void TestMarksCli::refusedUsers()
{
    QFETCH(QString, login);
    QFETCH(QStringList, args);
    QFETCH(QString, test);
    QFETCH(bool, onStdout);
    QFETCH(QString, message);

    const Run r = cli(args, login);
    QCOMPARE(r.status, 1);
    QVERIFY2((onStdout ? r.out : r.err).contains(message), qPrintable(r.out + r.err));
    QVERIFY(!r.out.contains(QStringLiteral("disimpan")));
    // The class had no rows before the command, so one row here would mean that rows were made
    // before the user or the choice was checked.
    QCOMPARE(table(test), QStringList());
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/markora-never-written.xlsx")));
}

// The counterpart of the refusals above: the same level 2 account may prepare the rows and import
// when the class is its own.
void TestMarksCli::classTeacherImportsOwnClass()
{
    const Run r = cli({"--yes", "import-marks", "UJIAN1", "--class", "4A", "--subject", "01",
                       fixture(QStringLiteral("filled-4A-01.xlsx"))},
                      QStringLiteral("guru4a"));
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.out,
             QStringLiteral("4 markah disimpan (4 baru, 0 diubah); 1 sel kosong dibiarkan.\n"));
    // table() is sorted by ID, so index 3 is pupil 104. value() gives an empty string when there
    // are fewer rows, which fails the comparison instead of stopping the program.
    QCOMPARE(table(QStringLiteral("UJIAN1")).value(3), QStringLiteral("104|85|A|<null>|<null>"));
}

// Without --yes the question of the row preparation is answered Cancel: nothing is made.
void TestMarksCli::preparationNeedsYes()
{
    const QString filled = fixture(QStringLiteral("filled-4A-01.xlsx"));
    const Run r = cli({"import-marks", "UJIAN1", "--class", "4A", "--subject", "01", filled});
    QCOMPARE(r.status, 1);
    // The question is still printed, with a note that it was answered no for want of --yes, so a
    // script's log shows why the command stopped.
    QVERIFY2(r.err.contains(QStringLiteral("Rekod ujian kelas berkenaan tiada dalam\nfail. Adakah "
                                           "anda ingin membinanya? [tiada --yes: tidak]")),
             qPrintable(r.err));
    QCOMPARE(table(QStringLiteral("UJIAN1")), QStringList());

    // Once the class has rows, no question is asked.
    QCOMPARE(
        cli({"--yes", "import-marks", "UJIAN1", "--class", "4A", "--subject", "01", filled}).status,
        0);
    // The file holds the marks just stored, so this run has nothing to change; what counts is that
    // it succeeds without --yes.
    const Run second = cli({"import-marks", "UJIAN1", "--class", "4A", "--subject", "01", filled});
    QVERIFY2(second.status == 0, qPrintable(second.err));
    QVERIFY(!second.err.contains(QStringLiteral("membinanya")));
}

void TestMarksCli::deleteMarks()
{
    const QString filled = fixture(QStringLiteral("filled-4A-01.xlsx"));
    QCOMPARE(
        cli({"--yes", "import-marks", "UJIAN1", "--class", "4A", "--subject", "01", filled}).status,
        0);
    QCOMPARE(table(QStringLiteral("UJIAN1")).size(), 5);

    // Declining is reported as status 1, and all five rows have to survive it.
    const Run declined = cli({"delete-marks", "UJIAN1", "--class", "4A"});
    QCOMPARE(declined.status, 1);
    QVERIFY2(
        declined.err.contains(QStringLiteral("Pasti anda ingin menghapuskan semua markah\nmurid "
                                             "kelas 4A daripada ujian UJIAN1? [tiada --yes: "
                                             "tidak]")),
        qPrintable(declined.err));
    QCOMPARE(table(QStringLiteral("UJIAN1")).size(), 5);

    const Run deleted = cli({"--yes", "delete-marks", "UJIAN1", "--class", "4A"});
    QVERIFY2(deleted.status == 0, qPrintable(deleted.err));
    // The count is of rows, not marks: pupil 103 has no mark but is among the five. Afterwards the
    // rows themselves are gone, not just emptied.
    QCOMPARE(deleted.out, QStringLiteral("5 rekod dihapuskan.\n"));
    QCOMPARE(table(QStringLiteral("UJIAN1")), QStringList());

    // Deleting where there is nothing left is no error: the status is 0 and the message goes to
    // stdout. show-marks below treats an empty class in the same way, with its own wording.
    const Run none = cli({"--yes", "delete-marks", "UJIAN1", "--class", "4A"});
    QVERIFY2(none.status == 0, qPrintable(none.err));
    QCOMPARE(none.out, QStringLiteral("Markah bagi murid kelas 4A\n\ntiada dalam ujian UJIAN1\n"));

    const Run shown = cli({"show-marks", "UJIAN1", "--class", "4A"});
    QVERIFY2(shown.status == 0, qPrintable(shown.err));
    QCOMPARE(shown.out, QStringLiteral("Markah bagi murid kelas 4A tiada dalam ujian UJIAN1.\n"));
}

void TestMarksCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no class") << QStringList{"import-marks", "UJIAN1", "--subject", "01", "a.csv"}
                              << "import-marks memerlukan --class KELAS.";
    QTest::newRow("no subject") << QStringList{"import-marks", "UJIAN1", "--class", "4A", "a.csv"}
                                << "import-marks memerlukan --subject KOD.";
    // A code of the wrong form is a usage error with status 2. The well-formed 03, which the test
    // merely lacks, ends with status 1 in refusedUsers.
    QTest::newRow("bad subject code") << QStringList{"marks-sheet", "UJIAN1", "--class",  "4A",
                                                     "--subject",   "1",      "--output", "a.csv"}
                                      << "Kod mata pelajaran tidak sah: 1";
    QTest::newRow("sheet of another type")
        << QStringList{"marks-sheet", "UJIAN1", "--class",  "4A",
                       "--subject",   "01",     "--output", "a.pdf"}
        << "Jenis fail tidak dikenali: a.pdf (gunakan .xlsx atau .csv).";
    QTest::newRow("no file to import")
        << QStringList{"import-marks", "UJIAN1", "--class", "4A", "--subject", "01"}
        << "Penggunaan: markora-cli --login LOGIN [--yes] import-marks UJIAN --class KELAS "
           "--subject KOD FAIL.xlsx|FAIL.csv [--encoding NAMA]";
    // delete-marks works on the whole class and all its subjects, so --subject is refused and not
    // ignored; a user who expected to delete one subject would otherwise lose the others.
    QTest::newRow("delete takes no subject")
        << QStringList{"delete-marks", "UJIAN1", "--class", "4A", "--subject", "01"}
        << "Pilihan tidak dikenali: --subject";
}

void TestMarksCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = cli(args);
    // Status 2 is kept for a wrong command line, while 1 means that a well-formed command was
    // refused or failed. Scripts can tell the two apart, so a changed status is a changed
    // interface.
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.split(QLatin1Char('\n')).contains(message), qPrintable(r.err));
}

void TestMarksCli::processCommand_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("compulsory"); // kedudukan$.WajibLulusPMR, empty for none
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("onStdout");
    QTest::addColumn<QString>("message");
    // "GP/KedKelas/KedTingkatan" of pupils 101, 102 (4A) and 201 (4B); "-" for a null GP.
    QTest::addColumn<QStringList>("rows");

    // The state processCommand sets up itself: no average yet, and positions that read as 0. The
    // rows stand for 101, 102 and 201 in that order.
    const QStringList untouched{"-/0/0", "-/0/0", "-/0/0"};
    // Every class, whatever the user's own. 101 and 201 are equal on every key: by name,
    // AHMAD FAIZ before SITI AISYAH in Darjah 4.
    QTest::newRow("school test") << "guru4a" << QStringList{"process", "UJIAN1"} << "01" << 0
                                 << true << "Tamat memproses fail UJIAN1"
                                 << QStringList{"1.5/1/2", "5/2/3", "1.5/1/1"};
    // The averages are the same as for the school test, but both positions stay 0. The compulsory
    // subject is empty here.
    QTest::newRow("real examination, no positions")
        << "rosnah" << QStringList{"process", "UPSR9"} << "" << 0 << true
        << "Tamat memproses fail UPSR9" << QStringList{"1.5/0/0", "5/0/0", "1.5/0/0"};
    // The same text as for an import by this user, but process sends it to stderr.
    QTest::newRow("level 1")
        << "biasa" << QStringList{"process", "UJIAN1"} << "" << 1 << false
        << "Anda tidak mempunyai hak untuk\nproses berkenaan. Sila hubungi\nadmin untuk bantuan."
        << untouched;
    QTest::newRow("test not there")
        << "rosnah" << QStringList{"process", "UJIAN7"} << "" << 1 << false
        << "Fail ujian UJIAN7 tiada dalam database." << untouched;
    // The compulsory subject has no grade column in the test: nothing is computed, and the
    // pupils are still ranked on what is stored (nothing averaged: by name).
    QTest::newRow("compulsory subject not in the test")
        << "rosnah" << QStringList{"process", "UJIAN1"} << "03" << 1 << false << "Transaksi gagal"
        << QStringList{"-/2/3", "-/1/2", "-/1/1"};
    // A missing argument is a usage error with status 2, and the rows must be as they were before.
    QTest::newRow("no test") << "rosnah" << QStringList{"process"} << "" << 2 << false
                             << "Penggunaan: markora-cli --login LOGIN process UJIAN" << untouched;
}

// markora-cli process: the action's gate, its messages and its exit status, and what the rows
// hold afterwards.
void TestMarksCli::processCommand()
{
    QFETCH(QString, login);
    QFETCH(QStringList, args);
    QFETCH(QString, compulsory);
    QFETCH(int, status);
    QFETCH(bool, onStdout);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);

    Tdata& data = m_db->data();
    // value(1) gives an empty string when the arguments end before it, as in the row without a
    // test. That row and the one with the unknown UJIAN7 both fall back to UJIAN1, whose rows then
    // have to be untouched.
    const QString test = args.value(1) == QLatin1String("UPSR9") ? QStringLiteral("UPSR9")
                                                                 : QStringLiteral("UJIAN1");
    const QString t = *SqlNames::testTable(data.dialect(), test);
    auto exec = [&](const QString& sql, const QVariantList& values = {}) {
        const SqlResult r = SqlStatement::exec(data, sql, values);
        QVERIFY2(r.ok, qPrintable(r.error));
    };
    exec(QStringLiteral("update matapelajaran$ set AmbilKira = 'YA'"));
    // An empty text in the table stands for no compulsory subject. It is bound as a null of type
    // QString, so the column receives NULL and not an empty string.
    exec(QStringLiteral("update kedudukan$ set WajibLulusPMR = ?"),
         {compulsory.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(compulsory)});
    // The marks go in directly, with their grades, because UPSR9 refuses an import. GP starts as
    // NULL, so any value found later was computed by the command. Grades A and B give pupil 101
    // the average 1.5, and B and A give 201 the same, which is the tie the expected positions
    // depend on.
    exec(QStringLiteral("insert into ") + t +
         QStringLiteral(" (IDMurid, m01, g01, m02, g02, GP) values (101, '85', 'A', '64', 'B', "
                        "null), (102, '30', 'E', 'T', 'T', null), (201, '70', 'B', '90', 'A', "
                        "null)"));

    const Run r = cli(args, login);
    QCOMPARE(r.status, status);
    QVERIFY2((onStdout ? r.out : r.err).contains(message), qPrintable(r.out + r.err));
    // Holds in both directions: the closing message has to be there on success and must be missing
    // after any failure, including the one where pupils are still ranked.
    QCOMPARE(r.out.contains(QStringLiteral("Tamat memproses fail")), status == 0);

    const SqlResult stored =
        SqlStatement::select(data, QStringLiteral("select GP, KedKelas, KedTingkatan from ") + t +
                                       QStringLiteral(" order by IDMurid"));
    QVERIFY2(stored.ok, qPrintable(stored.error));
    QStringList shown;
    // toInt() turns NULL into 0, so a position never set and a stored 0 look alike here. For GP
    // the difference matters and NULL is shown as a dash. With the failed computation, "-/2/3" for
    // pupil 101 means no average, second in 4A by name after MUHAMMAD HAZIQ, and third in the
    // Darjah after AHMAD FAIZ of 4B as well.
    for (int i = 0; i < stored.rows.rowCount(); ++i)
        shown << (stored.rows.value(i, 0).isNull() ? QStringLiteral("-")
                                                   : stored.rows.value(i, 0).toString()) +
                     QStringLiteral("/%1/%2")
                         .arg(stored.rows.value(i, 1).toInt())
                         .arg(stored.rows.value(i, 2).toInt());
    QCOMPARE(shown, rows);
}

// The tests need an event loop and child processes but no window, so the main function without a
// GUI is used and the program also runs where there is no display.
QTEST_GUILESS_MAIN(TestMarksCli)
#include "tst_markscli.moc"
