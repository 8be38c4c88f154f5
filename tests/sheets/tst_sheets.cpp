// Spreadsheets and delimited text read into rows of cell texts: workbooks written by openpyxl
// and xlwt and part by part (tests/fixtures/sheets/make_fixtures.py), workbooks of the shapes
// other writers give (written here part by part), xls workbooks written record by record here
// (support/BiffWriter), text files of every delimiter and encoding, and hostile files that
// must be refused whole with their message.
#include "sheets/SheetParts.h"
#include "sheets/SheetReader.h"
#include "support/BiffWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

using namespace markora::sheets;

// Gives SheetReader::read() one file after another and compares the rows it returns, or the exact
// error code and Malay message when the file must be refused. The files come from the fixtures
// folder or are built here: writeXlsx() assembles workbooks from XML parts, the biff helpers
// assemble xls records, and write() stores raw bytes in a temporary folder. Most tests are pairs
// in which a _data function lists the cases and the function of the same name reads them. This
// declaration lets SheetLimits be a column type in such a table and has to stand outside any
// namespace.
Q_DECLARE_METATYPE(markora::sheets::SheetLimits)

namespace {

using Rows = QList<QStringList>;

QString fixture(const QString& name)
{
    // The macro has to be a string literal set by the build, because it is joined to "/" at
    // compile time.
    return QStringLiteral(MARKORA_SHEET_FIXTURES "/") + name;
}

QByteArray fileBytes(const QString& path)
{
    // The result is a value, so the QVERIFY macros, which return nothing on failure, cannot be
    // used here. A missing fixture ends the whole run instead of giving an empty array that a
    // later case would misread as an empty file.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing: %s", qPrintable(path));
    return f.readAll();
}

// Writes each UTF-16 code unit as two bytes: "N" becomes 4E 00 in little-endian order and 00 4E in
// big-endian order. No byte order mark is written; callers put it in front themselves, or leave it
// out to test a file without one.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray out;
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
}

// A workbook whose one sheet inflates from a few hundred kilobytes to more than 200 MB.
bool writeZipBomb(const QString& path)
{
    zipFile zf = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    // Writes one complete compressed entry and closes it, because the zip library keeps a single
    // entry open at a time. An early return on failure leaves the archive handle open for the
    // zipClose() at the end of the function.
    auto add = [&](const char* name, const QList<QByteArray>& chunks, int repeat) {
        if (zipOpenNewFileInZip(zf, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_BEST_SPEED) != ZIP_OK)
            return false;
        for (int i = 0; i < repeat; ++i)
            for (const QByteArray& chunk : chunks)
                if (zipWriteInFileInZip(zf, chunk.constData(), unsigned(chunk.size())) != ZIP_OK)
                    return false;
        return zipCloseFileInZip(zf) == ZIP_OK;
    };
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    const QByteArray workbook =
        "<?xml version=\"1.0\"?><workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Bom\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray workbookRels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    // Spaces between rows are legal in the XML, so the part stays well formed while it grows, and
    // a run of one repeated byte compresses to a tiny fraction of its size.
    const QByteArray spaces(1024 * 1024, ' ');
    bool ok = add("_rels/.rels", {rels}, 1) && add("xl/workbook.xml", {workbook}, 1) &&
              add("xl/_rels/workbook.xml.rels", {workbookRels}, 1);
    // Opened directly instead of through add(), since this entry needs a head, many repeats of one
    // block and a tail.
    ok = ok && zipOpenNewFileInZip(zf, "xl/worksheets/sheet1.xml", nullptr, nullptr, 0, nullptr, 0,
                                   nullptr, Z_DEFLATED, Z_BEST_SPEED) == ZIP_OK;
    const QByteArray head = "<?xml version=\"1.0\"?><worksheet "
                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                            "main\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    ok = ok && zipWriteInFileInZip(zf, head.constData(), unsigned(head.size())) == ZIP_OK;
    // 210 blocks of 1,048,576 bytes make 220,200,960 bytes, past 200 MB whichever way a megabyte
    // is counted. The same block is written each time, so the test never holds the unpacked size
    // in memory.
    for (int i = 0; ok && i < 210; ++i)
        ok = zipWriteInFileInZip(zf, spaces.constData(), unsigned(spaces.size())) == ZIP_OK;
    const QByteArray tail = "</sheetData></worksheet>";
    ok = ok && zipWriteInFileInZip(zf, tail.constData(), unsigned(tail.size())) == ZIP_OK &&
         zipCloseFileInZip(zf) == ZIP_OK;
    // zipClose() stands on the left of && so that it runs even after a failed write; the other way
    // round the handle would stay open.
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

// The parts of a one-sheet workbook as a case changes them.
struct XlsxParts
{
    QByteArray sheetData;      // the rows
    QByteArray afterSheetData; // what follows them in the sheet (merged ranges)
    QByteArray sharedStrings;  // the <si> items; empty: no shared strings
    QByteArray styles;         // the styleSheet's elements; empty: no styles
    QByteArray workbookPr;     // the workbook's properties' attributes (date1904="1")
    // With false the relationships are still written, so the reader is pointed to parts that the
    // archive lacks. It has an effect only when sharedStrings or styles is filled in.
    bool partsThere = true;    // false: the relationships name the two parts above, absent
    char separator = '/';      // between the folders of the entries' names
};

// The styles of cells whose number formats are the built-in `ids`, with the custom formats
// `custom` (id, code) declared.
QByteArray stylesXml(const QList<int>& ids, const QList<std::pair<int, QByteArray>>& custom = {})
{
    // A cell's s attribute is a position in cellXfs, so the order of ids decides what s="0", s="1"
    // and so on mean. For ids {0, 14} a cell with s="1" has format 14, a date.
    QByteArray out;
    if (!custom.isEmpty()) {
        out += "<numFmts count=\"" + QByteArray::number(custom.size()) + "\">";
        // The code goes into the attribute as it stands, so callers have to write quotes in it as
        // &quot; already.
        for (const auto& [id, code] : custom)
            out +=
                "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"" + code + "\"/>";
        out += "</numFmts>";
    }
    // The cellStyleXfs list comes first and holds a date format on purpose. A reader that counted
    // its entry as a cell format would shift every index by one and show general numbers as dates.
    out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs>";
    for (const int id : ids)
        out += "<xf numFmtId=\"" + QByteArray::number(id) + "\" xfId=\"0\"/>";
    return out + "</cellXfs>";
}

// Builds a minimal workbook with one sheet named "Data" and lets the filled fields of x decide
// which optional parts exist. Texts are inserted without escaping, so a case can supply any XML it
// needs. Returns false when any step of writing the archive fails.
bool writeXlsx(const QString& path, const XlsxParts& x)
{
    zipFile zf = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    const QByteArray relsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
    const QByteArray docNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    QByteArray workbookRels = "<Relationships xmlns=\"" + relsNs +
                              "\"><Relationship Id=\"rId1\" Type=\"" + docNs +
                              "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // Whether a relationship is written depends on the content alone, while the part itself also
    // needs partsThere further down. That difference is what creates references to absent parts.
    const bool shared = !x.sharedStrings.isEmpty();
    const bool styled = !x.styles.isEmpty();
    if (shared)
        workbookRels += "<Relationship Id=\"rId2\" Type=\"" + docNs +
                        "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    if (styled)
        workbookRels +=
            "<Relationship Id=\"rId3\" Type=\"" + docNs + "/styles\" Target=\"styles.xml\"/>";
    workbookRels += "</Relationships>";
    QList<std::pair<QByteArray, QByteArray>> parts = {
        {"_rels/.rels", "<Relationships xmlns=\"" + relsNs +
                            "\"><Relationship Id=\"rId1\" Type=\"" + docNs +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + mainNs + "\" xmlns:r=\"" + docNs +
                                "\"><workbookPr " + x.workbookPr +
                                "/><sheets><sheet name=\"Data\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", workbookRels},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + mainNs + "\"><sheetData>" +
                                         x.sheetData + "</sheetData>" + x.afterSheetData +
                                         "</worksheet>"}};
    if (shared && x.partsThere)
        parts.append({"xl/sharedStrings.xml",
                      "<sst xmlns=\"" + mainNs + "\">" + x.sharedStrings + "</sst>"});
    if (styled && x.partsThere)
        parts.append({"xl/styles.xml",
                      "<styleSheet xmlns=\"" + mainNs + "\">" + x.styles + "</styleSheet>"});
    bool ok = true;
    // Each pair is copied, so changing the separator touches the entry's name only. The targets
    // inside the relationship parts keep their forward slashes, and the reader has to match the
    // two.
    for (auto [name, data] : parts) {
        name.replace('/', x.separator);
        // The chain stops at the first failure and ok then stays false, so no later entry is begun
        // after an error.
        ok = ok &&
             zipOpenNewFileInZip(zf, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                 Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK &&
             zipWriteInFileInZip(zf, data.constData(), unsigned(data.size())) == ZIP_OK &&
             zipCloseFileInZip(zf) == ZIP_OK;
    }
    // Closes the archive in any case and only then counts the earlier result, so a failed entry
    // does not leak the handle.
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

// A workbook of one sheet whose sheetData holds rows.
bool writeSheetXlsx(const QString& path, const QByteArray& rows)
{
    XlsxParts parts;
    parts.sheetData = rows;
    return writeXlsx(path, parts);
}

// An xls whose directory entry for the workbook stream claims a name of 65,535 bytes (the
// entry holds 64): the library reading xls copies past its buffer on such a name.
QByteArray longDirectoryName(QByteArray xls)
{
    // The file's numbers are little-endian. Each byte goes through uchar first, since a plain char
    // of 0x80 or more could be negative and would spoil the combined value.
    auto u16 = [&](qsizetype at) { return quint16(uchar(xls[at]) | uchar(xls[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return quint32(u16(at) | quint32(u16(at + 2)) << 16); };
    // The header stores the sector size as a power of two: a shift of 9 gives 512 bytes.
    const qsizetype sectorSize = qsizetype(1) << u16(30);
    // Sector 0 starts right after the 512-byte header, so a directory in sector 3 of a file with
    // 512-byte sectors starts at 512 + 3 * 512 = 2048.
    const qsizetype directory = 512 + qsizetype(u32(48)) * sectorSize;
    // Directory entries are 128 bytes long and keep the length of their name in the two bytes
    // after the 64-byte name field. Skipping one entry, the root, gives the workbook stream's.
    const qsizetype nameLength = directory + 128 + 64; // the second entry: "Workbook"
    xls[nameLength] = '\xFF';
    xls[nameLength + 1] = '\xFF';
    return xls;
}

// An xls whose workbook stream lies in the mini stream, cut `beyond` bytes after the stream's
// last byte (before it when negative), where the padding of its sectors would follow.
QByteArray endingAfterMiniStream(const QByteArray& xls, int beyond)
{
    // Reads a little-endian number by starting from its highest byte, at + 3, and shifting it up
    // as the lower ones follow.
    auto u32 = [&](qsizetype at) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | uchar(xls[at + i]);
        return v;
    };
    // Takes sectors of 512 bytes for granted, which holds for the files this is used on, those of
    // biff::xlsFile().
    const qsizetype directory = 512 + qsizetype(u32(48)) * 512;
    const quint32 cutoff = u32(56);
    // The root entry's start sector is where the mini stream begins in the file. The workbook's
    // own start, read from the second entry, counts blocks of 64 bytes inside that mini stream and
    // not sectors of the file.
    const qsizetype miniStart = 512 + qsizetype(u32(directory + 116)) * 512;
    const quint32 start = u32(directory + 128 + 116);
    const quint32 size = u32(directory + 128 + 120);
    // With the mini stream at byte 2048, a start block of 2 and a size of 700, the stream's last
    // byte lies just before 2048 + 128 + 700 = 2876. The sum assumes that the blocks follow one
    // another in the file.
    const qsizetype end = miniStart + qsizetype(start) * 64 + size;
    // A stream of the cutoff size or more would lie in ordinary sectors, which makes the offsets
    // above meaningless. A cut at or past the file's end would remove nothing. Either would make
    // the case test something else, so the run ends.
    if (size >= cutoff || end + beyond >= xls.size())
        qFatal("the stream is not the last one in the mini stream, or has no padding after it");
    return xls.first(end + beyond);
}

// Rows stop at their last filled cell: the fourth has two cells, and the two empty rows in the
// middle are kept as empty lists. Empty cells before a filled one stay as empty texts, as in the
// row of "tidak hadir".
const Rows marksRows = {
    {"Nama", "Markah", "Lulus"},
    {"Ali bin Abu", "85", "TRUE"},
    {"Siti Nurhaliza", "72.5", "FALSE"},
    {"Chong Wei", "90"},
    {},
    {},
    {"Muthu a/l Rajan", "", "", "tidak hadir"},
    {"Ali bin Abu", "0.1", "120304105678", "-3.25"},
};

} // namespace

// Allows XlsxParts as a column type in xlsxShapes_data(). It stands after the unnamed namespace
// because the macro has to be used at global scope and needs the complete type.
Q_DECLARE_METATYPE(XlsxParts)

class TestSheets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void workbooks_data();
    void workbooks();
    void xlsxShapes_data();
    void xlsxShapes();
    void readersAgree_data();
    void readersAgree();
    void chosenSheet_data();
    void chosenSheet();
    void numberText_data();
    void numberText();
    void textFiles_data();
    void textFiles();
    void encodingNames_data();
    void encodingNames();
    void undecodableText_data();
    void undecodableText();
    void offeredEncodings();
    void cellAtTheLimit();
    void usedRangeWithoutColumns();
    void hostileFiles_data();
    void hostileFiles();
    void xlsRecords_data();
    void xlsRecords();
    void xlsRefused_data();
    void xlsRefused();
    void xlsTimeLimit();

private:
    QString write(const QString& name, const QByteArray& bytes);
    // Holds the files the tests write and removes them when the test object is destroyed. Its path
    // is needed by the _data functions as well as by the tests.
    QTemporaryDir m_dir;
    // Written once in initTestCase(), which QtTest runs before any _data function, so
    // hostileFiles_data() can use the path.
    QString m_bomb;
};

// Returns the path so that a call can stand directly in a data row. A _data function runs to its
// end before its first row is tested, so files written there need different names; a test body may
// reuse one name, since it reads the file at once and Truncate leaves no tail of a longer
// predecessor.
QString TestSheets::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestSheets::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_bomb = m_dir.filePath(QStringLiteral("bomb.xlsx"));
    QVERIFY(writeZipBomb(m_bomb));
    // The packed file stays under 2 MiB, which shows that the later refusal is about the unpacked
    // size and not about the size of the file on disk.
    QVERIFY(QFileInfo(m_bomb).size() < 2 * 1024 * 1024);
}

void TestSheets::workbooks_data()
{
    QTest::addColumn<QString>("path");
    // The format travels as an int, so the enum needs no metatype declaration; the test converts
    // the result in the same way.
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("sheetNames");
    QTest::addColumn<Rows>("rows");

    const QStringList twoSheets = {"Markah", "Murid"};
    QTest::newRow("openpyxl: inline strings, numbers, booleans, gaps, first of two sheets")
        << fixture("marks.xlsx") << int(SheetFormat::Xlsx) << twoSheets << marksRows;
    QTest::newRow("by hand: shared and rich strings, 85.0, formulas, rows without references")
        << fixture("handmade.xlsx") << int(SheetFormat::Xlsx) << QStringList{"Data"}
        << Rows{{"Nama", "Markah"},
                {"Nur Aisyah", "Sembilan", "85", "Nur Aisyah", "#DIV/0!", "", "2"},
                {"Tan & Lim <5>", "0.0015"}};
    QTest::newRow("xlwt: text, whole and decimal numbers, gaps, first of two sheets")
        << fixture("marks.xls") << int(SheetFormat::Xls) << twoSheets
        << Rows{{"Nama", "Markah"},
                {"Ali bin Abu", "85"},
                {"Siti Nurhaliza", "72.5"},
                {"Chong Wei", "90"},
                {},
                {},
                {"Muthu a/l Rajan", "", "tidak hadir"},
                {"", "0.1", "120304105678"}};
    // Only the sheet asked for has to be whole. The same fixture is refused in xlsRefused_data()
    // when its second sheet is requested.
    QTest::newRow("xls whose second sheet is damaged: the first read whole")
        << fixture("hostile/broken_records.xls") << int(SheetFormat::Xls) << twoSheets
        << Rows{{"Nama", "Markah"},
                {"Ali bin Abu", "85"},
                {"Siti Nurhaliza", "72.5"},
                {"Chong Wei", "90"},
                {},
                {},
                {"Muthu a/l Rajan", "", "tidak hadir"},
                {"", "0.1", "120304105678"}};
    // A workbook is read as what it holds, whatever its name says.
    QTest::newRow("an xlsx named .xls") << write("renamed.xls", fileBytes(fixture("marks.xlsx")))
                                        << int(SheetFormat::Xlsx) << twoSheets << marksRows;
}

void TestSheets::workbooks()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    QFETCH(QStringList, sheetNames);
    QFETCH(Rows, rows);

    // Read without options, so the first sheet is expected and its index is checked as 0.
    const SheetReadResult result = SheetReader::read(path);
    // This check has to come before the others, because it returns on failure and so guards the
    // uses of result.sheet below.
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.error, SheetError::None);
    QCOMPARE(int(result.sheet->format), format);
    QCOMPARE(result.sheet->sheetNames, sheetNames);
    QCOMPARE(result.sheet->sheetIndex, 0);
    // Rows end at their last cell, and the sheet at its last row.
    QCOMPARE(result.sheet->rows, rows);
}

