// The pupil import: rows of a file mapped to murid$ and inserted as new pupils, the rows the
// database refuses skipped and logged, cancel leaving nothing; the wizard driven page by page;
// the import-pupils command of markora-cli.
#include "core/OutputPath.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "importer/PupilImport.h"
#include "importer/widgets/TfrmImpotDataMurid.h"
#include "sheets/SheetReader.h"
#include "sheets/SheetWriter.h"
#include "support/CliProcess.h"
#include "support/TestDatabase.h"
#include "support/WidgetHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringConverter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace markora;
using markora::test::TestDatabase;

// Tests the pupil import through three entrances: PupilImporter called directly, the wizard driven
// through its child widgets, and the command-line tool run with arguments and a password. The
// usual path is a file written to a temporary folder, read into rows of text, joined to murid$ by
// a mapping and inserted in blocks, after which storedPupils() reads the table back. Many cases
// share thirtyPupils(), whose two faulty rows lead to the refusals in kRefused. init() makes a new
// database and folder for each data row, so no case sees the pupils of another. The declaration
// here lets lists of refused rows be used as Qt values.
Q_DECLARE_METATYPE(QList<markora::RefusedRow>)

namespace {

// init() gives this password to admin1 and the command-line cases pass it to the tool, so both
// must use the same constant.
const QString kPassword = QStringLiteral("Rahsia1");

// A pupil as the test files hold it.
struct FilePupil
{
    // The fields stand in the order of the file's columns; cells() and kHeadings keep to the same
    // order.
    QString nama, sijil, kelas, jantina, bandar;
};

// Thirty pupils; pupil 10 repeats the birth-certificate number of pupil 3 and pupil 20 has a
// name one character past the column's 80. With a heading row, pupil k sits on line k + 1.
QList<FilePupil> thirtyPupils()
{
    QList<FilePupil> list;
    // k counts from 1. Odd pupils are in 4A, and those divisible by 3 are LELAKI: pupil 6 is
    // BQ000006, 4B, LELAKI. Pupil 7 alone has a town with accented letters, which shows whether a
    // file was decoded rightly.
    for (int k = 1; k <= 30; ++k)
        list.append({QStringLiteral("MURID KE-%1 BINTI ALI").arg(k),
                     QStringLiteral("BQ%1").arg(k, 6, 10, QLatin1Char('0')),
                     k % 2 ? QStringLiteral("4A") : QStringLiteral("4B"),
                     k % 3 ? QStringLiteral("PEREMPUAN") : QStringLiteral("LELAKI"),
                     k == 7 ? QStringLiteral("KÖLN ÉTÉ") : QStringLiteral("KUALA LUMPUR")});
    list[9].sijil = list[2].sijil;
    list[19].nama = QString(81, QLatin1Char('N'));
    return list;
}

// Must match the order of cells(), since the files are written from these two side by side.
const QStringList kHeadings = {QStringLiteral("Nama"), QStringLiteral("No Sijil Lahir"),
                               QStringLiteral("Kelas"), QStringLiteral("Jantina"),
                               QStringLiteral("Bandar")};
// Uses the ways of naming a file column side by side: the heading as written, the heading in
// another letter case, and a number. Numbers count from 1, so #5 is the last of the five columns.
const QString kMap = QStringLiteral(
    "NamaMurid=Nama,NoSijilLahir=no sijil lahir,Kelas=Kelas,Jantina=Jantina,Bandar=#5");

const QList<RefusedRow> kRefused = {
    {11, QStringLiteral("No. sijil lahir \"BQ000003\" sudah wujud dalam database.")},
    {21, QStringLiteral("Teks lajur NamaMurid (81 aksara) melebihi had 80 aksara.")}};

// The one place that fixes the column order, for the files written as well as for the rows
// expected in the database.
QStringList cells(const FilePupil& p)
{
    return {p.nama, p.sijil, p.kelas, p.jantina, p.bandar};
}

// Every pupil of murid$ in the order inserted, as "nama|sijil|kelas|jantina|bandar".
QStringList storedPupils(Tdata& data)
{
    // Ras is read as a sixth field although kMap does not fill it. Its place then shows that a
    // column left out of the mapping stays null.
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select NamaMurid, NoSijilLahir, Kelas, Jantina, Bandar, Ras from "
                             "murid$ order by ID"));
    // An error becomes the only entry of the list, so the comparison in the calling test fails and
    // shows the engine's text.
    if (!r.ok)
        return {QStringLiteral("<%1>").arg(r.error)};
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        QStringList fields;
        for (int f = 0; f < r.rows.fieldCount(); ++f) {
            const QVariant v = r.rows.value(i, f);
            // Null gets a text of its own because an empty string in the table would otherwise
            // look the same.
            fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

QStringList expectedStored(const QList<FilePupil>& pupils, const QList<int>& refusedLines)
{
    QStringList out;
    for (int k = 0; k < pupils.size(); ++k)
        if (!refusedLines.contains(k + 2))
            out << (cells(pupils.at(k)) + QStringList{QStringLiteral("<null>")})
                       .join(QLatin1Char('|'));
    return out;
}

// A file that cannot be opened gives a marker and not an empty text. A test can thus tell a
// missing log from an empty one, and can see that a file that did not exist was not created.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<tiada fail>");
    return QString::fromUtf8(f.readAll());
}

// Travels through the data table as an int and is cast back in the test.
enum class Kind
{
    Xlsx,
    Csv,
    TabTxtWindows1252
};

// Writes the pupils with the headings to `path` as the kind says.
bool writePupils(const QString& path, Kind kind, const QList<FilePupil>& pupils)
{
    // This kind is put together by hand, because the point is its exact bytes: tabs, CR LF line
    // ends and a single-byte encoding without a mark that names it.
    if (kind == Kind::TabTxtWindows1252) {
        QStringList lines{kHeadings.join(QLatin1Char('\t'))};
        for (const FilePupil& p : pupils)
            lines << cells(p).join(QLatin1Char('\t'));
        // The accented letters become single bytes above 7F followed by plain ones, as in KÖLN.
        // Such a sequence is not valid UTF-8, so the reader has to settle on another encoding.
        QStringEncoder encoder("windows-1252");
        const QByteArray bytes = encoder.encode(lines.join(QStringLiteral("\r\n")) + "\r\n");
        QFile f(path);
        // A write cut short counts as a failure, so a test does not go on with half a file.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    sheets::SheetTable table;
    table.sheetName = QStringLiteral("Murid");
    table.headings = kHeadings;
    for (const FilePupil& p : pupils) {
        QVariantList row;
        for (const QString& c : cells(p))
            row << c;
        table.rows << row;
    }
    // write() hands back a value only when something went wrong. The kind is not passed on, so the
    // ending of the path is what separates xlsx from csv.
    return !sheets::SheetWriter::write(path, table).has_value();
}

} // namespace

// The tests share no data but what init() builds. importFile() is the short way from a file to a
// result; the wizard and command-line tests go their own way and meet the others again at
// storedPupils().
class TestImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fileKinds_data();
    void fileKinds();
    void blockSizes_data();
    void blockSizes();
    void existingPupilRefused();
    void nullsAndBlanks();
    void workbookBooleans_data();
    void workbookBooleans();
    void cancelImportsNothing_data();
    void cancelImportsNothing();
    void logOverTheDatabase_data();
    void logOverTheDatabase();
    void xlsWorkbook();
    void mappingProblems_data();
    void mappingProblems();
    void proposal_data();
    void proposal();
    void mappingByCaption_data();
    void mappingByCaption();
    void codedValues_data();
    void codedValues();
    void cliCodedValues();
    void wizardPages();
    void wizardCancel();
    void cliImport();
    void cliEncodings_data();
    void cliEncodings();
    void wizardEncoding();
    void cliRefusals_data();
    void cliRefusals();

