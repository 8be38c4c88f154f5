// Long and foreign texts in reports: the shrink-to-fit option of text objects, the font chosen
// for a text's script, and the three shipped class prints (mark sheet, desk labels, envelopes)
// with the longest names and addresses the register holds and with Chinese and Tamil names:
// every text whole on the prepared page, on the PDF's text layer (read with poppler's
// pdftotext inside the object's box), in the workbook's cells and in the text file.
#include "core/DataSet.h"
#include "reports/FontFallback.h"
#include "reports/LayoutMetrics.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "support/RecordingMessenger.h"
#include "support/ZipEntry.h"

#include <QFile>
#include <QGlyphRun>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <QXmlStreamReader>

using namespace markora;
using namespace markora::reports;
using markora::test::RecordingMessenger;
using markora::test::unzipEntry;

namespace {

// The register's limits: names 80 characters, address lines 60.
const QString longBoy = QStringLiteral(
    "MUHAMMAD AMIRUL HAKIM IRFAN DANIAL ISKANDAR ZULKARNAIN BIN MOHAMAD KHAIRUL ANUAR");
const QString longGirl = QStringLiteral(
    "NUR AISYAH HUMAIRA QISTINA SOFEA BATRISYIA ALEESYA BINTI WAN MOHD ZAKI SHAMSUDIN");
const QString longGuardian = QStringLiteral(
    "WAN MOHAMAD KHAIRUL ANUAR SHAHRUL NIZAM BIN WAN ABDUL RAHMAN ZAINAL ABIDIN HASIM");
const QString guardian41 = QStringLiteral("MOHAMAD KHAIRUL ANUAR BIN WAN ABDUL RAHIM");
const QString longLine1 =
    QStringLiteral("LOT 3456-AB, JALAN KAMPUNG PARIT SULONG, BATU SEMBILAN BELAS");
const QString longLine2 =
    QStringLiteral("TAMAN PERINDUSTRIAN DAN PERUMAHAN DESA BUKIT INDAH FASA 2B/1");
const QString chinese = QStringLiteral("TAN WEI MING (陈伟明)");
const QString chineseGuardian = QStringLiteral("TAN CHEE KEONG (陈志强)");
// Tamil without joined letters or vowel signs written before their consonant: such a name
// comes back letter for letter from the PDF's text layer.
const QString tamil = QStringLiteral("LATHA A/P RAJA (லதா ராஜா)");
// Tamil with joined letters (மு, ரு, ன்): printed right, but Qt's PDF writer maps a joined
// glyph to no character, so its text layer is checked by the glyphs instead.
const QString tamilJoined = QStringLiteral("KAVIN A/L MURUGAN (கவின் முருகன்)");
const QString tamilJoinedGuardian = QStringLiteral("MURUGAN A/L RAMASAMY (முருகன் ராமசாமி)");
const QString school = QStringLiteral(
    "SEKOLAH JENIS KEBANGSAAN (TAMIL) LADANG BUKIT PELANDOK PORT DICKSON NEGERI SEMBILAN");
const QString examName =
    QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN DARJAH SATU HINGGA DARJAH ENAM SESI 2025/2026");

QString normalized(QString s)
{
    return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

bool hasJoinedTamil(const QString& s)
{
    return s.contains(QStringLiteral("முருகன்"));
}

// The pupils, with every column of murid$ that the three templates read.
DataSet pupils()
{
    DataSet d({QStringLiteral("NamaMurid"), QStringLiteral("Kelas"), QStringLiteral("AngkaGiliran"),
               QStringLiteral("NoSijilLahir"), QStringLiteral("NamaWaris"),
               QStringLiteral("Alamat1"), QStringLiteral("Alamat2"), QStringLiteral("Poskod"),
               QStringLiteral("Bandar"), QStringLiteral("Negeri"), QStringLiteral("NamaKelas")});
    const QString kelas = QStringLiteral("1A");
    d.appendRow({longBoy, kelas, QStringLiteral("NBA0001"), QStringLiteral("190101-05-0011"),
                 longGuardian, longLine1, longLine2, QStringLiteral("71050"),
                 QStringLiteral("PORT DICKSON"), QStringLiteral("NEGERI SEMBILAN"), kelas});
    d.appendRow({longGirl, kelas, QStringLiteral("NBA0002"), QStringLiteral("190202-05-0022"),
                 guardian41, longLine2, QString(), QStringLiteral("71050"),
                 QStringLiteral("PORT DICKSON"), QStringLiteral("NEGERI SEMBILAN"), kelas});
    d.appendRow({chinese, kelas, QStringLiteral("NBA0003"), QStringLiteral("190303-05-0033"),
                 chineseGuardian, QStringLiteral("NO. 3, JALAN MAWAR"), QStringLiteral("TAMAN SRI"),
                 QStringLiteral("71000"), QStringLiteral("PORT DICKSON"),
                 QStringLiteral("NEGERI SEMBILAN"), kelas});
    d.appendRow({tamil, kelas, QStringLiteral("NBA0004"), QStringLiteral("190404-05-0044"),
                 QStringLiteral("RAJA A/L SUPPIAH"), QStringLiteral("LOT 12, LADANG BUKIT"),
                 QString(), QStringLiteral("71960"), QStringLiteral("PORT DICKSON"),
                 QStringLiteral("NEGERI SEMBILAN"), kelas});
    d.appendRow({tamilJoined, kelas, QStringLiteral("NBA0005"), QStringLiteral("190505-05-0055"),
                 tamilJoinedGuardian, QStringLiteral("LOT 13, LADANG BUKIT"), QString(),
                 QStringLiteral("71960"), QStringLiteral("PORT DICKSON"),
                 QStringLiteral("NEGERI SEMBILAN"), kelas});
    return d;
}

// Every text of the workbook (shared strings and inline strings), blanks made single.
QStringList workbookTexts(const QString& path)
{
    QStringList out;
    for (const char* entry : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        QXmlStreamReader x(unzipEntry(path, entry));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("t"))
                out << normalized(x.readElementText());
        }
    }
    return out;
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text inside a box of a page, in points (pdftotext at 72 dots an inch).
QString pdfTextIn(const QString& pdf, int page, const QRectF& r)
{
    const QRect box = r.adjusted(-0.5, -0.5, 0.5, 0.5).toAlignedRect();
    return normalized(
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), QStringLiteral("-r"), QStringLiteral("72"),
             QStringLiteral("-x"), QString::number(box.x()), QStringLiteral("-y"),
             QString::number(box.y()), QStringLiteral("-W"), QString::number(box.width()),
             QStringLiteral("-H"), QString::number(box.height()), pdf, QStringLiteral("-")}));
}

