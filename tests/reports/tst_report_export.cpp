// Exports of one prepared report, each read back: the workbook unzipped and its cells read, the
// HTML parsed, the text compared column by column, the RTF's structure checked, the PDF read
// with poppler's tools; and the message after each export.
#include "core/DataSet.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingMessenger.h"
#include "support/ZipEntry.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <QXmlStreamReader>

using namespace markora;
using namespace markora::reports;
using markora::test::RecordingMessenger;
using markora::test::unzipEntry;

namespace {

// Two classes, a page each: title with the logo, column header, rows, page footer.
const QByteArray classList = R"(<report version="1" title="Senarai &amp; ujian">
  <page paper="A4" left="10" top="10" right="10" bottom="10">
    <band type="reportTitle" height="24">
      <picture name="Logo" x="0" y="0" width="20" height="10"/>
      <text name="Sekolah" x="25" y="0" width="140" height="8" size="14" bold="true" align="center"><line>SEKOLAH</line></text>
    </band>
    <band type="columnHeader" height="7">
      <text x="0" y="0" width="70" height="7" bold="true" frame="all" fill="#dddddd"><line>Nama</line></text>
      <text x="70" y="0" width="25" height="7" bold="true" frame="all" align="right"><line>Markah</line></text>
      <text x="95" y="0" width="25" height="7" bold="true" frame="all" align="right"><line>Peratus</line></text>
      <text x="120" y="0" width="70" height="7" bold="true" frame="all"><line>Catatan</line></text>
    </band>
    <band type="groupHeader" height="7" condition="[Kelas]" startNewPage="true">
      <text x="0" y="0" width="190" height="7" italic="true"><line>Kelas [Kelas]</line></text>
    </band>
    <band type="masterData" height="7">
      <text x="0" y="0" width="70" height="7" frame="all"><line>[Nama]</line></text>
      <text x="70" y="0" width="25" height="7" frame="all" align="right"><line>[Markah]</line></text>
      <text name="Peratus" x="95" y="0" width="25" height="7" frame="all" align="right"><line>[Peratus]</line></text>
      <text x="120" y="0" width="70" height="7" frame="all"><line>[Catatan]</line></text>
    </band>
    <band type="pageFooter" height="6">
      <text x="0" y="0" width="190" height="6" align="right"><line>Muka [Page#]/[TotalPages]</line></text>
    </band>
  </page>
</report>)";

// Holds the characters that XML and HTML reserve, angle brackets, ampersand and quotes, so a
// writer that escapes too little or twice fails to give this exact text back. It is set over the
// template's SEKOLAH in initTestCase, and the tests of all five formats look for it.
const QString school = QStringLiteral("SK <Taman> & \"Melati\"");

// A record of the test data. The types matter: markah is text even when it reads as a number,
// while peratus is a double, and workbookCells expects text cells for the one and number cells for
// the other.
struct Row
{
    QString kelas, nama, markah;
    double peratus;
    QString catatan;
};
// Rows of one class must stay together, because the group header starts a new page when [Kelas]
// changes: three rows of 1A and two of 1B give the two pages the tests count on. The notes begin
// with =, +, - and @, which a spreadsheet could take for a formula, or hold braces, which RTF uses
// for groups. 0.125 and 33.333 need rounding to fit two decimals.
const QList<Row> rows = {
    {"1A", "Ali bin Abu", "85", 69.5, "=SUM(A1:A9)"},
    {"1A", QStringLiteral("Chloé Tan 陈伟明"), "T", 100, "+60123456789"},
    {"1A", QStringLiteral("Ñoño"), "-", 0.125, "-5 markah"},
    {"1B", "Siti", "40", 33.333, "@rumah"},
    {"1B", "<b>Tebal</b>", "0123", 7, "{kurung}"},
};

// One c element of the sheet, kept as the raw strings of the XML. For type "s" the value is an
// index into Workbook::strings, not the text itself.
struct Cell
{
    QString ref;
    QString type; // "s" shared string, "n" or "" number, "str"/"inlineStr" text
    // Index into Workbook::xfNumFmt. A cell without the s attribute gets 0, the first style,
    // because toInt() of an empty string is 0.
    int style = 0;
    QString value;
    bool formula = false;
    bool isNumber() const
    {
        return (type.isEmpty() || type == QLatin1String("n")) && !value.isEmpty();
    } // blanks have no value
    // Takes the letters out of the reference, so "AB12" gives 12.
    int row() const
    {
        return QString(ref).remove(QRegularExpression(QStringLiteral("[A-Z]"))).toInt();
    }
    // Takes the digits out, so "AB12" gives "AB". Columns are compared for equality by this text
    // and are not put in order by it.
    QString column() const
    {
        return QString(ref).remove(QRegularExpression(QStringLiteral("[0-9]")));
    }
};

// The parts of a written workbook that the checks need. Cells point into strings and xfNumFmt by
// position, so both lists must keep every entry of the file in its order; one left out would shift
// the meaning of all later indices.
struct Workbook
{
    QStringList strings;
    QList<Cell> cells;
    QStringList merges;
    int rowBreaks = 0;
    QHash<int, QString> numFmts; // id -> code
    QList<int> xfNumFmt;         // cell style -> number format id
    QStringList media;

