// The chart object: reading it from a template, its data read from the bound dataset when the
// report is prepared, the geometry of its layout, and how each export carries it.
#include "core/DataSet.h"
#include "reports/ChartLayout.h"
#include "reports/ChartPainter.h"
#include "reports/LayoutMetrics.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "support/RecordingMessenger.h"
#include "support/ZipEntry.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace markora;
using namespace markora::reports;
using markora::test::RecordingMessenger;

namespace {

// A list of subjects with the chart of their grades in the summary; `chart` is the element.
QByteArray subjectReport(const QByteArray& chart, const QByteArray& band = "summary")
{
    return R"(<report version="1" title="Analisis">
  <page paper="A4" left="10" top="10" right="10" bottom="10">
    <band type="reportTitle" height="10"><text x="0" y="0" width="190" height="8"><line>ANALISIS MATA PELAJARAN</line></text></band>
    <band type=")" +
           band + R"(" height="100">
      )" + chart +
           R"(
    </band>
    <band type="masterData" height="6"><text x="0" y="0" width="40" height="6"><line>[KodMPel]</line></text></band>
  </page>
</report>)";
}

// Shared by the tests that need a complete chart. It gives no colors, so the built-in palette
// applies, and its 190 by 95 mm size decides the pixel size that exportsCarryPicture expects.
const QByteArray stacked =
    R"(<chart name="Carta" x="0" y="2" width="190" height="95" type="stackedBar" category="KodMPel" series="BilA,BilB,BilC" labels="A,B,C" title="Gred mengikut mata pelajaran" values="true"/>)";

DataSet subjects()
{
    // The row totals are BM 12 + 20 + 5 = 37, BI 3 + 0 + 30 = 33 and MT 0. stackedTotals expects
    // exactly these, so a changed number here must be changed there too.
    DataSet d({QStringLiteral("KodMPel"), QStringLiteral("BilA"), QStringLiteral("BilB"),
               QStringLiteral("BilC")});
    d.appendRow({QStringLiteral("BM"), 12, 20, 5});
    d.appendRow({QStringLiteral("BI"), 3, QVariant(), 30}); // an empty cell counts as 0
    d.appendRow({QStringLiteral("MT"), 0, 0, 0});
    return d;
}

// Returns null unless the report holds exactly one chart, so a missing chart and a duplicated one
// both fail the caller's QVERIFY. The pointer leads into the given report and is fetched again
// after each prepare().
const PreparedChart* onlyChart(const PreparedReport& r)
{
    return r.charts.size() == 1 ? &r.charts.first() : nullptr;
}

// Runs a command line tool and returns its standard output as text, waiting at most 30 seconds for
// it to end. What the tool writes to its error output is not part of the result.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The bars of one category, in series order.
QVector<ChartLayout::Bar> barsOf(const ChartLayout& l, int category)
{
    // Nothing is sorted here: the bars keep the order they have in l.bars, so the callers that
    // index the result by series also check that the layout lists a category's bars in series
    // order.
    QVector<ChartLayout::Bar> out;
    for (const ChartLayout::Bar& b : l.bars)
        if (b.category == category)
            out << b;
    return out;
}

// Builds chart data directly, without a template or dataset, for layouts of any size. The same
// arguments give the same numbers on each run.
ChartData manyCategories(int categories, int series, ChartType type, const QString& stem)
{
    ChartData d;
    d.type = type;
    d.font = LayoutMetrics::fontFor(FontSpec{QStringLiteral("DejaVu Sans"), 8});
    d.title = QStringLiteral("Analisis");
    // The number, counted from 1, makes each name distinct, such as "BM 1" and "BM 2", and adds to
    // the width that the label has to fit.
    for (int c = 0; c < categories; ++c)
        d.categories << QStringLiteral("%1 %2").arg(stem).arg(c + 1);
    for (int s = 0; s < series; ++s) {
        d.series << QStringLiteral("Siri %1").arg(s + 1);
        QVector<double> v;
        // Values are held per series and then per category. The formula gives uneven whole numbers
        // from 0 to 22: category 2 of series 1 gets 14 + 3 = 17, while category 3 gets 24 % 23 =
        // 1.
        for (int c = 0; c < categories; ++c)
            v << (c * 7 + s * 3) % 23;
        d.values << v;
        d.colors << ChartLayout::paletteColor(s);
        d.hatched << ChartLayout::paletteHatched(s);
    }
    return d;
}

// Works on the outlines themselves and not their bounding boxes, since the boxes of two slanted
// labels may cross where the texts do not. The common area must be more than 0.01 wide and high,
// so labels that merely touch do not count.
bool overlaps(const QPolygonF& a, const QPolygonF& b)
{
    return !a.intersected(b).boundingRect().isEmpty() &&
           a.intersected(b).boundingRect().width() > 0.01 &&
           a.intersected(b).boundingRect().height() > 0.01;
}

} // namespace

// Qt Test runs each private slot as a test, apart from those ending in _data, which fill the table
// for the slot of the same name before it. The tests that start from a template go through
// ReportEngine, while the geometry tests call ChartLayout directly with made-up data. Each test
// builds its own objects, so none depends on the order in which they run.
class TestReportChart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void templateErrors_data();
    void templateErrors();
    void readsAttributes();
    void unknownFields_data();
    void unknownFields();
    void allSeriesInDataOrder();
    void dataBoundAtRunTime();
    void barHeights();
    void stackedTotals();
    void negativeValues_data();
    void negativeValues();
    void niceSteps_data();
    void niceSteps();
    void crowdedChartsStayReadable_data();
    void crowdedChartsStayReadable();
    void pdfDrawsVectors();
    void exportsCarryPicture();
    void sampleTemplate();
};