void TestSheets::xlsxShapes_data()
{
    QTest::addColumn<XlsxParts>("parts");
    QTest::addColumn<Rows>("rows");

    // The style argument is a position in the list given to stylesXml() and not a format number:
    // "1" means the second format of that block.
    auto cell = [](const char* ref, const char* style, const char* value) {
        return QByteArray("<c r=\"") + ref + "\" s=\"" + style + "\"><v>" + value + "</v></c>";
    };
    {
        // Styles: 0 general, 1 date, 2 date and time, 3 h:mm, 4 text (@).
        XlsxParts x;
        // The five built-in formats give positions 0 to 4. The cell with style 9 below points past
        // them and is expected to show its plain number.
        x.styles = stylesXml({0, 14, 22, 20, 49});
        x.sharedStrings = "<si><t>Tarikh</t></si>";
        // The number counts days and its fraction is the time: 45366.75 is 18:00 on 2024-03-15,
        // and 0.3541666666666667 of a day is 8.5 hours. A date format drops the time, so 45366.99
        // stays on the 15th, but 45366.999999999 is less than a millisecond short of midnight and
        // becomes the 16th.
        x.sheetData = "<row r=\"1\">" + cell("A1", "1", "45366") + cell("B1", "2", "45366.75") +
                      cell("C1", "3", "0.3541666666666667") + cell("D1", "0", "45366") +
                      "<c r=\"E1\"><v>45366</v></c>" + cell("F1", "4", "45366") +
                      cell("G1", "9", "45366") + cell("H1", "1", "45366.99") +
                      cell("I1", "1", "45366.999999999") + "</row><row r=\"2\">" +
                      cell("A2", "1", "1") + cell("B2", "1", "59") + cell("C2", "1", "60") +
                      cell("D2", "1", "61") + cell("E2", "1", "-1") +
                      cell("F2", "2", "45366.999999999") + cell("G2", "1", "2958466") +
                      cell("H2", "1", "0.5") + cell("I2", "3", "0.5") +
                      "</row><row r=\"3\"><c r=\"A3\" s=\"1\" t=\"s\"><v>0</v></c>"
                      "<c r=\"B3\" s=\"1\" t=\"str\"><f>A3</f><v>45366</v></c></row>";
        // The second row holds the edges. Day 60 would be 29 February 1900, which did not exist,
        // so the number is kept, while 59 and 61 are the real days around it. A negative number, a
        // day past the year 9999 and a fraction without a day under a date-only format also stay
        // numbers. Text cells ignore their date style.
        QTest::newRow("numbers under built-in date and time formats")
            << x
            << Rows{{"2024-03-15", "2024-03-15 18:00:00", "08:30:00", "45366", "45366", "45366",
                     "45366", "2024-03-15", "2024-03-16"},
                    {"1900-01-01", "1900-02-28", "60", "1900-03-01", "-1", "2024-03-16 00:00:00",
                     "2958466", "0.5", "12:00:00"},
                    {"Tarikh", "45366"}};
    }
    {
        // Date cells: ISO 8601 texts, given as numbers under a date format are.
        auto dateCell = [](const char* value) {
            return QByteArray("<c t=\"d\"><v>") + value + "</v></c>";
        };
        XlsxParts x;
        x.styles = stylesXml({0, 14});
        // Accepted texts are brought into the form that formatted numbers get: fractions of a
        // second are cut, so 51.894 becomes 51, missing seconds become 00, and the T, a final Z
        // and surrounding spaces disappear. The second row shows texts that fail the check, such
        // as 29 February 2023, hour 24 or an offset of +08:00; they come back unchanged.
        x.sheetData = "<row r=\"1\">" + dateCell("2021-12-31T23:44:51.894") +
                      dateCell("2021-12-31") + dateCell("2024-02-29T00:00:00") + dateCell("08:30") +
                      dateCell("T13:05:09.5") + dateCell("2024-03-15T08:30Z") +
                      "<c t=\"d\" s=\"1\"><v> 2024-03-15 07:00:01 </v></c>" +
                      "</row><row r=\"2\">" + dateCell("2023-02-29") +
                      dateCell("2024-03-15T24:00:00") + dateCell("2024-3-15") +
                      dateCell("2024-03-15T08:30+08:00") + dateCell("45366") + "</row>";
        QTest::newRow("date cells of ISO 8601 text")
            << x
            << Rows{{"2021-12-31 23:44:51", "2021-12-31", "2024-02-29 00:00:00", "08:30:00",
                     "13:05:09", "2024-03-15 08:30:00", "2024-03-15 07:00:01"},
                    {"2023-02-29", "2024-03-15T24:00:00", "2024-3-15", "2024-03-15T08:30+08:00",
                     "45366"}};
    }
    {
        // Each code tests which letters count as date or time letters. The d of [Red], the quoted
        // " hari", the escaped d and the M in [$RM-43E] do not, so those cells stay numbers. [h]
        // and [MM] do count, being one time letter in brackets, while the mixed [hm] does not.
        const QList<std::pair<int, QByteArray>> custom = {
            {164, "dd/mm/yyyy;@"},
            {165, "[Red]#,##0.00"},
            {166, "0.00&quot; hari&quot;"},
            {167, "#,##0.00\\d"},
            {168, "d/m/yy h:mm AM/PM"},
            {169, "mmm-yy"},
            {170, "mm:ss"},
            {171, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* &quot;-&quot;_);_(@_)"},
            {172, "[$-409]d-mmm-yyyy"},
            {173, "General"},
            {174, "HH:MM"},
            {175, "YYYY-MM-DD"},
            {176, "[$RM-43E]#,##0.00"},
            {177, "[h]"},
            {178, "[MM]"},
            {179, "[hm]0"}};
        QList<int> ids;
        QByteArray row = "<row r=\"1\">";
        // Cell i uses style i, which stands for custom[i], so the expected row below has to keep
        // the order of the list. All cells hold 45366.75, so only the format can make a
        // difference.
        for (int i = 0; i < custom.size(); ++i) {
            ids << custom[i].first;
            row += "<c s=\"" + QByteArray::number(i) + "\"><v>45366.75</v></c>";
        }
        XlsxParts x;
        x.styles = stylesXml(ids, custom);
        x.sheetData = row + "</row>";
        QTest::newRow("numbers under custom formats: tokens outside quotes and brackets")
            << x
            << Rows{{"2024-03-15", "45366.75", "45366.75", "45366.75", "2024-03-15 18:00:00",
                     "2024-03-15", "18:00:00", "45366.75", "2024-03-15", "45366.75", "18:00:00",
                     "2024-03-15", "45366.75", "18:00:00", "18:00:00", "45366.75"}};
    }
    // The flag is an XML boolean, which may be written in either of these ways, and both have to
    // switch the calendar.
    for (const char* flag : {"1", "true"}) {
        XlsxParts x;
        x.workbookPr = QByteArray("date1904=\"") + flag + "\"";
        x.styles = stylesXml({0, 14, 22});
        // Counting from 1904 starts at day 0, so 0.5 is noon on 1904-01-01. 43904 is the same day
        // as 45366 in the 1900 calendar, 1,462 days lower; read with the wrong calendar it would
        // come out about four years early.
        x.sheetData = "<row r=\"1\">" + cell("A1", "1", "43904") + cell("B1", "2", "0.5") +
                      cell("C1", "0", "43904") + "</row>";
        QTest::addRow("the 1904 date system (date1904=\"%s\")", flag)
            << x << Rows{{"2024-03-15", "1904-01-01 12:00:00", "43904"}};
    }
    {
        XlsxParts x;
        x.sharedStrings = "<si><t>Nama_x000D__x000A_Murid</t></si>"
                          "<si><t>a_x005F_x0041_</t></si>"
                          "<si><t>_x0041_hmad</t></si>"
                          "<si><t>caf_x00e9_</t></si>"
                          "<si><t>_xZZ41_ dan _x004</t></si>"
                          "<si><r><t>Siti_x0020_</t></r><r><t>Aminah</t></r></si>"
                          "<si><t>_x0000_</t></si>";
        x.sheetData =
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
            "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c>"
            "<c r=\"E1\" t=\"s\"><v>4</v></c><c r=\"F1\" t=\"s\"><v>5</v></c>"
            "<c r=\"G1\" t=\"s\"><v>6</v></c></row><row r=\"2\"><c r=\"A2\" "
            "t=\"inlineStr\"><is><t>Tan_x0026_Lim</t></is></c></row>";
        // An escape is decoded once: _x005F_ is an underscore, so "a_x005F_x0041_" gives
        // "a_x0041_" and not "aA". Sequences that are not four hexadecimal digits between the
        // marks stay as typed, and so does _x0000_, which would otherwise put a NUL into a cell.
        QTest::newRow("escaped characters in shared and inline strings")
            << x
            << Rows{{"Nama\r\nMurid", "a_x0041_", "Ahmad", QString::fromUtf8("caf\xC3\xA9"),
                     "_xZZ41_ dan _x004", "Siti Aminah", "_x0000_"},
                    {"Tan&Lim"}};
    }
    {
        XlsxParts x;
        x.sheetData =
            "<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>0</v></c>"
            "<c r=\"C1\" t=\"b\"><v>true</v></c><c r=\"D1\" t=\"b\"><v>false</v></c>"
            "<c r=\"E1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
            "<c r=\"F1\" t=\"e\"><v>#N/A</v></c>"
            "<c r=\"G1\" t=\"str\"><f>\"x\"</f><v>teks</v></c></row>";
        QTest::newRow("booleans and errors")
            << x << Rows{{"TRUE", "FALSE", "TRUE", "FALSE", "#DIV/0!", "#N/A", "teks"}};
    }
    {
        XlsxParts x;
        // Item 0 has a visible text on purpose. If an empty or blank index were converted to 0,
        // the cells A1, C1 and D1 would show "x" instead of being empty.
        x.sharedStrings = "<si><t>x</t></si>";
        x.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v></v></c><c r=\"B1\" t=\"s\"><v>0</v></c>"
                      "<c r=\"C1\" t=\"s\"><v/></c><c r=\"D1\" t=\"s\"><v> </v></c>"
                      "<c r=\"E1\" t=\"s\"><v>0</v></c></row>";
        QTest::newRow("shared-string cells with an empty value")
            << x << Rows{{"", "x", "", "", "x"}};
    }
    {
        XlsxParts x;
        x.sheetData = "<row r=\"2\"><c r=\"c2\"><v>5</v></c><c r=\"e2\"><v>6</v></c></row>"
                      "<row r=\"3\"><c r=\"aA3\"><v>7</v></c></row>";
        // Row 1 is absent from the sheet but still takes its place as an empty row. "aA" is column
        // 27, index 26, so the third row has 26 empty cells before its value.
        Rows rows{{}, {"", "", "5", "", "6"}, QStringList(27)};
        rows[2][26] = "7";
        QTest::newRow("lowercase cell references") << x << rows;
    }
    {
        XlsxParts x;
        x.sheetData = "<row r=\"1\"><c r=\"B1\"><v>1</v></c><c><v>2</v></c><c r=\"7\"><v>3</v></c>"
                      "<c r=\"\"><v>4</v></c></row><row><c><v>5</v></c><c r=\"2\"><v>6</v></c>"
                      "</row>";
        // After B1 the next cells go to C, D and E, even where the reference is "7" or empty. A
        // row without a number follows the one before it, so its cells start again at column A of
        // row 2.
        QTest::newRow("cells without a reference or without its letters follow the one before")
            << x << Rows{{"", "1", "2", "3", "4"}, {"5", "6"}};
    }
    {
        XlsxParts x;
        x.sharedStrings = "<si><t>tiada</t></si>";
        x.styles = stylesXml({0, 14});
        x.partsThere = false;
        x.sheetData = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45366</v></c><c r=\"B1\" "
                      "t=\"inlineStr\"><is><t>x</t></is></c></row>";
        // Without the styles part no format is known, so the date style has no effect and the
        // number is shown plainly. The inline text needs no shared strings. The workbook is read
        // all the same, because no cell refers to the absent table; hostileFiles_data() has the
        // case where one does.
        QTest::newRow("relationships to shared strings and styles that are not there")
            << x << Rows{{"45366", "x"}};
    }
    {
        XlsxParts x;
        x.separator = '\\';
        x.sharedStrings = "<si><t>Nama</t></si>";
        x.styles = stylesXml({0, 14});
        x.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
                      "s=\"1\"><v>45366</v></c></row>";
        // A date and a shared text are expected here, so the test fails unless both optional parts
        // were found under their backslash names too.
        QTest::newRow("zip entries named with backslashes") << x << Rows{{"Nama", "2024-03-15"}};
    }
    {
        XlsxParts x;
        x.sheetData = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c>"
                      "<c r=\"C1\"><v>3</v></c></row>"
                      "<row r=\"2\"><c r=\"A2\"><v>4</v></c><c r=\"B2\"><v>5</v></c></row>"
                      "<row r=\"3\"><c r=\"C3\"><v>6</v></c></row>"
                      "<row r=\"4\"><c r=\"C4\"><v>7</v></c><c r=\"D4\"><v>8</v></c></row>";
        x.afterSheetData = "<mergeCells count=\"5\"><mergeCell ref=\"A1:B2\"/><mergeCell "
                           "ref=\"c3:c4\"/><mergeCell ref=\"D4\"/><mergeCell ref=\"E1:E9\"/>"
                           "<mergeCell ref=\"A10:XFD1048576\"/><mergeCell ref=\"rosak\"/>"
                           "</mergeCells>";
        // B1, A2 and B2 lie under A1:B2 and are dropped although they hold values, which leaves
        // row 2 empty; C4 goes under C3. A range of one cell hides nothing. Ranges over empty
        // cells add no rows or columns, and a reference that cannot be parsed is passed over.
        QTest::newRow("merged ranges: only the first cell of each is read")
            << x << Rows{{"1", "", "3"}, {}, {"", "", "6"}, {"", "", "", "8"}};
    }
}