    // Looks through shared string cells alone, so a hit also proves that the text was stored as
    // text: "0123" written as a number would not be found. With repeated texts, such as the column
    // headers on both pages, the first cell in file order is returned. The pointer leads into
    // cells and holds as long as that list is unchanged; no match gives null.
    const Cell* find(const QString& text) const
    {
        for (const Cell& c : cells)
            if (c.type == QLatin1String("s") && strings.value(c.value.toInt()) == text)
                return &c;
        return nullptr;
    }
    // Follows two steps: the cell's style picks an entry of xfNumFmt, and that id picks the format
    // code. An id without a numFmt element of its own, as the built-in formats have, gives an
    // empty string.
    QString formatOf(const Cell& c) const { return numFmts.value(xfNumFmt.value(c.style)); }
};

// Reads three XML parts one after the other, each with its own reader, and then probes for the
// picture. The loops also end when the XML is broken, since atEnd() turns true on an error, so a
// damaged part shows up as missing strings, cells or formats in the checks that follow.
Workbook readWorkbook(const QString& path)
{
    Workbook wb;
    {
        QXmlStreamReader x(unzipEntry(path, "xl/sharedStrings.xml"));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                // A shared string can consist of several t runs with different formatting. Their
                // texts are joined in current until the si element closes, so one si gives one
                // entry.
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi)
                current += x.readElementText();
            else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                // Appended even when empty, because the position in this list is the index the
                // cells refer to.
                wb.strings << current;
                inSi = false;
            }
        }
    }
    {
        QXmlStreamReader x(unzipEntry(path, "xl/worksheets/sheet1.xml"));
        Cell cell;
        bool inCell = false;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) {
                // The cell is stored at its closing tag, since its v and f children come after the
                // opening tag that supplied the attributes.
                if (x.isEndElement() && x.name() == QLatin1String("c") && inCell) {
                    wb.cells << cell;
                    inCell = false;
                }
                continue;
            }
            const auto n = x.name();
            if (n == QLatin1String("c")) {
                // Starts from a blank cell; otherwise a cell without a value or formula would
                // inherit those of the cell before it.
                cell = Cell();
                cell.ref = x.attributes().value(QLatin1String("r")).toString();
                cell.type = x.attributes().value(QLatin1String("t")).toString();
                cell.style = x.attributes().value(QLatin1String("s")).toInt();
                inCell = true;
            } else if (n == QLatin1String("v") && inCell)
                cell.value = x.readElementText();
            else if (n == QLatin1String("f"))
                cell.formula = true;
            else if (n == QLatin1String("mergeCell"))
                wb.merges << x.attributes().value(QLatin1String("ref")).toString();
            else if (n == QLatin1String("brk"))
                ++wb.rowBreaks;
        }
    }
    {
        QXmlStreamReader x(unzipEntry(path, "xl/styles.xml"));
        // The styles part has xf elements under cellStyleXfs as well as cellXfs, but a cell's s
        // attribute counts through cellXfs. The flag keeps the others out, which would shift each
        // index.
        bool inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
                wb.numFmts.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                  x.attributes().value(QLatin1String("formatCode")).toString());
            else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                inXfs = false;
            else if (inXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
                wb.xfNumFmt << x.attributes().value(QLatin1String("numFmtId")).toInt();
        }
    }
    // Probes for this one name, so media ends up with one entry or none.
    if (!unzipEntry(path, "xl/media/image1.png").isEmpty())
        wb.media << QStringLiteral("image1.png");
    return wb;
}

// Waits up to 30 seconds and returns standard output alone, read as UTF-8. The exit code is not
// looked at: a program that fails to start or runs too long leaves the text empty or cut short,
// and the callers notice because they look for text that must be there.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The export tests share one report, prepared once in initTestCase, and read it through
// m_engine->prepared(). Qt Test runs initTestCase before the other slots and skips them if it
// fails, so they can use m_engine without checking it. Tests that need another layout or page
// setting build an engine of their own, which leaves the shared pages as they are.
class TestReportExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void workbookCells();
    void htmlParsesBack();
    void textColumns();
    void textColumnSpacing_data();
    void textColumnSpacing();
    void rtfStructure();
    void pdfPages();
    void messages_data();
    void messages();
    void failures();
    void failedExportKeepsTheOldFile_data();
    void failedExportKeepsTheOldFile();
    void filePresenter();
    void formatsByName_data();
    void formatsByName();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Declared before m_engine, which is built with it, so that it is destroyed after the engine.
    RecordingMessenger m_msg;
    std::unique_ptr<ReportEngine> m_engine;
    // The names must match the fields in the template's brackets, and their order is the order in
    // which initTestCase lists the values of each record.
    DataSet m_data{{QStringLiteral("Kelas"), QStringLiteral("Nama"), QStringLiteral("Markah"),
                    QStringLiteral("Peratus"), QStringLiteral("Catatan")}};
    QImage m_logo;
};

