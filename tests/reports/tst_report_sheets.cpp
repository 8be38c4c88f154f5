// What the page shows, the spreadsheet, RTF and text exports keep: empty framed boxes and rules
// as borders or drawn lines, every text even where objects overlap, and number cells only for
// values that are numbers. The workbook is read back cell by cell (values, types, borders), the
// RTF by its table rows, the text by its lines; the shipped mark sheet and desk labels are run
// on a few pupils.
#include "core/DataSet.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "support/RecordingMessenger.h"
#include "support/ZipEntry.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <QXmlStreamReader>

using namespace markora;
using namespace markora::reports;
using markora::test::RecordingMessenger;
using markora::test::unzipEntry;

namespace {

enum Side
{
    L = 1,
    T = 2,
    R = 4,
    B = 8
};

struct SheetCell
{
    int row = 0; // from 1
    int col = 0; // from 0
    bool number = false;
    QString text; // the string, or the number as written
    int borders = 0;
};

// One worksheet read back: every written cell with its value, its type and the sides of its
// border, and the merged ranges.
struct Sheet
{
    QList<SheetCell> cells;
    QStringList merges;

    const SheetCell* at(int row, int col) const
    {
        for (const SheetCell& c : cells)
            if (c.row == row && c.col == col)
                return &c;
        return nullptr;
    }
    QList<const SheetCell*> withText(const QString& text) const
    {
        QList<const SheetCell*> out;
        for (const SheetCell& c : cells)
            if (c.text == text)
                out << &c;
        return out;
    }
    int borders(int row, int col) const
    {
        const SheetCell* c = at(row, col);
        return c ? c->borders : 0;
    }
    // The last column of the merged range that begins at the cell (the cell's own column when
    // none does); -1 when the cell lies inside a range that begins elsewhere.
    int lastColumn(int row, int col) const
    {
        static const QRegularExpression ref(QStringLiteral("^([A-Z]+)(\\d+):([A-Z]+)(\\d+)$"));
        const auto column = [](QStringView letters) {
            int c = 0;
            for (QChar ch : letters)
                c = c * 26 + (ch.unicode() - 'A' + 1);
            return c - 1;
        };
        for (const QString& m : merges) {
            const auto g = ref.match(m);
            const int c0 = column(g.capturedView(1)), r0 = g.captured(2).toInt();
            const int c1 = column(g.capturedView(3)), r1 = g.captured(4).toInt();
            if (row < r0 || row > r1 || col < c0 || col > c1)
                continue;
            return row == r0 && col == c0 ? c1 : -1;
        }
        return col;
    }
    // The boxes of a row right of a column: each cell or merged range, with whether it is
    // framed all round.
    QList<std::pair<int, bool>> boxesRightOf(int row, int col) const
    {
        QList<std::pair<int, bool>> out;
        for (int c = col + 1; at(row, c); ++c) {
            const int last = lastColumn(row, c);
            if (last < 0)
                continue;
            const bool framed = (borders(row, c) & (L | T | B)) == (L | T | B) &&
                                (borders(row, last) & (R | T | B)) == (R | T | B) &&
                                at(row, c)->text.isEmpty();
            out << std::pair{c, framed};
            c = last;
        }
        return out;
    }
};

Sheet readSheet(const QString& path)
{
    QStringList strings;
    {
        QXmlStreamReader x(unzipEntry(path, "xl/sharedStrings.xml"));
        QString current;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                current.clear();
            else if (x.isStartElement() && x.name() == QLatin1String("t"))
                current += x.readElementText();
            else if (x.isEndElement() && x.name() == QLatin1String("si"))
                strings << current;
        }
    }
    QList<int> borderSides; // border id -> sides
    QList<int> xfBorder;    // cell style -> border id
    {
        QXmlStreamReader x(unzipEntry(path, "xl/styles.xml"));
        bool inBorders = false, inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            const auto n = x.name();
            if (x.isStartElement()) {
                if (n == QLatin1String("borders"))
                    inBorders = true;
                else if (n == QLatin1String("cellXfs"))
                    inXfs = true;
                else if (inBorders && n == QLatin1String("border"))
                    borderSides << 0;
                else if (inBorders && !x.attributes().value(QLatin1String("style")).isEmpty()) {
                    if (n == QLatin1String("left"))
                        borderSides.last() |= L;
                    else if (n == QLatin1String("top"))
                        borderSides.last() |= T;
                    else if (n == QLatin1String("right"))
                        borderSides.last() |= R;
                    else if (n == QLatin1String("bottom"))
                        borderSides.last() |= B;
                } else if (inXfs && n == QLatin1String("xf"))
                    xfBorder << x.attributes().value(QLatin1String("borderId")).toInt();
            } else if (x.isEndElement()) {
                if (n == QLatin1String("borders"))
                    inBorders = false;
                else if (n == QLatin1String("cellXfs"))
                    inXfs = false;
            }
        }
    }
    Sheet sheet;
    QXmlStreamReader x(unzipEntry(path, "xl/worksheets/sheet1.xml"));
    SheetCell cell;
    QString type;
    bool inCell = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == QLatin1String("c") && inCell) {
            if (type == QLatin1String("s"))
                cell.text = strings.value(cell.text.toInt());
            sheet.cells << cell;
            inCell = false;
        }
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("c")) {
            const QString ref = x.attributes().value(QLatin1String("r")).toString();
            cell = SheetCell();
            int col = 0, i = 0;
            while (i < ref.size() && ref.at(i).isLetter())
                col = col * 26 + (ref.at(i++).unicode() - 'A' + 1);
            cell.col = col - 1;
            cell.row = ref.mid(i).toInt();
            type = x.attributes().value(QLatin1String("t")).toString();
            cell.borders =
                borderSides.value(xfBorder.value(x.attributes().value(QLatin1String("s")).toInt()));
            inCell = true;
        } else if (x.name() == QLatin1String("v") && inCell) {
            cell.text = x.readElementText();
            cell.number = type.isEmpty() || type == QLatin1String("n");
        } else if (x.name() == QLatin1String("mergeCell"))
            sheet.merges << x.attributes().value(QLatin1String("ref")).toString();
    }
    return sheet;
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The RTF's table rows: for each row, the right edges of its cells (twips) with the borders
// each cell carries, and the plain text of its cells.
struct RtfRow
{
    QList<int> rights;
    QList<int> borders;
    QStringList texts;
};