void TestReportChart::templateErrors_data()
{
    // The column names and types must match the QFETCH lines of templateErrors. The band is a
    // column of its own so that a row can place the chart where it is not allowed.
    QTest::addColumn<QByteArray>("chart");
    QTest::addColumn<QByteArray>("band");
    QTest::addColumn<QString>("error");
    QTest::newRow("misspelt attribute")
        << QByteArray(
               R"(<chart x="0" y="0" width="50" height="40" category="KodMPel" serie="BilA"/>)")
        << QByteArray("summary")
        << QStringLiteral("baris 5: atribut tidak dikenali \"serie\" pada <chart>");
    // The template says pageFooter but the message is expected to show pagefooter, the band type
    // in lower case.
    QTest::newRow("band printed per record")
        << QByteArray(R"(<chart x="0" y="0" width="50" height="40" category="KodMPel"/>)")
        << QByteArray("pageFooter")
        << QStringLiteral("baris 5: <chart> hanya boleh dalam jalur reportTitle, masterFooter atau "
                          "summary, bukan pagefooter");
    QTest::newRow("type")
        << QByteArray(
               R"(<chart x="0" y="0" width="50" height="40" type="pie" category="KodMPel"/>)")
        << QByteArray("summary")
        << QStringLiteral("baris 5: jenis carta tidak dikenali \"pie\" (bar atau stackedBar)");
    QTest::newRow("no category")
        << QByteArray(R"(<chart x="0" y="0" width="50" height="40" series="BilA"/>)")
        << QByteArray("summary") << QStringLiteral("baris 5: <chart> memerlukan category");
    // Only the height is missing, yet the message names both width and height, as one check covers
    // the pair.
    QTest::newRow("no size") << QByteArray(R"(<chart x="0" y="0" width="50" category="KodMPel"/>)")
                             << QByteArray("summary")
                             << QStringLiteral("baris 5: <chart> memerlukan width dan height");
    // The first colour is valid and the second is too short. One bad entry rejects the whole
    // attribute, and the message quotes the full list and not just the bad part.
    QTest::newRow("colour")
        << QByteArray(
               R"(<chart x="0" y="0" width="50" height="40" category="KodMPel" colors="#1f4e79,#12"/>)")
        << QByteArray("reportTitle")
        << QStringLiteral("baris 5: warna tidak sah colors=\"#1f4e79,#12\"");
    // An empty entry is an error in series, unlike in labels, where readsAttributes shows that it
    // means "use the field name".
    QTest::newRow("empty series entry")
        << QByteArray(
               R"(<chart x="0" y="0" width="50" height="40" category="KodMPel" series="BilA,,BilB"/>)")
        << QByteArray("summary")
        << QStringLiteral("baris 5: series mesti \"*\" atau nama medan dipisahkan koma");
    QTest::newRow("dataset")
        << QByteArray(
               R"(<chart x="0" y="0" width="50" height="40" category="KodMPel" dataset="murid"/>)")
        << QByteArray("masterFooter")
        << QStringLiteral("baris 5: dataset mesti frDBDataSet1 atau frDBDataSet2");
    QTest::newRow("yes or no")
        << QByteArray(
               R"(<chart x="0" y="0" width="50" height="40" category="KodMPel" legend="ada"/>)")
        << QByteArray("summary")
        << QStringLiteral("baris 5: nilai legend=\"ada\" mesti true atau false");
}

void TestReportChart::templateErrors()
{
    QFETCH(QByteArray, chart);
    QFETCH(QByteArray, band);
    QFETCH(QString, error);
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    // The file name passed here is only a label for the messages, since the template comes from
    // memory.
    QVERIFY(!engine.loadTemplateText(subjectReport(chart, band), QStringLiteral("carta.frf")));
    // Comparing the whole list proves that the user sees one message and no more, with the file
    // name and the line number in it.
    QCOMPARE(messenger.entries(),
             QList<RecordingMessenger::Entry>{RecordingMessenger::error(
                 QStringLiteral("Fail templat laporan tidak sah:\r\ncarta.frf\r\n") + error)});
    // A template that failed to load must leave nothing that could be prepared.
    QVERIFY(!engine.prepare());
}

void TestReportChart::readsAttributes()
{
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    QVERIFY2(
        engine.loadTemplateText(
            subjectReport(
                R"(<chart name="Carta" x="5" y="2" width="120" height="80" type="stackedBar" category="KodMPel" series="BilA, BilB,BilC" labels="A,,C" colors="#112233" title="Tajuk" valueTitle="Bilangan murid" categoryTitle="Mata pelajaran" legend="no" values="yes" size="7"/>)",
                "masterFooter"),
            QStringLiteral("carta.frf")),
        qPrintable(messenger.describe()));
    // The template calls the object "Carta", so finding it as "carta" shows that the case of a
    // name does not matter.
    const ReportObject* o = engine.reportTemplate().find(QStringLiteral("carta"));
    QVERIFY(o);
    QCOMPARE(o->kind, ReportObject::Kind::Chart);
    QCOMPARE(o->rect, QRectF(5, 2, 120, 80));
    QCOMPARE(o->font.size, 7.0);
    const ChartSettings& c = o->chart;
    QCOMPARE(c.type, ChartType::StackedBar);
    QCOMPARE(c.category, QStringLiteral("KodMPel"));
    // The attribute has a space after its first comma, which must not become part of the field
    // name.
    QCOMPARE(c.series, QStringList({"BilA", "BilB", "BilC"}));
    QVERIFY(!c.allSeries);
    // The empty middle entry has to stay. If it were dropped, "C" would move to the second series
    // and label the wrong field.
    QCOMPARE(c.labels, QStringList({"A", "", "C"}));
    QCOMPARE(c.colors, QVector<QColor>{QColor(0x11, 0x22, 0x33)});
    QCOMPARE(c.valueTitle, QStringLiteral("Bilangan murid"));
    // The template writes legend="no" and values="yes", so these two checks cover the other
    // spelling of false and true.
    QVERIFY(!c.legend);
    QVERIFY(c.values);

    // The legend's missing texts are the field names, the missing colours the built-in ones.
    const DataSet data = subjects();
    engine.setDataSet(MasterLink, &data);
    QVERIFY(engine.prepare());
    const PreparedChart* chart = onlyChart(engine.prepared());
    QVERIFY(chart);
    // BilB has the empty label, so it falls back to its field name while its neighbours keep the
    // labels given.
    QCOMPARE(chart->data.series, QStringList({"A", "BilB", "C"}));
    // The palette is indexed by the position of the series and not by the number of colours
    // missing: with one colour given, the second series takes entry 1 and entry 0 is skipped.
    QCOMPARE(chart->data.colors,
             QVector<QColor>({QColor(0x11, 0x22, 0x33), ChartLayout::paletteColor(1),
                              ChartLayout::paletteColor(2)}));
    // Printed once, at its place in the band after the records (title 10 mm, 3 rows of 6).
    int found = 0;
    for (const PreparedItem& it : engine.prepared().pages.first().items)
        if (it.kind == PreparedItem::Kind::Chart) {
            ++found;
            // The template measures in millimetres and the prepared page in points, 72 to the
            // inch. The left edge is the 10 mm margin plus x = 5, and the top is margin 10, title
            // 10, records 18 and y = 2, which makes 40 mm or about 113.4 points.
            const qreal mm = 72 / 25.4;
            QVERIFY(std::fabs(it.rect.left() - 15 * mm) < 1e-6);
            QVERIFY(std::fabs(it.rect.top() - (10 + 10 + 3 * 6 + 2) * mm) < 1e-6);
            QVERIFY(std::fabs(it.rect.width() - 120 * mm) < 1e-6);
            QVERIFY(std::fabs(it.rect.height() - 80 * mm) < 1e-6);
        }
    QCOMPARE(found, 1);
}

void TestReportChart::unknownFields_data()
{
    QTest::addColumn<QByteArray>("chart");
    QTest::addColumn<QString>("message");
    // The names of fields can only be checked against a dataset, so this template loads without
    // error and the mistake appears when the report is prepared.
    QTest::newRow("series")
        << QByteArray(
               R"(<chart name="Carta" x="0" y="0" width="50" height="40" category="KodMPel" series="BilA,BIlE"/>)")
        << QStringLiteral("Medan \"BIlE\" tiada dalam data carta \"Carta\", templat laporan "
                          "carta.frf baris 5.");
    // A chart without a name leaves the quoted name out of the message, so the file and line are
    // what lead to the element.
    QTest::newRow("category, no name")
        << QByteArray(R"(<chart x="0" y="0" width="50" height="40" category="Kelas"/>)")
        << QStringLiteral(
               "Medan \"Kelas\" tiada dalam data carta, templat laporan carta.frf baris 5.");
    // KodMPel does exist in the master data. The error shows that the chart looks only in the
    // dataset it names, which here holds the single field Nama.
    QTest::newRow("detail dataset")
        << QByteArray(
               R"(<chart x="0" y="0" width="50" height="40" category="KodMPel" dataset="frDBDataSet2"/>)")
        << QStringLiteral(
               "Medan \"KodMPel\" tiada dalam data carta, templat laporan carta.frf baris 5.");
}

void TestReportChart::unknownFields()
{
    QFETCH(QByteArray, chart);
    QFETCH(QString, message);
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    QVERIFY(engine.loadTemplateText(subjectReport(chart), QStringLiteral("carta.frf")));
    const DataSet data = subjects();
    DataSet other({QStringLiteral("Nama")});
    // Both links are bound in every row, so a failure comes from a missing field and not from a
    // missing dataset.
    engine.setDataSet(MasterLink, &data);
    engine.setDataSet(DetailLink, &other);
    QVERIFY(!engine.prepare());
    QCOMPARE(messenger.entries(),
             QList<RecordingMessenger::Entry>{RecordingMessenger::error(message)});
    // A failed prepare() must not leave a partly built report behind that could be shown or
    // exported.
    QVERIFY(engine.prepared().isEmpty());
}

void TestReportChart::allSeriesInDataOrder()
{
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    // The template asks for "kelas" while the field is "Kelas", so field names are matched without
    // regard to case. series="*" stands for the fields other than the category.
    QVERIFY(engine.loadTemplateText(
        subjectReport(
            R"(<chart x="0" y="0" width="150" height="80" category="kelas" series="*"/>)"),
        QStringLiteral("taburan.frf")));
    // A distribution: the class, then one field per value, the category not first.
    DataSet data(
        {QStringLiteral("5"), QStringLiteral("Kelas"), QStringLiteral("4"), QStringLiteral("0")});
    data.appendRow({4, QStringLiteral("1A"), QVariant(), 2});
    data.appendRow({QStringLiteral("7"), QStringLiteral("1B"), 3, QStringLiteral("T")});
    engine.setDataSet(MasterLink, &data);
    // The limit applies to the records printed by the band. The checks below still expect both 1A
    // and 1B in the chart.
    engine.setRecordLimit(MasterLink, 1); // the chart still reads every record
    QVERIFY2(engine.prepare(), qPrintable(messenger.describe()));
    const PreparedChart* chart = onlyChart(engine.prepared());
    QVERIFY(chart);
    QCOMPARE(chart->data.categories, QStringList({"1A", "1B"}));
    // The order is that of the dataset's fields with Kelas taken out of the middle, not sorted by
    // name or number.
    QCOMPARE(chart->data.series, QStringList({"5", "4", "0"}));
    // Empty cells and text that is no number count as 0; numbers held as text count.
    QCOMPARE(chart->data.values, QVector<QVector<double>>({{4, 7}, {0, 3}, {2, 0}}));
    // The template gives no type, so this checks the default.
    QCOMPARE(chart->data.type, ChartType::Bar);
}

void TestReportChart::dataBoundAtRunTime()
{
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    QVERIFY(engine.loadTemplateText(subjectReport(stacked), QStringLiteral("carta.frf")));
    // Nothing bound: the chart says it has no data.
    QVERIFY(engine.prepare());
    const PreparedChart* chart = onlyChart(engine.prepared());
    QVERIFY(chart);
    QVERIFY(chart->layout.empty);
    QVERIFY(chart->layout.bars.isEmpty());
    bool says = false;
    // The text is looked for among all the texts of the layout, because its position in the list
    // is not part of what is tested.
    for (const ChartLayout::Text& t : chart->layout.texts)
        says = says || t.text == QStringLiteral("Tiada data");
    QVERIFY(says);

    const DataSet first = subjects();
    engine.setDataSet(MasterLink, &first);
    QVERIFY(engine.prepare());
    // The chart is fetched again after each prepare(), so that the checks read the new result and
    // not the pointer taken from the one before.
    chart = onlyChart(engine.prepared());
    QVERIFY(chart);
    QCOMPARE(chart->data.categories, QStringList({"BM", "BI", "MT"}));

    // The second dataset differs in a changed name and in an added row, so both old content and an
    // old row count would be noticed. The template is not loaded again in between.
    DataSet second = subjects();
    second.setValue(0, QStringLiteral("KodMPel"), QStringLiteral("PI"));
    second.appendRow({QStringLiteral("SN"), 1, 1, 1});
    engine.setDataSet(MasterLink, &second);
    QVERIFY(engine.prepare());
    chart = onlyChart(engine.prepared());
    QVERIFY(chart);
    QCOMPARE(chart->data.categories, QStringList({"PI", "BI", "MT", "SN"}));
    QVERIFY(!chart->layout.empty);
    // The summary band prints once, after the records, on the last page.
    int charts = 0;
    // Each comparison adds 1 or 0, so the sum counts the chart items over all pages and would show
    // a chart repeated on another page.
    for (const PreparedPage& p : engine.prepared().pages)
        for (const PreparedItem& it : p.items)
            charts += it.kind == PreparedItem::Kind::Chart;
    QCOMPARE(charts, 1);
}

void TestReportChart::barHeights()
{
    LayoutMetrics metrics;
    ChartData d;
    d.font = LayoutMetrics::fontFor(FontSpec{});
    d.categories = {QStringLiteral("1A"), QStringLiteral("1B")};
    d.series = {QStringLiteral("Lelaki"), QStringLiteral("Perempuan")};
    // The outer list goes by series and the inner one by category: Lelaki has 37 in 1A and 10 in
    // 1B, Perempuan 0 and 25. The single 0 tests a bar without height.
    d.values = {{37, 10}, {0, 25}};
    d.colors = {Qt::blue, Qt::red};
    d.hatched = {false, false};
    const ChartLayout l = ChartLayout::compute(d, QSizeF(400, 300), metrics);
    QVERIFY(!l.empty);
    QCOMPARE(l.axisMin, 0.0);
    QCOMPARE(l.axisMax, 40.0); // 37 rounds up to the next step
    QVERIFY(std::fmod(l.axisMax, l.step) == 0);
    // Two series in two categories make four bars, so a value of 0 still gets its bar and the
    // count can be relied on.
    QCOMPARE(l.bars.size(), 4);
    // The points on the page for one unit of value. With an axis from 0 to 40, the bar for 37 must
    // take 37/40, or 92.5 percent, of the plot's height.
    const qreal perUnit = l.plot.height() / (l.axisMax - l.axisMin);
    for (const ChartLayout::Bar& b : l.bars) {
        QCOMPARE(b.value, d.values.at(b.series).at(b.category));
        QVERIFY2(std::fabs(b.rect.height() - b.value * perUnit) < 1e-6,
                 qPrintable(QStringLiteral("%1 %2").arg(b.rect.height()).arg(b.value)));
        QVERIFY(std::fabs(b.rect.bottom() - l.plot.bottom()) < 1e-6); // on the base line
        // The bar for 0 has no height and its centre lies on the bottom edge, where rounding may
        // put it just outside, so it is excused.
        QVERIFY(l.plot.contains(b.rect.center()) || b.value == 0);
    }
    // Side by side within their category's slot, the categories in order.
    const auto a = barsOf(l, 0), b = barsOf(l, 1);
    // Bars of one category may touch, hence the small tolerance, but the next line allows none,
    // because a gap must separate one category from the next.
    QVERIFY(a.at(0).rect.right() <= a.at(1).rect.left() + 1e-6);
    QVERIFY(a.at(1).rect.right() < b.at(0).rect.left());
    // The ticks run from the minimum to the maximum a step apart, downwards on the page.
    QCOMPARE(l.ticks.first().value, 0.0);
    QCOMPARE(l.ticks.last().value, 40.0);
    for (int i = 1; i < l.ticks.size(); ++i) {
        QCOMPARE(l.ticks.at(i).value - l.ticks.at(i - 1).value, l.step);
        // The values rise along the list while y falls, as y grows downwards on the page.
        QVERIFY(l.ticks.at(i).y < l.ticks.at(i - 1).y);
    }
}

void TestReportChart::stackedTotals()
{
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    QVERIFY(engine.loadTemplateText(subjectReport(stacked), QStringLiteral("carta.frf")));
    const DataSet data = subjects();
    engine.setDataSet(MasterLink, &data);
    QVERIFY(engine.prepare());
    const PreparedChart* chart = onlyChart(engine.prepared());
    QVERIFY(chart);
    const ChartLayout& l = chart->layout;
    QCOMPARE(l.axisMax, 40.0); // the highest total is 37
    const qreal perUnit = l.plot.height() / (l.axisMax - l.axisMin);
    // One total per row of subjects(), in the same order: BM, BI and MT.
    const double totals[] = {37, 33, 0};
    for (int c = 0; c < 3; ++c) {
        const auto bars = barsOf(l, c);
        QCOMPARE(bars.size(), 3);
        // Holds the height reached by the stack so far. For BM the segments 12, 20 and 5 start at
        // 0, 12 and 32 units above the base line, and the top ends at 37.
        qreal bottom = l.plot.bottom();
        double sum = 0;
        for (const ChartLayout::Bar& b : bars) {
            // Each segment sits on the one before, as high as its value.
            QVERIFY(std::fabs(b.rect.bottom() - bottom) < 1e-6);
            QVERIFY(std::fabs(b.rect.height() - b.value * perUnit) < 1e-6);
            // Segments of one stack share their left edge and width. Without this check, bars
            // placed side by side at the right heights would pass.
            QCOMPARE(b.rect.left(), bars.first().rect.left());
            QCOMPARE(b.rect.width(), bars.first().rect.width());
            bottom = b.rect.top();
            sum += b.value;
        }
        QCOMPARE(sum, totals[c]);
        QVERIFY(std::fabs((l.plot.bottom() - bottom) - totals[c] * perUnit) < 1e-6);
    }
    // values="true": the totals over the stacks and the segments' own numbers inside them.
    QStringList values;
    for (const ChartLayout::Text& t : l.texts)
        if (t.role == ChartLayout::Role::Value)
            values << t.text;
    // 37 and 33 are the totals of BM and BI, the others the segments' numbers. The 20 is also a
    // possible tick text, which is why only texts with the Value role were collected.
    for (const char* v : {"37", "33", "12", "20", "5", "30", "3"})
        QVERIFY2(values.contains(QLatin1String(v)), v);
    // Neither the empty cell of BI nor the zeros of MT, its total included, may print a number.
    QVERIFY(!values.contains(QStringLiteral("0")));
}

void TestReportChart::negativeValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("lowest");  // the lowest value, or negative total
    QTest::addColumn<double>("highest"); // the highest value, or total
    // Bars stand alone, so the limits are the single values -7 and 9. In a stack, 1B reaches 6 + 9
    // = 15, while in 1A the 8 goes up and the -7 down without cancelling each other.
    QTest::newRow("bar") << int(ChartType::Bar) << -7.0 << 9.0;
    QTest::newRow("stacked") << int(ChartType::StackedBar) << -7.0 << 15.0;
}