void TestReportExport::initTestCase()
{
    // Fixes the locale before anything is formatted, so that expected texts such as 69.50 do not
    // depend on the settings of the machine.
    QLocale::setDefault(QLocale(QLocale::Malay, QLocale::Malaysia));
    for (const Row& r : rows)
        m_data.appendRow({r.kelas, r.nama, r.markah, r.peratus, r.catatan});
    // The size and colour come back in later checks: the RTF must state 64 by 32 pixels, and the
    // picture taken out of the HTML must have this size and this blue.
    m_logo = QImage(64, 32, QImage::Format_RGB32);
    m_logo.fill(QColor(20, 90, 160));
    QVERIFY(m_logo.save(path(QStringLiteral("logo.png"))));
    m_engine = std::make_unique<ReportEngine>(m_msg);
    // The template has to be loaded first, because the calls below address its objects by name:
    // Sekolah, Peratus and Logo. They all come before prepare(), which builds the pages that the
    // exports read.
    QVERIFY(m_engine->loadTemplateText(classList, QStringLiteral("senarai.frf")));
    m_engine->setDataSet(MasterLink, &m_data);
    QVERIFY(m_engine->setText(QStringLiteral("Sekolah"), school));
    QVERIFY(m_engine->setDisplayFormat(QStringLiteral("Peratus"), QStringLiteral("##0.00")));
    QVERIFY(m_engine->loadPicture(QStringLiteral("Logo"), path(QStringLiteral("logo.png"))));
    QVERIFY(m_engine->prepare());
    // One page for each class, 1A and 1B. Page breaks and page numbers in the later tests rest on
    // this count.
    QCOMPARE(m_engine->prepared().pageCount(), 2);
    QVERIFY2(m_msg.entries().isEmpty(), qPrintable(m_msg.describe()));
}

void TestReportExport::workbookCells()
{
    const QString file = path(QStringLiteral("senarai.xlsx"));
    QString error;
    QVERIFY2(writeXlsx(m_engine->prepared(), file, &error), qPrintable(error));
    const Workbook wb = readWorkbook(file);
    // Without this the loops over the cells would pass on an empty list and prove nothing.
    QVERIFY(!wb.cells.isEmpty());

    // Nothing is ever a formula; text that looks like one is a text cell.
    for (const Cell& c : wb.cells)
        QVERIFY2(!c.formula, qPrintable(c.ref));
    for (const QString& t : {QStringLiteral("=SUM(A1:A9)"), QStringLiteral("+60123456789"),
                             QStringLiteral("-5 markah"), QStringLiteral("@rumah"),
                             QStringLiteral("T"), QStringLiteral("-"), QStringLiteral("0123")})
        QVERIFY2(wb.find(t), qPrintable(t));

    // The school's name as written, across merged cells.
    const Cell* title = wb.find(school);
    QVERIFY(title);
    bool merged = false;
    // A merged range is written as first cell, colon, last cell, and its text sits in the first.
    // With the colon included, a title in B1 does not match a range that starts at B10.
    for (const QString& m : wb.merges)
        merged = merged || m.startsWith(title->ref + QLatin1Char(':'));
    QVERIFY2(merged, qPrintable(wb.merges.join(QLatin1Char(' '))));
    QVERIFY(wb.find(QStringLiteral("Chloé Tan 陈伟明")));
    QVERIFY(wb.find(QStringLiteral("<b>Tebal</b>")));

    // Percentages are numbers carrying the display format; marks are text in the data, so
    // they stay text cells as shown.
    const Cell* header = wb.find(QStringLiteral("Peratus"));
    QVERIFY(header);
    QList<double> percents;
    for (const Cell& c : wb.cells)
        if (c.column() == header->column() && c.row() > header->row() && c.isNumber()) {
            percents << c.value.toDouble();
            QCOMPARE(wb.formatOf(c), QStringLiteral("##0.00"));
        }
    // The cells hold the values unrounded, 0.125 and 33.333, and leave the two decimals to the
    // number format. Writing the shown text as a number would give 0.13 and 33.33 here.
    QCOMPARE(percents, (QList<double>{69.5, 100, 0.125, 33.333, 7}));
    const Cell* marks = wb.find(QStringLiteral("Markah"));
    QVERIFY(marks);
    QStringList markValues;
    for (const Cell& c : wb.cells) {
        // Leaves out the header itself and what lies above it, so the list starts with the first
        // mark.
        if (c.column() != marks->column() || c.row() <= marks->row())
            continue;
        QVERIFY2(!c.isNumber(), qPrintable(c.ref));
        if (c.type == QLatin1String("s"))
            markValues << wb.strings.value(c.value.toInt());
    }
    // The "Markah" in the middle is the column header repeated on the second page, between the
    // three marks of 1A and the two of 1B.
    QCOMPARE(markValues, (QStringList{"85", "T", "-", "Markah", "40", "0123"}));

    // Names stay in the column of their header; the second page lies below the first with a
    // page break between.
    const Cell* nameHeader = wb.find(QStringLiteral("Nama"));
    const Cell* ali = wb.find(QStringLiteral("Ali bin Abu"));
    const Cell* siti = wb.find(QStringLiteral("Siti"));
    QVERIFY(nameHeader && ali && siti);
    QCOMPARE(ali->column(), nameHeader->column());
    QCOMPARE(siti->column(), nameHeader->column());
    QVERIFY(siti->row() > ali->row());
    QCOMPARE(wb.rowBreaks, 1);
    QCOMPARE(wb.media, QStringList{QStringLiteral("image1.png")});
}