QList<RtfRow> rtfRows(const QByteArray& rtf)
{
    QList<RtfRow> rows;
    const QList<QByteArray> lines = rtf.split('\n');
    int pending = 0;
    for (const QByteArray& l : lines) {
        if (l.startsWith("\\trowd")) {
            rows << RtfRow();
            pending = 0;
            continue;
        }
        if (rows.isEmpty())
            continue;
        if (l.contains("\\cellx")) {
            int b = 0;
            if (l.contains("\\clbrdrl"))
                b |= L;
            if (l.contains("\\clbrdrt"))
                b |= T;
            if (l.contains("\\clbrdrr"))
                b |= R;
            if (l.contains("\\clbrdrb"))
                b |= B;
            static const QRegularExpression cellx(QStringLiteral("\\\\cellx(-?\\d+)"));
            rows.last().rights << cellx.match(QString::fromLatin1(l)).captured(1).toInt();
            rows.last().borders << (b | pending);
            pending = 0;
        } else if (l.startsWith("\\clbrdr"))
            pending = 0;
        if (l.startsWith("\\pard\\intbl") && l.endsWith("\\cell")) {
            // The text of the cell: what follows the last control word before each group end.
            QString text;
            static const QRegularExpression run(QStringLiteral("\\{\\\\f\\d+[^ ]* ([^}]*)\\}"));
            auto it = run.globalMatch(QString::fromLatin1(l));
            while (it.hasNext()) {
                if (!text.isEmpty())
                    text += QLatin1Char('\n');
                text +=
                    it.next().captured(1).replace(QStringLiteral("\\line "), QStringLiteral("\n"));
            }
            rows.last().texts << text;
        }
    }
    return rows;
}