void TestSheets::xlsxShapes()
{
    QFETCH(XlsxParts, parts);
    QFETCH(Rows, rows);
    const QString path = m_dir.filePath(QStringLiteral("shape.xlsx"));
    // The data rows share one file name, so the workbook of the row before is removed before the
    // next one is written.
    QFile::remove(path);
    QVERIFY(writeXlsx(path, parts));
    const SheetReadResult result = SheetReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.sheet->rows, rows);
}

namespace biff = markora::test::biff;

// The same cells written as an Excel 97-2003 workbook and as an xlsx read the same: booleans,
// error texts, numbers shown as dates and times (the cell formats of biff::xlsFile: 0 general,
// 1 built-in date, 2 "dd/mm/yyyy", 3 "h:mm", 4 "yyyy-mm-dd hh:mm:ss", 5 a number in words).
void TestSheets::readersAgree_data()
{
    QTest::addColumn<QByteArray>("xlsCells");
    QTest::addColumn<QByteArray>("xlsxCells");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QStringList>("cells");

    // The xls side uses two kinds of record, a plain boolean and a formula with a cached result.
    // Only the cached value counts, since neither reader is expected to work out the formula.
    QTest::newRow("booleans, plain and of formulas")
        << biff::boolErr(0, 0, 1, false) + biff::boolErr(0, 1, 0, false) +
               biff::formulaBool(0, 2, true) + biff::formulaBool(0, 3, false)
        << QByteArray("<c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>0</v></c>"
                      "<c r=\"C1\" t=\"b\"><f>1=1</f><v>1</v></c>"
                      "<c r=\"D1\" t=\"b\"><f>1=2</f><v>0</v></c>")
        << false << QStringList{"TRUE", "FALSE", "TRUE", "FALSE"};

    const QList<std::pair<int, const char*>> errors = {
        {0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
        {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"}};
    QByteArray xls;
    QByteArray xlsx;
    QStringList texts;
    for (int c = 0; c < errors.size(); ++c) {
        // Odd columns carry the error as a formula's result and even ones as a plain cell, so both
        // kinds of record are covered in one row.
        xls += c % 2 ? biff::formulaError(0, c, errors[c].first)
                     : biff::boolErr(0, c, errors[c].first, true);
        xlsx += "<c t=\"e\"><v>" + QByteArray(errors[c].second) + "</v></c>";
        texts << QString::fromLatin1(errors[c].second);
    }
    QTest::newRow("errors, plain and of formulas") << xls << xlsx << false << texts;

    auto xlsxNumber = [](const char* value, int style) {
        return "<c s=\"" + QByteArray::number(style) + "\"><v>" + value + "</v></c>";
    };
    QTest::newRow("numbers shown as dates and times")
        << biff::number(0, 0, 45366, 1) + biff::number(0, 1, 45366, 2) +
               biff::number(0, 2, 0.3541666666666667, 3) + biff::number(0, 3, 45366.75, 4) +
               biff::number(0, 4, 45366.75, 5) + biff::number(0, 5, 45366, 0) +
               biff::formulaNumber(0, 6, 45366.5, 4)
        << xlsxNumber("45366", 1) + xlsxNumber("45366", 2) + xlsxNumber("0.3541666666666667", 3) +
               xlsxNumber("45366.75", 4) + xlsxNumber("45366.75", 5) + xlsxNumber("45366", 0) +
               "<c s=\"4\"><f>A1+0.5</f><v>45366.5</v></c>"
        << false
        << QStringList{"2024-03-15", "2024-03-15", "08:30:00",           "2024-03-15 18:00:00",
                       "45366.75",   "45366",      "2024-03-15 12:00:00"};
    // The same edges as in xlsxShapes_data(), now required of both formats: 60 and 0.5 stay
    // numbers under a date format, and a value just short of midnight becomes the next day in
    // both.
    QTest::newRow("dates at the edges of the 1900 calendar")
        << biff::number(0, 0, 60, 1) + biff::number(0, 1, 0.5, 1) + biff::number(0, 2, 61, 1) +
               biff::number(0, 3, 45366.999999999, 1) + biff::number(0, 4, -1, 1) +
               biff::number(0, 5, 1, 1)
        << xlsxNumber("60", 1) + xlsxNumber("0.5", 1) + xlsxNumber("61", 1) +
               xlsxNumber("45366.999999999", 1) + xlsxNumber("-1", 1) + xlsxNumber("1", 1)
        << false << QStringList{"60", "0.5", "1900-03-01", "2024-03-16", "-1", "1900-01-01"};
    QTest::newRow("the 1904 date system")
        << biff::number(0, 0, 43904, 1) + biff::number(0, 1, 0.5, 4)
        << xlsxNumber("43904", 1) + xlsxNumber("0.5", 4) << true
        << QStringList{"2024-03-15", "1904-01-01 12:00:00"};
}

void TestSheets::readersAgree()
{
    QFETCH(QByteArray, xlsCells);
    QFETCH(QByteArray, xlsxCells);
    QFETCH(bool, date1904);
    QFETCH(QStringList, cells);

    const QString xlsPath =
        write("agree.xls", biff::xlsFile(xlsCells, date1904 ? biff::record(0x0022, biff::u16(1))
                                                            : QByteArray()));
    XlsxParts x;
    // The order has to match the cell formats of biff::xlsFile() one for one, because both cell
    // lists of a data row use the same style numbers. Changing either side alone would compare
    // cells under different formats.
    x.styles = stylesXml({0, 14, 164, 165, 166, 167}, {{164, "dd/mm/yyyy"},
                                                       {165, "h:mm"},
                                                       {166, "yyyy-mm-dd hh:mm:ss"},
                                                       {167, "0.00&quot; hari&quot;;[Red]-0.00"}});
    x.sheetData = "<row r=\"1\">" + xlsxCells + "</row>";
    if (date1904)
        x.workbookPr = "date1904=\"1\"";
    const QString xlsxPath = m_dir.filePath(QStringLiteral("agree.xlsx"));
    QFile::remove(xlsxPath);
    QVERIFY(writeXlsx(xlsxPath, x));

    const SheetReadResult fromXls = SheetReader::read(xlsPath);
    const SheetReadResult fromXlsx = SheetReader::read(xlsxPath);
    QVERIFY2(fromXls.ok(), qPrintable(fromXls.message));
    QVERIFY2(fromXlsx.ok(), qPrintable(fromXlsx.message));
    // Both results are compared with the expected row and not just with each other, so a mistake
    // that the two readers share would still show.
    QCOMPARE(fromXls.sheet->rows, Rows{cells});
    QCOMPARE(fromXlsx.sheet->rows, Rows{cells});
}

void TestSheets::chosenSheet_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("message");

    const Rows murid = {{"Kelas", "4 Bestari"}};
    // The same cases run on both formats, because the two fixtures hold the same sheet names. An
    // index of -1 stands for "no position given", and positions count from 0 while the message
    // counts from 1: index 5 is reported as "ke-6".
    for (const char* file : {"marks.xlsx", "marks.xls"}) {
        const QString path = fixture(QString::fromLatin1(file));
        QTest::addRow("%s: second by position", file) << path << 1 << QString() << murid << "";
        QTest::addRow("%s: by name", file) << path << -1 << "Murid" << murid << "";
        QTest::addRow("%s: a name not there", file)
            << path << -1 << "Tiada" << Rows{} << "Helaian \"Tiada\" tiada dalam buku kerja ini.";
        QTest::addRow("%s: a position past the end", file)
            << path << 5 << QString() << Rows{} << "Buku kerja ini tiada helaian ke-6.";
    }
}

void TestSheets::chosenSheet()
{
    QFETCH(QString, path);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(Rows, rows);
    QFETCH(QString, message);

    SheetReadOptions options;
    // For -1 the option keeps its default, so the choice rests on the name alone.
    if (index >= 0)
        options.sheetIndex = index;
    options.sheetName = name;
    const SheetReadResult result = SheetReader::read(path, options);
    // Compared before the branch, so a successful read is also held to an empty message.
    QCOMPARE(result.message, message);
    if (!message.isEmpty()) {
        QCOMPARE(result.error, SheetError::NoSuchSheet);
        QVERIFY(!result.sheet);
        return;
    }
    QVERIFY(result.ok());
    // Both ways of choosing have to report the position of the second sheet, also when it was
    // found by its name.
    QCOMPARE(result.sheet->sheetIndex, 1);
    QCOMPARE(result.sheet->rows, rows);
}

// The text has to be plain digits without an exponent, however small or large the value: 1e-7
// gives "0.0000001", and 1e21 gives a 1 and 21 zeros. A whole value loses its ".0", and negative
// zero loses its sign.
void TestSheets::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("85.0") << 85.0 << "85";
    QTest::newRow("72.5") << 72.5 << "72.5";
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("a third") << 1.0 / 3.0 << "0.3333333333333333";
    QTest::newRow("an identity card number") << 120304105678.0 << "120304105678";
    QTest::newRow("small") << 1e-7 << "0.0000001";
    QTest::newRow("negative") << -3.25 << "-3.25";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("large") << 1e21 << "1000000000000000000000";
}

void TestSheets::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(detail::numberText(value), text);
    // Checks the table's own expectation by reading the text back. QCOMPARE allows doubles a tiny
    // relative difference, and it treats 0 and -0 as equal, so the negative zero row passes.
    QCOMPARE(text.toDouble(), value);
}