void TestReportExport::htmlParsesBack()
{
    const QString file = path(QStringLiteral("senarai.htm"));
    QString error;
    QVERIFY2(writeHtml(m_engine->prepared(), file, &error), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // These two look at the raw bytes, before the parser undoes the escapes: markup in the data
    // must not appear as markup in the file.
    QVERIFY(!bytes.contains("<b>Tebal"));
    QVERIFY(!bytes.contains("<Taman>"));

    // An XML reader is stricter than a browser. The page must be well formed, with each br and img
    // closed, or the error check after the loop fails.
    QXmlStreamReader x(bytes);
    QList<QStringList> pages;
    QStringList imgs;
    QString title;
    // Works as a flag, 0 or 1. The first closing div ends a text, so a text div must not contain
    // another div.
    int depthInText = 0;
    QString current;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString cls = x.attributes().value(QLatin1String("class")).toString();
            // This rules out b elements altogether, so the bold texts of the template must get
            // their weight in some other way, such as a style.
            QVERIFY2(x.name() != QLatin1String("b"), "markup from the data became an element");
            if (x.name() == QLatin1String("title"))
                title = x.readElementText();
            else if (x.name() == QLatin1String("div") && cls == QLatin1String("page")) {
                pages << QStringList();
                // The new page is already in the list, so size() counts from 1: the first page
                // must have the id page1 and the second page2.
                QCOMPARE(x.attributes().value(QLatin1String("id")).toString(),
                         QStringLiteral("page%1").arg(pages.size()));
            } else if (x.name() == QLatin1String("div") && cls.startsWith(QLatin1String("t "))) {
                depthInText = 1;
                current.clear();
            } else if (x.name() == QLatin1String("img"))
                imgs << x.attributes().value(QLatin1String("src")).toString();
            else if (depthInText && x.name() == QLatin1String("br"))
                current += QLatin1Char('\n');
        } else if (x.isCharacters() && depthInText)
            current += x.text();
        else if (x.isEndElement() && depthInText && x.name() == QLatin1String("div")) {
            // Relies on a page div having been opened before the first text, as last() needs a
            // list that is not empty.
            pages.last() << current;
            depthInText = 0;
        }
    }
    // The loop ends at a parse error too, so this comes before the contents are judged; a file
    // broken halfway would otherwise look like missing texts.
    QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
    QCOMPARE(title, QStringLiteral("Senarai & ujian"));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(0).contains(school));
    QVERIFY(pages.at(0).contains(QStringLiteral("Chloé Tan 陈伟明")));
    QVERIFY(pages.at(0).contains(QStringLiteral("Muka 1/2")));
    QVERIFY(!pages.at(0).contains(QStringLiteral("Siti")));
    QVERIFY(pages.at(1).contains(QStringLiteral("<b>Tebal</b>")));
    QVERIFY(pages.at(1).contains(QStringLiteral("{kurung}")));
    QVERIFY(pages.at(1).contains(QStringLiteral("Muka 2/2")));
    // The logo travels inside the file.
    QCOMPARE(imgs.size(), 1);
    QVERIFY(imgs.first().startsWith(QStringLiteral("data:image/png;base64,")));
    // The prefix checked above is 22 characters long, and what follows it is the Base64 of the
    // PNG. PNG loses nothing, so the pixel can be compared exactly.
    const QImage embedded =
        QImage::fromData(QByteArray::fromBase64(imgs.first().mid(22).toLatin1()), "PNG");
    QCOMPARE(embedded.size(), m_logo.size());
    QCOMPARE(embedded.pixelColor(10, 10), QColor(20, 90, 160));
}