private:
    // The default block size is larger than the thirty pupils, so a call that does not name one
    // sends them as a single block.
    PupilImportResult importFile(const QString& path, int blockSize = 250,
                                 const QString& logPath = {});
    QString path(const QString& name) const { return m_dir->filePath(name); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestImport::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The login and password are set here because the command-line cases log in with them.
    QVERIFY2(m_db->createInstalled(QStringLiteral("admin1"), kPassword), qPrintable(m_db->error()));
}

// Runs after a failed test as well, so neither the database nor the folder outlives its case.
void TestImport::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

// Reads the file, parses kMap against its first row and runs the importer. A file that cannot be
// read or a mapping that does not fit comes back as a result with the error set, so the caller has
// one type to check.
PupilImportResult TestImport::importFile(const QString& file, int blockSize, const QString& logPath)
{
    const sheets::SheetReadResult read = sheets::SheetReader::read(file);
    if (!read.ok()) {
        PupilImportResult failed;
        failed.error = read.message;
        return failed;
    }
    QString problem;
    // value(0) gives an empty list when the sheet has no rows, where at(0) would be out of range.
    const auto mapping = PupilImporter::parseMapping(kMap, read.sheet->rows.value(0),
                                                     read.sheet->columnCount(), &problem);
    if (!mapping) {
        PupilImportResult failed;
        failed.error = problem;
        return failed;
    }
    PupilImportOptions options;
    options.logPath = logPath;
    options.sourceName = QFileInfo(file).fileName();
    PupilImporter importer(m_db->data());
    importer.setBlockSize(blockSize);
    return importer.run(read.sheet->rows, *mapping, options);
}

void TestImport::fileKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << int(Kind::Xlsx) << "murid.xlsx";
    QTest::newRow("csv") << int(Kind::Csv) << "murid.csv";
    // The one case in which separator and encoding must both be found from the content; the
    // expected rows are the same as for the other two kinds.
    QTest::newRow("txt, tab and Windows-1252") << int(Kind::TabTxtWindows1252) << "murid.txt";
}

// 30 pupils in, 2 refused with their lines and reasons in the log, 28 stored as the file has
// them.
void TestImport::fileKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    const QList<FilePupil> pupils = thirtyPupils();
    QVERIFY(writePupils(path(name), Kind(kind), pupils));

    const QString log = path(QStringLiteral("error.log"));
    const PupilImportResult result = importFile(path(name), 250, log);
    QCOMPARE(int(result.outcome), int(PupilImportResult::Outcome::Done));
    QCOMPARE(result.inserted, 28);
    QCOMPARE(result.refused, kRefused);
    // The other rows are stored in the order of the file, with nothing moved into the places of
    // the two left out.
    QCOMPARE(storedPupils(m_db->data()), expectedStored(pupils, {11, 21}));
    // The whole log is compared: a first line naming the file, one line per refused row and a
    // closing line with the totals, which add up to the 30 rows.
    QCOMPARE(readText(log),
             QStringLiteral("Impot data murid daripada %1\n"
                            "Baris 11: No. sijil lahir \"BQ000003\" sudah wujud dalam database.\n"
                            "Baris 21: Teks lajur NamaMurid (81 aksara) melebihi had 80 aksara.\n"
                            "Seramai 28 murid telah diimport; 2 baris ditolak.\n")
                 .arg(name));
    QCOMPARE(PupilImporter::summary(result, QStringLiteral("error.log")),
             QStringLiteral("Seramai 28 murid telah diimport.\n2 baris ditolak; lihat error.log."));
}

void TestImport::blockSizes_data()
{
    QTest::addColumn<int>("blockSize");
    QTest::newRow("one row a statement") << 1;
    // Pupil 3 is among the first seven and pupil 10 among the second, so the duplicate meets a row
    // that an earlier statement has already inserted.
    QTest::newRow("blocks of 7 (the refused rows in blocks 2 and 3)") << 7;
    // Pupils 3 and 10 are in the same block, so the number is not yet in the table when the block
    // is sent and the clash arises inside the statement.
    QTest::newRow("blocks of 10 (the duplicate in the first block)") << 10;
    QTest::newRow("one block") << 250;
}

// However the rows are grouped, the same rows go in and the same are refused.
void TestImport::blockSizes()
{
    QFETCH(int, blockSize);
    QList<FilePupil> pupils = thirtyPupils();
    // A second duplicate in the last block, of a pupil of an earlier block.
    pupils[28].sijil = pupils[0].sijil;
    QVERIFY(writePupils(path("murid.csv"), Kind::Csv, pupils));
    const PupilImportResult result = importFile(path("murid.csv"), blockSize);
    QCOMPARE(int(result.outcome), int(PupilImportResult::Outcome::Done));
    QCOMPARE(result.inserted, 27);
    QList<RefusedRow> refused = kRefused;
    refused.append(
        {30, QStringLiteral("No. sijil lahir \"BQ000001\" sudah wujud dalam database.")});
    QCOMPARE(result.refused, refused);
    QCOMPARE(storedPupils(m_db->data()), expectedStored(pupils, {11, 21, 30}));
}

void TestImport::existingPupilRefused()
{
    const SqlResult r = SqlStatement::exec(
        m_db->data(), QStringLiteral("insert into murid$ (NamaMurid, NoSijilLahir) values (?, ?)"),
        {QStringLiteral("SUDAH ADA"), QStringLiteral("BQ000005")});
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(writePupils(path("murid.xlsx"), Kind::Xlsx, thirtyPupils()));
    const PupilImportResult result = importFile(path("murid.xlsx"));
    QCOMPARE(result.inserted, 27);
    QCOMPARE(result.refused.value(0),
             (RefusedRow{
                 6, QStringLiteral("No. sijil lahir \"BQ000005\" sudah wujud dalam database.")}));
    QCOMPARE(result.refused.size(), 3);
    // The earlier pupil keeps its name and its empty columns: a number that is already there
    // refuses the new row and does not update the old one.
    QCOMPARE(storedPupils(m_db->data()).value(0),
             QStringLiteral("SUDAH ADA|BQ000005|<null>|<null>|<null>|<null>"));
}

// "Null" and empty cells are no value: two pupils without a birth-certificate number do not
// clash. A blank line is no pupil; a class missing from kelas$ and a nameless pupil go in.
void TestImport::nullsAndBlanks()
{
    const QList<QStringList> rows = {
        {"Nama", "Sijil", "Kelas"}, {"ALI", "", "9Z"},       {}, {"", "", ""},
        {"", "Null", "4A"},         {"Null", "null", "NULL"}};
    // Left at its defaults, which take the first row as headings: Nama is not among the stored
    // pupils.
    PupilImportOptions options;
    // File columns are counted from 0 in a mapping, unlike the numbers written with # in a mapping
    // text.
    const QList<ImportColumn> mapping = {{0, "NamaMurid"}, {1, "NoSijilLahir"}, {2, "Kelas"}};
    const PupilImportResult result = PupilImporter(m_db->data()).run(rows, mapping, options);
    QCOMPARE(int(result.outcome), int(PupilImportResult::Outcome::Done));
    QCOMPARE(result.inserted, 3);
    QVERIFY(result.refused.isEmpty());
    QCOMPARE(storedPupils(m_db->data()), (QStringList{"ALI|<null>|9Z|<null>|<null>|<null>",
                                                      "<null>|<null>|4A|<null>|<null>|<null>",
                                                      "<null>|null|NULL|<null>|<null>|<null>"}));
}

void TestImport::workbookBooleans_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::addColumn<QString>("stored");
    QTest::newRow("workbook booleans") << true << "True|False|<null>|<null>|<null>|<null>";
    QTest::newRow("text file keeps its texts") << false << "TRUE|FALSE|<null>|<null>|<null>|<null>";
}