// A fall in marks (a negative difference) goes down from the zero line.
void TestReportChart::negativeValues()
{
    QFETCH(int, type);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    LayoutMetrics metrics;
    ChartData d;
    d.type = ChartType(type);
    d.font = LayoutMetrics::fontFor(FontSpec{});
    d.categories = {QStringLiteral("1A"), QStringLiteral("1B")};
    d.series = {QStringLiteral("Naik"), QStringLiteral("Turun")};
    d.values = {{8, 6}, {-7, 9}};
    d.colors = {Qt::blue, Qt::red};
    d.hatched = {false, false};
    const ChartLayout l = ChartLayout::compute(d, QSizeF(400, 300), metrics);
    // The axis reaches a step beyond each end at most, on whole steps.
    QVERIFY(l.axisMin <= lowest && l.axisMin > lowest - l.step);
    QVERIFY(l.axisMax >= highest && l.axisMax < highest + l.step);
    QCOMPARE(std::remainder(l.axisMin, l.step), 0.0);
    QCOMPARE(std::remainder(l.axisMax, l.step), 0.0);
    QVERIFY(std::any_of(l.ticks.cbegin(), l.ticks.cend(),
                        [](const ChartLayout::Tick& t) { return t.value == 0; }));
    const qreal perUnit = l.plot.height() / (l.axisMax - l.axisMin);
    // The zero line lies as far above the bottom of the plot as the axis goes below 0. With
    // axisMin at -10 and 5 points a unit it would be 50 points up.
    const qreal zero = l.plot.bottom() - (0 - l.axisMin) * perUnit;
    for (const ChartLayout::Bar& b : l.bars) {
        QVERIFY(std::fabs(b.rect.height() - std::fabs(b.value) * perUnit) < 1e-6);
        // A negative bar hangs from the zero line by its top edge, in a stack too, since Turun is
        // the only negative value of 1A. A positive one rests on the line, except for a later
        // segment of a stack, which is checked further down.
        if (b.value < 0)
            QVERIFY(std::fabs(b.rect.top() - zero) < 1e-6);
        else if (d.type == ChartType::Bar || b.series == 0)
            QVERIFY(std::fabs(b.rect.bottom() - zero) < 1e-6);
    }
    if (d.type == ChartType::StackedBar) {
        // 1B: 6 and 9 stand on each other up from the zero line.
        const auto bars = barsOf(l, 1);
        QVERIFY(std::fabs(bars.at(1).rect.bottom() - bars.at(0).rect.top()) < 1e-6);
    }
}