int twipsOfMm(qreal mm)
{
    return qRound(mm * 1440.0 / 25.4);
}

// The pupils of the mark sheet and the labels: the columns both templates read.
DataSet pupils(int count)
{
    DataSet d({QStringLiteral("NamaMurid"), QStringLiteral("Kelas"), QStringLiteral("NamaKelas"),
               QStringLiteral("AngkaGiliran"), QStringLiteral("NoSijilLahir")});
    for (int i = 1; i <= count; ++i)
        d.appendRow({QStringLiteral("MURID KE %1 BIN ABDULLAH").arg(i), QStringLiteral("6A"),
                     QStringLiteral("6 AMANAH"), QStringLiteral("SKA%1").arg(i, 4, 10, QChar('0')),
                     QStringLiteral("BA%1").arg(100200 + i)});
    return d;
}

} // namespace

class TestReportSheets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void numberCells_data();
    void numberCells();
    void overlaps_data();
    void overlaps();
    void boxesAndRules();
    void markSheet();
    void deskLabels();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    bool prepare(ReportEngine& engine, const QByteArray& xml, DataSet* data);

    QTemporaryDir m_dir;
};

void TestReportSheets::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // To look at the files: MARKORA_KEEP_EXPORTS=1 keeps the folder.
    if (qEnvironmentVariableIsSet("MARKORA_KEEP_EXPORTS")) {
        m_dir.setAutoRemove(false);
        qInfo("%s", qPrintable(m_dir.path()));
    }
}

bool TestReportSheets::prepare(ReportEngine& engine, const QByteArray& xml, DataSet* data)
{
    if (!engine.loadTemplateText(xml, QStringLiteral("ujian.frf")))
        return false;
    engine.setDataSet(MasterLink, data);
    return engine.prepare();
}

void TestReportSheets::numberCells_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("number");
    QTest::addColumn<QString>("cell"); // as the cell holds it

    QTest::newRow("text with decimals")
        << QVariant(QStringLiteral("12.50")) << "" << false << "12.50";
    QTest::newRow("negative text") << QVariant(QStringLiteral("-5")) << "" << false << "-5";
    QTest::newRow("19-digit code")
        << QVariant(QStringLiteral("1234567890123456789")) << "" << false << "1234567890123456789";
    QTest::newRow("leading zeros") << QVariant(QStringLiteral("00123")) << "" << false << "00123";
    QTest::newRow("mark held as text") << QVariant(QStringLiteral("85")) << "" << false << "85";
    QTest::newRow("text with a number format")
        << QVariant(QStringLiteral("12.5")) << "##0.00" << false << "12.50";
    QTest::newRow("absent") << QVariant(QStringLiteral("T")) << "##0.00" << false << "T";
    QTest::newRow("whole number") << QVariant(85) << "" << true << "85";
    QTest::newRow("negative number") << QVariant(-5) << "" << true << "-5";
    QTest::newRow("decimal number") << QVariant(69.5) << "##0.00" << true << "69.5";
    QTest::newRow("long long") << QVariant(qlonglong(123456789012)) << "" << true << "123456789012";
    QTest::newRow("whole number past a sheet's digits")
        << QVariant(qlonglong(1234567890123456789)) << "" << false << "1234567890123456789";
}

void TestReportSheets::numberCells()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(bool, number);
    QFETCH(QString, cell);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet d({QStringLiteral("Nilai")});
    d.appendRow({value});
    QVERIFY(engine.loadTemplateText(R"(<report version="1"><page><band type="masterData" height="6">
        <text name="Nilai" x="0" y="0" width="40" height="6"><line>[Nilai]</line></text>
        </band></page></report>)",
                                    QStringLiteral("nilai.frf")));
    if (!format.isEmpty())
        QVERIFY(engine.setDisplayFormat(QStringLiteral("Nilai"), format));
    engine.setDataSet(MasterLink, &d);
    QVERIFY(engine.prepare());
    const QString file = path(QStringLiteral("nilai.xlsx"));
    QString error;
    QVERIFY2(writeXlsx(engine.prepared(), file, &error), qPrintable(error));
    const Sheet sheet = readSheet(file);
    QCOMPARE(sheet.cells.size(), 1);
    QCOMPARE(sheet.cells.first().number, number);
    QCOMPARE(sheet.cells.first().text, cell);
}