void TestReportExport::textColumns()
{
    const QString file = path(QStringLiteral("senarai.txt"));
    QString error;
    QVERIFY2(writeText(m_engine->prepared(), file, &error), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(f.readAll());
    // The line end after the last line makes split() return an empty piece at the end, which
    // removeLast() takes away.
    QVERIFY(all.endsWith(QStringLiteral("\r\n")));
    QStringList lines = all.split(QStringLiteral("\r\n"));
    lines.removeLast();

    // A line across the text ends each page.
    QList<int> ends;
    // A page end is a line of nothing but hyphens. Empty lines have to be ruled out first, since
    // zero hyphens in zero characters would match as well.
    for (int i = 0; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty() && lines.at(i).count(QLatin1Char('-')) == lines.at(i).size())
            ends << i;
    QCOMPARE(ends.size(), 2);
    QCOMPARE(ends.last(), lines.size() - 1);
    const QStringList first = lines.mid(0, ends.first());
    const QStringList second = lines.mid(ends.first() + 1, ends.last() - ends.first() - 1);

    // Returns the first line that contains the text, or an empty string, which the checks below
    // use to tell that a text is not on a page.
    auto lineWith = [](const QStringList& page, const QString& text) {
        for (const QString& l : page)
            if (l.contains(text))
                return l;
        return QString();
    };
    const QString header = lineWith(first, QStringLiteral("Catatan"));
    QVERIFY(!header.isEmpty());
    // Columns line up: each row's note starts where the header's does, on both pages; marks and
    // percentages end where their right-aligned headers end.
    const int note = int(header.indexOf(QStringLiteral("Catatan")));
    // 6 and 7 are the lengths of "Markah" and "Peratus", so both values point one past the last
    // letter of the header.
    const int markEnd = int(header.indexOf(QStringLiteral("Markah"))) + 6;
    const int percentEnd = int(header.indexOf(QStringLiteral("Peratus"))) + 7;
    // The percentages are given as shown, not as stored: 0.125 is rounded up to 0.13 and 33.333
    // becomes 33.33.
    const QList<std::tuple<QString, QString, QString, QString>> expected = {
        {"Ali bin Abu", "85", "69.50", "=SUM(A1:A9)"},
        {QStringLiteral("Chloé Tan 陈伟明"), "T", "100.00", "+60123456789"},
        {QStringLiteral("Ñoño"), "-", "0.13", "-5 markah"},
        {"Siti", "40", "33.33", "@rumah"},
        {"<b>Tebal</b>", "0123", "7.00", "{kurung}"},
    };
    for (const auto& [name, mark, percent, catatan] : expected) {
        const QString l = lineWith(first + second, name);
        QVERIFY2(l.startsWith(name), qPrintable(l));
        // Compares the rest of the line, so blanks after the note would fail too. Positions count
        // characters, not width on the screen: each of the three Chinese characters counts as one.
        QCOMPARE(l.mid(note), catatan);
        // Counts back from the end of the header: if that is 40, "85" must stand at 38 and "0123"
        // at 36.
        QCOMPARE(l.mid(markEnd - mark.size(), mark.size()), mark);
        QCOMPARE(l.mid(percentEnd - percent.size(), percent.size()), percent);
    }
    QVERIFY(lineWith(second, QStringLiteral("Catatan")).indexOf(QStringLiteral("Catatan")) == note);
    QVERIFY(lineWith(first, QStringLiteral("Siti")).isEmpty());
    QVERIFY(!lineWith(first, school).isEmpty());
    QCOMPARE(lineWith(second, QStringLiteral("Muka")).trimmed(), QStringLiteral("Muka 2/2"));
}

// In the second case a single row is too long for its box, which shows that the short rows move
// along with it.
void TestReportExport::textColumnSpacing_data()
{
    QTest::addColumn<QStringList>("left");
    QTest::newRow("short texts") << QStringList{"A", "BB", "CCC"};
    QTest::newRow("one text fills its box")
        << QStringList{"A", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "B"};
    QTest::newRow("all fill their boxes")
        << QStringList{"WWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
                       "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"};
}

void TestReportExport::textColumnSpacing()
{
    QFETCH(QStringList, left);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet d({QStringLiteral("A"), QStringLiteral("B")});
    for (const QString& l : left)
        d.appendRow({l, QStringLiteral("kanan")});
    // Wide letters that fill a 20 mm box need more character columns (12 an inch) than 20 mm
    // gives: the right-hand column then moves right on every row, one blank after the longest.
    QVERIFY(engine.loadTemplateText(R"(<report version="1"><page><band type="masterData" height="6">
        <text x="0" y="0" width="20" height="6"><line>[A]</line></text>
        <text x="20" y="0" width="30" height="6"><line>[B]</line></text></band></page></report>)",
                                    QStringLiteral("jarak.frf")));
    engine.setDataSet(MasterLink, &d);
    QVERIFY(engine.prepare());
    const QString file = path(QStringLiteral("jarak.txt"));
    QString error;
    QVERIFY2(writeText(engine.prepared(), file, &error), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after the last line end and any blank lines, leaving
    // the rows and the line that ends the page.
    QStringList lines =
        QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    lines.removeLast(); // the page end
    QCOMPARE(lines.size(), left.size());
    // Measured on the prepared items and not on left, because the prepared text is what gets
    // written. The limit is 15 mm in points, about 42.5. The boxes start 20 mm apart, so it falls
    // between their left edges and lets through the first column alone.
    int longest = 0;
    for (const PreparedItem& it : engine.prepared().pages.first().items)
        if (it.rect.left() < 15 * 72 / 25.4)
            longest = qMax(longest, int(it.text().size()));
    const int column = int(lines.first().indexOf(QStringLiteral("kanan")));
    QVERIFY(column >= longest + 1);
    // 20 mm at 12 characters an inch is 20 / 25.4 * 12 = 9.4, so column 9. With the short texts
    // the longest has 3 characters, and this is the check that keeps the second column in its
    // place.
    QVERIFY(column >= 9); // never left of where 20 mm falls at 12 characters an inch
    for (const QString& l : lines) {
        QCOMPARE(l.indexOf(QStringLiteral("kanan")), column);
        QCOMPARE(l.at(column - 1), QLatin1Char(' '));
    }
    // Applies when the text outgrows the box: a longest text of 12 characters puts the second
    // column at 13.
    if (longest + 1 > 9)
        QCOMPARE(column, longest + 1); // exactly one blank after the longest
}

void TestReportExport::rtfStructure()
{
    const QString file = path(QStringLiteral("senarai.rtf"));
    QString error;
    QVERIFY2(writeRtf(m_engine->prepared(), file, &error), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    // The cast is needed where char is signed: a byte of 128 or more would be negative there and
    // pass as smaller than 128.
    for (char c : rtf)
        QVERIFY2(uchar(c) < 128, "RTF must be plain ASCII");
    // Braces balance, escaped ones aside.
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf.at(i) == '\\') {
            ++i;
            continue;
        }
        if (rtf.at(i) == '{')
            ++depth;
        else if (rtf.at(i) == '}') {
            --depth;
            // Checked at each closing brace, because a brace closed too early could be made up for
            // later and still give 0 at the end. Once the outermost group closes, nothing but
            // white space may follow.
            QVERIFY(depth >= 0);
            if (depth == 0)
                QCOMPARE(rtf.mid(i + 1).trimmed(), QByteArray());
        }
    }
    QCOMPARE(depth, 0);
    // One break between the two pages and none after the last, which would add an empty page. The
    // line end in the pattern keeps longer control words that begin with \page out of the count.
    QCOMPARE(rtf.count("\\page\n"), 1);
    // A4 in twips, 1440 to the inch: 210 mm / 25.4 * 1440 = 11905.5, rounded to 11906, and 297 mm
    // gives 16838.
    QVERIFY(rtf.contains("\\paperw11906\\paperh16838"));
    // Every table row defines as many cells as it fills.
    const QList<QByteArray> tableRows = rtf.split('\n');
    int rowsDefined = 0, rowsEnded = 0, cellx = 0, cells = 0;
    for (const QByteArray& l : tableRows) {
        if (l.startsWith("\\trowd")) {
            ++rowsDefined;
            // Compares the counts of the row before, at the start of the next one. For the first
            // row both are 0, and the last row is compared after the loop.
            QCOMPARE(cellx, cells);
            cellx = cells = 0;
        }
        if (l.startsWith("\\row"))
            ++rowsEnded;
        cellx += int(l.count("\\cellx"));
        if (l.endsWith("\\cell"))
            ++cells;
    }
    QCOMPARE(cellx, cells);
    QCOMPARE(rowsDefined, rowsEnded);
    // One row for each printed band: title, column header, class line, three pupils and footer
    // make 7 on the first page; the second has no title and two pupils, which makes 5.
    QVERIFY(rowsDefined >= 12);
    // Text outside ASCII as \u escapes, control characters escaped, the rest as written.
    QVERIFY(rtf.contains("Chlo\\u233?"));
    // 0x9648 is 38472, too large for a signed 16-bit number, so 65536 is taken off. The question
    // mark is what a reader without Unicode shows instead.
    QVERIFY(rtf.contains("\\u-27064?")); // U+9648, written as a signed 16-bit number
    QVERIFY(rtf.contains("\\u209?o\\u241?o"));
    QVERIFY(rtf.contains("\\{kurung\\}"));
    QVERIFY(rtf.contains("SK <Taman> & \"Melati\""));
    QVERIFY(rtf.contains("{\\pict\\pngblip\\picw64\\pich32"));
    QVERIFY(rtf.contains("\\b Nama"));
}