void TestReportChart::niceSteps_data()
{
    QTest::addColumn<double>("rough");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("step");
    // The result is rounded up, never down, to 1, 2, 2.5, 5 or 10 times a power of ten, so 7.4
    // gives 10 and 4.1 gives 5.
    QTest::newRow("7.4") << 7.4 << true << 10.0;
    QTest::newRow("4.1") << 4.1 << true << 5.0;
    QTest::newRow("1.5") << 1.5 << true << 2.0;
    QTest::newRow("2.2 whole") << 2.2 << true << 5.0; // 2.5 pupils is no count
    // 25 is allowed because it is a whole number itself; the whole flag rules out only steps with
    // a fraction, as 2.5 in the row above.
    QTest::newRow("22 whole") << 22.0 << true << 25.0;
    QTest::newRow("2.2") << 2.2 << false << 2.5;
    // A step for whole numbers cannot go below 1, while the row after it shows the same input
    // giving 0.5 when fractions are allowed.
    QTest::newRow("0.3 whole") << 0.3 << true << 1.0;
    QTest::newRow("0.3") << 0.3 << false << 0.5;
    QTest::newRow("120") << 120.0 << true << 200.0;
    // A value that is already a nice step must stay as it is and not move on to 25.
    QTest::newRow("exact") << 20.0 << true << 20.0;
}