void TestReportSheets::overlaps_data()
{
    QTest::addColumn<QByteArray>("objects");
    QTest::addColumn<QStringList>("texts");

    // A caption reaching 0.6 mm into the field under it.
    QTest::newRow("caption into the field below")
        << QByteArray(R"(<text x="2" y="20.6" width="59.5" height="4"><line>TAJUK ATAS</line></text>
            <text x="2" y="24" width="59.5" height="6.8" size="15"><line>[Nilai]</line></text>)")
        << QStringList{"TAJUK ATAS", "NILAI-1"};
    // A text reaching into its right-hand neighbour.
    QTest::newRow("into the neighbour")
        << QByteArray(R"(<text x="0" y="0" width="41" height="6"><line>KIRI</line></text>
            <text x="40" y="0" width="30" height="6"><line>[Nilai]</line></text>)")
        << QStringList{"KIRI", "NILAI-1"};
    // Two objects in the same place.
    QTest::newRow("same place")
        << QByteArray(R"(<text x="0" y="0" width="40" height="6"><line>PERTAMA</line></text>
            <text x="0" y="0" width="40" height="6"><line>[Nilai]</line></text>)")
        << QStringList{"PERTAMA", "NILAI-1"};
    // A small object inside a large one.
    QTest::newRow("inside another")
        << QByteArray(R"(<text x="0" y="0" width="80" height="20"><line>LUAR</line></text>
            <text x="10" y="5" width="20" height="6"><line>[Nilai]</line></text>)")
        << QStringList{"LUAR", "NILAI-1"};
}

void TestReportSheets::overlaps()
{
    QFETCH(QByteArray, objects);
    QFETCH(QStringList, texts);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet d({QStringLiteral("Nilai")});
    d.appendRow({QStringLiteral("NILAI-1")});
    QVERIFY(prepare(engine,
                    R"(<report version="1"><page><band type="masterData" height="40">)" + objects +
                        "</band></page></report>",
                    &d));
    QString error;
    const QString xlsx = path(QStringLiteral("tindih.xlsx"));
    QVERIFY2(writeXlsx(engine.prepared(), xlsx, &error), qPrintable(error));
    const Sheet sheet = readSheet(xlsx);
    QString all;
    for (const SheetCell& c : sheet.cells)
        all += c.text + QLatin1Char('\n');
    for (const QString& t : texts)
        QVERIFY2(all.contains(t), qPrintable(t + QStringLiteral(" missing from\n") + all));

    const QString rtf = path(QStringLiteral("tindih.rtf"));
    QVERIFY2(writeRtf(engine.prepared(), rtf, &error), qPrintable(error));
    const QString txt = path(QStringLiteral("tindih.txt"));
    QVERIFY2(writeText(engine.prepared(), txt, &error), qPrintable(error));
    const QString rtfText = readText(rtf), text = readText(txt);
    for (const QString& t : texts) {
        QVERIFY2(rtfText.contains(t), qPrintable(t));
        QVERIFY2(text.contains(t), qPrintable(t));
    }
}