void TestReportExport::pdfPages()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Fails when the tools are missing instead of skipping, so a machine without them cannot pass
    // this test.
    QVERIFY2(!pdfinfo.isEmpty() && !pdftotext.isEmpty(),
             "poppler-utils (scripts/packages.txt) is needed");
    const QString file = path(QStringLiteral("senarai.pdf"));
    QString error;
    QVERIFY2(writePdf(m_engine->prepared(), file, &error), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    const QString info = run(pdfinfo, {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    // A4 is 595.28 by 841.89 points, and pdfinfo prints fractions when there are any. The line
    // matches when the page size in the file is in whole points.
    QVERIFY2(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)")),
             qPrintable(info)); // whole points
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Markora\\n"))),
             qPrintable(info));
    // -f and -l limit the output to one page, and the final hyphen sends it to standard output,
    // which is what run() returns.
    const QString page1 =
        run(pdftotext, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                        QStringLiteral("1"), QStringLiteral("-layout"), file, QStringLiteral("-")});
    const QString page2 =
        run(pdftotext, {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                        QStringLiteral("2"), QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY2(page1.contains(school), qPrintable(page1));
    QVERIFY(page1.contains(QStringLiteral("Ñoño")));
    QVERIFY(page1.contains(QStringLiteral("69.50")));
    QVERIFY(page1.contains(QStringLiteral("Muka 1/2")));
    QVERIFY(!page1.contains(QStringLiteral("Siti")));
    QVERIFY(page2.contains(QStringLiteral("<b>Tebal</b>")));

    // A landscape first page keeps its own size in the PDF.
    RecordingMessenger msg;
    // A separate engine, since turning the first page would change the report the other tests
    // share. No data set is given: both pages have a summary band alone, and prepare() must
    // succeed without records.
    ReportEngine engine(msg);
    QVERIFY(engine.loadTemplateText(R"(<report version="1">
        <page paper="A4"><band type="summary" height="10"><text width="50" height="6"><line>MELINTANG</line></text></band></page>
        <page paper="A5"><band type="summary" height="10"><text width="50" height="6"><line>TEGAK</line></text></band></page>
        </report>)",
                                    QStringLiteral("dua.frf")));
    engine.setFirstPageLandscape();
    QVERIFY(engine.prepare());
    const QString mixed = path(QStringLiteral("dua.pdf"));
    QVERIFY(writePdf(engine.prepared(), mixed, &error));
    // With a page range pdfinfo lists the size of each page. A4 turned is 842 by 595, while the
    // second page stays upright at 420 by 595.
    const QString sizes = run(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("2"), mixed});
    QVERIFY2(sizes.contains(QRegularExpression(QStringLiteral("Page +1 size: +842 x 595 pts"))),
             qPrintable(sizes));
    QVERIFY2(
        sizes.contains(QRegularExpression(QStringLiteral("Page +2 size: +420 x 595 pts \\(A5\\)"))),
        qPrintable(sizes));
}