void TestReportChart::niceSteps()
{
    QFETCH(double, rough);
    QFETCH(bool, whole);
    QFETCH(double, step);
    QCOMPARE(ChartLayout::niceStep(rough, whole), step);
}

void TestReportChart::crowdedChartsStayReadable_data()
{
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QSizeF>("size");
    // Sizes are in points. The rows differ in what makes them tight: the number of labels, their
    // length, the number of series or the width of the chart.
    QTest::newRow("codes") << 12 << 6 << int(ChartType::StackedBar) << QStringLiteral("BM")
                           << QSizeF(540, 280);
    QTest::newRow("long subject names")
        << 20 << 6 << int(ChartType::StackedBar)
        << QStringLiteral("Pendidikan Jasmani dan Kesihatan") << QSizeF(540, 300);
    QTest::newRow("two words a line")
        << 5 << 3 << int(ChartType::Bar) << QStringLiteral("Bahasa Melayu") << QSizeF(300, 250);
    // The hardest case for the bars: 20 x 18 = 360 of them side by side in 540 points leave less
    // than 1.5 points for each, even before the axis and the gaps take their share.
    QTest::newRow("18 series") << 20 << 18 << int(ChartType::Bar)
                               << QStringLiteral("Tahun 6 Bestari") << QSizeF(540, 320);
    QTest::newRow("narrow") << 20 << 4 << int(ChartType::StackedBar) << QStringLiteral("Kelas")
                            << QSizeF(200, 200);
}