// The same two cells are imported with the option on and off. On, TRUE and FALSE are stored as
// True and False; off, they stay as the file has them.
void TestImport::workbookBooleans()
{
    QFETCH(bool, workbook);
    QFETCH(QString, stored);
    PupilImportOptions options;
    // There is no heading here, so the single row has to count as a pupil.
    options.firstRow = 0;
    options.workbookBooleans = workbook;
    const PupilImportResult result =
        PupilImporter(m_db->data())
            .run({{"TRUE", "FALSE"}}, {{0, "NamaMurid"}, {1, "NoSijilLahir"}}, options);
    QCOMPARE(result.inserted, 1);
    QCOMPARE(storedPupils(m_db->data()), QStringList{stored});
}

void TestImport::cancelImportsNothing_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("before the first block") << 0;
    QTest::newRow("after two blocks") << 2;
    // The 29 rows that reach the database make six blocks of five, the last with four. Progress is
    // reported before each block and once after the last, so the seventh report is the one that
    // cancels.
    QTest::newRow("after the last block") << 6;
}

// Cancels at a chosen progress report and checks that nothing stays, whatever had been sent by
// then. The importer is called directly because importFile() passes no progress function.
void TestImport::cancelImportsNothing()
{
    QFETCH(int, cancelAt);
    QVERIFY(writePupils(path("murid.csv"), Kind::Csv, thirtyPupils()));
    const sheets::SheetReadResult read = sheets::SheetReader::read(path("murid.csv"));
    QVERIFY(read.ok());
    QString problem;
    const auto mapping = PupilImporter::parseMapping(kMap, read.sheet->rows.value(0), 5, &problem);
    QVERIFY2(mapping, qPrintable(problem));
    PupilImportOptions options;
    options.logPath = path("error.log");
    options.sourceName = QStringLiteral("murid.csv");
    PupilImporter importer(m_db->data());
    // Small blocks, so that a cancel can fall between two of them.
    importer.setBlockSize(5);
    int calls = 0;
    QList<int> seen;
    const PupilImportResult result =
        importer.run(read.sheet->rows, *mapping, options, [&](int done, int total) {
            seen << done;
            // The duplicate still counts towards the 29, because only the database finds it. A
            // wrong total cancels at the first report, and the number of reports then fits no case
            // but the first.
            if (total != 29) // the row with the long name is refused before
                return false;
            // True for the first cancelAt calls and false for the next. With 2 the reports
            // numbered 0 and 1 go on and the third one cancels, so three are seen.
            return calls++ < cancelAt;
        });
    QCOMPARE(int(result.outcome), int(PupilImportResult::Outcome::Cancelled));
    QCOMPARE(result.inserted, 0);
    QCOMPARE(seen.size(), cancelAt + 1);
    // Holds for the last case too, where every row had already been sent when the cancel came.
    QCOMPARE(storedPupils(m_db->data()), QStringList());
    // Only the end is compared, since lines about refused rows may stand before it.
    QVERIFY(readText(path("error.log")).endsWith("Impot dibatalkan; tiada murid diimport.\n"));
    QCOMPARE(PupilImporter::summary(result, {}),
             QStringLiteral("Impot dibatalkan; tiada murid diimport."));
}

void TestImport::logOverTheDatabase_data()
{
    QTest::addColumn<QString>("ending"); // added to the database file's name
    QTest::newRow("the database") << "";
    QTest::newRow("its journal") << "-journal";
    QTest::newRow("the lock file") << ".lock";
}

// The log (the wizard's error.log, the tool's --log) named over a file of the embedded
// database: refused before a pupil is written, and the file is as it was. The server's
// database is no file here: a file of that name is only a log.
void TestImport::logOverTheDatabase()
{
    QFETCH(QString, ending);
    QVERIFY(writePupils(path("murid.csv"), Kind::Csv, thirtyPupils()));
    const QString log = m_db->config().file + ending;
    // For a journal or lock file that does not exist this is the marker of readText(), so the
    // comparison at the end also shows that none was created.
    const QString before = readText(log);
    const PupilImportResult result = importFile(path("murid.csv"), 250, log);
    // On the server nothing is in the way of the name: the import runs to its end and the file
    // holds the log, with the name of the source in it.
    if (TestDatabase::isPostgres()) {
        QCOMPARE(int(result.outcome), int(PupilImportResult::Outcome::Done));
        QVERIFY(readText(log).contains(QStringLiteral("murid.csv")));
        return;
    }
    QCOMPARE(int(result.outcome), int(PupilImportResult::Outcome::Failed));
    QCOMPARE(result.error, OutputPath::refusedMessage(log));
    // The refusal comes before the first insert, so the table is as empty as after init().
    QCOMPARE(storedPupils(m_db->data()), QStringList());
    QCOMPARE(readText(log), before);
}

// An Excel 97-2003 workbook goes through the same import: each of its rows with a name is a
// pupil.
void TestImport::xlsWorkbook()
{
    const QString file = QStringLiteral(MARKORA_TEST_DATA_DIR "/sheets/marks.xls");
    const sheets::SheetReadResult read = sheets::SheetReader::read(file);
    QVERIFY2(read.ok(), qPrintable(read.message));
    // Makes sure that the old format was recognised, since the rows alone would not show which
    // reader produced them.
    QCOMPARE(int(read.sheet->format), int(sheets::SheetFormat::Xls));
    QStringList expected;
    // The expected rows are derived from the sheet just read and not written out here, so the test
    // follows the workbook in the test data. Row 0 holds the headings, and rows with nothing but
    // empty cells are left out as the importer does.
    for (int r = 1; r < read.sheet->rowCount(); ++r)
        if (std::any_of(read.sheet->rows.at(r).begin(), read.sheet->rows.at(r).end(),
                        [](const QString& c) { return !c.isEmpty(); }))
            expected
                << QStringList{read.sheet->cell(r, 0).isEmpty() ? "<null>" : read.sheet->cell(r, 0),
                               "<null>",
                               "<null>",
                               "<null>",
                               read.sheet->cell(r, 1).isEmpty() ? "<null>" : read.sheet->cell(r, 1),
                               "<null>"}
                       .join(QLatin1Char('|'));
    // Without this, a sheet that came back empty would make both sides of the last comparison
    // empty and the test would pass.
    QVERIFY(expected.size() >= 2);
    PupilImportOptions options;
    options.workbookBooleans = true;
    // Only two columns are mapped, name and town, which is why the expected rows have null in the
    // four others.
    const PupilImportResult result =
        PupilImporter(m_db->data())
            .run(read.sheet->rows, {{0, "NamaMurid"}, {1, "Bandar"}}, options);
    QCOMPARE(int(result.outcome), int(PupilImportResult::Outcome::Done));
    QCOMPARE(result.inserted, int(expected.size()));
    QCOMPARE(storedPupils(m_db->data()), expected);
}

// Every text is parsed against kHeadings and five columns, and each breaks a different rule, so
// the message tells which rule was applied.
void TestImport::mappingProblems_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("problem");
    QTest::newRow("nothing") << ""
                             << "Tiada lajur fail dipadankan dengan lajur murid$.";
    QTest::newRow("unknown column") << "NamaBapa=Nama"
                                    << "Lajur \"NamaBapa\" tiada dalam murid$.";
    // Unlike NamaBapa this column does exist, and storedPupils() sorts by it, yet it is answered
    // in the same way because a file may not set it.
    QTest::newRow("ID is given by the database") << "ID=Nama"
                                                 << "Lajur \"ID\" tiada dalam murid$.";
    QTest::newRow("missing heading") << "NamaMurid=Nama Penuh"
                                     << "Tajuk lajur \"Nama Penuh\" tiada dalam fail.";
    // Column names are compared without regard to letter case, so namamurid is the same column as
    // NamaMurid and counts as given twice.
    QTest::newRow("column twice") << "NamaMurid=Nama,namamurid=Kelas"
                                  << "Lajur NamaMurid dipadankan lebih daripada sekali.";
    // Counting starts at 1, so #0 is no column number and is looked for as a heading. #6 below is
    // a number, but past the fifth column, and gets a message of its own.
    QTest::newRow("column number 0") << "Kelas=#0"
                                     << "Tajuk lajur \"#0\" tiada dalam fail.";
    QTest::newRow("column number past the file")
        << "Kelas=#6"
        << "Lajur fail nombor 6 tiada; fail ini ada 5 lajur.";
    QTest::newRow("no equals sign") << "NamaMurid"
                                    << "Padanan \"NamaMurid\" tidak sah: tulis LAJUR=TAJUK.";
}