void TestReportExport::messages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("pdf") << "laporan.pdf"
                         << "Selesai mengekspot ke pdf.";
    QTest::newRow("excel") << "laporan.xlsx"
                           << "Selesai mengekspot ke excel.";
    QTest::newRow("html") << "laporan.htm"
                          << "Selesai mengekspot ke html.";
    QTest::newRow("text") << "laporan.txt"
                          << "Selesai mengekspot ke teks.";
    QTest::newRow("rtf") << "laporan.rtf"
                         << "Selesai mengekspot ke rtf.";
    QTest::newRow("ending in capitals") << "LAPORAN.RTF"
                                        << "Selesai mengekspot ke rtf.";
}

void TestReportExport::messages()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    RecordingMessenger msg;
    const QString target = path(file);
    // Removes what an earlier test may have left, so the size checked below belongs to this
    // export.
    QFile::remove(target);
    QVERIFY(saveReport(m_engine->prepared(), target, msg));
    // Compares the whole list, so a second message or one of another kind fails as well.
    QCOMPARE(msg.entries(),
             QList<RecordingMessenger::Entry>{RecordingMessenger::information(message)});
    QVERIFY(QFileInfo(target).size() > 200);
}

void TestReportExport::failures()
{
    RecordingMessenger msg;
    // An ending that no format claims is refused with one error, and no file is left under that
    // name.
    QVERIFY(!saveReport(m_engine->prepared(), path(QStringLiteral("laporan.doc")), msg));
    QCOMPARE(msg.entries().size(), 1);
    QCOMPARE(msg.entries().first().type, RecordingMessenger::Entry::Type::Error);
    QVERIFY(msg.texts().first().startsWith(QStringLiteral("Jenis fail tidak dikenali")));
    QVERIFY(!QFile::exists(path(QStringLiteral("laporan.doc"))));

    for (const QString& ending :
         {QStringLiteral("pdf"), QStringLiteral("xlsx"), QStringLiteral("htm"),
          QStringLiteral("txt"), QStringLiteral("rtf")}) {
        msg.clear();
        // The folders do not exist and the export must not create them. Each ending is tried
        // because each format has a writer of its own.
        const QString target = path(QStringLiteral("tiada/folder/laporan.") + ending);
        QVERIFY2(!saveReport(m_engine->prepared(), target, msg), qPrintable(ending));
        QCOMPARE(msg.entries().size(), 1);
        QCOMPARE(msg.entries().first().type, RecordingMessenger::Entry::Type::Error);
        // The message names the full path on its second line. What follows the path is left open.
        QVERIFY2(msg.texts().first().startsWith(QStringLiteral("Fail tidak dapat ditulis:\r\n") +
                                                target),
                 qPrintable(msg.describe()));
    }
}