struct Found
{
    int page = -1;
    const PreparedItem* item = nullptr;
};

// The text item that shows `text` whole (its lines joined again), first found.
Found findWhole(const PreparedReport& report, const QString& text)
{
    for (int p = 0; p < report.pages.size(); ++p)
        for (const PreparedItem& it : report.pages.at(p).items)
            if (it.kind == PreparedItem::Kind::Text &&
                normalized(it.lines.join(QLatin1Char(' '))).contains(text))
                return {p, &it};
    return {};
}

// Texts whose warnings are what this test is about.
QStringList g_warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

} // namespace

class TestReportTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void shrinkToFit_data();
    void shrinkToFit();
    void fontForScript_data();
    void fontForScript();
    void shippedTemplates_data();
    void shippedTemplates();

private:
    QTemporaryDir m_dir;
};

void TestReportTexts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (poppler-utils) is missing");
    // The fonts the reports fall back to must be installed (scripts/packages.txt).
    for (const QString& family : fallbackFamilies()) {
        QFont f(family);
        f.setStyleStrategy(QFont::NoFontMerging);
        QCOMPARE(QRawFont::fromFont(f).familyName(), family);
    }
}

void TestReportTexts::shrinkToFit_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");   // the lines joined give the text
    QTest::addColumn<bool>("smaller"); // the font is smaller than the object's 10 points
    QTest::addColumn<int>("lines");    // -1: as many as fit

    // A box of 40 x 10 mm, 10 points: about 16 capitals a line, two lines.
    const QString shortText = QStringLiteral("ALI BIN ABU");
    QTest::newRow("short text keeps its size")
        << "shrink=\"true\"" << shortText << true << false << 1;
    QTest::newRow("long text, one line, smaller")
        << "shrink=\"true\"" << longBoy << true << true << 1;
    QTest::newRow("long text wrapped, smaller, in the box's lines")
        << "shrink=\"true\" wrap=\"true\"" << longBoy << true << true << -1;
    QTest::newRow("two lines at full size need no shrinking")
        << "shrink=\"true\" wrap=\"true\"" << QStringLiteral("SITI AMINAH BINTI ABDULLAH") << true
        << false << 2;
    QTest::newRow("one word wider than the box")
        << "shrink=\"true\" wrap=\"true\"" << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF")
        << true << true << 1;
    QTest::newRow("without shrink a long text is cut") << "" << longBoy << false << false << 1;
}