void TestImport::mappingProblems()
{
    QFETCH(QString, map);
    QFETCH(QString, problem);
    QString found;
    // The failure shows in the empty result; the last argument receives the text for the user.
    QVERIFY(!PupilImporter::parseMapping(map, kHeadings, 5, &found));
    QCOMPARE(found, problem);
}

void TestImport::proposal_data()
{
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("proposed"); // "file column|murid$ column"
    // Blanks around a heading and its letter case do not matter. KELAS in file column 2 comes
    // before Kelas in column 4 and takes the column; Bil names nothing in murid$.
    QTest::newRow("names in any case, the first heading of a column")
        << QStringList{"Bil", " namamurid ", "KELAS", "Nama Waris", "Kelas"}
        << QStringList{"1|NamaMurid", "2|Kelas", "3|NamaWaris"};
    // Captions count as well as column names, and blanks, dots, hyphens and underscores are
    // ignored: nama_waris finds NamaWaris. The proposals follow the order of the murid$ columns
    // and not of the file, so No Telefon, the first heading, comes last.
    QTest::newRow("the profile window's captions, blanks and punctuation")
        << QStringList{"No Telefon", "Nama Murid", "No. Sijil Lahir", "Keturunan",  "AGAMA",
                       "Alamat",     "alamat 2",   "Poskod",          "nama_waris", "ANGKA-GILIRAN"}
        << QStringList{"1|NamaMurid", "2|NoSijilLahir", "9|AngkaGiliran", "3|Ras",    "4|Agama",
                       "8|NamaWaris", "5|Alamat1",      "6|Alamat2",      "7|Poskod", "0|Telefon"};
    // Keturunan is the caption of Ras. Where both headings occur the earlier one wins, so Ras is
    // taken from file column 0 and NoSijilLahir from column 2.
    QTest::newRow("a column's name and its caption: the first")
        << QStringList{"Keturunan", "Ras", "Nombor Sijil Lahir", "NoSijilLahir"}
        << QStringList{"2|NoSijilLahir", "0|Ras"};
    // A heading has to match as a whole: Nama is too short for Nama Murid and Jantina Murid too
    // long for Jantina. Empty headings and a lone hyphen match nothing.
    QTest::newRow("nothing named")
        << QStringList{"Nama", "Sijil", "", "-", "Jantina Murid"} << QStringList();
}

void TestImport::proposal()
{
    QFETCH(QStringList, headings);
    QFETCH(QStringList, proposed);
    QStringList got;
    // File column and murid$ column are joined into one text, so that a difference is readable in
    // the test output.
    for (const ImportColumn& m : PupilImporter::proposeMapping(headings))
        got << QStringLiteral("%1|%2").arg(m.fileColumn).arg(m.column);
    QCOMPARE(got, proposed);
}

void TestImport::mappingByCaption_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QStringList>("mapping"); // "file column|murid$ column"
    // The caption keturunan leads to the column Ras, and #4 to file column 3, since the text
    // counts from 1 and the parsed mapping from 0.
    QTest::newRow("captions on the left") << "Nama Murid=Nama,keturunan=#4,No Telefon=#5"
                                          << QStringList{"0|NamaMurid", "3|Ras", "4|Telefon"};
    // The parsed mapping keeps the order of the text, with NamaMurid last, while a proposal
    // follows the order of the columns.
    QTest::newRow("headings without blanks and punctuation")
        << "NoSijilLahir=NoSijilLahir,Kelas=kelas.,NamaMurid=NAMA"
        << QStringList{"1|NoSijilLahir", "2|Kelas", "0|NamaMurid"};
}

void TestImport::mappingByCaption()
{
    QFETCH(QString, map);
    QFETCH(QStringList, mapping);
    QString problem;
    const auto parsed = PupilImporter::parseMapping(map, kHeadings, 5, &problem);
    QVERIFY2(parsed, qPrintable(problem));
    QStringList got;
    for (const ImportColumn& m : *parsed)
        got << QStringLiteral("%1|%2").arg(m.fileColumn).arg(m.column);
    QCOMPARE(got, mapping);
}

// Each row gives a column, the cell as the file has it, and either the value stored or the reason
// for the refusal, never both.
void TestImport::codedValues_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("stored"); // <null> for no value; empty when the row is refused
    QTest::addColumn<QString>("reason"); // the refusal; empty when stored
    const QString genders = QStringLiteral("Jantina \"%1\" tiada dalam senarai Profil Murid "
                                           "(LELAKI, PEREMPUAN).");
    QTest::newRow("Jantina L") << "Jantina"
                               << "L"
                               << "LELAKI"
                               << "";
    // Blanks around the cell and its letter case are ignored before the letter is looked up.
    QTest::newRow("Jantina p") << "Jantina"
                               << " p "
                               << "PEREMPUAN"
                               << "";
    QTest::newRow("Jantina LELAKI") << "Jantina"
                                    << "LELAKI"
                                    << "LELAKI"
                                    << "";
    QTest::newRow("Jantina lelaki") << "Jantina"
                                    << "lelaki"
                                    << "LELAKI"
                                    << "";
    QTest::newRow("Jantina Perempuan") << "Jantina"
                                       << "Perempuan"
                                       << "PEREMPUAN"
                                       << "";
    QTest::newRow("Jantina empty") << "Jantina"
                                   << ""
                                   << "<null>"
                                   << "";
    // Null is taken as no value before the list is consulted, so it is no refusal although the
    // list does not contain it.
    QTest::newRow("Jantina Null") << "Jantina"
                                  << "Null"
                                  << "<null>"
                                  << "";
    QTest::newRow("Jantina M") << "Jantina"
                               << "M"
                               << "" << genders.arg("M");
    // A short form is exactly one letter; LP begins with a valid one and is refused all the same.
    QTest::newRow("Jantina LP") << "Jantina"
                                << "LP"
                                << "" << genders.arg("LP");
    QTest::newRow("Jantina male") << "Jantina"
                                  << "Male"
                                  << "" << genders.arg("Male");
    QTest::newRow("Keturunan melayu") << "Ras"
                                      << "melayu"
                                      << "MELAYU"
                                      << "";
    // Blank and hyphen are treated alike in the comparison, and the spelling of the list is what
    // gets stored.
    QTest::newRow("Keturunan Lain lain") << "Ras"
                                         << "Lain lain"
                                         << "LAIN-LAIN"
                                         << "";
    // First letters are a short form for Jantina only. M would point to MELAYU but is refused
    // here.
    QTest::newRow("Keturunan by its first letter")
        << "Ras"
        << "M"
        << ""
        << "Keturunan \"M\" tiada dalam senarai Profil Murid (MELAYU, CINA, INDIA, LAIN-LAIN).";
    QTest::newRow("Keturunan not in the list")
        << "Ras"
        << "Iban"
        << ""
        << "Keturunan \"Iban\" tiada dalam senarai Profil Murid (MELAYU, CINA, INDIA, "
           "LAIN-LAIN).";
    QTest::newRow("Agama hindu") << "Agama"
                                 << "hindu"
                                 << "HINDU"
                                 << "";
    QTest::newRow("Agama not in the list")
        << "Agama"
        << "Kristian"
        << ""
        << "Agama \"Kristian\" tiada dalam senarai Profil Murid (ISLAM, BUDDHA, HINDU, "
           "LAIN-LAIN).";
    // The dot and the letter case do not count, so the value is recognised and stored in the
    // spelling of the list.
    QTest::newRow("Negeri in the list") << "Negeri"
                                        << "Wp K. Lumpur"
                                        << "WP K LUMPUR"
                                        << "";
    // This column differs from the three above: a value outside its list is kept as written and
    // does not refuse the row.
    QTest::newRow("Negeri written otherwise is kept") << "Negeri"
                                                      << "Pulau Pinang"
                                                      << "Pulau Pinang"
                                                      << "";
    // The same letter would become LELAKI under Jantina. Whether a value is converted depends on
    // the column and not on the text.
    QTest::newRow("a free column is kept as written") << "Bandar"
                                                      << "l"
                                                      << "l"
                                                      << "";
}