void TestReportChart::crowdedChartsStayReadable()
{
    QFETCH(int, categories);
    QFETCH(int, series);
    QFETCH(int, type);
    QFETCH(QString, stem);
    QFETCH(QSizeF, size);
    LayoutMetrics metrics;
    const ChartData d = manyCategories(categories, series, ChartType(type), stem);
    const ChartLayout l = ChartLayout::compute(d, size, metrics);
    QVERIFY(!l.empty);
    const QRectF whole(QPointF(0, 0), size);
    QVector<QPolygonF> labels;
    for (const ChartLayout::Text& t : l.texts) {
        // The outline follows the text when it is turned, so slanted labels are judged by the
        // place they really cover.
        const QPolygonF o = ChartLayout::outline(t);
        // Half a point of tolerance on each side allows for rounding in the text measurements, and
        // no text may reach further out of the chart than that.
        QVERIFY2(whole.adjusted(-0.5, -0.5, 0.5, 0.5).contains(o.boundingRect()),
                 qPrintable(t.text));
        // Only labels are collected. The numbers printed on the bars have another role and are not
        // part of the overlap check, and empty texts cover nothing.
        if (t.role == ChartLayout::Role::Label && !t.text.isEmpty())
            labels << o;
        // The category labels (under the plot, from its left edge on) stay out of it.
        if (t.role == ChartLayout::Role::Label && t.origin.y() > l.plot.bottom() + 2 &&
            t.origin.x() >= l.plot.left() && o.boundingRect().top() < l.plot.bottom())
            QFAIL(qPrintable(QStringLiteral("\"%1\" reaches into the plot").arg(t.text)));
    }
    // No two labels (categories, ticks, legend, title) cover each other.
    for (int i = 0; i < labels.size(); ++i)
        for (int j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!overlaps(labels.at(i), labels.at(j)),
                     qPrintable(QStringLiteral("%1 / %2").arg(i).arg(j)));
    // Every category has its bars inside the plot; the labels that show are spread evenly.
    QCOMPARE(l.bars.size(), categories * series);
    // Widened by a hundredth of a point, so that a bar lying exactly on the edge does not fail
    // through rounding.
    const QRectF plot = l.plot.adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const ChartLayout::Bar& b : l.bars)
        QVERIFY(plot.contains(b.rect.topLeft()) && plot.contains(b.rect.bottomRight()));
    // The layout may thin out the category labels when they do not fit, but only up to a step of
    // 3, so that a reader can still tell which category a bar belongs to.
    QVERIFY(l.labelStep >= 1 && l.labelStep <= 3);
    // The legend keeps one swatch for each series, even with 18 of them.
    QCOMPARE(l.swatches.size(), series);
    // The bars stay wide enough to see.
    for (const ChartLayout::Bar& b : l.bars)
        QVERIFY(b.rect.width() >= 0.3);
}