void TestReportExport::failedExportKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("pdf") << "laporan.pdf";
    QTest::newRow("excel") << "laporan.xlsx";
    QTest::newRow("html") << "laporan.htm";
    QTest::newRow("text") << "laporan.txt";
    QTest::newRow("rtf") << "laporan.rtf";
}

void TestReportExport::failedExportKeepsTheOldFile()
{
    // An export over a file of an earlier run that fails partway (the disk full after 300
    // bytes) leaves that file as it was, and nothing beside it.
    QFETCH(QString, file);
    // A folder of its own for each format, so that the listing further down shows what this one
    // export left behind.
    QTemporaryDir folder;
    const QString target = folder.filePath(file);
    // 16 bytes times 12 is 192, a size that no successful export here can have, since the last
    // check asks for more than 300.
    const QByteArray old = QByteArray("laporan semalam\n").repeated(12);
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    RecordingMessenger msg;
    // Starts as true, so the check below passes only if saveReport() itself returned false.
    bool saved = true;
    {
        // The limit ends with this block. It must be gone before the export is repeated below.
        test::FileSizeLimit full(300);
        QVERIFY(full.ok());
        saved = saveReport(m_engine->prepared(), target, msg);
    }
    QVERIFY(!saved);
    QCOMPARE(msg.entries().size(), 1);
    QVERIFY2(
        msg.texts().first().startsWith(QStringLiteral("Fail tidak dapat ditulis:\r\n") + target),
        qPrintable(msg.describe()));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    f.close();
    // Hidden files are listed too, so a temporary file with a leading dot would be found.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    // With room again the same export replaces it.
    msg.clear();
    QVERIFY2(saveReport(m_engine->prepared(), target, msg), qPrintable(msg.describe()));
    // More than 300 bytes also shows that the limit above really cut into this export.
    QVERIFY(QFileInfo(target).size() > 300);
}

void TestReportExport::filePresenter()
{
    // The command-line tool's way: preview() writes the chosen file and says so.
    RecordingMessenger msg;
    ReportEngine engine(msg);
    // A copy, so that this engine does not work on the data set given to the shared one.
    DataSet d = m_data;
    QVERIFY(engine.loadTemplateText(classList, QStringLiteral("senarai.frf")));
    engine.setDataSet(MasterLink, &d);
    const QString target = path(QStringLiteral("cli.htm"));
    FilePresenter presenter(target);
    engine.setPresenter(&presenter);
    // There is no prepare() before this: preview() has to build the pages itself before the
    // presenter can write them.
    QVERIFY(engine.preview());
    QVERIFY(presenter.written());
    QCOMPARE(msg.entries(), QList<RecordingMessenger::Entry>{RecordingMessenger::information(
                                QStringLiteral("Selesai mengekspot ke html."))});
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("Ali bin Abu"));

    FilePresenter nowhere(path(QStringLiteral("cli.doc")));
    engine.setPresenter(&nowhere);
    msg.clear();
    // preview() returns true although no file was written. The failure shows in written() and in
    // the error message, so a caller that needs the file must ask the presenter.
    QVERIFY(engine.preview());
    QVERIFY(!nowhere.written());
    QCOMPARE(msg.entries().size(), 1);
    QCOMPARE(msg.entries().first().type, RecordingMessenger::Entry::Type::Error);
}

void TestReportExport::formatsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: none
    QTest::newRow("pdf") << "a.pdf" << int(ExportFormat::Pdf);
    QTest::newRow("xlsx") << "a.XLSX" << int(ExportFormat::Xlsx);
    QTest::newRow("htm") << "a.htm" << int(ExportFormat::Html);
    QTest::newRow("html") << "a.html" << int(ExportFormat::Html);
    // The folder's name has a dot as well; the ending must be taken from the file name.
    QTest::newRow("txt") << "folder.x/a.txt" << int(ExportFormat::Text);
    QTest::newRow("rtf") << "a.rtf" << int(ExportFormat::Rtf);
    QTest::newRow("old excel") << "a.xls" << -1;
    QTest::newRow("none") << "laporan" << -1;
}

void TestReportExport::formatsByName()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    const auto f = exportFormatForPath(name);
    QCOMPARE(f ? int(*f) : -1, format);
    // Goes the other way for known formats: the format's number picks an entry of the file
    // dialog's filter list, and that entry must lead back to the same format. This holds as long
    // as the list has the order of ExportFormat, so a new format must take the same place in both.
    if (f)
        QCOMPARE(exportFormatForFilter(exportFileFilter().split(QStringLiteral(";;")).at(format)),
                 f);
}

// Creates a GUI application where Qt Gui is linked, which Qt needs for working with fonts.
QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