// The coded columns are stored in the form the profile window offers; a value that matches
// nothing refuses its row, with the reason in the log, and the other rows go in.
void TestImport::codedValues()
{
    QFETCH(QString, column);
    QFETCH(QString, cell);
    QFETCH(QString, stored);
    QFETCH(QString, reason);
    const QList<QStringList> rows = {{"Nama", "Nilai"}, {"ALI", cell}, {"ABU", ""}};
    PupilImportOptions options;
    options.logPath = path(QStringLiteral("error.log"));
    options.sourceName = QStringLiteral("murid.csv");
    const PupilImportResult result =
        PupilImporter(m_db->data()).run(rows, {{0, "NamaMurid"}, {1, column}}, options);
    QCOMPARE(int(result.outcome), int(PupilImportResult::Outcome::Done));
    // The column name is set into the text because a placeholder can stand for values only; it
    // comes from the table above.
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select NamaMurid, %1 from murid$ order by ID").arg(column));
    QVERIFY2(r.ok, qPrintable(r.error));
    QStringList got;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        got << r.rows.value(i, 0).toString() + QLatin1Char('|') +
                   (r.rows.value(i, 1).isNull() ? QStringLiteral("<null>")
                                                : r.rows.value(i, 1).toString());
    QStringList expected;
    // A refused ALI leaves no row at all, not a row without the value.
    if (reason.isEmpty())
        expected << QStringLiteral("ALI|") + stored;
    expected << QStringLiteral("ABU|<null>");
    QCOMPARE(got, expected);
    QList<RefusedRow> refused;
    if (!reason.isEmpty())
        refused.append({2, reason});
    QCOMPARE(result.refused, refused);
    QCOMPARE(readText(options.logPath).contains(QStringLiteral("Baris 2: ") + reason),
             !reason.isEmpty());
}