void TestReportTexts::shrinkToFit()
{
    QFETCH(QString, attributes);
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(bool, smaller);
    QFETCH(int, lines);

    const QByteArray xml = QStringLiteral(R"(<report version="1" font="DejaVu Sans" size="10">
  <page paper="A4">
    <band type="masterData" height="10">
      <text x="0" y="0" width="40" height="10" %1><line>[Nama]</line></text>
    </band>
  </page>
</report>)")
                               .arg(attributes)
                               .toUtf8();
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    QVERIFY2(engine.loadTemplateText(xml, QStringLiteral("kotak.frf")),
             qPrintable(messenger.describe()));
    DataSet data({QStringLiteral("Nama")});
    data.appendRow({text});
    engine.setDataSet(MasterLink, &data);
    QVERIFY(engine.prepare());
    const PreparedReport& report = engine.prepared();
    QCOMPARE(report.pages.size(), 1);
    QCOMPARE(report.pages.at(0).items.size(), 1);
    const PreparedItem& item = report.pages.at(0).items.at(0);
    const PreparedStyle& style = report.styles.at(item.style);
    QCOMPARE(item.lines.join(QLatin1Char(' ')) == text, whole);
    QCOMPARE(style.font.pointSizeF() < 10, smaller);
    if (lines >= 0)
        QCOMPARE(int(item.lines.size()), lines);
    // Whatever the size, every line is inside the box: its width and, for several lines, its
    // height (padding 0.5 mm on each side).
    LayoutMetrics metrics;
    const qreal mm = 72.0 / 25.4;
    for (const QString& l : item.lines)
        QVERIFY2(metrics.width(style.font, l) <= (40 - 1) * mm + 0.02, qPrintable(l));
    if (item.lines.size() > 1)
        QVERIFY(item.lines.size() * style.lineHeight <= (10 - 1) * mm + 0.02);
    if (whole && attributes.contains(QLatin1String("wrap")) && text.contains(QLatin1Char(' '))) {
        // Broken at blanks only: every word stays in one piece.
        for (const QString& l : item.lines)
            for (const QString& w : l.split(QLatin1Char(' ')))
                QVERIFY2(text.split(QLatin1Char(' ')).contains(w), qPrintable(w));
    }
}

void TestReportTexts::fontForScript_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("leading"); // the family that leads; empty: the font unchanged

    QTest::newRow("Malay") << longBoy << QString();
    QTest::newRow("Chinese: a fallback, no shaping needed") << chinese << QString();
    QTest::newRow("Tamil") << tamil << QStringLiteral("Lohit Tamil");
    QTest::newRow("Tamil, joined letters") << tamilJoined << QStringLiteral("Lohit Tamil");
}

void TestReportTexts::fontForScript()
{
    QFETCH(QString, text);
    QFETCH(QString, leading);

    FontSpec condensed;
    condensed.family = QStringLiteral("DejaVu Sans Condensed");
    const QFont base = LayoutMetrics::fontFor(condensed);
    QCOMPARE(base.families().first(), condensed.family);
    QVERIFY(base.families().contains(QStringLiteral("WenQuanYi Micro Hei")));
    QVERIFY(base.families().contains(QStringLiteral("Lohit Tamil")));

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const QFont font = fontForText(base, text);
    // Laid out as the report lays it out: every glyph comes from a font that has it (no
    // empty box), and Qt finds nothing to warn about.
    QImage device(1, 1, QImage::Format_ARGB32);
    QTextLayout layout(text, font, &device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    qInstallMessageHandler(previous);

    if (leading.isEmpty())
        QVERIFY(font == base);
    else
        QCOMPARE(font.families().first(), leading);
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun& r : runs)
        for (quint32 g : r.glyphIndexes())
            QVERIFY2(g != 0, qPrintable(r.rawFont().familyName()));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
}

void TestReportTexts::shippedTemplates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("texts"); // each shown whole

    const QStringList names{longBoy, longGirl, chinese, tamil, tamilJoined};
    QTest::newRow("mark sheet") << QStringLiteral("borangmarkah.frf")
                                << (names + QStringList{school});
    QTest::newRow("desk labels") << QStringLiteral("labelmeja.frf")
                                 << (names + QStringList{school, examName,
                                                         QStringLiteral("190101-05-0011")});
    QTest::newRow("envelopes") << QStringLiteral("sampulalamatwaris.frf")
                               << QStringList{longGuardian,        guardian41, chineseGuardian,
                                              tamilJoinedGuardian, longLine1,  longLine2};
}