void TestReportChart::pdfDrawsVectors()
{
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // A missing tool fails the test with a hint instead of skipping it, so the check cannot drop
    // out unnoticed.
    QVERIFY2(!pdfimages.isEmpty() && !pdftotext.isEmpty(),
             "poppler-utils (scripts/packages.txt) is needed");
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    QVERIFY(engine.loadTemplateText(subjectReport(stacked), QStringLiteral("carta.frf")));
    const DataSet data = subjects();
    engine.setDataSet(MasterLink, &data);
    QVERIFY(engine.prepare());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("carta.pdf"));
    QString error;
    QVERIFY2(writePdf(engine.prepared(), file, &error), qPrintable(error));
    // No picture in the file: the bars are shapes, the labels text.
    const QString images = run(pdfimages, {QStringLiteral("-list"), file});
    // The heading takes two lines and each picture adds another, so more than two line ends means
    // that the file holds a picture.
    QVERIFY2(images.count(QLatin1Char('\n')) <= 2, qPrintable(images)); // the list's heading
    const QString text = run(pdftotext, {file, QStringLiteral("-")});
    // 37 is the total over the BM stack and 40 the top tick of the axis, so the title, the
    // category names, the values and the axis are all found as real text.
    for (const char* t : {"Gred mengikut mata pelajaran", "BM", "MT", "37", "40"})
        QVERIFY2(text.contains(QLatin1String(t)), t);
}