void TestSheets::textFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("delimiterOption"); // empty: detect
    QTest::addColumn<QString>("encodingOption");  // empty: detect
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("bom");

    const QString utf8 = "UTF-8";
    QTest::newRow("comma, LF") << "a.csv" << QByteArray("Nama,Markah\nAli,85\n") << ""
                               << "" << Rows{{"Nama", "Markah"}, {"Ali", "85"}} << "," << utf8
                               << false;
    // Commas occur here as decimal marks, twice in each data line but not in the header, while the
    // semicolon occurs twice in each of the three lines. Choosing the comma would tear the marks
    // apart.
    QTest::newRow("semicolon with decimal commas, CRLF")
        << "a.csv" << QByteArray("Nama;Markah;Purata\r\nAli;85,5;90,5\r\nSiti;72,0;60,5\r\n") << ""
        << ""
        << Rows{{"Nama", "Markah", "Purata"}, {"Ali", "85,5", "90,5"}, {"Siti", "72,0", "60,5"}}
        << ";" << utf8 << false;
    QTest::newRow("tab, a comma inside a name")
        << "a.txt" << QByteArray("Nama\tKelas\nAbu, Ali\t4 Bestari\n") << ""
        << "" << Rows{{"Nama", "Kelas"}, {"Abu, Ali", "4 Bestari"}} << "\t" << utf8 << false;
    // Inside quotes a doubled quote stands for one, and commas and line breaks belong to the cell.
    // The four lines of the file are therefore only three rows.
    QTest::newRow("quotes: doubled, line breaks, delimiters inside")
        << "a.csv"
        << QByteArray("\"Nama\",\"Catatan\"\r\n\"Ali \"\"Abu\"\"\",\"baris satu\r\nbaris "
                      "dua\"\r\n\"a,b\",c\r\n")
        << ""
        << "" << Rows{{"Nama", "Catatan"}, {"Ali \"Abu\"", "baris satu\r\nbaris dua"}, {"a,b", "c"}}
        << "," << utf8 << false;
    // Quotes have their special meaning only at the start of a cell; in the middle they are
    // ordinary characters and stay in the text.
    QTest::newRow("a quote inside an unquoted cell is kept")
        << "a.csv" << QByteArray("Ali \"Abu\",5\n") << ""
        << "" << Rows{{"Ali \"Abu\"", "5"}} << "," << utf8 << false;
    // Empty cells at the end of a row are dropped, so ",," becomes an empty row just like the
    // blank line above it, while "c,,d,," keeps the gap between its texts. The last line counts as
    // a row without a line break after it.
    QTest::newRow("blank lines and empty cells, no final line break")
        << "a.csv" << QByteArray("a,b\n\n,,\nc,,d,,\ne") << ""
        << "" << Rows{{"a", "b"}, {}, {}, {"c", "", "d"}, {"e"}} << "," << utf8 << false;
    // Blank lines are kept as rows only when something follows them, in contrast to the row
    // before.
    QTest::newRow("blank lines at the end are not rows")
        << "a.csv" << QByteArray("a\r\n\r\n\r\n") << ""
        << "" << Rows{{"a"}} << "," << utf8 << false;
    QTest::newRow("UTF-8 with BOM")
        << "a.csv" << QByteArray("\xEF\xBB\xBFNama,Kelas\nZo\xC3\xAB,4 Cerdik\n") << ""
        << "" << Rows{{"Nama", "Kelas"}, {QString::fromUtf8("Zo\xC3\xAB"), "4 Cerdik"}} << ","
        << utf8 << true;
    QTest::newRow("UTF-8 without BOM")
        << "a.txt" << QByteArray("Nama\n\xE5\xBC\xA0\xE4\xBC\x9F\n") << ""
        << "" << Rows{{"Nama"}, {QString::fromUtf8("\xE5\xBC\xA0\xE4\xBC\x9F")}} << "," << utf8
        << false;
    const QString tamil =
        QString::fromUtf8("\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D");
    QTest::newRow("UTF-16LE with BOM")
        << "a.csv" << QByteArray("\xFF\xFE") + utf16("Nama;Kelas\r\n" + tamil + ";5\r\n", false)
        << ""
        << "" << Rows{{"Nama", "Kelas"}, {tamil, "5"}} << ";"
        << "UTF-16LE" << true;
    QTest::newRow("UTF-16BE with BOM")
        << "a.csv" << QByteArray("\xFE\xFF") + utf16("Nama\t" + tamil + "\n", true) << ""
        << "" << Rows{{"Nama", tamil}} << "\t"
        << "UTF-16BE" << true;
    // The bytes are not valid UTF-8, so the fallback has to be chosen. 0x93, 0x94 and 0x80 are
    // curly quotes and the euro sign there, unlike in ISO-8859-1. The literal is split after \x93
    // because the letters "ba" are hexadecimal digits and would be taken into the escape.
    QTest::newRow("Windows-1252") << "a.csv"
                                  << QByteArray("Nama,Catatan\nJos\xE9,\x93"
                                                "baik\x94 \x80 5\n")
                                  << ""
                                  << ""
                                  << Rows{{"Nama", "Catatan"},
                                          {QString::fromUtf8("Jos\xC3\xA9"),
                                           QString::fromUtf8("\xE2\x80\x9C"
                                                             "baik\xE2\x80\x9D \xE2\x82\xAC 5")}}
                                  << ","
                                  << "Windows-1252" << false;
    // The semicolon occurs once in each line as well, so this shows that a given delimiter goes
    // before any detection.
    QTest::newRow("delimiter given")
        << "a.csv" << QByteArray("a;b,c\nd;e,f\n") << ","
        << "" << Rows{{"a;b", "c"}, {"d;e", "f"}} << "," << utf8 << false;
    // These bytes are valid UTF-8 and would be detected as such. The given encoding wins, so each
    // of the two bytes of the é becomes a character of its own.
    QTest::newRow("encoding given: UTF-8 bytes read as Windows-1252")
        << "a.csv" << QByteArray("Caf\xC3\xA9\n") << ""
        << "Windows-1252" << Rows{{QString::fromUtf8("Caf\xC3\x83\xC2\xA9")}} << ","
        << "Windows-1252" << false;
    // A break inside quotes is not turned into another kind: a lone CR, a lone LF and a CR LF pair
    // each come back unchanged, even though the rows themselves end in CR LF.
    QTest::newRow("CR and LF inside quotes kept as written")
        << "a.csv" << QByteArray("\"satu\rdua\",\"tiga\nempat\"\r\n\"lima\r\n\"\r\n") << ""
        << "" << Rows{{"satu\rdua", "tiga\nempat"}, {"lima\r\n"}} << "," << utf8 << false;

    // A first line "sep=X" names the delimiter and is not a row.
    QTest::newRow("sep=; over commas the detection would choose")
        << "a.csv" << QByteArray("sep=;\r\nx,y,z;1\r\nx,y,z\r\n") << ""
        << "" << Rows{{"x,y,z", "1"}, {"x,y,z"}} << ";" << utf8 << false;
    QTest::newRow("sep=| after a BOM, no line break at the end")
        << "a.csv" << QByteArray("\xEF\xBB\xBFSEP=|\nNama|Markah\nAli|85") << ""
        << "" << Rows{{"Nama", "Markah"}, {"Ali", "85"}} << "|" << utf8 << true;
    // The file is not empty, so the read succeeds with no rows and still reports the tab that the
    // line names. This differs from a file of no bytes, which is refused.
    QTest::newRow("sep= alone: no rows") << "a.csv" << QByteArray("sep=\t\n") << ""
                                         << "" << Rows{} << "\t" << utf8 << false;
    // The caller's comma overrules the semicolon in the file, but the line is still recognised and
    // does not turn up as data.
    QTest::newRow("sep= with a delimiter given: the line is left out, the given one holds")
        << "a.csv" << QByteArray("sep=;\na;b,c\n") << ","
        << "" << Rows{{"a;b", "c"}} << "," << utf8 << false;
    // The line names no single delimiter, so it is treated as data. The semicolon is then detected
    // as usual, and the empty cells after "sep=" are dropped.
    QTest::newRow("sep= with two characters is a row")
        << "a.csv" << QByteArray("sep=;;\na\n") << ""
        << "" << Rows{{"sep="}, {"a"}} << ";" << utf8 << false;
    QTest::newRow("sep= on the second line is a row")
        << "a.csv" << QByteArray("a\nsep=;\n") << ""
        << "" << Rows{{"a"}, {"sep="}} << ";" << utf8 << false;

    // A Chinese Windows file (code page 936): "Nama,Kelas", "张伟,4 Bestari", "李明,5".
    const QByteArray cp936("Nama,Kelas\r\n\xD5\xC5\xCE\xB0,4 Bestari\r\n\xC0\xEE\xC3\xF7,5\r\n");
    const Rows chinese{{"Nama", "Kelas"},
                       {QString::fromUtf8("\xE5\xBC\xA0\xE4\xBC\x9F"), "4 Bestari"},
                       {QString::fromUtf8("\xE6\x9D\x8E\xE6\x98\x8E"), "5"}};
    // The bytes are not valid UTF-8, so they are read one by one as Windows-1252. The text is
    // wrong for the file's real encoding, but the reported encoding lets the caller notice and
    // choose another.
    QTest::newRow("CP936 without an encoding: read as Windows-1252, and says so")
        << "a.csv" << cp936 << ""
        << ""
        << Rows{{"Nama", "Kelas"},
                {QString::fromUtf8("\xC3\x95\xC3\x85\xC3\x8E\xC2\xB0"), "4 Bestari"},
                {QString::fromUtf8("\xC3\x80\xC3\xAE\xC3\x83\xC3\xB7"), "5"}}
        << ","
        << "Windows-1252" << false;
    // Case and surrounding spaces in the given name do not matter, and each spelling is reported
    // back under the one name GBK.
    for (const char* name : {"CP936", "cp936", "GBK", " gbk "})
        QTest::addRow("CP936 given as \"%s\"", name)
            << "a.csv" << cp936 << "" << name << chinese << ","
            << "GBK" << false;
    // The second byte of the last character is 0x41, which alone would be the letter A. The pair
    // has to be decoded together for the character to come out right.
    QTest::newRow("Shift_JIS given")
        << "a.txt" << QByteArray("\x82\xA0\t\x83\x41\n") << ""
        << "Shift_JIS"
        << Rows{{QString::fromUtf8("\xE3\x81\x82"), QString::fromUtf8("\xE3\x82\xA2")}} << "\t"
        << "Shift_JIS" << false;
    QTest::newRow("Big5 given") << "a.csv" << QByteArray("\xA4\xA4,\xA4\xE5\n") << ""
                                << "big5"
                                << Rows{{QString::fromUtf8("\xE4\xB8\xAD"),
                                         QString::fromUtf8("\xE6\x96\x87")}}
                                << ","
                                << "Big5" << false;
    // The name "UTF-16" leaves the byte order open, so the mark at the start decides it, and the
    // result reports the order found and not the name given.
    QTest::newRow("UTF-16 given takes its order from the BOM")
        << "a.csv" << QByteArray("\xFF\xFE") + utf16("Nama;" + tamil + "\n", false) << ""
        << "UTF-16" << Rows{{"Nama", tamil}} << ";"
        << "UTF-16LE" << true;
    // 0x81 and 0x8D have no character in this encoding. They come through as the control
    // characters of the same number, so no text read as Windows-1252 fails on them.
    QTest::newRow("Windows-1252 given as cp1252: the undefined bytes kept")
        << "a.csv" << QByteArray("a\x81\x8D\n") << ""
        << "cp1252" << Rows{{QString::fromUtf8("a\xC2\x81\xC2\x8D")}} << ","
        << "Windows-1252" << false;
}