void TestReportSheets::boxesAndRules()
{
    // Three empty boxes side by side after a text, a level rule under a caption, and a
    // rectangle around the row: borders in the sheet and the RTF, bars and underscores in text.
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet d({QStringLiteral("Nama")});
    d.appendRow({QStringLiteral("ALI")});
    QVERIFY(prepare(engine, R"(<report version="1"><page left="10" top="10">
      <band type="reportTitle" height="12">
        <text x="0" y="0" width="30" height="5"><line>Tarikh :</line></text>
        <rule x="30" y="4.5" width="50" height="0"/>
      </band>
      <band type="masterData" height="10">
        <rect x="0" y="0" width="100" height="10"/>
        <text x="2" y="2" width="40" height="6" frame="all"><line>[Nama]</line></text>
        <text x="42" y="2" width="12" height="6" frame="all"><line></line></text>
        <text x="54" y="2" width="12" height="6" frame="all"><line></line></text>
        <text x="66" y="2" width="12" height="6" frame="all"><line></line></text>
      </band></page></report>)",
                    &d));
    QString error;

    const QString xlsx = path(QStringLiteral("kotak.xlsx"));
    QVERIFY2(writeXlsx(engine.prepared(), xlsx, &error), qPrintable(error));
    const Sheet sheet = readSheet(xlsx);
    const auto ali = sheet.withText(QStringLiteral("ALI"));
    QCOMPARE(ali.size(), 1);
    const int row = ali.first()->row;
    QCOMPARE(ali.first()->borders, L | T | B); // its right side: the box's left
    // Three boxes after the name, each framed on all sides, then the blank up to the
    // rectangle's right side.
    const auto boxes = sheet.boxesRightOf(row, sheet.lastColumn(row, ali.first()->col));
    QCOMPARE(boxes.size(), 3);
    for (const auto& [col, framed] : boxes)
        QVERIFY2(framed, qPrintable(QString::number(col)));
    int rightmost = 0;
    for (const SheetCell& c : sheet.cells)
        if (c.row == row)
            rightmost = qMax(rightmost, c.col);
    QVERIFY(rightmost > boxes.last().first);
    QVERIFY(sheet.borders(row, rightmost) & R);
    // The rectangle: a top border above the name's row and a bottom border below it, over
    // the name's column.
    int top = 0, bottom = 0;
    for (const SheetCell& c : sheet.cells)
        if (c.col == ali.first()->col) {
            if (c.row < row && c.row > 1 && (c.borders & T))
                ++top;
            if (c.row > row && (c.borders & B))
                ++bottom;
        }
    QCOMPARE(top, 1);
    QCOMPARE(bottom, 1);
    // The rule: bottom borders on the cells right of the caption, in its row.
    const auto caption = sheet.withText(QStringLiteral("Tarikh :"));
    QCOMPARE(caption.size(), 1);
    bool ruled = false;
    for (const SheetCell& c : sheet.cells)
        ruled = ruled ||
                (c.row == caption.first()->row && c.col > caption.first()->col && (c.borders & B));
    QVERIFY(ruled);

    const QString rtf = path(QStringLiteral("kotak.rtf"));
    QVERIFY2(writeRtf(engine.prepared(), rtf, &error), qPrintable(error));
    QFile rf(rtf);
    QVERIFY(rf.open(QIODevice::ReadOnly));
    const QList<RtfRow> rows = rtfRows(rf.readAll());
    const RtfRow* nameRow = nullptr;
    const RtfRow* ruleRow = nullptr;
    for (const RtfRow& r : rows) {
        if (r.texts.contains(QStringLiteral("ALI")))
            nameRow = &r;
        if (r.texts.contains(QStringLiteral("Tarikh :")))
            ruleRow = &r;
    }
    QVERIFY(nameRow && ruleRow);
    // The boxes are cells ending at 54, 66 and 78 mm, framed all round.
    for (qreal mm : {54.0, 66.0, 78.0}) {
        const int i = int(nameRow->rights.indexOf(twipsOfMm(mm)));
        QVERIFY2(i >= 0, qPrintable(QString::number(mm)));
        QCOMPARE(nameRow->borders.at(i), L | T | R | B);
    }
    // The rectangle's sides: the row reaches to 100 mm with a right border there.
    QCOMPARE(nameRow->rights.last(), twipsOfMm(100));
    QVERIFY(nameRow->borders.last() & R);
    QVERIFY(nameRow->borders.first() & L);
    // The rule is a cell from 30 to 80 mm with a bottom border.
    const int r = int(ruleRow->rights.indexOf(twipsOfMm(80)));
    QVERIFY(r > 0);
    QVERIFY(ruleRow->borders.at(r) & B);
    QCOMPARE(ruleRow->rights.at(r - 1), twipsOfMm(30));

    const QString txt = path(QStringLiteral("kotak.txt"));
    QVERIFY2(writeText(engine.prepared(), txt, &error), qPrintable(error));
    const QStringList lines = readText(txt).split(QStringLiteral("\r\n"));
    QString nameLine, captionLine;
    for (const QString& l : lines) {
        if (l.contains(QStringLiteral("ALI")))
            nameLine = l;
        if (l.contains(QStringLiteral("Tarikh :")))
            captionLine = l;
    }
    // The caption, then its write-in line.
    QVERIFY2(captionLine.contains(QRegularExpression(QStringLiteral("^Tarikh : *_{20,}$"))),
             qPrintable(captionLine));
    // The name, then three boxes sharing their bars, inside the rectangle's sides.
    QVERIFY2(nameLine.contains(
                 QRegularExpression(QStringLiteral("^\\| *ALI +\\| +\\| +\\| +\\| *\\|$"))),
             qPrintable(nameLine));
    // The rectangle's top and bottom as lines of their own.
    const int at = int(lines.indexOf(nameLine));
    QVERIFY(lines.value(at - 1).contains(QRegularExpression(QStringLiteral("^_{20,}$"))) ||
            lines.value(at - 2).contains(QRegularExpression(QStringLiteral("^_{20,}$"))));
    QVERIFY(lines.value(at + 1).contains(QRegularExpression(QStringLiteral("^_{20,}$"))) ||
            lines.value(at + 2).contains(QRegularExpression(QStringLiteral("^_{20,}$"))));
}