void TestReportChart::exportsCarryPicture()
{
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    QVERIFY(engine.loadTemplateText(subjectReport(stacked), QStringLiteral("carta.frf")));
    const DataSet data = subjects();
    engine.setDataSet(MasterLink, &data);
    QVERIFY(engine.prepare());
    const PreparedReport& report = engine.prepared();
    QTemporaryDir dir;
    QString error;

    // The picture: the chart's size at 200 dots per inch.
    const auto pictured = chartsAsPictures(report);
    QVERIFY(pictured);
    QVERIFY(pictured->charts.isEmpty());
    // The picture is added after the images the report already has, which is why the next line
    // takes the last one.
    QCOMPARE(pictured->images.size(), report.images.size() + 1);
    const QImage picture = pictured->images.last();
    // The size is rounded up so that nothing is cut off: 190 mm gives 1496.06 and so 1497 pixels,
    // and the 95 mm of the height give 748.03 and so 749.
    QCOMPARE(picture.width(), int(std::ceil(190 / 25.4 * 200)));
    QCOMPARE(picture.height(), int(std::ceil(95 / 25.4 * 200)));
    QVERIFY(picture.pixelColor(1, 1) == QColor(Qt::white));
    // The first segment's colour is there (beside its number, which is in the middle).
    const ChartLayout& l = report.charts.first().layout;
    const QRectF first = l.bars.first().rect;
    // Layout positions are in points from the chart's corner, so 200/72 turns them into pixels.
    // Two points in from the left edge is inside the bar but clear of its number.
    const QPointF c = QPointF(first.left() + 2, first.center().y()) * (200 / 72.0);
    QCOMPARE(picture.pixelColor(c.toPoint()), ChartLayout::paletteColor(0));
    // Without charts there is nothing to convert and the result is empty, so a caller has to test
    // it before use.
    QVERIFY(!chartsAsPictures(PreparedReport()));

    const QString htm = dir.filePath(QStringLiteral("carta.htm"));
    QVERIFY2(writeHtml(report, htm, &error), qPrintable(error));
    QFile h(htm);
    QVERIFY(h.open(QIODevice::ReadOnly));
    const QByteArray html = h.readAll();
    // The picture is embedded in the page itself as base64 data, and exactly once, so the file
    // needs no image beside it.
    QCOMPARE(html.count("<img alt=\"\" src=\"data:image/png;base64,"), 1);

    const QString rtfFile = dir.filePath(QStringLiteral("carta.rtf"));
    QVERIFY2(writeRtf(report, rtfFile, &error), qPrintable(error));
    QFile r(rtfFile);
    QVERIFY(r.open(QIODevice::ReadOnly));
    const QByteArray rtf = r.readAll();
    // The RTF header must state the same pixel size as the picture made above.
    QVERIFY(rtf.contains("{\\pict\\pngblip\\picw" + QByteArray::number(picture.width()) + "\\pich" +
                         QByteArray::number(picture.height())));

    const QString xlsx = dir.filePath(QStringLiteral("carta.xlsx"));
    QVERIFY2(writeXlsx(report, xlsx, &error), qPrintable(error));
    const QByteArray png = markora::test::unzipEntry(xlsx, "xl/media/image1.png");
    QImage sheetPicture;
    // Decoding the entry shows that the workbook holds a readable PNG and not just a file of that
    // name.
    QVERIFY(sheetPicture.loadFromData(png, "PNG"));
    QCOMPARE(sheetPicture.size(), picture.size());

    // The text export leaves the chart out and keeps the rest.
    const QString txt = dir.filePath(QStringLiteral("carta.txt"));
    QVERIFY2(writeText(report, txt, &error), qPrintable(error));
    QFile t(txt);
    QVERIFY(t.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(t.readAll());
    QVERIFY(text.contains(QStringLiteral("ANALISIS MATA PELAJARAN")));
    // BM comes from the record table here, so finding it shows that the rest of the report is
    // kept, while the chart's title in the next check must be absent.
    QVERIFY(text.contains(QStringLiteral("BM")));
    QVERIFY(!text.contains(QStringLiteral("Gred mengikut mata pelajaran")));
}

// The sample subject analysis over twenty subjects with long names, in landscape.
void TestReportChart::sampleTemplate()
{
    RecordingMessenger messenger;
    ReportEngine engine(messenger);
    QVERIFY(engine.loadTemplate(QStringLiteral(MARKORA_REPORT_TEST_DATA "/chart.frf")));
    const QStringList names = {QStringLiteral("Bahasa Melayu Pemahaman"),
                               QStringLiteral("Bahasa Melayu Penulisan"),
                               QStringLiteral("Bahasa Inggeris"),
                               QStringLiteral("Matematik"),
                               QStringLiteral("Sains"),
                               QStringLiteral("Pendidikan Islam"),
                               QStringLiteral("Pendidikan Moral"),
                               QStringLiteral("Sejarah"),
                               QStringLiteral("Reka Bentuk dan Teknologi"),
                               QStringLiteral("Teknologi Maklumat dan Komunikasi"),
                               QStringLiteral("Pendidikan Jasmani"),
                               QStringLiteral("Pendidikan Kesihatan"),
                               QStringLiteral("Pendidikan Seni Visual"),
                               QStringLiteral("Pendidikan Muzik"),
                               QStringLiteral("Bahasa Arab"),
                               QStringLiteral("Bahasa Cina"),
                               QStringLiteral("Bahasa Tamil"),
                               QStringLiteral("Bahasa Iban"),
                               QStringLiteral("Geografi"),
                               QStringLiteral("Kemahiran Hidup")};
    DataSet data({QStringLiteral("KodMPel"), QStringLiteral("MataPelajaran"),
                  QStringLiteral("BilA"), QStringLiteral("BilB"), QStringLiteral("BilC"),
                  QStringLiteral("BilD"), QStringLiteral("BIlE"), QStringLiteral("BilT")});
    // The remainders give each column its own uneven but repeatable pattern. The first row gets 0,
    // 4, 2, 0, 0, 0 and the last 10, 9, 3, 1, 3, 1. The codes are padded to two digits, from M01
    // to M20.
    for (int i = 0; i < names.size(); ++i)
        data.appendRow({QStringLiteral("M%1").arg(i + 1, 2, 10, QLatin1Char('0')), names.at(i),
                        (i * 5) % 17, (i * 3) % 13 + 4, (i * 7) % 11 + 2, i % 6, (i * 2) % 5,
                        i % 3});
    engine.setDataSet(MasterLink, &data);
    QVERIFY2(engine.prepare(), qPrintable(messenger.describe()));
    const PreparedReport& report = engine.prepared();
    const PreparedChart* chart = onlyChart(report);
    QVERIFY(chart);
    // The categories are the full names and not the codes M01 to M20, so the sample takes its
    // category from MataPelajaran, which is what makes the labels long.
    QCOMPARE(chart->data.categories, names);
    QCOMPARE(chart->data.series, QStringList({"A", "B", "C", "D", "E", "T"}));
    QCOMPARE(chart->layout.labelAngle, -45.0); // long names slant
    // The table fills the first page; the chart, which does not fit under it, the second.
    QCOMPARE(report.pageCount(), 2);
    // Counts the chart on the last page only. onlyChart() has already shown that the report has
    // just one, so 1 here means that it moved there as a whole.
    int onLast = 0;
    for (const PreparedItem& it : report.pages.last().items)
        onLast += it.kind == PreparedItem::Kind::Chart;
    QCOMPARE(onLast, 1);
    QTemporaryDir dir;
    QString error;
    QVERIFY2(writePdf(report, dir.filePath(QStringLiteral("analisis.pdf")), &error),
             qPrintable(error));
}

// Supplies main() with the Qt application object that fonts and painting need. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestReportChart)
#include "tst_report_chart.moc"