void TestSheets::textFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, delimiterOption);
    QFETCH(QString, encodingOption);
    QFETCH(Rows, rows);
    QFETCH(QString, delimiter);
    QFETCH(QString, encoding);
    QFETCH(bool, bom);

    SheetReadOptions options;
    // An empty option leaves the delimiter unset, which asks the reader to detect it; an empty
    // encoding does the same below.
    if (!delimiterOption.isEmpty())
        options.delimiter = delimiterOption.at(0);
    options.encoding = encodingOption;
    const SheetReadResult result = SheetReader::read(write(fileName, bytes), options);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.sheet->format, SheetFormat::Text);
    QCOMPARE(result.sheet->rows, rows);
    QCOMPARE(QString(result.sheet->delimiter), delimiter);
    QCOMPARE(result.sheet->encoding, encoding);
    QCOMPARE(result.sheet->byteOrderMark, bom);
    // Text files have no sheets to choose from, so the list of names has to be empty.
    QVERIFY(result.sheet->sheetNames.isEmpty());
}

// An empty expected name means that the given one is not known. Known names come back in one fixed
// spelling, whatever case, alias or surrounding spaces were used.
void TestSheets::encodingNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("name");
    QTest::newRow("utf8") << "utf8"
                          << "UTF-8";
    QTest::newRow("UTF-16LE") << "utf-16le"
                              << "UTF-16LE";
    QTest::newRow("cp1252") << "CP1252"
                            << "Windows-1252";
    QTest::newRow("windows-1252") << "windows-1252"
                                  << "Windows-1252";
    QTest::newRow("CP936") << "CP936"
                           << "GBK";
    QTest::newRow("spaces around") << "  Big5 "
                                   << "Big5";
    QTest::newRow("Latin-1") << "latin1"
                             << "ISO-8859-1";
    QTest::newRow("unknown") << "bogus-99"
                             << "";
    // The mark between UTF and 8 is a non-breaking hyphen, U+2011, which looks like the ordinary
    // one. It has to be rejected and not silently dropped or replaced.
    QTest::newRow("not ASCII") << QString::fromUtf8("UTF\xE2\x80\x91"
                                                    "8")
                               << "";
    QTest::newRow("a space inside") << "UTF 8"
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSheets::encodingNames()
{
    QFETCH(QString, given);
    QFETCH(QString, name);
    QCOMPARE(textEncodingName(given), name);
}

// The encodings offered for a choice: the four detected first, the others the reader takes as
// named, each once.
void TestSheets::offeredEncodings()
{
    const QStringList names = textEncodingNames();
    QCOMPARE(names.mid(0, 4), (QStringList{"UTF-8", "UTF-16LE", "UTF-16BE", "Windows-1252"}));
    for (const char* wanted : {"GBK", "Big5", "Shift_JIS", "ISO-8859-1"})
        QVERIFY2(names.contains(QLatin1String(wanted)), wanted);
    for (const QString& name : names) {
        // An offered name has to be its own fixed spelling already. Otherwise the list could offer
        // one encoding under two names that the reader treats as the same.
        QCOMPARE(textEncodingName(name), name);
        QCOMPARE(names.count(name), 1);
        SheetReadOptions options;
        options.encoding = name;
        const SheetReadResult result = SheetReader::read(write("offered.txt", "a\n"), options);
        // Only the refusal of the name itself is ruled out. Whether these two bytes form valid
        // text in each offered encoding is not the question here.
        QVERIFY2(result.error != SheetError::UnknownEncoding, qPrintable(name));
    }
}

// A file whose bytes the encoding (given or detected) cannot decode is refused, naming the
// first line with one; a name no converter takes is refused as such.
void TestSheets::undecodableText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    // Builds the expected message from the encoding and the line. The encoding is the name the
    // reader reports, which may have been detected, as in the UTF-16LE row with no encoding given.
    auto bad = [](const char* encoding, int line) {
        return QStringLiteral("Fail ini tidak dapat dibaca dengan pengekodan %1: baris %2 "
                              "mengandungi bait yang tidak sah bagi pengekodan itu. Pilih "
                              "pengekodan aksara yang lain.")
            .arg(QLatin1String(encoding))
            .arg(line);
    };
    const QByteArray cp936("Nama,Kelas\r\n\xD5\xC5\xCE\xB0,4 Bestari\r\n");
    QTest::newRow("CP936 read as UTF-8")
        << cp936 << "UTF-8" << int(SheetError::BadEncoding) << bad("UTF-8", 2);
    QTest::newRow("after a sep= line, lines still counted from the file's first")
        << QByteArray("sep=,\nNama\nAli\n\xFF\n") << "UTF-8" << int(SheetError::BadEncoding)
        << bad("UTF-8", 4);
    QTest::newRow("a byte Shift_JIS does not map, on line 3")
        << QByteArray("a\nb\n\x82\xA0\x85\x40\n") << "Shift_JIS" << int(SheetError::BadEncoding)
        << bad("Shift_JIS", 3);
    // D5 C5 is a complete character, and CE begins another that the file does not finish. The
    // missing half has to be reported and not dropped at the end of the input.
    QTest::newRow("GBK cut in the middle of a character at the end")
        << QByteArray("a\n\xD5\xC5\xCE") << "GBK" << int(SheetError::BadEncoding) << bad("GBK", 2);
    // The bytes 00 D8 are U+D800 in little-endian order, the first half of a surrogate pair, and
    // "b" follows instead of the second half. The length is given because the text begins with a
    // NUL byte, where a plain literal would end.
    QTest::newRow("UTF-16LE with a lone surrogate on line 2")
        << QByteArray("\xFF\xFE") + utf16("a\n", false) + QByteArray("\x00\xD8", 2) +
               utf16("b\n", false)
        << "" << int(SheetError::BadEncoding) << bad("UTF-16LE", 2);
    QTest::newRow("an encoding no converter takes")
        << QByteArray("a\n") << "bogus-99" << int(SheetError::UnknownEncoding)
        << "Pengekodan aksara \"bogus-99\" tidak dikenali.";
}

void TestSheets::undecodableText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(int, error);
    QFETCH(QString, message);
    SheetReadOptions options;
    options.encoding = encoding;
    const SheetReadResult result = SheetReader::read(write("undecodable.csv", bytes), options);
    // A file that cannot be decoded gives no sheet at all, not even the rows before the bad line.
    QVERIFY(!result.sheet);
    QCOMPARE(int(result.error), error);
    QCOMPARE(result.message, message);
}

void TestSheets::cellAtTheLimit()
{
    // The longest cell still allowed. hostileFiles_data() has the other side of the limit, 32,768
    // characters, which is refused.
    const QByteArray longest(32767, 'x');
    const SheetReadResult result = SheetReader::read(write("longest.csv", "a," + longest + "\n"));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.sheet->cell(0, 1).size(), 32767);

    // 255 cells with a comma after each and one more make 256 columns, the greatest width allowed.
    const QByteArray wide = QByteArray("1,").repeated(255) + "1\n";
    const SheetReadResult widest = SheetReader::read(write("widest.csv", wide));
    QVERIFY2(widest.ok(), qPrintable(widest.message));
    QCOMPARE(widest.sheet->columnCount(), 256);
}

// An xls whose sheet claims a used range of 1,062,232,653 rows and no column, its records
// after that running past the end of the stream: refused at once as damaged, without
// walking the rows.
void TestSheets::usedRangeWithoutColumns()
{
    QElapsedTimer timer;
    timer.start();
    const SheetReadResult result = SheetReader::read(fixture("hostile/rows_without_columns.xls"));
    QVERIFY(!result.sheet);
    QCOMPARE(result.error, SheetError::NotXls);
    // The time is part of the requirement. A reader that stepped through the claimed rows would
    // end with the same error, but only after a very long wait.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
}