void TestReportSheets::markSheet()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet d = pupils(3);
    QVERIFY(engine.loadTemplate(QStringLiteral(MARKORA_REPORT_DIR "/borangmarkah.frf")));
    engine.setDataSet(MasterLink, &d);
    QVERIFY(engine.prepare());
    QString error;

    // The sheet: six mark columns right of the index number, each framed on every pupil's row.
    const QString xlsx = path(QStringLiteral("borang.xlsx"));
    QVERIFY2(writeXlsx(engine.prepared(), xlsx, &error), qPrintable(error));
    const Sheet sheet = readSheet(xlsx);
    for (int i = 1; i <= 3; ++i) {
        const QString index = QStringLiteral("SKA%1").arg(i, 4, 10, QChar('0'));
        const auto cells = sheet.withText(index);
        QCOMPARE(cells.size(), 1);
        const SheetCell* c = cells.first();
        QCOMPARE(c->borders, L | T | B);
        QCOMPARE(sheet.borders(c->row, sheet.lastColumn(c->row, c->col)), R | T | B);
        const auto boxes = sheet.boxesRightOf(c->row, sheet.lastColumn(c->row, c->col));
        QCOMPARE(boxes.size(), 6);
        for (const auto& [col, framed] : boxes)
            QVERIFY2(framed, qPrintable(QString::number(col)));
    }
    // Four write-in lines in the heading: bottom borders right of the four colons.
    const auto colons = sheet.withText(QStringLiteral(":"));
    QCOMPARE(colons.size(), 4);
    for (const SheetCell* colon : colons) {
        const int bordered = sheet.borders(colon->row, colon->col + 1);
        QVERIFY2(bordered & B, qPrintable(QString::number(colon->col)));
    }

    // RTF: every pupil's row runs to the sheet's right edge through six framed cells.
    const QString rtf = path(QStringLiteral("borang.rtf"));
    QVERIFY2(writeRtf(engine.prepared(), rtf, &error), qPrintable(error));
    QFile rf(rtf);
    QVERIFY(rf.open(QIODevice::ReadOnly));
    int pupilRows = 0, ruled = 0;
    for (const RtfRow& r : rtfRows(rf.readAll())) {
        if (r.texts.contains(QStringLiteral(":"))) {
            for (int i = 0; i < r.borders.size(); ++i)
                ruled += (r.borders.at(i) & B) ? 1 : 0;
        }
        bool pupil = false;
        for (const QString& t : r.texts)
            pupil = pupil || t.startsWith(QStringLiteral("SKA"));
        if (!pupil)
            continue;
        ++pupilRows;
        QCOMPARE(r.rights.size(), 10);
        QCOMPARE(r.rights.last(), twipsOfMm(183));
        for (int i = 4; i < 10; ++i) {
            QCOMPARE(r.borders.at(i), L | T | R | B);
            QCOMPARE(r.rights.at(i), twipsOfMm(111 + 12 * (i - 3)));
        }
    }
    QCOMPARE(pupilRows, 3);
    QCOMPARE(ruled, 4);

    // Text: each pupil's line ends in six boxes; the heading's lines have their write-in lines.
    const QString txt = path(QStringLiteral("borang.txt"));
    QVERIFY2(writeText(engine.prepared(), txt, &error), qPrintable(error));
    const QStringList lines = readText(txt).split(QStringLiteral("\r\n"));
    int boxedLines = 0, writeIns = 0;
    for (const QString& l : lines) {
        if (l.contains(QStringLiteral("SKA")))
            boxedLines +=
                l.contains(QRegularExpression(QStringLiteral("SKA\\d{4} +(\\| +){6}\\|$"))) ? 1 : 0;
        if (l.startsWith(QStringLiteral("Ujian / Peperiksaan")) ||
            l.startsWith(QStringLiteral("Mata Pelajaran")))
            writeIns +=
                l.contains(QRegularExpression(QStringLiteral(": *_{20,}.* : *_{10,}$"))) ? 1 : 0;
    }
    QCOMPARE(boxedLines, 3);
    QCOMPARE(writeIns, 2);
}