void TestReportTexts::shippedTemplates()
{
    QFETCH(QString, file);
    QFETCH(QStringList, texts);
    QCOMPARE(longBoy.size(), 80);
    QCOMPARE(longGirl.size(), 80);
    QCOMPARE(longGuardian.size(), 80);
    QCOMPARE(longLine1.size(), 60);
    QCOMPARE(longLine2.size(), 60);

    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    QVERIFY2(engine.loadTemplate(QStringLiteral(MARKORA_SOURCE_REPORTS "/") + file),
             qPrintable(messenger.describe()));
    // No two texts of a band share any space: a spreadsheet cell holds one of them only.
    for (const TemplatePage& page : engine.reportTemplate().pages)
        for (const Band& band : page.bands)
            for (int a = 0; a < band.objects.size(); ++a)
                for (int b = a + 1; b < band.objects.size(); ++b) {
                    const ReportObject& oa = band.objects.at(a);
                    const ReportObject& ob = band.objects.at(b);
                    if (!oa.isText() || !ob.isText())
                        continue;
                    const QRectF both = oa.rect.intersected(ob.rect);
                    QVERIFY2(both.width() < 0.01 || both.height() < 0.01,
                             qPrintable(QStringLiteral("%1 and %2 overlap by %3 x %4 mm")
                                            .arg(oa.lines.value(0), ob.lines.value(0))
                                            .arg(both.width())
                                            .arg(both.height())));
                }
    for (const QString& object : {QStringLiteral("Sekolah"), QStringLiteral("UserName")})
        if (engine.hasObject(object))
            QVERIFY(engine.setText(object, school));
    if (engine.hasObject(QStringLiteral("Peperiksaan")))
        QVERIFY(engine.setText(QStringLiteral("Peperiksaan"), examName));
    const DataSet data = pupils();
    engine.setDataSet(MasterLink, &data);

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const bool prepared = engine.prepare();
    const QString pdf = m_dir.filePath(file + QStringLiteral(".pdf"));
    const QString xlsx = m_dir.filePath(file + QStringLiteral(".xlsx"));
    const QString txt = m_dir.filePath(file + QStringLiteral(".txt"));
    QString error;
    const bool written = writePdf(engine.prepared(), pdf, &error) &&
                         writeXlsx(engine.prepared(), xlsx, &error) &&
                         writeText(engine.prepared(), txt, &error);
    qInstallMessageHandler(previous);
    QVERIFY2(prepared, qPrintable(messenger.describe()));
    QVERIFY2(written, qPrintable(error));
    // No "OpenType support missing for ..." from Qt: every script found a font that shapes it.
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));

    const PreparedReport& report = engine.prepared();
    const QStringList cells = workbookTexts(xlsx);
    QFile textFile(txt);
    QVERIFY(textFile.open(QIODevice::ReadOnly));
    const QString textExport = QString::fromUtf8(textFile.readAll());
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    for (const QString& text : texts) {
        // On the prepared page, inside its object's box.
        const Found found = findWhole(report, text);
        QVERIFY2(found.item, qPrintable(QStringLiteral("not whole on any page: ") + text));
        // In the PDF's text layer, inside the object's box.
        const QString onPdf = pdfTextIn(pdf, found.page + 1, found.item->rect);
        if (hasJoinedTamil(text)) {
            // The glyphs of the Tamil font are embedded; the Latin part is on the text layer.
            QVERIFY2(fonts.contains(QLatin1String("Lohit-Tamil")), qPrintable(fonts));
            QVERIFY2(onPdf.contains(text.section(QLatin1Char('('), 0, 0).trimmed()),
                     qPrintable(onPdf));
        } else {
            QVERIFY2(onPdf.contains(text), qPrintable(text + QStringLiteral(" | PDF: ") + onPdf));
        }
        // In a cell of the workbook.
        bool inCell = false;
        for (const QString& c : cells)
            inCell = inCell || c.contains(text);
        QVERIFY2(inCell, qPrintable(QStringLiteral("not in a cell: ") + text));
        // In the text file, each of the lines the page shows.
        for (const QString& line : found.item->lines)
            QVERIFY2(textExport.contains(line), qPrintable(QStringLiteral("not in .txt: ") + line));
    }
    if (texts.contains(chinese))
        QVERIFY2(fonts.contains(QLatin1String("WenQuanYiMicroHei")), qPrintable(fonts));
}

QTEST_MAIN(TestReportTexts)
#include "tst_report_texts.moc"