void TestSheets::hostileFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<SheetLimits>("limits");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");

    // The default limits, whose values the messages below spell out. The csv of 16,000 lines with
    // 256 cells each has 4,096,000 cells, so it passes the limit of 4,000,000 while staying within
    // 256 columns and 100,000 rows.
    const SheetLimits standard;
    // Returns a copy of the default limits with one change made to it. Small fixtures can then
    // reach a limit whose default value would need a huge file, and the other limits stay as they
    // are.
    auto lowered = [](auto change) {
        SheetLimits limits;
        change(limits);
        return limits;
    };
    const QString corruptSheet =
        "Buku kerja ini rosak: bahagian xl/worksheets/sheet1.xml tidak lengkap atau tidak sah.";
    const QString dtd = "Buku kerja ini mengandungi DTD (pengisytiharan entiti XML) yang tidak "
                        "dibenarkan; fail ini tidak dibaca.";
    const QString notXlsx = "Fail ini bukan buku kerja Excel (xlsx) yang sah.";
    const QString notXls = "Fail ini bukan buku kerja Excel (xls) yang sah.";
    const QByteArray xlsx = fileBytes(fixture("marks.xlsx"));
    const QByteArray xls = fileBytes(fixture("marks.xls"));

    // The size of the packed file is harmless, so the refusal has to come from counting bytes
    // while they are unpacked.
    QTest::newRow("zip bomb past 200 MB")
        << m_bomb << standard << int(SheetError::UnpackedTooLarge)
        << "Kandungan buku kerja ini melebihi 200 MB apabila dinyahmampat; fail ini tidak "
           "dibaca.";
    QTest::newRow("3 MB sheet under a 1 MB unpacked limit")
        << fixture("hostile/compressible.xlsx")
        << lowered([](SheetLimits& l) { l.maxUnpackedBytes = 1024 * 1024; })
        << int(SheetError::UnpackedTooLarge)
        << "Kandungan buku kerja ini melebihi 1 MB apabila dinyahmampat; fail ini tidak dibaca.";
    QTest::newRow("sheet XML cut short") << fixture("hostile/cut_short.xlsx") << standard
                                         << int(SheetError::Corrupt) << corruptSheet;
    // The index is one the table does not have. The error names the cell and the index instead of
    // showing an empty cell, which would pass for missing data.
    QTest::newRow("shared string past the end")
        << fixture("hostile/shared_index.xlsx") << standard << int(SheetError::MissingSharedText)
        << "Buku kerja ini rosak: sel A1 merujuk teks kongsi nombor 99 yang tiada.";
    QTest::newRow("entity expansion in a DTD")
        << fixture("hostile/entities.xlsx") << standard << int(SheetError::DtdRefused) << dtd;
    // The DTD is in the shared strings here and in another part's place than the sheet's rows, so
    // the ban has to hold for that part too.
    QTest::newRow("external entity in the shared strings")
        << fixture("hostile/external_entity.xlsx") << standard << int(SheetError::DtdRefused)
        << dtd;
    QTest::newRow("xlsx cell in column 10,000")
        << fixture("hostile/wide.xlsx") << standard << int(SheetError::TooManyColumns)
        << "Helaian ini melebihi had 256 lajur.";
    QTest::newRow("zip without a workbook")
        << fixture("hostile/not_workbook.xlsx") << standard << int(SheetError::NotXlsx) << notXlsx;
    // A zip archive keeps its directory at the end, so the first 300 bytes hold the signature of a
    // zip but no list of entries.
    QTest::newRow("xlsx cut to 300 bytes")
        << write("cut.xlsx", xlsx.first(300)) << standard << int(SheetError::NotXlsx) << notXlsx;
    QTest::newRow("xlsx that is really text") << write("text.xlsx", "Nama,Markah\nAli,85\n")
                                              << standard << int(SheetError::NotXlsx) << notXlsx;
    QTest::newRow("xls that is really text") << write("text.xls", "Nama,Markah\nAli,85\n")
                                             << standard << int(SheetError::NotXls) << notXls;
    QTest::newRow("xls cut to 1,000 bytes")
        << write("cut.xls", xls.first(1000)) << standard << int(SheetError::NotXls) << notXls;
    // The first eight bytes are the signature of a compound file, so the file looks like an xls
    // until its header is read. Everything after them is one repeated byte.
    QTest::newRow("xls header followed by noise")
        << write("noise.xls", xls.first(8) + QByteArray(4096, '\x5A')) << standard
        << int(SheetError::NotXls) << notXls;
    // The claimed length of 65,535 has to be noticed before the library copies the name, so the
    // expected outcome is an ordinary error and no crash.
    QTest::newRow("xls directory entry with a name past its 64 bytes")
        << write("long_name.xls", longDirectoryName(xls)) << standard << int(SheetError::NotXls)
        << notXls;
    const QString farRow = m_dir.filePath("far_row.xlsx");
    QVERIFY(
        writeSheetXlsx(farRow, "<row r=\"9223372036854775807\"/><row/><row><c><v>5</v></c></row>"));
    // The row after the numbered one would be number 2^63, which a signed 64-bit count cannot
    // hold. The limit has to stop the file before that addition is made.
    QTest::newRow("xlsx row numbered 2^63-1, then rows without a number")
        << farRow << standard << int(SheetError::TooManyRows)
        << "Helaian ini melebihi had 100,000 baris.";
    {
        XlsxParts x;
        x.sharedStrings = "<si><t>tiada</t></si>";
        x.partsThere = false;
        x.sheetData = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>";
        const QString path = m_dir.filePath("no_strings.xlsx");
        QVERIFY(writeXlsx(path, x));
        // The counterpart of the absent parts in xlsxShapes_data(): as soon as a cell refers to
        // the table, its absence is an error, and the message names that cell.
        QTest::newRow("xlsx refers to a shared string when its part is not there")
            << path << standard << int(SheetError::MissingSharedText)
            << "Buku kerja ini rosak: sel B1 merujuk teks kongsi nombor 0 yang tiada.";
    }
    {
        // Merged ranges over one another: walking them would cost what no sheet of the limits
        // needs.
        XlsxParts x;
        x.sheetData =
            QByteArray("<row><c><v>1</v></c><c><v>1</v></c><c><v>1</v></c></row>").repeated(3);
        // Two ranges of nine cells make 18 cells to walk, while limits of three rows and three
        // columns leave room for only nine. Each range alone would fit.
        x.afterSheetData =
            "<mergeCells>" + QByteArray("<mergeCell ref=\"A1:C3\"/>").repeated(2) + "</mergeCells>";
        const QString path = m_dir.filePath("overlapping.xlsx");
        QVERIFY(writeXlsx(path, x));
        QTest::newRow("xlsx merged ranges over one another past the walk's budget")
            << path << lowered([](SheetLimits& l) {
                   l.maxRows = 3;
                   l.maxColumns = 3;
               })
            << int(SheetError::Corrupt) << corruptSheet;
    }
    // The fixture has eight rows, two of them empty ones in the middle, so a limit of seven is
    // just passed.
    QTest::newRow("xlsx rows past a lowered limit")
        << fixture("marks.xlsx") << lowered([](SheetLimits& l) { l.maxRows = 7; })
        << int(SheetError::TooManyRows) << "Helaian ini melebihi had 7 baris.";
    // The widest row of this fixture has three columns, with an empty one in the middle that
    // counts as well.
    QTest::newRow("xls columns past a lowered limit")
        << fixture("marks.xls") << lowered([](SheetLimits& l) { l.maxColumns = 2; })
        << int(SheetError::TooManyColumns) << "Helaian ini melebihi had 2 lajur.";
    // A2 holds "Ali bin Abu", which has 11 characters, one more than the limit. The cells of the
    // first row are shorter, so A2 is the first to be refused.
    QTest::newRow("xlsx cell past a lowered length")
        << fixture("marks.xlsx") << lowered([](SheetLimits& l) { l.maxCellChars = 10; })
        << int(SheetError::CellTooLong) << "Sel A2 melebihi had 10 aksara.";
    // A cell in the last column of every row costs the row's full width: the budget of cells
    // holds it at the default, and counts a workbook's shared texts too.
    QTest::newRow("csv whose last column in every row passes 4,000,000 cells")
        << write("far_cells.csv", (QByteArray(255, ',') + "x\n").repeated(16000)) << standard
        << int(SheetError::TooManyCells) << "Helaian ini melebihi had 4,000,000 sel.";
    QTest::newRow("xlsx cells past a lowered budget")
        << fixture("marks.xlsx") << lowered([](SheetLimits& l) { l.maxCells = 12; })
        << int(SheetError::TooManyCells) << "Helaian ini melebihi had 12 sel.";
    QTest::newRow("xlsx shared texts past a lowered budget")
        << fixture("handmade.xlsx") << lowered([](SheetLimits& l) { l.maxCells = 2; })
        << int(SheetError::TooManyCells) << "Helaian ini melebihi had 2 sel.";
    QTest::newRow("xls cells past a lowered budget")
        << fixture("marks.xls") << lowered([](SheetLimits& l) { l.maxCells = 12; })
        << int(SheetError::TooManyCells) << "Helaian ini melebihi had 12 sel.";
    // The size of the file is checked against the limit here, not the size of what it holds once
    // unpacked.
    QTest::newRow("file past a lowered size")
        << fixture("marks.xlsx") << lowered([](SheetLimits& l) { l.maxFileBytes = 1000; })
        << int(SheetError::FileTooLarge) << "Fail ini terlalu besar: had saiznya 1,000 bait.";
    QTest::newRow("csv with a NUL byte")
        << write("nul.csv", QByteArray("a,b\nc,d\0e\n", 11)) << standard << int(SheetError::NulByte)
        << "Fail ini mengandungi aksara NUL pada baris 2; ia bukan fail teks biasa.";
    QTest::newRow("UTF-16 without BOM (NUL bytes)")
        << write("utf16.txt", utf16("Nama\n", false)) << standard << int(SheetError::NulByte)
        << "Fail ini mengandungi aksara NUL pada baris 1; ia bukan fail teks biasa.";
    QTest::newRow("unterminated quote")
        << write("quote.csv", "a,b\n\"c,d\ne,f\n") << standard << int(SheetError::UnterminatedQuote)
        << "Fail ini rosak: tanda petik yang dibuka pada baris 2 tidak ditutup.";
    QTest::newRow("csv of 10,000 columns")
        << write("wide.csv", QByteArray("1,").repeated(9999) + "1\n") << standard
        << int(SheetError::TooManyColumns) << "Helaian ini melebihi had 256 lajur.";
    // One character more than the cell that cellAtTheLimit() accepts. The message gives the
    // position the way a spreadsheet does: second column and second line are B2.
    QTest::newRow("csv cell past 32,767 characters")
        << write("long.csv", "a\nb," + QByteArray(32768, 'x') + "\n") << standard
        << int(SheetError::CellTooLong) << "Sel B2 melebihi had 32,767 aksara.";
    QTest::newRow("csv rows past a lowered limit")
        << write("rows.csv", "1\n2\n3\n4\n") << lowered([](SheetLimits& l) { l.maxRows = 3; })
        << int(SheetError::TooManyRows) << "Helaian ini melebihi had 3 baris.";
    QTest::newRow("empty csv") << write("empty.csv", {}) << standard << int(SheetError::EmptyFile)
                               << "Fail ini kosong.";
    // A byte order mark alone carries no text, so the file counts as empty although it has three
    // bytes.
    QTest::newRow("csv of only a BOM") << write("bom.csv", "\xEF\xBB\xBF") << standard
                                       << int(SheetError::EmptyFile) << "Fail ini kosong.";
    // An empty file is reported as empty and not as an invalid workbook, so this has to be decided
    // before the content is judged by its format.
    QTest::newRow("empty xlsx") << write("empty.xlsx", {}) << standard << int(SheetError::EmptyFile)
                                << "Fail ini kosong.";
    QTest::newRow("empty xls") << write("empty.xls", {}) << standard << int(SheetError::EmptyFile)
                               << "Fail ini kosong.";
    // No case may create a file of this name. The message shows the name without its folder.
    QTest::newRow("missing file") << m_dir.filePath("tiada.xlsx") << standard
                                  << int(SheetError::CannotOpen)
                                  << "Fail \"tiada.xlsx\" tidak dapat dibuka.";
    QTest::newRow("unsupported ending")
        << write("nota.doc", "x") << standard << int(SheetError::UnsupportedType)
        << "Jenis fail \"nota.doc\" tidak disokong. Pilih fail Excel (xlsx atau xls), CSV atau "
           "teks (txt).";
}

void TestSheets::hostileFiles()
{
    QFETCH(QString, path);
    QFETCH(SheetLimits, limits);
    QFETCH(int, error);
    QFETCH(QString, message);

    SheetReadOptions options;
    options.limits = limits;
    const SheetReadResult result = SheetReader::read(path, options);
    // Nothing that was read before the error may be handed out, so the sheet has to be absent as
    // well as the status failed.
    QVERIFY(!result.ok());
    QVERIFY(!result.sheet);
    QCOMPARE(int(result.error), error);
    QCOMPARE(result.message, message);
}

// RK values: a whole number, a whole number in hundredths, the high half of a double, and
// that double in hundredths.
quint32 rkWhole(int n, bool hundredths = false)
{
    // The number takes the upper 30 bits, bit 1 marks a whole number and bit 0 asks for a division
    // by 100. 85 becomes 85 * 4 + 2 = 342, and 7250 in hundredths becomes 29003, which reads as
    // 72.5. Converting to unsigned first keeps the shift of a negative number well defined.
    return quint32(n) << 2 | 2u | (hundredths ? 1u : 0u);
}

quint32 rkDouble(double v, bool hundredths = false)
{
    // memcpy() takes the bits of the double without breaking the aliasing rules, as a pointer cast
    // would.
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // Only the upper 32 bits are stored, and the lowest two of them serve as flags. The value
    // therefore has to have zeros in its lower 34 bits, as 0.5, 2.5 and 1234.5 do; 0.1 would come
    // back changed.
    return quint32(bits >> 32) | (hundredths ? 1u : 0u);
}