void TestReportSheets::deskLabels()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet d = pupils(5);
    QVERIFY(engine.loadTemplate(QStringLiteral(MARKORA_REPORT_DIR "/labelmeja.frf")));
    engine.setDataSet(MasterLink, &d);
    QVERIFY(engine.prepare());
    QString error;
    const QString xlsx = path(QStringLiteral("label.xlsx"));
    const QString rtf = path(QStringLiteral("label.rtf"));
    const QString txt = path(QStringLiteral("label.txt"));
    QVERIFY2(writeXlsx(engine.prepared(), xlsx, &error), qPrintable(error));
    QVERIFY2(writeRtf(engine.prepared(), rtf, &error), qPrintable(error));
    QVERIFY2(writeText(engine.prepared(), txt, &error), qPrintable(error));

    const Sheet sheet = readSheet(xlsx);
    const QString rtfText = readText(rtf), text = readText(txt);
    QCOMPARE(sheet.withText(QStringLiteral("ANGKA GILIRAN")).size(), 5);
    QCOMPARE(rtfText.count(QStringLiteral("ANGKA GILIRAN")), 5);
    QCOMPARE(text.count(QStringLiteral("ANGKA GILIRAN")), 5);
    for (int i = 1; i <= 5; ++i) {
        const QString index = QStringLiteral("SKA%1").arg(i, 4, 10, QChar('0'));
        const auto cells = sheet.withText(index);
        QCOMPARE(cells.size(), 1);
        // Under its caption, in the caption's column.
        const auto caption = sheet.withText(QStringLiteral("ANGKA GILIRAN"));
        bool under = false;
        for (const SheetCell* c : caption)
            under = under || (c->col == cells.first()->col && c->row < cells.first()->row);
        QVERIFY(under);
        QCOMPARE(rtfText.count(index), 1);
        QCOMPARE(text.count(index), 1);
    }
    // Each label's frame: left borders down the first column of every label.
    int framed = 0;
    for (const SheetCell& c : sheet.cells)
        framed += (c.borders & L) ? 1 : 0;
    QVERIFY2(framed >= 5 * 6, qPrintable(QString::number(framed)));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\|[^\\r\\n]*SKA0001[^\\r\\n]*\\|"))));
}

QTEST_MAIN(TestReportSheets)
#include "tst_report_sheets.moc"