// The command line with the profile window's captions for columns and headings, and the coded
// values of a real file.
void TestImport::cliCodedValues()
{
    const QString config = m_db->writeConfigIni();
    QFile f(path(QStringLiteral("murid.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Separated by semicolons, which the command below does not mention, so the tool has to find
    // the separator itself. The headings are captions such as Keturunan, not column names such as
    // Ras.
    f.write("Nama Murid;Jantina;Keturunan;Agama\r\n"
            "ALI BIN ABU;L;melayu;Islam\r\n"
            "TAN MEI LING;p;Cina;buddha\r\n"
            "RAVI A/L KUMAR;Lelaki;India;hindu\r\n"
            "SAMUEL;M;Lain-lain;Kristian\r\n");
    f.close();
    const test::CliRun run =
        test::runCli({"--config", config, "--login", "admin1", "import-pupils", path("murid.csv"),
                      "--map", "Nama Murid=nama murid,Jantina=JANTINA,Keturunan=Keturunan,Agama=#4",
                      "--log", path("error.log")},
                     kPassword.toUtf8() + "\n");
    // A refused row does not make the command fail: the status is 0 as long as the import itself
    // was completed.
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains("Seramai 3 murid telah diimport.\n1 baris ditolak"),
             qPrintable(run.out));
    const QString reason =
        QStringLiteral("Baris 5: Jantina \"M\" tiada dalam senarai Profil Murid (LELAKI, "
                       "PEREMPUAN).");
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY(readText(path("error.log")).contains(reason + QLatin1Char('\n')));
    const SqlResult r = SqlStatement::select(
        m_db->data(),
        QStringLiteral("select NamaMurid, Jantina, Ras, Agama from murid$ order by ID"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QStringList got;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        got << QStringList{r.rows.value(i, 0).toString(), r.rows.value(i, 1).toString(),
                           r.rows.value(i, 2).toString(), r.rows.value(i, 3).toString()}
                   .join(QLatin1Char('|'));
    // L, p and Lelaki all arrive in the spelling of the list, and the column Ras is filled from
    // the heading Keturunan.
    QCOMPARE(got,
             (QStringList{"ALI BIN ABU|LELAKI|MELAYU|ISLAM", "TAN MEI LING|PEREMPUAN|CINA|BUDDHA",
                          "RAVI A/L KUMAR|LELAKI|INDIA|HINDU"}));
}

// The pages in order, as a user goes through them: the delimiter and encoding detected and
// shown, a preview, no preset mapping, the proposal from headings, the log, the import, the
// summary.
void TestImport::wizardPages()
{
    QList<FilePupil> pupils = thirtyPupils();
    QVERIFY(writePupils(path("murid.txt"), Kind::TabTxtWindows1252, pupils));
    // The file's own headings for two columns equal murid$'s names.
    {
        // Only the headings are exchanged, on the raw bytes so that the encoding of the rest stays
        // as it was. With the heading Nama alone the proposal further down would not find the name
        // column.
        QFile f(path("murid.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        bytes.replace("Nama\tNo Sijil Lahir", "NamaMurid\tNoSijilLahir");
        f.close();
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    const QString before = QDir::currentPath();
    // The log is later looked for as error.log in the temporary folder, while the wizard names it
    // without a folder, so the current directory has to be that folder. The guard puts the old one
    // back on every way out, also when a failed check returns early.
    QDir::setCurrent(m_dir->path());
    auto restore = qScopeGuard([&] { QDir::setCurrent(before); });

    int runs = 0;
    // The wizard does not import by itself but calls the function given to it. The test passes one
    // that uses its own database and counts the calls.
    TfrmImpotDataMurid wizard(
        [&](const QList<QStringList>& rows, const QList<ImportColumn>& mapping,
            const PupilImportOptions& options, const PupilImporter::ProgressFunction& progress) {
            ++runs;
            PupilImporter importer(m_db->data());
            importer.setBlockSize(10);
            return importer.run(rows, mapping, options, progress);
        });
    wizard.show();
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Impot Data Murid"));
    QVERIFY(!wizard.button(QWizard::HelpButton)->isVisible());
    QAbstractButton* next = wizard.button(QWizard::NextButton);
    QCOMPARE(next->text(), QStringLiteral("Seterusnya >"));
    // No file has been chosen yet, so there is nothing to go on with.
    QVERIFY(!next->isEnabled());

    auto* pathEdit = wizard.findChild<QLineEdit*>("path");
    // Setting the path is enough to have the file read; the labels and lists checked next are
    // filled without another step.
    pathEdit->setText(path("murid.txt"));
    QCOMPARE(wizard.findChild<QLabel*>("kind")->text(), QStringLiteral("Fail teks"));
    QCOMPARE(wizard.findChild<QComboBox*>("delimiter")->currentText(), QStringLiteral("Tab"));
    QCOMPARE(wizard.findChild<QComboBox*>("encoding")->currentText(),
             QStringLiteral("Windows-1252"));
    QVERIFY(wizard.findChild<QComboBox*>("delimiter")->isEnabled());
    // A text file has no sheets to choose from, so this list is off while separator and encoding
    // can be changed.
    QVERIFY(!wizard.findChild<QComboBox*>("sheet")->isEnabled());
    QVERIFY(next->isEnabled());
    test::saveShot(wizard, QStringLiteral("import-file.png"));

    // A delimiter the user changes reads the file again: one column per line.
    auto* delimiter = wizard.findChild<QComboBox*>("delimiter");
    // Setting the index from code does not send activated(), which Qt keeps for a choice made by
    // the user. The signal is therefore sent by hand, here and wherever a test plays the user.
    delimiter->setCurrentIndex(0);
    emit delimiter->activated(0);
    QCOMPARE(wizard.state().sheet->columnCount(), 1);
    const int tab = delimiter->findText(QStringLiteral("Tab"));
    delimiter->setCurrentIndex(tab);
    emit delimiter->activated(tab);
    // Back to the tab the file has its five columns again, which the following pages rely on.
    QCOMPARE(wizard.state().sheet->columnCount(), 5);

    // A missing file: its message, and no way on.
    pathEdit->setText(path("tiada.csv"));
    QCOMPARE(wizard.findChild<QLabel*>("error")->text(),
             QStringLiteral("Fail \"tiada.csv\" tidak dapat dibuka."));
    QVERIFY(!next->isEnabled());
    pathEdit->setText(path("murid.txt"));
    QVERIFY(next->isEnabled());

    wizard.next();
    QCOMPARE(wizard.currentId(), int(TfrmImpotDataMurid::PreviewPage));
    auto* preview = wizard.findChild<QTableWidget*>("preview");
    QCOMPARE(preview->rowCount(), TfrmImpotDataMurid::previewRows);
    QCOMPARE(preview->columnCount(), 5);
    // The heading of the file stands in the table's header behind the column number, so the rows
    // below begin with the first pupil.
    QCOMPARE(preview->horizontalHeaderItem(0)->text(), QStringLiteral("Lajur 1: NamaMurid"));
    // Row 6 is pupil 7 and column 4 the town, the one cell with accented letters: the preview
    // shows the text as decoded.
    QCOMPARE(preview->item(6, 4)->text(), QStringLiteral("KÖLN ÉTÉ"));
    test::saveShot(wizard, QStringLiteral("import-preview.png"));

    wizard.next();
    QCOMPARE(wizard.currentId(), int(TfrmImpotDataMurid::MappingPage));
    // The columns by the profile window's captions, not by murid$'s names.
    QStringList captions;
    auto* mappingTable = wizard.findChild<QTableWidget*>("mapping");
    for (int r = 0; r < mappingTable->rowCount(); ++r)
        captions << mappingTable->item(r, 0)->text();
    QCOMPARE(captions, (QStringList{"Nama Murid", "Nombor Sijil Lahir", "Angka Giliran", "Kelas",
                                    "Jantina", "Keturunan", "Agama", "Nama Waris", "Alamat 1",
                                    "Alamat 2", "Poskod", "Bandar", "Negeri", "No Telefon"}));
    QCOMPARE(mappingTable->horizontalHeaderItem(0)->text(), QStringLiteral("Maklumat murid"));
    auto* nama = wizard.findChild<QComboBox*>("map_NamaMurid");
    auto* kelas = wizard.findChild<QComboBox*>("map_Kelas");
    auto* bandar = wizard.findChild<QComboBox*>("map_Bandar");
    // The first entry means that the column is not imported. Index n in these lists is therefore
    // file column n, counted from 1.
    QCOMPARE(test::itemsOf(kelas),
             (QStringList{"(tidak diimport)", "Lajur 1: NamaMurid", "Lajur 2: NoSijilLahir",
                          "Lajur 3: Kelas", "Lajur 4: Jantina", "Lajur 5: Bandar"}));
    // Nothing preset.
    for (const QString& column : PupilImporter::columns())
        QCOMPARE(wizard.findChild<QComboBox*>("map_" + column)->currentIndex(), 0);
    // At least one column has to be mapped before the wizard goes on.
    QVERIFY(!next->isEnabled());
    wizard.findChild<QPushButton*>("propose")->click();
    QCOMPARE(nama->currentText(), QStringLiteral("Lajur 1: NamaMurid"));
    QCOMPARE(wizard.findChild<QComboBox*>("map_NoSijilLahir")->currentText(),
             QStringLiteral("Lajur 2: NoSijilLahir"));
    QCOMPARE(kelas->currentText(), QStringLiteral("Lajur 3: Kelas"));
    QCOMPARE(wizard.findChild<QComboBox*>("map_Jantina")->currentText(),
             QStringLiteral("Lajur 4: Jantina"));
    QCOMPARE(bandar->currentText(), QStringLiteral("Lajur 5: Bandar"));
    // The user drops one proposal and maps another column himself.
    wizard.findChild<QComboBox*>("map_Jantina")->setCurrentIndex(0);
    // File column 1 now feeds both the name and the guardian: a file column may be used twice,
    // while a murid$ column can be filled only once.
    wizard.findChild<QComboBox*>("map_NamaWaris")->setCurrentIndex(1);
    QVERIFY(next->isEnabled());
    test::saveShot(wizard, QStringLiteral("import-mapping.png"));

    wizard.next();
    QCOMPARE(wizard.currentId(), int(TfrmImpotDataMurid::OptionsPage));
    QCOMPARE(wizard.findChild<QLabel*>("trueText")->text(), QStringLiteral("\"True\""));
    QCOMPARE(wizard.findChild<QLabel*>("falseText")->text(), QStringLiteral("\"False\""));
    QCOMPARE(wizard.findChild<QLabel*>("nullText")->text(), QStringLiteral("\"Null\""));
    wizard.findChild<QCheckBox*>("writeLog")->setChecked(true);
    test::saveShot(wizard, QStringLiteral("import-options.png"));

    wizard.next();
    QCOMPARE(wizard.currentId(), int(TfrmImpotDataMurid::ImportPage));
    // Thirty rows without the heading. Five columns are mapped because the dropped Jantina and the
    // added NamaWaris balance each other.
    QCOMPARE(wizard.findChild<QLabel*>("status")->text(),
             QStringLiteral("30 baris fail, 5 lajur dipadankan."));
    QVERIFY(!wizard.button(QWizard::CommitButton)->isEnabled());
    // Reaching the page starts nothing yet; the import waits for the button.
    QCOMPARE(runs, 0);
    wizard.findChild<QPushButton*>("start")->click();
    QCOMPARE(runs, 1);
    QCOMPARE(wizard.findChild<QLabel*>("status")->text(),
             QStringLiteral("Seramai 28 murid telah diimport.\n2 baris ditolak; lihat error.log."));
    // Before the import this button was off, so the summary could not be reached without a result.
    QVERIFY(wizard.button(QWizard::CommitButton)->isEnabled());
    // A second press imports nothing more.
    wizard.findChild<QPushButton*>("start")->click();
    QCOMPARE(runs, 1);
    test::saveShot(wizard, QStringLiteral("import-progress.png"));

    wizard.next();
    QCOMPARE(wizard.currentId(), int(TfrmImpotDataMurid::SummaryPage));
    QCOMPARE(test::itemsOf(wizard.findChild<QListWidget*>("refused")),
             (QStringList{"Baris 11: " + kRefused[0].reason, "Baris 21: " + kRefused[1].reason}));
    QCOMPARE(wizard.button(QWizard::FinishButton)->text(), QStringLiteral("Selesai"));
    test::saveShot(wizard, QStringLiteral("import-summary.png"));

    QStringList stored;
    // Indexes 9 and 19 are the refused pupils. Jantina is null in every row because its proposal
    // was dropped, and the guardian does not show since storedPupils() does not read that column.
    for (int k = 0; k < pupils.size(); ++k)
        if (k != 9 && k != 19)
            stored << QStringList{pupils[k].nama, pupils[k].sijil,  pupils[k].kelas,
                                  "<null>",       pupils[k].bandar, "<null>"}
                          .join(QLatin1Char('|'));
    QCOMPARE(storedPupils(m_db->data()), stored);
    QVERIFY(readText(m_dir->filePath("error.log")).contains("Baris 21: " + kRefused[1].reason));
}

// "Batal Impot" pressed while rows are written: nothing stays, the summary says so, and the
// wizard's own Cancel does not close it meanwhile.
void TestImport::wizardCancel()
{
    QVERIFY(writePupils(path("murid.csv"), Kind::Csv, thirtyPupils()));
    // The function given to the constructor needs the wizard itself, which does not exist yet at
    // that point. The pointer is filled in right after construction and used only once the import
    // runs.
    TfrmImpotDataMurid* shown = nullptr;
    bool closedMeanwhile = false;
    TfrmImpotDataMurid wizard(
        [&](const QList<QStringList>& rows, const QList<ImportColumn>& mapping,
            const PupilImportOptions& options, const PupilImporter::ProgressFunction& progress) {
            PupilImporter importer(m_db->data());
            importer.setBlockSize(5);
            int blocks = 0;
            return importer.run(rows, mapping, options, [&](int done, int total) {
                // At the third report the wizard's own cancel is tried first and must leave the
                // window open; then the page's button is pressed.
                if (++blocks == 3) {
                    shown->reject();
                    // Noted here and checked after the import, because QVERIFY leaves its function
                    // with a plain return, which does not fit one that returns a bool.
                    closedMeanwhile = !shown->isVisible();
                    shown->findChild<QPushButton*>("cancelImport")->click();
                }
                // The button is pressed before progress() is called, and the answer of progress()
                // is what the importer goes by.
                return progress(done, total);
            });
        });
    shown = &wizard;
    wizard.show();
    wizard.findChild<QLineEdit*>("path")->setText(path("murid.csv"));
    wizard.next();
    wizard.next();
    // Index 1 is the first file column, as index 0 stands for not imported. Two mapped columns are
    // enough to reach the import page.
    wizard.findChild<QComboBox*>("map_NamaMurid")->setCurrentIndex(1);
    wizard.findChild<QComboBox*>("map_NoSijilLahir")->setCurrentIndex(2);
    wizard.next();
    wizard.next();
    // The click returns only after the import has ended, so its outcome can be checked at once
    // without waiting for signals.
    wizard.findChild<QPushButton*>("start")->click();
    QVERIFY(!closedMeanwhile);
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.findChild<QLabel*>("status")->text(),
             QStringLiteral("Impot dibatalkan; tiada murid diimport."));
    QCOMPARE(storedPupils(m_db->data()), QStringList());
}

// The same pupils and the same mapping as in the direct tests, now through the tool. It must store
// the same rows, print the summary to its output and the refused lines to its error stream, and
// end with status 0.
void TestImport::cliImport()
{
    const QString config = m_db->writeConfigIni();
    QVERIFY(writePupils(path("murid.xlsx"), Kind::Xlsx, thirtyPupils()));
    const test::CliRun run =
        test::runCli({"--config", config, "--login", "admin1", "import-pupils", path("murid.xlsx"),
                      "--sheet", "1", "--map", kMap, "--log", path("error.log")},
                     kPassword.toUtf8() + "\n");
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains("Seramai 28 murid telah diimport.\n2 baris ditolak; lihat " +
                              path("error.log") + "."),
             qPrintable(run.out));
    QVERIFY2(
        run.err.contains("Baris 11: " + kRefused[0].reason + "\nBaris 21: " + kRefused[1].reason),
        qPrintable(run.err));
    QCOMPARE(storedPupils(m_db->data()), expectedStored(thirtyPupils(), {11, 21}));
    // The log closes with the totals on one line, while the output above puts them on two and
    // names the log file.
    QVERIFY(readText(path("error.log"))
                .endsWith("Seramai 28 murid telah diimport; 2 baris ditolak.\n"));
}

// A Chinese Windows file (code page 936) of two pupils, "张伟" and "李明".
const QByteArray kCp936Pupils("Nama,No Sijil Lahir\r\n\xD5\xC5\xCE\xB0,BQ000001\r\n"
                              "\xC0\xEE\xC3\xF7,BQ000002\r\n");

void TestImport::cliEncodings_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("guessed");
    // Written as UTF-8 bytes, so the expected names do not depend on how this source file is read.
    const QStringList chinese = {QString::fromUtf8("\xE5\xBC\xA0\xE4\xBC\x9F"),
                                 QString::fromUtf8("\xE6\x9D\x8E\xE6\x98\x8E")};
    // Read byte by byte, D5 C5 CE B0 becomes four Latin characters in place of two Chinese ones.
    // The import still succeeds with wrong names, which is why the tool has to say that it
    // guessed.
    QTest::newRow("no --encoding: read as Windows-1252, and said")
        << QStringList()
        << QStringList{QString::fromUtf8("\xC3\x95\xC3\x85\xC3\x8E\xC2\xB0"),
                       QString::fromUtf8("\xC3\x80\xC3\xAE\xC3\x83\xC3\xB7")}
        << true;
    QTest::newRow("--encoding CP936") << QStringList{"--encoding", "CP936"} << chinese << false;
    // A second name for the encoding, in lower case, must lead to the same names.
    QTest::newRow("--encoding gbk") << QStringList{"--encoding", "gbk"} << chinese << false;
}

void TestImport::cliEncodings()
{
    QFETCH(QStringList, extra);
    QFETCH(QStringList, names);
    QFETCH(bool, guessed);
    const QString config = m_db->writeConfigIni();
    QFile f(path("murid.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kCp936Pupils);
    f.close();
    const test::CliRun run =
        test::runCli(QStringList{"--config", config, "--login", "admin1", "import-pupils",
                                 path("murid.csv"), "--map", "NamaMurid=Nama,NoSijilLahir=#2"} +
                         extra,
                     kPassword.toUtf8() + "\n");
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("Seramai 2 murid telah diimport."), qPrintable(run.out));
    // Compared with the flag instead of just looked for, so the notice must also stay away when
    // the encoding was given.
    QCOMPARE(run.out.contains("Pengekodan aksara fail ini diteka sebagai Windows-1252; jika "
                              "teksnya salah, berikan --encoding NAMA (contohnya CP936)."),
             guessed);
    QStringList stored;
    // Fields 0 and 1 are name and birth-certificate number; the other columns are not mapped here.
    for (const QString& row : storedPupils(m_db->data()))
        stored << row.section(QLatin1Char('|'), 0, 1);
    QCOMPARE(stored, (QStringList{names[0] + "|BQ000001", names[1] + "|BQ000002"}));
}

// The first page shows the encoding the file was read in with its first lines; another one
// chosen reads the file again, and one that cannot decode it says so and goes no further.
void TestImport::wizardEncoding()
{
    QFile f(path("murid.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kCp936Pupils);
    f.close();
    TfrmImpotDataMurid wizard(
        [&](const QList<QStringList>& rows, const QList<ImportColumn>& mapping,
            const PupilImportOptions& options, const PupilImporter::ProgressFunction& progress) {
            return PupilImporter(m_db->data()).run(rows, mapping, options, progress);
        });
    wizard.show();
    wizard.findChild<QLineEdit*>("path")->setText(path("murid.csv"));
    auto* encoding = wizard.findChild<QComboBox*>("encoding");
    auto* sample = wizard.findChild<QLabel*>("sample");
    auto* error = wizard.findChild<QLabel*>("error");
    QAbstractButton* next = wizard.button(QWizard::NextButton);
    // The guess is preselected in the list, and the sample below it lets the user see that the
    // names came out wrong.
    QCOMPARE(encoding->currentText(), QStringLiteral("Windows-1252"));
    QVERIFY(sample->isVisible());
    QCOMPARE(sample->text(), QString::fromUtf8("Dibaca sebagai Windows-1252:\n"
                                               "Nama | No Sijil Lahir\n"
                                               "\xC3\x95\xC3\x85\xC3\x8E\xC2\xB0 | BQ000001\n"
                                               "\xC3\x80\xC3\xAE\xC3\x83\xC3\xB7 | BQ000002"));

    // Picks an encoding as a user would: setting the index alone sends no activated(), and without
    // that signal the file would not be read again.
    auto choose = [&](const QString& name) {
        const int at = encoding->findText(name);
        QVERIFY2(at >= 0, qPrintable(name));
        encoding->setCurrentIndex(at);
        emit encoding->activated(at);
    };
    choose(QStringLiteral("GBK"));
    // Row 0 holds the headings, so this is the name of the first pupil, now in Chinese.
    QCOMPARE(wizard.state().sheet->cell(1, 0), QString::fromUtf8("\xE5\xBC\xA0\xE4\xBC\x9F"));
    QCOMPARE(sample->text(), QString::fromUtf8("Dibaca sebagai GBK:\n"
                                               "Nama | No Sijil Lahir\n"
                                               "\xE5\xBC\xA0\xE4\xBC\x9F | BQ000001\n"
                                               "\xE6\x9D\x8E\xE6\x98\x8E | BQ000002"));
    QVERIFY(error->text().isEmpty());
    QVERIFY(next->isEnabled());

    choose(QStringLiteral("UTF-8"));
    // The sheet read before as GBK must be gone; otherwise the next pages would work with rows
    // that no longer match the encoding shown.
    QVERIFY(!wizard.state().sheet);
    QCOMPARE(error->text(),
             QStringLiteral("Fail ini tidak dapat dibaca dengan pengekodan UTF-8: baris 2 "
                            "mengandungi bait yang tidak sah bagi pengekodan itu. Pilih "
                            "pengekodan aksara yang lain."));
    QVERIFY(!sample->isVisible());
    QVERIFY(!next->isEnabled());
    // The list has to stay usable, since choosing another encoding is the way out of this error.
    QVERIFY(encoding->isEnabled());

    choose(QStringLiteral("GBK"));
    QVERIFY(next->isEnabled());
    QCOMPARE(wizard.state().sheet->cell(2, 0), QString::fromUtf8("\xE6\x9D\x8E\xE6\x98\x8E"));
}

void TestImport::cliRefusals_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Used by the rows whose fault lies elsewhere. Giving the column by number keeps a heading
    // that does not match from being the reason.
    const QStringList map = {"--map", "NamaMurid=#1"};
    // The file and the mapping are in order here, so the refusal can come only from the account,
    // which the test creates with level 4.
    QTest::newRow("not an Administrator")
        << "guru4"
        << "murid.csv" << QByteArray("Nama\nALI\n") << map << 1
        << "Anda tidak mempunyai hak untuk\nproses berkenaan. Sila hubungi\nadmin untuk bantuan.";
    // Starts as a zip archive does and goes on with filler, so the beginning looks right and the
    // rest cannot be read.
    QTest::newRow("xlsx cut short")
        << "admin1"
        << "cut.xlsx" << QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x') << map << 1
        << "Fail ini bukan buku kerja Excel (xlsx) yang sah.";
    QTest::newRow("csv with a NUL byte")
        << "admin1"
        << "nul.csv" << QByteArray("Nama\nA\0LI\n", 10) << map << 1
        << "Fail ini mengandungi aksara NUL pada baris 2; ia bukan "
           "fail teks biasa.";
    QTest::newRow("unterminated quote") << "admin1"
                                        << "quote.csv" << QByteArray("Nama\n\"ALI\n") << map << 1
                                        << "Fail ini rosak: tanda petik yang dibuka pada baris 2 "
                                           "tidak ditutup.";
    // 9999 times a value with a comma and then one more value make 10,000 columns, far beyond the
    // 256 allowed.
    QTest::newRow("csv of 10,000 columns") << "admin1"
                                           << "wide.csv" << QByteArray("1,").repeated(9999) + "1\n"
                                           << map << 1 << "Helaian ini melebihi had 256 lajur.";
    QTest::newRow("xls that is really text") << "admin1"
                                             << "text.xls" << QByteArray("Nama\nALI\n") << map << 1
                                             << "Fail ini bukan buku kerja Excel (xls) yang sah.";
    // Supplies the content of a prepared workbook from the test data. A file that cannot be opened
    // gives empty content, so building the table goes on.
    auto hostile = [](const char* name) {
        QFile f(QStringLiteral(MARKORA_TEST_DATA_DIR "/sheets/hostile/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTest::newRow("xls whose sheet's records run past the end of its stream")
        << "admin1"
        << "rosak.xls" << hostile("rows_without_columns.xls") << map << 1
        << "Fail ini bukan buku kerja Excel (xls) yang sah.";
    QTest::newRow("entity expansion in a DTD")
        << "admin1"
        << "entiti.xlsx" << hostile("entities.xlsx") << map << 1
        << "Buku kerja ini mengandungi DTD (pengisytiharan entiti XML) yang tidak dibenarkan; "
           "fail ini tidak dibaca.";
    QTest::newRow("shared string past the end")
        << "admin1"
        << "teks.xlsx" << hostile("shared_index.xlsx") << map << 1
        << "Buku kerja ini rosak: sel A1 merujuk teks kongsi nombor 99 yang tiada.";
    // The same bytes are accepted when the encoding is guessed. One given by name is binding: the
    // file is refused and not read in another way.
    QTest::newRow("CP936 file read as the UTF-8 given")
        << "admin1"
        << "murid.csv" << kCp936Pupils << QStringList{"--encoding", "UTF-8"} + map << 1
        << "Fail ini tidak dapat dibaca dengan pengekodan UTF-8: baris 2 mengandungi bait yang "
           "tidak sah bagi pengekodan itu. Pilih pengekodan aksara yang lain.";
    QTest::newRow("an encoding no converter takes")
        << "admin1"
        << "murid.csv" << QByteArray("Nama\nALI\n") << QStringList{"--encoding", "tiada-99"} + map
        << 1 << "Pengekodan aksara \"tiada-99\" tidak dikenali.";
    QTest::newRow("empty file") << "admin1"
                                << "kosong.csv" << QByteArray() << map << 1 << "Fail ini kosong.";
    QTest::newRow("heading not in the file")
        << "admin1"
        << "murid.csv" << QByteArray("Nama\nALI\n") << QStringList{"--map", "NamaMurid=Murid"} << 1
        << "Tajuk lajur \"Murid\" tiada dalam fail.";
    // Status 2 stands for a command line that is not usable as written, here without a mapping and
    // below with a sheet number of 0. The rows with status 1 have a command that was understood
    // and then refused.
    QTest::newRow("no mapping") << "admin1"
                                << "murid.csv" << QByteArray("Nama\nALI\n") << QStringList() << 2
                                << "import-pupils";
    // Sheets are numbered from 1, so 0 is turned down whatever the file contains.
    QTest::newRow("sheet 0") << "admin1"
                             << "murid.csv" << QByteArray("Nama\nALI\n")
                             << QStringList{"--sheet", "0"} + map << 2
                             << "Nombor helaian tidak sah: 0";
}

// A file refused, a user below Administrator or a mapping that does not fit: a message and
// nothing imported.
void TestImport::cliRefusals()
{
    QFETCH(QString, login);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, extra);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString config = m_db->writeConfigIni();
    {
        // The new account copies the stored password of admin1, so the same password logs in both
        // and the level is what sets them apart. It is created for every row, though only the
        // first one uses it.
        const SqlResult r = SqlStatement::exec(
            m_db->data(),
            QStringLiteral("insert into pengguna$ (namalogin, katalaluan, nama, level, kelas, "
                           "tingkatan) select ?, katalaluan, ?, ?, ?, ? from pengguna$ where "
                           "namalogin = ?"),
            {QStringLiteral("guru4"), QStringLiteral("GURU"), 4, QString(), QString(),
             QStringLiteral("admin1")});
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    QFile f(path(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const test::CliRun run = test::runCli(
        QStringList{"--config", config, "--login", login, "import-pupils", path(file)} + extra,
        kPassword.toUtf8() + "\n");
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The table must be empty for each kind of refusal, also where the first lines of the file
    // could be read.
    QCOMPARE(storedPupils(m_db->data()), QStringList());
}

// The wizard tests show real widgets, so this program needs a full application object. The moc
// file belongs to the test class, which is declared in this source file.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