// Workbooks written record by record: every kind of cell record, formulas with their cached
// results, shared strings split over CONTINUE records, number formats that show dates, and
// the older BIFF5 stream.
void TestSheets::xlsRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("sheetNames");
    QTest::addColumn<int>("sheetIndex");
    QTest::addColumn<Rows>("rows");

    const QStringList markah = {"Markah"};
    // The text of a formula is not in the formula's record but in a STRING record after it, so the
    // reader has to remember the cell until that record comes. A formula whose result is an empty
    // text has none, and E2 stays empty while F2 keeps its place.
    QTest::newRow("formulas: number, text, boolean, error, empty text")
        << biff::xlsFile(biff::label(0, 0, "Nama") + biff::label(0, 1, "Markah") +
                         biff::formulaText(1, 0) + biff::stringRecord("ALI BIN ABU") +
                         biff::formulaNumber(1, 1, 85) + biff::formulaBool(1, 2, true) +
                         biff::formulaError(1, 3, 0x07) + biff::formulaEmpty(1, 4) +
                         biff::formulaNumber(1, 5, 72.5) + biff::formulaBool(2, 0, false) +
                         biff::formulaError(2, 1, 0x2A) + biff::formulaError(2, 2, 0x0F))
        << markah << 0
        << Rows{{"Nama", "Markah"},
                {"ALI BIN ABU", "85", "TRUE", "#DIV/0!", "", "72.5"},
                {"FALSE", "#N/A", "#VALUE!"}};
    // Formulas under the record ids of BIFF3 and BIFF4, as some writers leave them in a BIFF8
    // sheet: read as formulas, never left out.
    QByteArray formula3 = biff::formulaNumber(1, 0, 3);
    // Record numbers are stored low byte first, so 06 02 turns the record into number 0x0206, and
    // 06 04 below into 0x0406. The rest of the record keeps its layout.
    formula3[0] = 0x06;
    formula3[1] = 0x02;
    QByteArray formula4 = biff::formulaNumber(1, 1, 2);
    formula4[0] = 0x06;
    formula4[1] = 0x04;
    QTest::newRow("formulas under older record ids")
        << biff::xlsFile(biff::label(0, 0, "Nama") + formula3 + formula4) << markah << 0
        << Rows{{"Nama"}, {"3", "2"}};
    // A shared formula's first cell: its SHRFMLA record comes between it and its text.
    QTest::newRow("formula text after a shared formula record")
        << biff::xlsFile(biff::formulaText(0, 0) + biff::record(0x04BC, QByteArray(10, '\0')) +
                         biff::stringRecord(QString::fromUtf8("Zo\xC3\xAB \xE9\x99\x88")) +
                         biff::formulaText(0, 1) + biff::stringRecord(""))
        << markah << 0 << Rows{{QString::fromUtf8("Zo\xC3\xAB \xE9\x99\x88")}};
    // The hundredths flag gives 72.5 from 7250 and 12.345 from 1234.5. The MULRK record starts at
    // column 1 and fills three neighbouring cells, so row 3 begins with an empty one. Blank cells
    // carry only a format and no value, which leaves row 5 empty, and the negative zero shows as
    // "0".
    QTest::newRow("numbers, RK forms, MULRK, booleans, errors, blanks")
        << biff::xlsFile(biff::number(0, 0, 0.1) + biff::number(0, 1, 120304105678.0) +
                         biff::rk(1, 0, rkWhole(85)) + biff::rk(1, 1, rkWhole(7250, true)) +
                         biff::rk(1, 2, rkDouble(0.5)) + biff::rk(1, 3, rkDouble(1234.5, true)) +
                         biff::rk(1, 4, rkWhole(-3)) +
                         biff::mulRk(2, 1, {rkWhole(90), rkWhole(-1, true), rkDouble(2.5)}) +
                         biff::boolErr(3, 0, 1, false) + biff::boolErr(3, 1, 0, false) +
                         biff::boolErr(3, 2, 0x17, true) + biff::boolErr(3, 3, 0x1D, true) +
                         biff::blank(4, 0) +
                         biff::record(0x00BE, biff::u16(4) + biff::u16(1) + biff::u16(0) +
                                                  biff::u16(0) + biff::u16(2)) +
                         biff::number(5, 2, -0.0))
        << markah << 0
        << Rows{{"0.1", "120304105678"},
                {"85", "72.5", "0.5", "12.345", "-3"},
                {"", "90", "-0.01", "2.5"},
                {"TRUE", "FALSE", "#REF!", "#NAME?"},
                {},
                {"", "", "0"}};
    // Cell formats 1 to 5 of the fixture's workbook: built-in date, the workbook's date,
    // time, date and time, a number with a quoted word.
    QTest::newRow("dates by the cell's format")
        << biff::xlsFile(biff::number(0, 0, 45352, 1) + biff::rk(0, 1, rkWhole(36526), 2) +
                         biff::number(0, 2, 0.5625, 3) + biff::number(0, 3, 45000.75, 4) +
                         biff::number(0, 4, 3.5, 5) + biff::formulaNumber(0, 5, 59, 1) +
                         biff::number(0, 6, 45352, 0) + biff::number(0, 7, -1, 1))
        << markah << 0
        << Rows{{"2024-03-01", "2000-01-01", "13:30:00", "2023-03-15 18:00:00", "3.5", "1900-02-28",
                 "45352", "-1"}};
    // The date system is given in the globals, as the second argument of xlsFile(). In the 1900
    // calendar the same day would have the number 41462, which is 1,462 more.
    QTest::newRow("dates of a workbook counted from 1904")
        << biff::xlsFile(biff::number(0, 0, 40000, 1), biff::record(0x0022, biff::u16(1))) << markah
        << 0 << Rows{{"2013-07-07"}};

    // Shared strings in records of 40 bytes: strings cross into CONTINUE records, one of them
    // from one byte a character to two, the next back to one.
    const QStringList shared = {
        "Nama", "Siti Nurhaliza binti Ahmad Kamal",
        QString::fromUtf8("Tan Wei Ming \xE9\x99\x88\xE4\xBC\x9F\xE6\x98\x8E murid"),
        "Muthu a/l Rajan bin Kumar", ""};
    // String i goes to row i of column A, so a string that is misread at a record boundary, or
    // that shifts the ones after it, shows up in a row of its own.
    QByteArray sstCells;
    for (int i = 0; i < shared.size(); ++i)
        sstCells += biff::labelSst(i, 0, quint32(i));
    Rows sstRows;
    // The fifth string is empty, and a row with only an empty cell at the end of the sheet is not
    // returned. Four rows are therefore expected from five cells.
    for (const QString& text : shared.first(4))
        sstRows.append(QStringList{text});
    QTest::newRow("shared strings over CONTINUE records, the width read again at each")
        << biff::xlsFile(sstCells, biff::sst(shared, 40)) << markah << 0 << sstRows;
    // A record size of 37 instead of 40 moves the boundaries. The runs and phonetic data follow
    // the characters of a string and may be split too; skipping them by a wrong count would garble
    // the next string.
    QTest::newRow("shared strings with formatting runs and phonetic data over CONTINUE")
        << biff::xlsFile(sstCells, biff::sst(shared, 37, true)) << markah << 0 << sstRows;
    // Long texts: the stream passes 4096 bytes, so it lies in the file's sectors rather than
    // the mini stream.
    const QString longText = QString(20000, u'x') + QString::fromUtf8("\xC3\xA9") + "y";
    // These 9,000 characters need two bytes each, 18,000 in all, so the string spans at least
    // three records. The long text before it fits one byte a character, since é is still below
    // 256.
    const QString wideText = QString(9000, QChar(0x0BA4));
    QTest::newRow("long strings over records of 8224 bytes, and a long LABEL")
        << biff::xlsFile(biff::labelSst(0, 0, 0) + biff::labelSst(0, 1, 1) +
                             biff::label(1, 0, QString(3000, u'z')),
                         biff::sst({longText, wideText}))
        << markah << 0 << Rows{{longText, wideText}, {QString(3000, u'z')}};

    // The chart has its own pair of BOF and EOF records inside the sheet. Its cell with 99 must
    // not appear, and its EOF must not end the sheet, or the cell with 2 after it would be lost.
    const QByteArray twoSheets = biff::compoundFile(
        {{"Workbook",
          biff::workbookStream(
              {}, {{"Markah", biff::label(0, 0, "satu")},
                   {"Murid", biff::number(0, 0, 1) +
                                 // A chart on the sheet: its own BOF to EOF, cells in it not read.
                                 biff::record(0x0809, biff::u16(0x0600) + biff::u16(0x0020) +
                                                          QByteArray(12, '\0')) +
                                 biff::number(5, 5, 99) + biff::record(0x000A, {}) +
                                 biff::number(0, 1, 2)}})}});
    QTest::newRow("second of two sheets, a chart on it skipped")
        << twoSheets << QStringList{"Markah", "Murid"} << 1 << Rows{{"1", "2"}};

    // Excel 5 and 95: a Book stream, texts of one byte a character in the workbook's code
    // page, a formula's text the same way.
    auto text8 = [](const QByteArray& bytes) { return biff::u16(int(bytes.size())) + bytes; };
    // The older records hold a text as a 16-bit count and plain bytes, without the flag for the
    // width of characters that the newer ones have. The code page record given below tells how to
    // decode them.
    const QByteArray biff5 =
        biff::record(0x0204, biff::u16(0) + biff::u16(0) + biff::u16(0) + text8("Jos\xE9")) +
        biff::formulaNumber(0, 1, 64) + biff::formulaText(0, 2) +
        biff::record(0x0207, text8("\x93"
                                   "baik\x94")) +
        biff::rk(1, 0, rkWhole(7));
    // The stream is named "Book" here and its BOF carries version 0x0500. Both differ from the
    // newer workbooks above and have to lead to the same kind of result.
    QTest::newRow("Excel 95 workbook in a Book stream")
        << biff::compoundFile({{"Book", biff::workbookStream(biff::record(0x0042, biff::u16(1252)),
                                                             {{"Lama", biff5}}, 0x0500)}})
        << QStringList{"Lama"} << 0
        << Rows{{QString::fromUtf8("Jos\xC3\xA9"), "64",
                 QString::fromUtf8("\xE2\x80\x9C"
                                   "baik\xE2\x80\x9D")},
                {"7"}};

    // The code pages Excel 5 and 95 name for their texts, each decoded with its own table:
    // the sheet's name, a LABEL and a formula's text.
    const QList<std::tuple<int, QByteArray, const char*>> codePages = {
        {10029, "\xFC\x61\x64\x6F\x77\x6E\x6F\xE6\x8D",
         "\xC5\x81"
         "adowno\xC5\x9B\xC4\x87"},
        {10000, "\x43\x61\x66\x8E", "Caf\xC3\xA9"},
        {0x8000, "\x43\x61\x66\x8E", "Caf\xC3\xA9"},
        {10006, "\xB0\xF5\xDC\xEE\xE1", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"},
        {10007, "\x8F\xF0\xE8\xE2\xE5\xF2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {10081, "\x44\x61\xDB", "Da\xC4\x9F"},
        {0x8001, "\x93\x4A\x94", "\xE2\x80\x9CJ\xE2\x80\x9D"},
        {1250, "\xA3\xF3\x64\x9F",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA"},
        {1251, "\xCC\xEE\xF1\xEA\xE2\xE0", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
        {874, "\x80\xE4\xB7\xC2", "\xE2\x82\xAC\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"},
        {932, "\x93\xFA\x96\x7B\x8C\xEA", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {936, "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
        {949, "\xC7\xD1\xB1\xB9", "\xED\x95\x9C\xEA\xB5\xAD"},
        {950, "\xA5\x78\xC6\x57", "\xE5\x8F\xB0\xE7\x81\xA3"},
        {866, "\x8F\xE0\xA8\xA2\xA5\xE2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {852, "\x9D\xA2\x64\xAB",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA"},
        {737, "\x80\x9F\xE3\xA4\x98", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"}};
    // Each entry gives the page number, the bytes as stored and the same text in UTF-8. The page
    // 0x8000 expects the same decoding as 10000: the bytes 43 61 66 8E are "Café" in both.
    for (const auto& [page, bytes, utf8] : codePages) {
        const QString text = QString::fromUtf8(utf8);
        const QByteArray cells =
            biff::record(0x0204, biff::u16(0) + biff::u16(0) + biff::u16(0) + text8(bytes)) +
            biff::formulaText(0, 1) + biff::record(0x0207, text8(bytes));
        // The sheet's name is built with fromLatin1(), which turns each byte into the character of
        // the same number, so that the raw bytes of the code page reach the file. The reader then
        // has to decode the name with the same table as the cells.
        QTest::addRow("Excel 95 texts in code page %d", page)
            << biff::compoundFile(
                   {{"Book", biff::workbookStream(biff::record(0x0042, biff::u16(page)),
                                                  {{QString::fromLatin1(bytes), cells}}, 0x0500)}})
            << QStringList{text} << 0 << Rows{{text, text}};
    }

    // A writer that cut a number format's text short (its count names more characters than
    // the record holds): what is there still says the format shows dates.
    QTest::newRow("number format whose text is cut short")
        << biff::xlsFile(
               biff::number(0, 0, 45352, 6) + biff::number(0, 1, 45352, 7),
               biff::record(0x041E, biff::u16(168) + biff::u16(30) + biff::u8(0) + "dd/mm/yyyy") +
                   biff::record(0x041E, biff::u16(169) + biff::u16(9) + biff::u8(1) +
                                            biff::chars("yyyy", true)) +
                   biff::xf(168) + biff::xf(169))
        << markah << 0 << Rows{{"2024-03-01", "2024-03-01"}};
    // A writer that left out the padding after the last stream, so the file ends inside the
    // mini stream's last sector.
    QTest::newRow("file ending inside the mini stream, after the workbook stream")
        << endingAfterMiniStream(biff::xlsFile(biff::label(0, 0, "Nama") + biff::number(1, 0, 85)),
                                 0)
        << markah << 0 << Rows{{"Nama"}, {"85"}};
}

void TestSheets::xlsRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, sheetNames);
    QFETCH(int, sheetIndex);
    QFETCH(Rows, rows);

    SheetReadOptions options;
    // Set for each row, since one of them reads the second sheet; the result has to report the
    // same index back.
    options.sheetIndex = sheetIndex;
    const SheetReadResult result = SheetReader::read(write("records.xls", bytes), options);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.sheet->format, SheetFormat::Xls);
    QCOMPARE(result.sheet->sheetNames, sheetNames);
    QCOMPARE(result.sheet->sheetIndex, sheetIndex);
    QCOMPARE(result.sheet->rows, rows);
}

// Workbooks that must be refused whole, naming the cell where one cannot be read.
void TestSheets::xlsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sheetIndex");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");

    const QString notXls = "Fail ini bukan buku kerja Excel (xls) yang sah.";
    const QString locked = "Buku kerja ini dilindungi kata laluan dan tidak dapat dibaca.";
    // Takes the cell's name as a spreadsheet shows it. The helpers below count rows and columns
    // from 0, so formulaText(4, 1) is reported as B5.
    auto unreadable = [](const char* cell) {
        return QStringLiteral("Sel %1 tidak dapat dibaca kerana nilainya rosak; fail ini tidak "
                              "dibaca.")
            .arg(QLatin1String(cell));
    };
    const int corrupt = int(SheetError::Corrupt);
    // Two readable cells that most cases put before the damaged one. They show that a file is
    // refused as a whole and that its readable part is not returned.
    const QByteArray good = biff::label(0, 0, "Nama") + biff::number(1, 1, 85);

    // Record 0x002F in the globals announces encryption. It has to be recognised there, before
    // encrypted cell contents could be mistaken for damaged ones.
    QTest::newRow("encrypted: FILEPASS in the globals")
        << biff::xlsFile(good, biff::record(0x002F, biff::u16(1) + QByteArray(52, '\x11'))) << 0
        << int(SheetError::Protected) << locked;
    // An encrypted xlsx is not a zip archive but a compound file with these two streams. The
    // message should speak of the password, not of an invalid xls.
    QTest::newRow("an encrypted xlsx named .xls")
        << biff::compoundFile({{"EncryptionInfo", QByteArray(200, '\x04')},
                               {"EncryptedPackage", QByteArray(5000, '\x3C')}})
        << 0 << int(SheetError::Protected) << locked;
    // Another cell's record follows where the STRING record should be. The formula's cell must be
    // reported and not be given an empty text.
    QTest::newRow("formula text without its STRING record")
        << biff::xlsFile(good + biff::formulaText(4, 1) + biff::number(5, 0, 1)) << 0 << corrupt
        << unreadable("B5");
    // Here the sheet ends while the text is still awaited, so the check is needed at the end of
    // the sheet as well as at the next cell.
    QTest::newRow("formula text as the sheet's last cell")
        << biff::xlsFile(good + biff::formulaText(2, 2)) << 0 << corrupt << unreadable("C3");
    // The bytes 0xFFFF at the end of the result mark it as something other than a number, and its
    // first byte then says which kind. 9 is none of the known kinds. Row 6 and column 3 make the
    // cell D7.
    QTest::newRow("formula of an unknown result kind")
        << biff::xlsFile(good + biff::record(0x0006, biff::u16(6) + biff::u16(3) + biff::u16(0) +
                                                         biff::u8(9) + QByteArray(5, '\0') +
                                                         biff::u16(0xFFFF) + QByteArray(6, '\0')))
        << 0 << corrupt << unreadable("D7");
    QTest::newRow("error cell of an unknown code")
        << biff::xlsFile(good + biff::boolErr(2, 2, 0x63, true)) << 0 << corrupt
        << unreadable("C3");
    // The record ends after four of the number's eight bytes. Row and column are still readable,
    // so the message can name A10.
    QTest::newRow("number record cut short")
        << biff::xlsFile(good + biff::record(0x0203, biff::u16(9) + biff::u16(0) + biff::u16(0) +
                                                         biff::u32(0)))
        << 0 << corrupt << unreadable("A10");
    // The record starts at column 1 and has room for one value, so its last column should be 1,
    // but it says 7. The first cell of the record is the one named.
    QTest::newRow("MULRK whose last column does not match")
        << biff::xlsFile(good + biff::record(0x00BD, biff::u16(3) + biff::u16(1) + biff::u16(0) +
                                                         biff::u32(rkWhole(1)) + biff::u16(7)))
        << 0 << corrupt << unreadable("B4");
    // Infinity has no text that a spreadsheet cell could show, so it counts as a damaged value.
    QTest::newRow("infinite number")
        << biff::xlsFile(good + biff::number(0, 4, std::numeric_limits<double>::infinity())) << 0
        << corrupt << unreadable("E1");
    // A table of two strings has the indexes 0 and 1, so index 2 is the first one past its end.
    QTest::newRow("shared string past the table")
        << biff::xlsFile(good + biff::labelSst(3, 0, 2), biff::sst({"a", "b"})) << 0
        << int(SheetError::MissingSharedText)
        << "Buku kerja ini rosak: sel A4 merujuk teks kongsi nombor 2 yang tiada.";
    // The record claims two strings and holds one. B1 refers to the string that is there and
    // causes no error, and C1, which refers to the lost one, is the cell the message names.
    QTest::newRow("shared strings cut short: the rest of the table is missing")
        << biff::xlsFile(good + biff::labelSst(0, 1, 0) + biff::labelSst(0, 2, 1),
                         biff::record(0x00FC, biff::u32(2) + biff::u32(2) + biff::string16("Ali")))
        << 0 << int(SheetError::MissingSharedText)
        << "Buku kerja ini rosak: sel C1 merujuk teks kongsi nombor 1 yang tiada.";

    // The container and the stream.
    const QByteArray longFile =
        biff::xlsFile(good + biff::label(2, 0, QString(6000, u'a')) + biff::number(3, 0, 1));
    // The label of 6,000 characters takes the stream past 4,096 bytes and so into ordinary
    // sectors. Removing 1,500 bytes from the file's end then cuts into its data, not just into
    // padding.
    QTest::newRow("compound file cut inside the workbook stream")
        << longFile.first(longFile.size() - 1500) << 0 << int(SheetError::NotXls) << notXls;
    // The long label makes the stream need a chain of several sectors. Following a chain that
    // returns to itself must come to an end with an error instead of running forever.
    QTest::newRow("sector chain in a cycle")
        << biff::compoundFile(
               {{"Workbook",
                 biff::workbookStream({}, {{"A", good + biff::label(2, 0, QString(6000, u'a'))}})}},
               {true})
        << 0 << int(SheetError::NotXls) << notXls;
    QByteArray cyclicTree = biff::xlsFile(good);
    // The stream's directory entry (the second) names itself as its right sibling.
    const qsizetype directory = 512 + 512 * qsizetype(uchar(cyclicTree[48]));
    // The offset is that of the right sibling within the second directory entry, and 1 is that
    // entry's own number. Four bytes replace four, so the rest of the file stays where it was.
    cyclicTree.replace(directory + 128 + 72, 4, biff::u32(1));
    QTest::newRow("directory tree in a cycle")
        << cyclicTree << 0 << int(SheetError::NotXls) << notXls;
    QTest::newRow("no Workbook stream") << biff::compoundFile({{"Daftar", QByteArray(100, 'x')}})
                                        << 0 << int(SheetError::NotXls) << notXls;
    // The last four bytes are the sheet's EOF record, an id and a length of zero. Without it the
    // reader cannot know that it has seen the whole sheet.
    const QByteArray noEof = biff::workbookStream({}, {{"A", good}});
    QTest::newRow("sheet without its EOF record")
        << biff::compoundFile({{"Workbook", noEof.chopped(4)}}) << 0 << int(SheetError::NotXls)
        << notXls;
    // The sheet list places the sheet at byte 99,999 of a stream of a few dozen bytes, so the
    // offset has to be checked before it is used.
    QTest::newRow("sheet offset past the stream")
        << biff::compoundFile(
               {{"Workbook",
                 biff::record(0x0809, biff::u16(0x0600) + biff::u16(5) + QByteArray(12, '\0')) +
                     biff::record(0x0085, biff::u32(99999) + biff::u16(0) + biff::u8(1) +
                                              biff::u8(0) + "A") +
                     biff::record(0x000A, {})}})
        << 0 << int(SheetError::NotXls) << notXls;
    // The second sheet's records run off the end of the stream; the first is whole.
    QTest::newRow("a second sheet whose records run past the stream")
        << fileBytes(fixture("hostile/broken_records.xls")) << 1 << int(SheetError::NotXls)
        << notXls;
    // Cut one byte earlier than the accepted file in xlsRecords_data(), which ends exactly at the
    // stream's last byte. Missing padding is tolerated, a missing byte of content is not.
    QTest::newRow("file ending inside the workbook stream in the mini stream")
        << endingAfterMiniStream(biff::xlsFile(good), -1) << 0 << int(SheetError::NotXls) << notXls;
    // Code pages no decoder here takes: their texts are refused rather than read wrong.
    const QByteArray latinLabel =
        biff::record(0x0204, biff::u16(0) + biff::u16(0) + biff::u16(0) + biff::u16(1) + "\xE9");
    // The message gives the page as a decimal number, so 0x4321 appears as 17185.
    for (const int page : {10079, 1361, 0x4321}) {
        const QByteArray stream = biff::workbookStream(biff::record(0x0042, biff::u16(page)),
                                                       {{"Lama", latinLabel}}, 0x0500);
        QTest::addRow("Excel 95 texts in code page %d", page)
            << biff::compoundFile({{"Book", stream}}) << 0 << int(SheetError::UnknownEncoding)
            << QStringLiteral("Teks buku kerja ini ditulis dalam halaman kod %1 yang tidak dapat "
                              "dibaca; fail ini tidak dibaca.")
                   .arg(page);
    }
    // The records themselves are the usual ones; only the version in the BOF is changed, so the
    // refusal has to come from that number.
    QTest::newRow("BIFF4 version in the globals' BOF")
        << biff::compoundFile({{"Workbook", biff::workbookStream({}, {{"A", good}}, 0x0400)}}) << 0
        << int(SheetError::NotXls) << notXls;
}

void TestSheets::xlsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, sheetIndex);
    QFETCH(int, error);
    QFETCH(QString, message);

    SheetReadOptions options;
    options.sheetIndex = sheetIndex;
    const SheetReadResult result = SheetReader::read(write("refused.xls", bytes), options);
    QVERIFY(!result.sheet);
    QCOMPARE(result.message, message);
    QCOMPARE(int(result.error), error);
}

// A reader that takes longer than its limit is stopped and the file refused.
void TestSheets::xlsTimeLimit()
{
    // 200,000 shared strings give the reader work that cannot be done within a millisecond, while
    // the 20,000 cells use only the first tenth of them.
    QStringList many;
    QByteArray cells;
    for (int i = 0; i < 200000; ++i)
        many.append(QString::number(i));
    for (int r = 0; r < 20000; ++r)
        cells += biff::labelSst(r, 0, quint32(r));
    const QString path = write("slow.xls", biff::xlsFile(cells, biff::sst(many)));

    SheetReadOptions options;
    // The first read runs under the default time limit and has to succeed. It shows that the file
    // itself is sound, so the failure of the second read can only come from the shortened time.
    const SheetReadResult whole = SheetReader::read(path, options);
    QVERIFY2(whole.ok(), qPrintable(whole.message));
    QCOMPARE(whole.sheet->rowCount(), 20000);
    QCOMPARE(whole.sheet->cell(19999, 0), "19999");

    // The limit is in milliseconds and the message shows it in seconds, so 1 appears as 0.001.
    // Everything else in the options stays as it was for the successful read.
    options.limits.maxXlsMilliseconds = 1;
    const SheetReadResult cut = SheetReader::read(path, options);
    QVERIFY(!cut.sheet);
    QCOMPARE(cut.error, SheetError::TimedOut);
    QCOMPARE(cut.message, "Buku kerja ini tidak dapat dibaca dalam had masa 0.001 saat; fail ini "
                          "tidak dibaca.");
}

// No GUI is needed to read files, so a core application is enough. The moc file is included last
// because TestSheets is declared in this source file.
QTEST_GUILESS_MAIN(TestSheets)
#include "tst_sheets.moc"
