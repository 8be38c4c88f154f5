// The report engine: templates, run-time writes, dataset links, the master hook, record limits
// and the layout of bands into prepared pages (page breaks, repeated headers, columns of
// labels, groups, stretching text), checked on the prepared items of small templates.
#include "core/DataSet.h"
#include "core/Progress.h"
#include "reports/LayoutMetrics.h"
#include "reports/ReportEngine.h"
#include "support/RecordingMessenger.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace markora;
using namespace markora::reports;
using markora::test::RecordingMessenger;

namespace {

// Prepared items are measured in points, 72 to the inch, while the templates below give
// millimetres. Multiplying by this factor turns one into the other: 10 mm is 28.35 points, and the
// 297 mm side of A4 is 841.89.
constexpr qreal mm = 72.0 / 25.4;

// The pages are simply joined inside the root element, so a test gets a template of several pages
// by adding the results of several page() calls.
QByteArray report(const QByteArray& pages)
{
    return "<report version=\"1\">" + pages + "</report>";
}
// The default gives A4 with margins of 10 mm, which leaves 190 x 277 mm for bands. An attrs
// argument replaces the whole default string, not single attributes, so a test that changes the
// paper has to repeat the margins it counts on.
QByteArray
page(const QByteArray& bands,
     const QByteArray& attrs = "paper=\"A4\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\"")
{
    return "<page " + attrs + ">" + bands + "</page>";
}
// Name and line go into the XML as they are, without escaping, so a caller must pass text that is
// already valid there; a bare & or < would make the template unreadable. An empty name leaves the
// attribute out altogether, for objects that no test addresses. The default box is 60 x 6 mm at
// the top left corner of the band.
QByteArray text(const QByteArray& name, const QByteArray& line,
                const QByteArray& geometry = "x=\"0\" y=\"0\" width=\"60\" height=\"6\"",
                const QByteArray& extra = QByteArray())
{
    const QByteArray n = name.isEmpty() ? QByteArray() : " name=\"" + name + "\"";
    return "<text" + n + " " + geometry + " " + extra + "><line>" + line + "</line></text>";
}

// The texts come in the order of the page's items, which is the order the layout placed them, so
// comparing the list checks the sequence of bands as well as their content. Pictures, frames and
// rules are passed over.
QStringList texts(const PreparedPage& p)
{
    QStringList out;
    for (const PreparedItem& it : p.items)
        if (it.kind == PreparedItem::Kind::Text)
            out << it.text();
    return out;
}

// Page limits are lost in the joined list. Tests that care where a page breaks call texts() for
// each page instead.
QStringList allTexts(const PreparedReport& r)
{
    QStringList out;
    for (const PreparedPage& p : r.pages)
        out << texts(p);
    return out;
}

// The match is exact and the first hit wins, so a text that occurs twice on the page yields the
// earlier item. The pointer leads into p's own list and lives no longer than it; nullptr means not
// found, which callers check before use.
const PreparedItem* item(const PreparedPage& p, const QString& text)
{
    for (const PreparedItem& it : p.items)
        if (it.kind == PreparedItem::Kind::Text && it.text() == text)
            return &it;
    return nullptr;
}

// Rows are numbered from 1: prefix "M" with n = 2 gives M1 and M2. With n = 0 the dataset still
// has its field but no rows, which is how the test of the noData band gets an empty master. The
// prefix must not hold a % marker of its own, because the second arg() call would fill that one.
DataSet names(const QString& prefix, int n, const QString& field = QStringLiteral("Nama"))
{
    DataSet d({field});
    for (int i = 0; i < n; ++i)
        d.appendRow({QStringLiteral("%1%2").arg(prefix).arg(i + 1)});
    return d;
}

// Takes the place of a preview window, so that a test can tell whether preview() got as far as
// showing anything. A count that is still 0 after a refused preview proves that no window would
// have opened.
class CountingPresenter : public PreviewPresenter
{
public:
    void present(ReportEngine& engine) override
    {
        ++shown;
        pages = engine.prepared().pageCount();
    }
    int shown = 0;
    // Starts at -1 so that "never shown" differs from a report shown with 0 pages.
    int pages = -1;
};

} // namespace

// Qt Test runs each slot on its own and, where a slot of the same name ending in _data exists,
// calls that first and then repeats the test once for each row. Each test builds its own messenger
// and engine, so templates, limits and messages do not pass from one test to the next; a new slot
// should do the same.
class TestReportEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingTemplateIsReported();
    void brokenTemplate_data();
    void brokenTemplate();
    void xmlFaultsNameTheirLine_data();
    void xmlFaultsNameTheirLine();
    void programTextIsLiteral_data();
    void programTextIsLiteral();
    void pageNumbersBeforeCutting_data();
    void pageNumbersBeforeCutting();
    void pageCountBandKeepsItsRecord();
    void groupPagesOfTheirOwn_data();
    void groupPagesOfTheirOwn();
    void missingGroupIsReported();
    void missingObjectIsReportedOnce();
    void objectsFoundByName_data();
    void objectsFoundByName();
    void writesStayInTheRun();
    void masterDetailRefillPerRecord();
    void keepTogether_data();
    void keepTogether();
    void highlight_data();
    void highlight();
    void recordLimitThenAllRecords();
    void firstPageLandscape();
    void pageHeadersRepeatAfterPageBreak();
    void labelsInColumns_data();
    void labelsInColumns();
    void groupsHeadAndCloseEachValue();
    void wrapAndStretchGrowTheBand();
    void columnSlotsAndDisplayFormats();
    void pictures();
    void secondReportShowsOnlyItsOwn();
    void emptyMasterPrintsFrameOnly();
    void noDataBandInPlaceOfRecords_data();
    void noDataBandInPlaceOfRecords();
    void progressCountsMasterRecords();
    void sampleSlip();
    void sampleLabels();

private:
    // The one thing the tests share; it is deleted with the test object. Tests that write here use
    // file names of their own, and the names starting with "tiada" stand for missing files, so no
    // test may create them.
    QTemporaryDir m_dir;
};

// A failed load does more than return false: it drops the template loaded before and marks the run
// as failed, so prepare() and preview() refuse and the prepared report is empty. The dataset and
// presenter are in place, which leaves the missing file as the only reason for the refusals.
void TestReportEngine::missingTemplateIsReported()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    CountingPresenter presenter;
    engine.setPresenter(&presenter);
    DataSet d = names(QStringLiteral("M"), 2);
    engine.setDataSet(MasterLink, &d);

    // A good template first: the missing one must not print the old one.
    QVERIFY(engine.loadTemplateText(
        report(page("<band type=\"masterData\" height=\"6\">" + text("", "[Nama]") + "</band>")),
        QStringLiteral("lama.frf")));
    QVERIFY(msg.entries().isEmpty());

    // Neither the file nor its folder "report" is ever created in the temporary directory.
    const QString path = m_dir.filePath(QStringLiteral("report/tiada.frf"));
    QVERIFY(!engine.loadTemplate(path));
    // The message shows the path with the platform's own separators, while filePath() returns
    // forward slashes, so the expected text needs the same conversion to match on Windows.
    QCOMPARE(msg.entries(), QList<RecordingMessenger::Entry>{RecordingMessenger::error(
                                QStringLiteral("Fail templat laporan tidak dijumpai:\r\n%1")
                                    .arg(QDir::toNativeSeparators(path)))});
    QVERIFY(msg.texts().first().contains(QStringLiteral("tiada.frf")));
    QVERIFY(engine.failed());
    QVERIFY(!engine.prepare());
    QVERIFY(engine.prepared().isEmpty());
    QVERIFY(!engine.preview());
    QCOMPARE(presenter.shown, 0);
    // Writes after the failure add no further boxes.
    QVERIFY(!engine.setText(QStringLiteral("Tajuk"), QStringLiteral("X")));
    QCOMPARE(msg.entries().size(), 1);
}

// Each row holds one fault and a word the message has to contain, so that whoever edits a template
// can find the place. The faults must be caught while loading, as no dataset is linked and nothing
// is laid out at that point.
void TestReportEngine::brokenTemplate_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("mentions");
    const QByteArray band = "<band type=\"masterData\" height=\"6\">%1</band>";
    // QByteArray::replace() changes the array it is called on, hence the copy of the constant band
    // around each inner element.
    auto in = [&](const QByteArray& inner) {
        return report(page(QByteArray(band).replace("%1", inner)));
    };

    QTest::newRow("misspelt attribute") << in("<text widht=\"3\"><line>x</line></text>") << "widht";
    QTest::newRow("unknown element") << in("<label/>") << "label";
    // The XML is well formed here; the fault is inside the brackets. It shows that expressions are
    // compiled when the template is loaded and not when a record is printed.
    QTest::newRow("broken expression") << in(text("Nilai", "[copy([Kelas], 1)]")) << "copy";
    // The condition lacks its right-hand side. The message has to name the highlight ("sorotan"),
    // because the object's line is in order and would mislead the reader.
    QTest::newRow("broken highlight")
        << in("<text name=\"G\"><line>x</line><highlight condition=\"[Gred] >\"/></text>")
        << "sorotan";
    QTest::newRow("band type") << report(page("<band type=\"masterdetail\" height=\"5\"/>"))
                               << "masterdetail";
    // The word looked for is not the one in the template: the message has to offer frDBDataSet1, a
    // name that can be used, when the template says frDBDataSet3.
    QTest::newRow("dataset")
        << report(page("<band type=\"masterData\" dataset=\"frDBDataSet3\" height=\"5\"/>"))
        << "frDBDataSet1";
    // keepTogether is an option of the master band, as the keepTogether test uses it. On another
    // band it is an error and not silently ignored.
    QTest::newRow("keepTogether on a detail band")
        << report(page("<band type=\"detailData\" keepTogether=\"true\" height=\"5\"/>"))
        << "keepTogether";
    QTest::newRow("colour") << in("<text fill=\"#ggg\"><line>x</line></text>") << "#ggg";
    QTest::newRow("paper") << report(page("", "paper=\"A9\"")) << "A9";
    QTest::newRow("not a number") << in("<text x=\"sepuluh\"><line>x</line></text>") << "sepuluh";
    // For text that is not XML at all the message must at least give a line ("baris"); the exact
    // line numbers are checked in xmlFaultsNameTheirLine.
    QTest::newRow("not closed") << QByteArray("<report version=\"1\"><page>") << "baris";
    QTest::newRow("no page") << QByteArray("<report version=\"1\"/>") << "page";
    QTest::newRow("other root") << QByteArray("<laporan/>") << "report";
}

// A rejected template gives exactly one error box: a fixed heading, then the template's name on a
// line of its own, then the detail. The name passed to loadTemplateText() needs no file behind it;
// it serves to identify the template in messages.
void TestReportEngine::brokenTemplate()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, mentions);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    QVERIFY(!engine.loadTemplateText(xml, QStringLiteral("rosak.frf")));
    QCOMPARE(msg.entries().size(), 1);
    QCOMPARE(msg.entries().first().type, RecordingMessenger::Entry::Type::Error);
    const QString text = msg.texts().first();
    QVERIFY2(text.startsWith(QStringLiteral("Fail templat laporan tidak sah:\r\nrosak.frf\r\n")),
             qPrintable(text));
    QVERIFY2(text.contains(mentions), qPrintable(text));
    QVERIFY(!engine.prepare());
}

void TestReportEngine::xmlFaultsNameTheirLine_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected"); // the message up to the parser's own detail
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<report version=\"1\">\n"
                            "  <page paper=\"A4\">\n"
                            "    <band type=\"masterData\" height=\"6\">\n";
    const QByteArray tail = "    </band>\n  </page>\n</report>\n";
    const QString start = QStringLiteral("Fail templat laporan tidak sah:\r\nrosak.frf\r\n");
    // A bare & is the one XML mistake that gets its own advice, to write &amp;. Other syntax
    // faults get the general sentence that the file is not valid XML.
    QTest::newRow("bare & in a line")
        << head + "      <text><line>BAHASA MELAYU & SAINS</line></text>\n" + tail
        << start + "baris 5: tanda & mesti ditulis &amp;";
    QTest::newRow("bare & in an expression")
        << head +
               "      <text>\n        <line>[iif([Gred] = 'A', 'A & B', '')]</line>\n"
               "      </text>\n" +
               tail
        << start + "baris 6: tanda & mesti ditulis &amp;";
    QTest::newRow("bare & in an attribute")
        << head + "      <text name=\"A&B\"><line>x</line></text>\n" + tail
        << start + "baris 5: tanda & mesti ditulis &amp;";
    QTest::newRow("&amp; is right, the tag is not closed")
        << head + "      <text><line>A &amp; B</line>\n" + tail
        << start + "baris 6: fail ini bukan XML yang sah";
    QTest::newRow("attribute without quotes")
        << head + "      <text x=3><line>x</line></text>\n" + tail
        << start + "baris 5: fail ini bukan XML yang sah";
    QTest::newRow("attribute twice")
        << head + "      <text x=\"3\"\n            x=\"4\"><line>x</line></text>\n" + tail
        << start + "baris 6: fail ini bukan XML yang sah";
    QTest::newRow("bare < in a line")
        << head + "      <text><line>[Gred] < 'C'</line></text>\n" + tail
        << start + "baris 5: fail ini bukan XML yang sah";
    // This document is well formed, so the XML parser accepts it. The rule broken is the
    // template's own, that a line holds text and no elements, and it is reported in the same form
    // with line number and detail.
    QTest::newRow("element inside a line")
        << head + "      <text><line>A<b>B</b></line></text>\n" + tail
        << start + "baris 5: <line> hanya boleh berisi teks";
    QTest::newRow("document ends early") << head << start + "baris 5: fail ini bukan XML yang sah";
}

// Compared with brokenTemplate() this fixes the whole beginning of the message, line number
// included, and leaves open only the parser's wording, which may differ between Qt versions.
void TestReportEngine::xmlFaultsNameTheirLine()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    CountingPresenter presenter;
    engine.setPresenter(&presenter);
    DataSet d = names(QStringLiteral("M"), 2);
    engine.setDataSet(MasterLink, &d);
    QVERIFY(!engine.loadTemplateText(xml, QStringLiteral("rosak.frf")));
    QCOMPARE(msg.entries().size(), 1);
    QCOMPARE(msg.entries().first().type, RecordingMessenger::Entry::Type::Error);
    const QString text = msg.texts().first();
    // The parser's own words follow as detail.
    QVERIFY2(text.startsWith(expected + QStringLiteral(" (butiran: ")), qPrintable(text));
    // The words " (butiran: " take 11 characters and the closing bracket one, so a total of more
    // than 13 beyond the expected text means that the detail has at least two characters and is
    // not empty.
    QVERIFY2(text.endsWith(QLatin1Char(')')) && text.size() > expected.size() + 13,
             qPrintable(text));
    // Preview is tried with a presenter and a filled dataset in place, so that only the rejected
    // template can stop it.
    QVERIFY(!engine.preview());
    QCOMPARE(presenter.shown, 0);
}

// The same line is written in two ways. With setText() it is the program's own text and brackets
// mean nothing; with setExpression() the parts in brackets are worked out. An empty asExpression
// beside a line that is not empty means that the expression must be refused.
void TestReportEngine::programTextIsLiteral_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("asText");       // written as the program's text
    QTest::addColumn<QString>("asExpression"); // written as an expression; "" when refused
    QTest::newRow("field name") << "UJIAN [NamaMurid]"
                                << "UJIAN [NamaMurid]"
                                << "UJIAN ALI";
    // Only the bracket is worked out: 1+2 becomes 3, while the & and the <B> around it come
    // through unchanged. Text written at run time is not XML and needs no escaping.
    QTest::newRow("calculation") << "SK [1+2] & <B>"
                                 << "SK [1+2] & <B>"
                                 << "SK 3 & <B>";
    // The inner bracket is in quotes and so belongs to a string constant; it must not open a
    // second expression. The outer pair encloses '[' and the result is that single character.
    QTest::newRow("quoted bracket") << "['[']"
                                    << "['[']"
                                    << "[";
    QTest::newRow("unclosed bracket") << "UJIAN [1"
                                      << "UJIAN [1"
                                      << "";
    QTest::newRow("function") << "[upper('a')]"
                              << "[upper('a')]"
                              << "A";
    QTest::newRow("signs only") << "A & B < C > D \"E\" 'F'"
                                << "A & B < C > D \"E\" 'F'"
                                << "A & B < C > D \"E\" 'F'";
    // The one row where an empty result is no refusal: an empty line is a valid expression that
    // prints nothing.
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

// Both ways of writing run with an engine of their own, because a refused expression marks the run
// as failed and would spoil the other pass.
void TestReportEngine::programTextIsLiteral()
{
    QFETCH(QString, line);
    QFETCH(QString, asText);
    QFETCH(QString, asExpression);
    DataSet master({QStringLiteral("NamaMurid")});
    master.appendRow({QStringLiteral("ALI")});
    // The template's line "CONTOH" is a filler that the write replaces. It appears in none of the
    // expected results, so a write that had no effect would be noticed.
    const QByteArray xml = report(page("<band type=\"masterData\" height=\"6\">" +
                                       text("Peperiksaan", "CONTOH") + "</band>"));

    for (const bool expression : {false, true}) {
        RecordingMessenger msg;
        ReportEngine engine(msg);
        QVERIFY(engine.loadTemplateText(xml, QStringLiteral("label.frf")));
        engine.setDataSet(MasterLink, &master);
        const QString expected = expression ? asExpression : asText;
        // The row "empty" also has an empty expected text, so the line itself has to be looked at
        // to tell a refusal from an empty result.
        const bool refused = expression && expected.isEmpty() && !line.isEmpty();
        const bool ok = expression ? engine.setExpression(QStringLiteral("Peperiksaan"), line)
                                   : engine.setText(QStringLiteral("Peperiksaan"), line);
        QCOMPARE(ok, !refused);
        if (refused) {
            QCOMPARE(msg.entries().size(), 1);
            QVERIFY(!engine.prepare());
            continue;
        }
        // A highlight set afterwards compiles the object again: its lines stay as written.
        QVERIFY(engine.setHighlight(QStringLiteral("Peperiksaan"), QStringLiteral("1 = 1")));
        QVERIFY(engine.prepare());
        QVERIFY2(msg.entries().isEmpty(), qPrintable(msg.texts().join(QLatin1Char('|'))));
        const QStringList shown = allTexts(engine.prepared());
        // An object whose text comes out empty leaves no text item behind, so the expected list is
        // empty and does not hold one empty string.
        QCOMPARE(shown, expected.isEmpty() ? QStringList{} : QStringList{expected});
        // The stored line must be the one that was written, brackets and all, without any escaping
        // added on the way. The lookup in small letters finds the object that the template calls
        // "Peperiksaan".
        if (!expression)
            QCOMPARE(engine.reportTemplate().find(QStringLiteral("peperiksaan"))->lines,
                     QStringList{line});
    }
}

// The footer's line is too long for its box, and the rows are the three ways to deal with that:
// cut the line, wrap it and let the box grow, or wrap it and keep only the lines that the fixed
// box can hold.
void TestReportEngine::pageNumbersBeforeCutting_data()
{
    QTest::addColumn<QByteArray>("attrs");
    QTest::addColumn<bool>("wrap");
    QTest::newRow("cut at the right edge") << QByteArray() << false;
    QTest::newRow("wrapped") << QByteArray("wrap=\"true\" stretch=\"true\"") << true;
    QTest::newRow("wrapped in a fixed box") << QByteArray("wrap=\"true\"") << true;
}

// [TotalPages] is known only when the last page is done, yet the line has to be cut or wrapped
// with the real figures in it, as their width decides where it breaks. The expected lines are
// therefore worked out here from the finished sentence, with the same LayoutMetrics and the style
// of the prepared item.
void TestReportEngine::pageNumbersBeforeCutting()
{
    QFETCH(QByteArray, attrs);
    QFETCH(bool, wrap);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master = names(QStringLiteral("MURID "), 40);
    // 16 rows of 10 mm a page on A5: three pages. The footer's box is narrower than its line;
    // the row's own line names its page.
    const QByteArray xml =
        report(page("<band type=\"masterData\" height=\"10\">" + text("", "[Nama] muka [Page#]") +
                        "</band><band type=\"pageFooter\" height=\"8\">" +
                        text("", "Muka surat [Page#] daripada [TotalPages] sahaja",
                             "x=\"0\" y=\"0\" width=\"38\" height=\"8\"", attrs) +
                        "</band>",
                    "paper=\"A5\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\""));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("muka.frf")));
    engine.setDataSet(MasterLink, &master);
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    QVERIFY(r.pageCount() >= 3);
    LayoutMetrics metrics;
    for (int i = 0; i < r.pageCount(); ++i) {
        const PreparedPage& p = r.pages.at(i);
        // The page footer is the last thing laid on a page, so its only object is the last item
        // there.
        const PreparedItem& footer = p.items.last();
        const PreparedStyle& st = r.styles.at(footer.style);
        const QString whole =
            QStringLiteral("Muka surat %1 daripada %2 sahaja").arg(i + 1).arg(r.pageCount());
        // The text has the width of the box less the padding on both sides; 38 mm are about 107.7
        // points before padding.
        const qreal inner = 38 * mm - 2 * st.padding;
        QStringList expected = wrap ? metrics.wrap(st.font, whole, inner)
                                    : QStringList{metrics.truncate(st.font, whole, inner)};
        if (wrap && !attrs.contains("stretch")) {
            // Whole lines that fit into the 8 mm box, which is 22.68 points. With a padding of 2
            // and a line height of 12 points, for instance, (22.68 - 4) / 12 = 1.56 gives one
            // line. The 0.01 keeps rounding from losing a line that fits exactly, and at least one
            // line is kept however high the font.
            const int fit = qMax(1, int((8 * mm - 2 * st.padding) / st.lineHeight + 0.01));
            expected = expected.mid(0, fit);
        }
        // Guards the test itself: if the box were wide enough for the sentence, the row for
        // cutting would pass without anything being cut. Wrapped lines are let through, since
        // joining them with spaces can give the whole sentence again.
        QVERIFY2(expected.join(QLatin1Char(' ')) != whole || wrap, "the line must be cut");
        QCOMPARE(footer.lines, expected);
        // A line of words that contains page numbers is text and must not be taken for a numeric
        // cell.
        QVERIFY(!footer.isNumber);
        for (const QString& t : texts(p)) {
            // The control character with code 1 must not be left in any text of the finished
            // pages, neither in the footer nor in the rows.
            QVERIFY2(!t.contains(QChar(1)), qPrintable(t));
            // The rows carry [Page#] too, and it must be the page the row ended up on: on the
            // second page each row ends with " muka 2".
            if (t.startsWith(QLatin1String("MURID")))
                QVERIFY2(t.endsWith(QStringLiteral(" muka %1").arg(i + 1)), qPrintable(t));
        }
    }
}

// The header mixes values of three kinds: a variable set by the hook, a field of the master record
// and the page count, which is known last. Filling in the count afterwards must not pick up the
// variable or record that is current by then, or the three headers would all show the last pupil
// and teacher.
void TestReportEngine::pageCountBandKeepsItsRecord()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master = names(QStringLiteral("MURID "), 3);
    // One record a page; the hook sets the teacher of each record. The header that shows the
    // page count is worked out once the count is known, with the values of its own page.
    QVERIFY(engine.loadTemplateText(
        report(page("<band type=\"masterData\" height=\"10\" startNewPage=\"true\">" +
                    text("", "[Nama]") + "</band><band type=\"pageHeader\" height=\"8\">" +
                    text("", "[Guru] [Nama] [Page#]/[TotalPages]") + "</band>")),
        QStringLiteral("slip.frf")));
    engine.setDataSet(MasterLink, &master);
    engine.setVariable(QStringLiteral("Guru"), QStringLiteral("GURU 1"));
    QList<int> moves;
    engine.setMasterMoved([&](int row) {
        moves << row;
        engine.setVariable(QStringLiteral("Guru"), QStringLiteral("GURU %1").arg(row + 1));
    });
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    QCOMPARE(r.pageCount(), 3);
    // arg() puts its value in the place of each %1, so for i = 1 the expected header is "GURU 2
    // MURID 2 2/3".
    for (int i = 0; i < 3; ++i)
        QCOMPARE(texts(r.pages.at(i)).first(), QStringLiteral("GURU %1 MURID %1 %1/3").arg(i + 1));
    QCOMPARE(moves, (QList<int>{0, 1, 2})); // once a record, as the layout moved
}

// The same template and records are printed with the group in use and with it switched off at run
// time.
void TestReportEngine::groupPagesOfTheirOwn_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::newRow("a group per class") << true;
    QTest::newRow("switched off: one list") << false;
}

// Checks the three options of a group header together: a new page for each value, the heading
// repeated on pages that continue the group, and line numbers that begin again at 1. The page
// lists also fix that the heading stands above the column titles.
void TestReportEngine::groupPagesOfTheirOwn()
{
    QFETCH(bool, grouped);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master({QStringLiteral("Kelas"), QStringLiteral("Nama")});
    for (int i = 1; i <= 20; ++i)
        master.appendRow({QStringLiteral("1A"), QStringLiteral("A%1").arg(i)});
    for (int i = 1; i <= 3; ++i)
        master.appendRow({QStringLiteral("1B"), QStringLiteral("B%1").arg(i)});
    // A5, margins 10: 190 mm. Heading 20, column titles 10, footer 10: 15 rows of 10 mm on a
    // page with the heading, 17 without.
    const QByteArray xml = report(page(
        "<band type=\"columnHeader\" height=\"10\">" + text("", "Bil") +
            "</band>"
            "<band type=\"groupHeader\" name=\"Kelas\" condition=\"[Kelas]\" startNewPage=\"true\" "
            "repeatOnNewPage=\"true\" restartLineNumbers=\"true\" height=\"20\">" +
            text("", "KEPALA [Kelas]") +
            "</band>"
            "<band type=\"masterData\" height=\"10\">" +
            text("", "[Line#]. [Nama]") +
            "</band>"
            "<band type=\"groupFooter\" height=\"10\">" +
            text("", "TAMAT [Kelas]") +
            "</band>"
            "<band type=\"pageFooter\" height=\"10\">" +
            text("", "[Page#]") + "</band>",
        "paper=\"A5\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\""));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("kumpulan.frf")));
    engine.setDataSet(MasterLink, &master);
    // The template names the group "Kelas"; group names are found in any mix of capitals, as
    // object names are. The call acts on the template just loaded, so it has to come after
    // loading.
    if (!grouped)
        QVERIFY(engine.setGroupEnabled(QStringLiteral("KELAS"), false));
    QVERIFY(engine.prepare());
    QVERIFY(msg.entries().isEmpty());
    QList<QStringList> pages;
    for (const PreparedPage& p : engine.prepared().pages)
        pages << texts(p);

    // The number in front and the number in the name are the same, as in "16. A16". That suits
    // lists whose numbering starts with the group; the ungrouped case builds the rows of 1B by
    // hand, where the first one is "21. B1".
    auto rows = [](const QString& prefix, int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QStringLiteral("%1. %2%3").arg(i).arg(prefix).arg(i);
        return out;
    };
    const QStringList headA = {"KEPALA 1A", "Bil"}, headB = {"KEPALA 1B", "Bil"};
    QList<QStringList> expected;
    if (grouped) {
        // The heading above the column titles on every page of the class; 1B on a new page,
        // numbered from 1.
        expected << headA + rows("A", 1, 15) + QStringList{"1"};
        // Fifteen rows fill the first page, so 16 to 20 go to the second under a repeated heading,
        // and the group's footer follows them directly. The 1B pupils start a third page although
        // there is room left on this one.
        expected << headA + rows("A", 16, 20) + QStringList{"TAMAT 1A", "2"};
        expected << headB + rows("B", 1, 3) + QStringList{"TAMAT 1B", "3"};
    } else {
        // As a title and a summary: once; the numbers run on.
        QStringList second = QStringList{"Bil"} + rows("A", 16, 20);
        for (int i = 1; i <= 3; ++i)
            second << QStringLiteral("%1. B%2").arg(20 + i).arg(i);
        expected << headA + rows("A", 1, 15) + QStringList{"1"};
        // The footer printed as a summary shows the values of the last record, hence 1B, while the
        // heading printed as a title shows those of the first, 1A.
        expected << second + QStringList{"TAMAT 1B", "2"};
    }
    QCOMPARE(pages, expected);
}

// The group in this template has no name, so no name can address it. Asking to switch off a group
// that is not there is an error that fails the run, since printing with the group still on would
// give a different report from the one asked for.
void TestReportEngine::missingGroupIsReported()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    QVERIFY(engine.loadTemplateText(
        report(page("<band type=\"groupHeader\" condition=\"[Kelas]\" height=\"6\"/>"
                    "<band type=\"masterData\" height=\"6\">" +
                    text("", "[Nama]") + "</band>")),
        QStringLiteral("kumpulan.frf")));
    QVERIFY(!engine.setGroupEnabled(QStringLiteral("KumpulanKelas"), false));
    QCOMPARE(msg.entries(),
             QList<RecordingMessenger::Entry>{RecordingMessenger::error(
                 QStringLiteral("Kumpulan \"KumpulanKelas\" tiada dalam templat laporan "
                                "kumpulan.frf."))});
    QVERIFY(!engine.prepare());
    // The group options belong to group headers only.
    QVERIFY(!engine.loadTemplateText(
        report(page("<band type=\"masterData\" repeatOnNewPage=\"true\" height=\"6\"/>")),
        QStringLiteral("rosak.frf")));
    QVERIFY(msg.texts().last().contains(QStringLiteral("repeatOnNewPage")));
}

// The first missing object is named in a box; later calls in the same run still return false but
// stay silent, so a program that writes many objects does not bury the user in boxes. The failed
// run then refuses to preview.
void TestReportEngine::missingObjectIsReportedOnce()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    CountingPresenter presenter;
    engine.setPresenter(&presenter);
    const QByteArray xml = report(
        page("<band type=\"reportTitle\" height=\"8\">" + text("Sekolah", "SEKOLAH") + "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("ujian.frf")));
    // A successful write before the failure shows that the engine was in working order until then.
    QVERIFY(engine.setText(QStringLiteral("Sekolah"), QStringLiteral("SK TAMAN MELATI")));
    QVERIFY(!engine.setText(QStringLiteral("NamaGuru"), QStringLiteral("x")));
    // Two more missing names, reached through a highlight and a plain lookup. Both fail without a
    // word because NamaGuru has been reported already.
    QVERIFY(!engine.setHighlight(QStringLiteral("Gred"), QStringLiteral("[Gred] > 'C'")));
    QVERIFY(!engine.findObject(QStringLiteral("Logo")));
    QCOMPARE(msg.entries(),
             QList<RecordingMessenger::Entry>{RecordingMessenger::error(
                 QStringLiteral("Objek \"NamaGuru\" tiada dalam templat laporan ujian.frf."))});
    QCOMPARE(msg.texts().first(),
             QStringLiteral("Objek \"NamaGuru\" tiada dalam templat laporan ujian.frf."));
    QVERIFY(!engine.preview());
    QCOMPARE(presenter.shown, 0);

    // The next template starts a new run.
    msg.clear();
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("ujian.frf")));
    QVERIFY(!engine.failed());
    // preview() is called without a prepare() before it, so a program can go from loading and
    // writing straight to the preview.
    QVERIFY(engine.preview());
    QCOMPARE(presenter.shown, 1);
    QVERIFY(msg.entries().isEmpty());
    // hasObject() is the way to ask about an object that a template may lack: it neither reports
    // nor fails the run, unlike findObject() and the write methods.
    QVERIFY(!engine.hasObject(QStringLiteral("NamaGuru"))); // asking quietly reports nothing
    QVERIFY(msg.entries().isEmpty());
}

// The template spells the name in two ways, TAJUK on its first page and Tajuk on its second. The
// row "as written" matches the second spelling, and still the first page's object has to be the
// one found.
void TestReportEngine::objectsFoundByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("as written") << "Tajuk";
    QTest::newRow("capitals") << "TAJUK";
    QTest::newRow("small letters") << "tajuk";
    QTest::newRow("mixed") << "tAjUk";
}

// Page order decides and not the closest spelling. A template that repeats a name on a later page
// can have only the first of the two written this way.
void TestReportEngine::objectsFoundByName()
{
    QFETCH(QString, name);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    // Two pages hold an object of that name: the first page's is the one found.
    const QByteArray xml = report(
        page("<band type=\"reportTitle\" height=\"8\">" + text("TAJUK", "satu") + "</band>") +
        page("<band type=\"reportTitle\" height=\"8\">" + text("Tajuk", "dua") + "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("dua.frf")));
    QVERIFY(engine.setText(name, QStringLiteral("SLIP KEPUTUSAN")));
    QVERIFY(engine.prepare());
    // Each template page produces its own prepared page, here one apiece, as neither has records.
    // The untouched "dua" shows that the write did not reach the second object.
    QCOMPARE(engine.prepared().pageCount(), 2);
    QCOMPARE(texts(engine.prepared().pages.at(0)), QStringList{QStringLiteral("SLIP KEPUTUSAN")});
    QCOMPARE(texts(engine.prepared().pages.at(1)), QStringList{QStringLiteral("dua")});
    QVERIFY(msg.entries().isEmpty());
}

// What the program changes belongs to the copy of the template in memory. The file on disk must be
// the same afterwards, byte for byte, and loading it again must undo the text, the format, the
// highlight and the page orientation.
void TestReportEngine::writesStayInTheRun()
{
    const QString path = m_dir.filePath(QStringLiteral("tetap.frf"));
    const QByteArray xml =
        report(page("<band type=\"masterData\" height=\"8\">" +
                    text("Nilai", "[Nilai]", "x=\"0\" y=\"0\" width=\"60\" height=\"6\"") +
                    text("Tajuk", "ASAL") + "</band>"));
    {
        // The file object lives in a block of its own, so it is closed and its content written out
        // before the engine reads the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet d({QStringLiteral("Nilai")});
    // A number and not a string, because the display format is to turn 2.5 into "2.500" in the
    // first run and leave it as "2.5" in the second.
    d.appendRow({2.5});
    engine.setDataSet(MasterLink, &d);

    QVERIFY(engine.loadTemplate(path));
    QVERIFY(engine.setText(QStringLiteral("Tajuk"), QStringLiteral("BARU")));
    QVERIFY(engine.setDisplayFormat(QStringLiteral("Nilai"), QStringLiteral("0.000")));
    QVERIFY(engine.setHighlight(QStringLiteral("Nilai"), QStringLiteral("[Nilai] > 1")));
    engine.setFirstPageLandscape();
    QVERIFY(engine.prepare());
    QVERIFY(item(engine.prepared().pages.first(), QStringLiteral("BARU")));
    QVERIFY(item(engine.prepared().pages.first(), QStringLiteral("2.500")));
    QCOMPARE(engine.prepared().pages.first().orientation, QPageLayout::Landscape);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), xml);

    // Loading it again gives the template as the file has it.
    QVERIFY(engine.loadTemplate(path));
    QVERIFY(engine.prepare());
    QVERIFY(item(engine.prepared().pages.first(), QStringLiteral("ASAL")));
    QVERIFY(item(engine.prepared().pages.first(), QStringLiteral("2.5")));
    QCOMPARE(engine.prepared().pages.first().orientation, QPageLayout::Portrait);
    QVERIFY(msg.entries().isEmpty());
}

// The usual way to print slips: the master dataset stays as it is and the detail dataset is filled
// again whenever the layout moves to another master record. The engine was given the dataset's
// address and has to read its rows after the hook has run, or a pupil would get the subjects of
// the one before.
void TestReportEngine::masterDetailRefillPerRecord()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master({QStringLiteral("NamaMurid"), QStringLiteral("Kod")});
    master.appendRow({QStringLiteral("ALI"), QStringLiteral("M")});
    master.appendRow({QStringLiteral("BALA"), QStringLiteral("M")});
    master.appendRow({QStringLiteral("CHONG"), QStringLiteral("M")});
    DataSet detail({QStringLiteral("matapelajaran"), QStringLiteral("kod")});
    engine.setVariable(QStringLiteral("Guru"), QStringLiteral("GURU 1"));
    QList<int> moves;
    // The hook gets the record's index from 0. It must clear the rows first, since appending alone
    // would carry the earlier pupils' subjects along. Row 2, for example, leaves exactly CHONG-S1,
    // CHONG-S2 and CHONG-S3.
    engine.setMasterMoved([&](int row) {
        moves << row;
        detail.clearRows();
        // Pupil k takes k + 1 subjects, named after the pupil.
        for (int s = 0; s <= row; ++s)
            detail.appendRow({QStringLiteral("%1-S%2")
                                  .arg(master.text(row, QStringLiteral("NamaMurid")))
                                  .arg(s + 1),
                              QStringLiteral("D")});
        // Variables set in the hook hold for the record being laid out, so the footer under the
        // detail rows names this pupil's teacher.
        engine.setVariable(QStringLiteral("NamaGuru"), QStringLiteral("GURU %1").arg(row + 1));
    });
    const QByteArray xml =
        report(page("<band type=\"masterData\" height=\"10\" startNewPage=\"true\">" +
                    text("", "[NamaMurid] [Kod]") +
                    "</band>"
                    "<band type=\"detailHeader\" height=\"6\">" +
                    text("", "Mata pelajaran") +
                    "</band>"
                    "<band type=\"detailData\" height=\"6\">" +
                    text("", "[Line#]. [MataPelajaran] [Kod]") +
                    "</band>"
                    "<band type=\"detailFooter\" height=\"6\">" +
                    text("", "Guru: [NamaGuru]") + "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("slip.frf")));
    engine.setDataSet(MasterLink, &master);
    engine.setDataSet(DetailLink, &detail);
    QVERIFY(engine.prepare());

    QCOMPARE(moves, (QList<int>{0, 1, 2}));
    const PreparedReport& r = engine.prepared();
    QCOMPARE(r.pageCount(), 3); // a new page for every pupil
    // The detail band reads the detail's "kod" before the master's "Kod".
    QCOMPARE(texts(r.pages.at(0)),
             (QStringList{"ALI M", "Mata pelajaran", "1. ALI-S1 D", "Guru: GURU 1"}));
    QCOMPARE(texts(r.pages.at(1)), (QStringList{"BALA M", "Mata pelajaran", "1. BALA-S1 D",
                                                "2. BALA-S2 D", "Guru: GURU 2"}));
    QCOMPARE(texts(r.pages.at(2)), (QStringList{"CHONG M", "Mata pelajaran", "1. CHONG-S1 D",
                                                "2. CHONG-S2 D", "3. CHONG-S3 D", "Guru: GURU 3"}));
    // Rows follow one another down the page.
    const PreparedPage& p = r.pages.at(2);
    // The first band starts at the top margin. QCOMPARE compares floating point values with a
    // relative tolerance, so sums of converted millimetres need not agree to the last bit.
    QCOMPARE(p.items.at(0).rect.top(), 10 * mm);
    for (int i = 1; i < p.items.size(); ++i)
        QVERIFY(p.items.at(i).rect.top() > p.items.at(i - 1).rect.top());
    // Item 3 is the second subject. Above it lie the margin of 10 mm, the master band of 10, the
    // detail header of 6 and the first subject of 6, which puts its top at 32 mm.
    QCOMPARE(p.items.at(3).rect.top(), (10 + 10 + 6 + 6) * mm);
}

void TestReportEngine::keepTogether_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QList<int>>("details"); // the detail rows of each record
    QTest::addColumn<QList<QStringList>>("pages");
    // 80 mm a page; a record is 10 mm, each detail row 10 mm, its footer 10 mm.
    QTest::newRow("kept: each record on one page")
        << true << QList<int>{2, 4, 1}
        << QList<QStringList>{{"P1", "P1-1", "P1-2", "P1/"},
                              {"P2", "P2-1", "P2-2", "P2-3", "P2-4", "P2/"},
                              {"P3", "P3-1", "P3/"}};
    // The first two records take 4 + 3 = 7 bands and stay together on one page, so keeping a
    // record whole does not mean a page for each. The third needs 5 bands and finds room for 1.
    QTest::newRow("kept: two that fit share a page")
        << true << QList<int>{2, 1, 3}
        << QList<QStringList>{{"P1", "P1-1", "P1-2", "P1/", "P2", "P2-1", "P2/"},
                              {"P3", "P3-1", "P3-2", "P3-3", "P3/"}};
    // The same records as in the first row, now filled in without regard to the record: the page
    // ends after its eighth band, P2-3, and the rest of the second record opens the next page.
    QTest::newRow("not kept: cut where the page ends")
        << false << QList<int>{2, 4, 1}
        << QList<QStringList>{{"P1", "P1-1", "P1-2", "P1/", "P2", "P2-1", "P2-2", "P2-3"},
                              {"P2-4", "P2/", "P3", "P3-1", "P3/"}};
    // The second record is 1 + 8 + 1 = 10 bands, or 100 mm, and cannot be kept whole on any page.
    // It starts on a fresh page and is cut there after eight bands; trying to keep it together
    // again must not go on for ever or leave an empty page.
    QTest::newRow("kept: higher than a page, from the top of the next")
        << true << QList<int>{1, 8}
        << QList<QStringList>{{"P1", "P1-1", "P1/"},
                              {"P2", "P2-1", "P2-2", "P2-3", "P2-4", "P2-5", "P2-6", "P2-7"},
                              {"P2-8", "P2/"}};
}

void TestReportEngine::keepTogether()
{
    QFETCH(bool, keep);
    QFETCH(QList<int>, details);
    QFETCH(QList<QStringList>, pages);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master({QStringLiteral("Nama")});
    for (int i = 0; i < details.size(); ++i)
        master.appendRow({QStringLiteral("P%1").arg(i + 1)});
    DataSet detail({QStringLiteral("Baris")});
    // The height of a record depends on its detail rows, so they have to be in place before the
    // engine can tell whether the record still fits.
    engine.setMasterMoved([&](int row) {
        detail.clearRows();
        for (int d = 0; d < details.at(row); ++d)
            detail.appendRow({QStringLiteral("P%1-%2").arg(row + 1).arg(d + 1)});
    });
    const QByteArray keepAttr = keep ? " keepTogether=\"true\"" : "";
    // Width and height are given in place of a paper name: 100 mm less the two margins of 10
    // leaves the 80 mm the rows are worked out for.
    const QByteArray xml = report(page(
        "<band type=\"masterData\" height=\"10\"" + keepAttr + ">" + text("", "[Nama]") +
            "</band><band type=\"detailData\" height=\"10\">" + text("", "[Baris]") +
            "</band><band type=\"detailFooter\" height=\"10\">" + text("", "[Nama]/") + "</band>",
        "width=\"100\" height=\"100\" left=\"10\" top=\"10\" right=\"10\" "
        "bottom=\"10\""));
    QVERIFY2(engine.loadTemplateText(xml, QStringLiteral("slipekon.frf")),
             qPrintable(msg.texts().join('\n')));
    engine.setDataSet(MasterLink, &master);
    engine.setDataSet(DetailLink, &detail);
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    QList<QStringList> got;
    for (const PreparedPage& p : r.pages)
        got << texts(p);
    QCOMPARE(got, pages);
}

// The condition [Gred] > 'C' compares text by order of letters, so T for an absent pupil counts as
// beyond C just as D and E do. An empty grade, as summary rows have it, sorts before C and is not
// highlighted.
void TestReportEngine::highlight_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("A") << "A" << false;
    QTest::newRow("B") << "B" << false;
    QTest::newRow("C") << "C" << false;
    QTest::newRow("D") << "D" << true;
    QTest::newRow("E") << "E" << true;
    QTest::newRow("T absent") << "T" << true;
    QTest::newRow("summary row") << "" << false;
}

// The template says how a highlighted text looks and the program supplies the condition. Markah is
// highlighted by the value of another field in its row, Gred, and Lain shows the same field
// without a highlight, to prove that the look stays with its own object.
void TestReportEngine::highlight()
{
    QFETCH(QString, grade);
    QFETCH(bool, highlighted);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master = names(QStringLiteral("M"), 1);
    DataSet detail({QStringLiteral("markah"), QStringLiteral("gred")});
    detail.appendRow({QStringLiteral("40"), grade});
    const QByteArray hl =
        "<highlight condition=\"\" bold=\"true\" color=\"#c00000\" fill=\"#ffe0e0\"/>";
    const QByteArray xml = report(page(
        "<band type=\"masterData\" height=\"6\"/>"
        "<band type=\"detailData\" height=\"6\">"
        "<text name=\"Markah\" x=\"0\" y=\"0\" width=\"20\" height=\"6\"><line>[markah]</line>" +
        hl +
        "</text>"
        "<text name=\"Gred\" x=\"20\" y=\"0\" width=\"20\" height=\"6\"><line>[gred]</line>" +
        hl +
        "</text>"
        "<text name=\"Lain\" x=\"40\" y=\"0\" width=\"20\" height=\"6\"><line>[gred]</line></text>"
        "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("slip.frf")));
    engine.setDataSet(MasterLink, &master);
    engine.setDataSet(DetailLink, &detail);
    // The condition writes [Gred] while the dataset calls the field "gred", and the object names
    // differ in capitals from the template as well.
    QVERIFY(engine.setHighlight(QStringLiteral("MARKAH"), QStringLiteral("[Gred] > 'C'")));
    QVERIFY(engine.setHighlight(QStringLiteral("gred"), QStringLiteral("[Gred] > 'C'")));
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    const PreparedPage& p = r.pages.first();
    // Items in object order: Markah, Gred (when not empty), Lain (when not empty).
    QCOMPARE(p.items.first().text(), QStringLiteral("40"));
    for (const PreparedItem& it : p.items) {
        const PreparedStyle& s = r.styles.at(it.style);
        // With the 10 mm margin the three objects begin at 10, 30 and 50 mm, so 45 mm separates
        // Lain from the other two. Position is used because a grade appears with the same text in
        // both Gred and Lain.
        const bool isLain = it.rect.left() >= 45 * mm; // Lain lies at 50 mm
        const bool expect = highlighted && !isLain;
        QCOMPARE(s.font.bold(), expect);
        // The fill belongs to the highlight alone: without it the style has no valid fill colour
        // at all, which is not the same as a white one.
        QCOMPARE(s.fill.isValid(), expect);
        QCOMPARE(s.color, expect ? QColor(0xc0, 0, 0) : QColor(Qt::black));
    }
}

// The limit belongs to the dataset link and not to the template or the dataset, so it holds over a
// new template and ends only with resetRecordLimit() or endRun(). A value of -1 stands for no
// limit.
void TestReportEngine::recordLimitThenAllRecords()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master = names(QStringLiteral("M"), 10);
    DataSet detail({QStringLiteral("S")});
    int moves = 0;
    engine.setMasterMoved([&](int) {
        ++moves;
        detail.clearRows();
        for (int i = 0; i < 4; ++i)
            detail.appendRow({QStringLiteral("s%1").arg(i + 1)});
    });
    const QByteArray xml =
        report(page("<band type=\"masterData\" height=\"5\">" + text("", "[Nama]") +
                    "</band>"
                    "<band type=\"detailData\" height=\"5\">" +
                    text("", "[S]") + "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("terbaik.frf")));
    engine.setDataSet(MasterLink, &master);
    engine.setDataSet(DetailLink, &detail);

    engine.setRecordLimit(MasterLink, 3);
    QCOMPARE(engine.recordLimit(MasterLink), 3);
    QVERIFY(engine.prepare());
    QCOMPARE(allTexts(engine.prepared()).filter(QRegularExpression(QStringLiteral("^M"))),
             (QStringList{"M1", "M2", "M3"}));
    // Records beyond the limit are not visited at all: the hook, which may run a query for each
    // record, is called three times and not ten.
    QCOMPARE(moves, 3);

    // The limit stays with the link until it is reset, also over a new template.
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("terbaik.frf")));
    QVERIFY(engine.prepare());
    QCOMPARE(allTexts(engine.prepared()).filter(QRegularExpression(QStringLiteral("^M"))).size(),
             3);

    engine.resetRecordLimit(MasterLink);
    QCOMPARE(engine.recordLimit(MasterLink), -1);
    // The preparation in between has called the hook as well, so the count has to start again.
    moves = 0;
    QVERIFY(engine.prepare());
    QCOMPARE(allTexts(engine.prepared()).filter(QRegularExpression(QStringLiteral("^M"))).size(),
             10);
    QCOMPARE(moves, 10);
    QCOMPARE(allTexts(engine.prepared()).filter(QRegularExpression(QStringLiteral("^s"))).size(),
             40);

    // A limit on the detail link limits each master's detail rows.
    engine.setRecordLimit(DetailLink, 2);
    QVERIFY(engine.prepare());
    QCOMPARE(allTexts(engine.prepared()).filter(QRegularExpression(QStringLiteral("^s"))).size(),
             20);
    QVERIFY(!allTexts(engine.prepared()).contains(QStringLiteral("s3")));
    // endRun() gives up the links as well as the limits. The engine then holds no pointer to the
    // datasets, and the caller is free to delete them.
    engine.endRun();
    QCOMPARE(engine.recordLimit(DetailLink), -1);
    QCOMPARE(engine.dataSet(MasterLink), nullptr);
}

// Turning the first page is done by the program at run time, for lists too wide for portrait. It
// concerns the first template page only; the second, with the summary, stays as the template has
// it.
void TestReportEngine::firstPageLandscape()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master = names(QStringLiteral("M"), 3);
    // The object starts at 250 mm, beyond the 210 mm of a portrait A4 page. It becomes visible
    // only when the page is turned.
    const QByteArray wide = text("", "[Nama]", "x=\"250\" y=\"0\" width=\"20\" height=\"6\"");
    const QByteArray xml = report(
        page("<band type=\"masterData\" height=\"6\">" + text("", "[Nama]") + wide + "</band>") +
        page("<band type=\"summary\" height=\"6\">" + text("", "RINGKASAN") + "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("senarai.frf")));
    engine.setDataSet(MasterLink, &master);

    QVERIFY(engine.prepare());
    QCOMPARE(engine.prepared().pageCount(), 2);
    for (const PreparedPage& p : engine.prepared().pages)
        QCOMPARE(p.orientation, QPageLayout::Portrait);

    // The call comes after a finished prepare() and takes effect with the next one, without
    // loading the template again.
    engine.setFirstPageLandscape();
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    QCOMPARE(r.pageCount(), 2);
    QCOMPARE(r.pages.at(0).orientation, QPageLayout::Landscape);
    // The sides of A4 in points: 297 mm / 25.4 x 72 = 841.89 and 210 mm / 25.4 x 72 = 595.28. Both
    // the size and the orientation flag have to change.
    QVERIFY(qAbs(r.pages.at(0).sizePoints().width() - 841.89) < 0.1);
    QVERIFY(qAbs(r.pages.at(0).sizePoints().height() - 595.28) < 0.1);
    QCOMPARE(r.pages.at(1).orientation,
             QPageLayout::Portrait); // the second template page keeps its own
    // The object at 250 mm lies on the landscape page.
    const PreparedItem* far = nullptr;
    for (const PreparedItem& it : r.pages.at(0).items)
        if (it.rect.left() > 200 * mm)
            far = &it;
    QVERIFY(far);
    // The box runs from 10 + 250 = 260 mm to 280 mm and so ends before the edge at 297 mm.
    QVERIFY(far->rect.right() < r.pages.at(0).sizePoints().width());
}

// Checks which bands come back on each page and which are printed once. The page header, the
// column titles and the page footer repeat, and the title and the summary do not. The room that
// the repeated bands take must be set aside before the rows are placed.
void TestReportEngine::pageHeadersRepeatAfterPageBreak()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master = names(QStringLiteral("MURID "), 40);
    // A5 (148 x 210 mm), margins 10: 190 mm of height. Page header 10, column header 8,
    // page footer 8: 164 mm for rows of 10 mm, 16 a page; the title takes one row's room on
    // the first page.
    const QByteArray xml =
        report(page("<band type=\"pageHeader\" height=\"10\">" + text("", "KEPALA [Page#]") +
                        "</band>"
                        "<band type=\"reportTitle\" height=\"10\">" +
                        text("", "TAJUK") +
                        "</band>"
                        "<band type=\"columnHeader\" height=\"8\">" +
                        text("", "Nama") +
                        "</band>"
                        "<band type=\"masterData\" height=\"10\">" +
                        text("", "[Nama]") +
                        "</band>"
                        "<band type=\"summary\" height=\"10\">" +
                        text("", "TAMAT") +
                        "</band>"
                        "<band type=\"pageFooter\" height=\"8\">" +
                        text("", "[Page#]/[TotalPages]") + "</band>",
                    "paper=\"A5\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\""));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("senarai.frf")));
    engine.setDataSet(MasterLink, &master);
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    QCOMPARE(r.pageCount(), 3);

    QStringList rows;
    // The title leaves 154 mm on the first page, enough for 15 rows. The second takes 16, and the
    // 9 that remain share the third page with the summary.
    const QList<int> perPage = {15, 16, 9};
    for (int i = 0; i < r.pageCount(); ++i) {
        const PreparedPage& p = r.pages.at(i);
        const QStringList t = texts(p);
        QCOMPARE(t.first(), QStringLiteral("KEPALA %1").arg(i + 1));
        // On the first page the title stands between the page header and the column titles and
        // moves them on by one place.
        QCOMPARE(t.at(i == 0 ? 2 : 1), QStringLiteral("Nama"));
        QCOMPARE(t.count(QStringLiteral("TAJUK")), i == 0 ? 1 : 0);
        QCOMPARE(t.last(), QStringLiteral("%1/3").arg(i + 1));
        const QStringList pupils = t.filter(QRegularExpression(QStringLiteral("^MURID")));
        QCOMPARE(pupils.size(), perPage.at(i));
        rows << pupils;
        // Nothing runs into the page footer; the footer sits on the bottom margin.
        const qreal footerTop = (210 - 10 - 8) * mm;
        for (const PreparedItem& it : p.items) {
            // Among this template's texts only the footer's "1/3" contains a slash, so the slash
            // identifies it. Its top is compared on the last page too, where the rows end far
            // above: the footer does not move up after them.
            if (it.text().contains(QLatin1Char('/')))
                QCOMPARE(it.rect.top(), footerTop);
            else
                QVERIFY2(it.rect.bottom() <= footerTop + 0.01, qPrintable(it.text()));
        }
    }
    QCOMPARE(rows,
             allTexts(engine.prepared()).filter(QRegularExpression(QStringLiteral("^MURID"))));
    // Each pupil appears once and in order, so no row is lost or printed twice where a page ends.
    for (int i = 0; i < 40; ++i)
        QCOMPARE(rows.at(i), QStringLiteral("MURID %1").arg(i + 1));
    QCOMPARE(texts(r.pages.last()).count(QStringLiteral("TAMAT")), 1);
    QCOMPARE(allTexts(r).count(QStringLiteral("TAMAT")), 1);
}

// A page holds 3 x 9 = 27 labels. The row with 27 fills it to the last place and must not begin a
// second page; with 30, the last three go over.
void TestReportEngine::labelsInColumns_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("pages");
    QTest::newRow("one row and a bit") << 4 << 1;
    QTest::newRow("eight") << 8 << 1;
    QTest::newRow("a full page") << 27 << 1;
    QTest::newRow("over a page") << 30 << 2;
}

// Labels run across the columns first and then down. The positions are worked out from the index
// and compared in the unit of the prepared items.
void TestReportEngine::labelsInColumns()
{
    QFETCH(int, labels);
    QFETCH(int, pages);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master = names(QStringLiteral("L"), labels);
    // A4, margins 10: 190 x 277 mm. Three columns with 5 mm between: 60 mm each. Labels 30 mm
    // high: nine rows a page.
    const QByteArray xml =
        report(page("<band type=\"masterData\" height=\"30\" columns=\"3\" columnGap=\"5\">" +
                    text("", "[Nama]", "x=\"2\" y=\"3\" width=\"56\" height=\"6\"") +
                    "</band>"
                    "<band type=\"summary\" height=\"6\">" +
                    text("", "AKHIR") + "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("labelmeja.frf")));
    engine.setDataSet(MasterLink, &master);
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    QCOMPARE(r.pageCount(), pages);
    for (int i = 0; i < labels; ++i) {
        const int onPage = i % 27;
        const PreparedItem* it = item(r.pages.at(i / 27), QStringLiteral("L%1").arg(i + 1));
        QVERIFY(it);
        // One step to the right is the column's 60 mm plus the gap of 5. Label 30 has the index
        // 29, which is place 2 on the second page: x = 10 + 2 x 65 + 2 = 142 mm and y = 10 + 0 + 3
        // = 13 mm.
        const qreal x = (10 + (onPage % 3) * 65 + 2) * mm;
        const qreal y = (10 + (onPage / 3) * 30 + 3) * mm;
        QVERIFY2(qAbs(it->rect.left() - x) < 0.01 && qAbs(it->rect.top() - y) < 0.01,
                 qPrintable(QStringLiteral("L%1 at %2,%3")
                                .arg(i + 1)
                                .arg(it->rect.left() / mm)
                                .arg(it->rect.top() / mm)));
    }
    // What follows the labels starts under their last row.
    const int last = (labels - 1) % 27;
    const PreparedItem* end = item(r.pages.last(), QStringLiteral("AKHIR"));
    QVERIFY(end);
    // A row that is only partly filled still counts with its full height. With 4 labels the last
    // has place 3, so two rows are in use and the summary starts at 10 + 2 x 30 = 70 mm.
    const qreal below = (10 + (last / 3 + 1) * 30) * mm;
    // The summary is expected there only if its 6 mm end above the bottom margin at 287 mm. With a
    // full page it starts at 280 mm and ends at 286, so it still fits.
    if (below + 6 * mm <= 287 * mm)
        QCOMPARE(end->rect.top(), below);
}

// The header is printed when the value of the condition changes and the footer closes the group
// before. The end of a group is noticed only at the first record of the next one, but "Tamat 1A"
// must still show the old value. The last group is closed before the master footer.
void TestReportEngine::groupsHeadAndCloseEachValue()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master({QStringLiteral("Kelas"), QStringLiteral("Nama")});
    // The records come sorted by class, so that each class forms one run of rows. The class 1B
    // with a single pupil checks a group that opens and closes around one record.
    for (const auto& [k, n] : QList<std::pair<QString, QString>>{
             {"1A", "A1"}, {"1A", "A2"}, {"1B", "B1"}, {"1C", "C1"}, {"1C", "C2"}})
        master.appendRow({k, n});
    const QByteArray xml =
        report(page("<band type=\"groupHeader\" height=\"6\" condition=\"[Kelas]\">" +
                    text("", "Kelas [Kelas]") + "</band><band type=\"masterData\" height=\"6\">" +
                    text("", "[Nama]") +
                    "</band>"
                    "<band type=\"groupFooter\" height=\"6\">" +
                    text("", "Tamat [Kelas]") +
                    "</band>"
                    "<band type=\"masterFooter\" height=\"6\">" +
                    text("", "Semua") + "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("kumpulan.frf")));
    engine.setDataSet(MasterLink, &master);
    QVERIFY(engine.prepare());
    QCOMPARE(allTexts(engine.prepared()),
             (QStringList{"Kelas 1A", "A1", "A2", "Tamat 1A", "Kelas 1B", "B1", "Tamat 1B",
                          "Kelas 1C", "C1", "C2", "Tamat 1C", "Semua"}));
}

// One long name makes its whole band higher, and the neighbours react as their attributes say:
// objects with stretch reach down to the new bottom and the others keep their height. Items keep
// the order of the objects in the template, so they are addressed by index: name, class, fixed
// text, rule.
void TestReportEngine::wrapAndStretchGrowTheBand()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    const QString longName = QStringLiteral("NUR AISYAH HUMAIRA BINTI MOHD ZAINAL ABIDIN ALHADDAD");
    DataSet master({QStringLiteral("Nama"), QStringLiteral("Kelas")});
    master.appendRow({longName, QStringLiteral("6A")});
    master.appendRow({QStringLiteral("ALI"), QStringLiteral("6B")});
    const QByteArray xml =
        report(page("<band type=\"masterData\" height=\"6\">"
                    "<text x=\"0\" y=\"0\" width=\"30\" height=\"6\" wrap=\"true\" "
                    "stretch=\"true\" frame=\"all\"><line>[Nama]</line></text>"
                    "<text x=\"30\" y=\"0\" width=\"15\" height=\"6\" stretch=\"true\" "
                    "frame=\"all\"><line>[Kelas]</line></text>"
                    "<text x=\"45\" y=\"0\" width=\"15\" height=\"6\"><line>tetap</line></text>"
                    "<rule x=\"60\" y=\"0\" width=\"0\" height=\"6\" stretch=\"true\"/>"
                    "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("lebar.frf")));
    engine.setDataSet(MasterLink, &master);
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    const PreparedPage& p = r.pages.first();
    const PreparedItem& name = p.items.at(0);
    QVERIFY(name.lines.size() >= 3);
    // Joining the lines with single spaces gives the name again, so it was broken between words
    // and nothing was dropped or split.
    QCOMPARE(name.lines.join(QLatin1Char(' ')), longName);
    const PreparedStyle& s = r.styles.at(name.style);
    LayoutMetrics metrics;
    // No line may be wider than the 30 mm box less the padding on both sides; 0.01 points are
    // allowed for rounding.
    for (const QString& l : name.lines)
        QVERIFY2(metrics.width(s.font, l) <= 30 * mm - 2 * s.padding + 0.01, qPrintable(l));
    const qreal bottom = name.rect.bottom();
    // The height comes from the number of lines and replaces the 6 mm of the template. Three
    // lines, for example, need three line heights and the padding above and below.
    QCOMPARE(name.rect.height(), name.lines.size() * s.lineHeight + 2 * s.padding);
    QCOMPARE(p.items.at(1).rect.bottom(), bottom); // a stretching neighbour reaches as far
    QCOMPARE(p.items.at(2).rect.height(), 6 * mm); // a fixed one keeps its height
    QCOMPARE(p.items.at(3).rect.bottom(), bottom); // so does a stretching rule
    // The next record starts under the grown band.
    const PreparedItem* next = item(p, QStringLiteral("ALI"));
    QVERIFY(next);
    // The short second record goes back to the template's 6 mm: growth belongs to one printed band
    // and is not written back to the template.
    QCOMPARE(next->rect.top(), bottom);
    QCOMPARE(next->rect.height(), 6 * mm);
}

// A template for lists with a varying number of columns has numbered pairs of objects, lblN in the
// header and fldN in the row. The program fills as many as it needs, each with a title, an
// expression and perhaps a number format.
void TestReportEngine::columnSlotsAndDisplayFormats()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    // One field is called "5". In an expression it has to be quoted, as [\"5\"], to be read as a
    // field and not as the number 5; the cell then shows ALI's value 3.
    DataSet master({QStringLiteral("NamaMurid"), QStringLiteral("m01"), QStringLiteral("g01"),
                    QStringLiteral("Peratus"), QStringLiteral("GP"), QStringLiteral("5")});
    master.appendRow(
        {QStringLiteral("ALI"), QStringLiteral("85"), QStringLiteral("A"), 69.5, 1.5, 3});
    // BALA has empty strings in the two text fields and no value at all in field "5". The empty
    // strings leave only the hyphen of the combined cell, and the missing value prints nothing and
    // no zero.
    master.appendRow(
        {QStringLiteral("BALA"), QStringLiteral(""), QStringLiteral(""), 100, 2, QVariant()});
    QByteArray header, cells;
    for (int slot = 1; slot <= 5; ++slot) {
        // Slots are 20 mm wide and begin at 40 mm, so slot 5 starts at 120 mm. Header and row use
        // the same x, which keeps a title above its column.
        const QByteArray x = QByteArray::number(40 + (slot - 1) * 20);
        header += text("lbl" + QByteArray::number(slot), "-",
                       "x=\"" + x + "\" y=\"0\" width=\"20\" height=\"6\"");
        cells += text("fld" + QByteArray::number(slot), "",
                      "x=\"" + x + "\" y=\"0\" width=\"20\" height=\"6\"");
    }
    const QByteArray xml = report(page("<band type=\"columnHeader\" height=\"6\">" + header +
                                       "</band>"
                                       "<band type=\"masterData\" height=\"6\">" +
                                       text("", "[NamaMurid]") + cells + "</band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("senarai.frf")));
    engine.setDataSet(MasterLink, &master);
    const QList<std::tuple<QString, QString, QString>> columns = {
        {"BM", "[\"m01\"]-[\"g01\"]", ""},
        {"Prts", "[\"Peratus\"]", "##0.00"},
        {"GP", "[\"GP\"]", "0.000"},
        {"5", "[\"5\"]", ""}};
    int n = 0;
    for (const auto& [head, cell, format] : columns) {
        ++n;
        QVERIFY(engine.setText(QStringLiteral("LBL%1").arg(n), head));
        QVERIFY(engine.setExpression(QStringLiteral("fld%1").arg(n), cell));
        // A column without a format must stay untouched; the 3 in the last column prints without
        // decimals.
        if (!format.isEmpty())
            QVERIFY(engine.setDisplayFormat(QStringLiteral("fld%1").arg(n), format));
    }
    QVERIFY(engine.setHighlight(QStringLiteral("fld1"), QStringLiteral("[g01] > 'C'")));
    QVERIFY(engine.prepare());
    const PreparedPage& p = engine.prepared().pages.first();
    // Slot 5 was not written: the header keeps the template's text, the empty cell shows nothing.
    QCOMPARE(texts(p), (QStringList{"BM", "Prts", "GP", "5", "-", "ALI", "85-A", "69.50", "1.500",
                                    "3", "BALA", "-", "100.00", "2.000"}));
    const PreparedItem* percent = item(p, QStringLiteral("69.50"));
    // A cell that consists of a single number keeps the value beside the text it shows: 69.5
    // together with "69.50" and the format in the style. Whoever reads the prepared pages can go
    // on with the number instead of parsing the text.
    QVERIFY(percent && percent->isNumber);
    QCOMPARE(percent->number, 69.5);
    QCOMPARE(engine.prepared().styles.at(percent->style).numberFormat, QStringLiteral("##0.00"));
    const PreparedItem* slot = item(p, QStringLiteral("85-A"));
    // Two fields joined by a hyphen make a text, even where one of them looks like a number.
    QVERIFY(slot && !slot->isNumber);
    const PreparedItem* count = item(p, QStringLiteral("3"));
    QVERIFY(count && count->isNumber);
    QVERIFY(msg.entries().isEmpty());
}

// A picture that cannot be loaded is treated more gently than a missing text object: the call
// returns false, but there is no message and the run goes on. Writing text to a picture object, on
// the other hand, is a mistake and is reported.
void TestReportEngine::pictures()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    // Twice as wide as high, while the box in the template is square, so that keeping the
    // proportions leaves a visible margin above and below.
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const QString file = m_dir.filePath(QStringLiteral("logo.bmp"));
    QVERIFY(logo.save(file));
    const QByteArray xml =
        report(page("<band type=\"reportTitle\" height=\"40\">"
                    "<picture name=\"Logo\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>"
                    "<picture name=\"Bingkai\" x=\"50\" y=\"0\" width=\"20\" height=\"20\" "
                    "frame=\"all\"/></band>"));
    QVERIFY(engine.loadTemplateText(xml, QStringLiteral("slip.frf")));
    QVERIFY(
        !engine.loadPicture(QStringLiteral("LOGO"), m_dir.filePath(QStringLiteral("tiada.bmp"))));
    QVERIFY(msg.entries().isEmpty()); // a missing logo is no message
    QVERIFY(engine.prepare());
    // An empty picture without a frame leaves nothing on the page. The framed one still prints its
    // frame, as a rectangle.
    QCOMPARE(engine.prepared().pages.first().items.size(), 1); // only the framed empty picture
    QCOMPARE(engine.prepared().pages.first().items.first().kind, PreparedItem::Kind::Rect);

    QVERIFY(engine.loadPicture(QStringLiteral("LOGO"), file));
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    QCOMPARE(r.images.size(), 1);
    // The image is stored with the report in its own pixel size; only the item's rectangle is
    // scaled.
    QCOMPARE(r.images.first().size(), QSize(200, 100));
    const PreparedItem& pic = r.pages.first().items.first();
    QCOMPARE(pic.kind, PreparedItem::Kind::Picture);
    // Kept in proportion and centred in its 40 x 40 mm box.
    QVERIFY(qAbs(pic.rect.width() - 40 * mm) < 0.01);
    QVERIFY(qAbs(pic.rect.height() - 20 * mm) < 0.01);
    // The picture is 40 mm wide and so 20 mm high. Centred in the 40 mm box it has 10 mm above it,
    // and with the page margin of 10 its top lies at 20 mm.
    QVERIFY(qAbs(pic.rect.top() - 20 * mm) < 0.01);
    QVERIFY(!engine.setText(QStringLiteral("Logo"), QStringLiteral("x"))); // not a text object
    QCOMPARE(msg.entries().size(), 1);
}

// One engine serves several reports in turn, with endRun() between them. Neither the records nor
// the variables of the first may show up in the second.
void TestReportEngine::secondReportShowsOnlyItsOwn()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet first = names(QStringLiteral("SATU-"), 3);
    DataSet second = names(QStringLiteral("DUA-"), 2, QStringLiteral("NamaWaris"));
    QVERIFY(engine.loadTemplateText(
        report(page("<band type=\"reportTitle\" height=\"6\">" + text("Tajuk", "T") +
                    "</band>"
                    "<band type=\"masterData\" height=\"6\">" +
                    text("", "[Nama]") + "</band>")),
        QStringLiteral("satu.frf")));
    engine.setDataSet(MasterLink, &first);
    engine.setText(QStringLiteral("Tajuk"), QStringLiteral("LAPORAN SATU"));
    engine.setVariable(QStringLiteral("Catatan"), QStringLiteral("nota"));
    QVERIFY(engine.prepare());
    engine.endRun();

    QVERIFY(engine.loadTemplateText(report(page("<band type=\"masterData\" height=\"6\">" +
                                                text("", "[NamaWaris][Catatan]") + "</band>")),
                                    QStringLiteral("dua.frf")));
    engine.setDataSet(MasterLink, &second);
    QVERIFY(engine.prepare());
    QCOMPARE(allTexts(engine.prepared()), (QStringList{"DUA-1", "DUA-2"}));
}

// An empty master dataset is no error. The page header still gives one page, while the column
// titles and the row are left out and the hook is not called, as there is no record to move to.
void TestReportEngine::emptyMasterPrintsFrameOnly()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet none({QStringLiteral("NamaWaris")});
    int moves = 0;
    engine.setMasterMoved([&](int) { ++moves; });
    QVERIFY(engine.loadTemplateText(
        report(page("<band type=\"pageHeader\" height=\"6\">" + text("", "SAMPUL") +
                    "</band>"
                    "<band type=\"columnHeader\" height=\"6\">" +
                    text("", "Nama") +
                    "</band>"
                    "<band type=\"masterData\" height=\"6\" startNewPage=\"true\">" +
                    text("", "[NamaWaris]") + "</band>")),
        QStringLiteral("sampul.frf")));
    engine.setDataSet(MasterLink, &none);
    QVERIFY(engine.prepare());
    QCOMPARE(engine.prepared().pageCount(), 1);
    QCOMPARE(allTexts(engine.prepared()), QStringList{QStringLiteral("SAMPUL")});
    QCOMPARE(moves, 0);
}

// The noData band stands in for the records of an empty master dataset, between the title
// and the summary; with records it is not printed.
void TestReportEngine::noDataBandInPlaceOfRecords_data()
{
    // The column titles are missing from the first row on purpose: they belong to the records and
    // go with them, while the title and the summary are printed either way.
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("no record") << 0 << QStringList{"TAJUK", "Tiada murid.", "RINGKASAN"};
    QTest::newRow("two records") << 2 << QStringList{"TAJUK", "Nama", "M1", "M2", "RINGKASAN"};
}

void TestReportEngine::noDataBandInPlaceOfRecords()
{
    QFETCH(int, records);
    // This local list hides the helper function of the same name, so the pages are read with
    // allTexts(); there is only one page anyway.
    QFETCH(QStringList, texts);
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master = names(QStringLiteral("M"), records);
    QVERIFY(engine.loadTemplateText(
        report(page("<band type=\"reportTitle\" height=\"6\">" + text("", "TAJUK") +
                    "</band><band type=\"columnHeader\" height=\"6\">" + text("", "Nama") +
                    "</band><band type=\"masterData\" height=\"6\">" + text("", "[Nama]") +
                    "</band><band type=\"noData\" height=\"6\">" + text("", "Tiada murid.") +
                    "</band><band type=\"summary\" height=\"6\">" + text("", "RINGKASAN") +
                    "</band>")),
        QStringLiteral("kosong.frf")));
    engine.setDataSet(MasterLink, &master);
    QVERIFY(engine.prepare());
    QCOMPARE(engine.prepared().pageCount(), 1);
    QCOMPARE(allTexts(engine.prepared()), texts);
}

// The progress display has one part for each master record and moves on when a record is finished.
// It is created once for a preparation, and not at all once it has been switched off.
void TestReportEngine::progressCountsMasterRecords()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    RecordingProgressFactory progress;
    engine.setProgressFactory(&progress);
    DataSet master = names(QStringLiteral("M"), 7);
    QVERIFY(engine.loadTemplateText(
        report(page("<band type=\"masterData\" height=\"6\">" + text("", "[Nama]") + "</band>")),
        QStringLiteral("p.frf")));
    engine.setDataSet(MasterLink, &master);
    int partsAtEnd = -1, total = -1;
    engine.setMasterMoved([&](int row) {
        // The figures are taken while the last of the seven records is beginning: the total is 7
        // and the six records before it are done. A count of 7 here would mean that a record is
        // counted before it is laid out.
        if (row == 6) {
            total = progress.last->totalParts;
            partsAtEnd = progress.last->partsDone;
        }
    });
    QVERIFY(engine.prepare());
    QCOMPARE(progress.created, 1);
    QCOMPARE(total, 7);
    QCOMPARE(partsAtEnd, 6);

    engine.setShowProgress(false);
    QVERIFY(engine.prepare());
    QCOMPARE(progress.created, 1);
}

// Goes through a complete template from the test data the way a program would: link the data, set
// highlights and texts, try the logo and prepare. The smaller tests check the rules one by one;
// this one checks that they work together.
void TestReportEngine::sampleSlip()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet master({QStringLiteral("NamaMurid"), QStringLiteral("AngkaGiliran"),
                    QStringLiteral("NoSijilLahir"), QStringLiteral("Kelas"),
                    QStringLiteral("NamaKelas")});
    master.appendRow({QStringLiteral("AHMAD BIN ALI"), QStringLiteral("AB123SK0001"),
                      QStringLiteral("120304-10-1234"), QStringLiteral("6A"),
                      QStringLiteral("6 AMANAH")});
    master.appendRow({QStringLiteral("MEI LING"), QStringLiteral("AB123SK0002"),
                      QStringLiteral("120509-14-5678"), QStringLiteral("6B"),
                      QStringLiteral("6 BESTARI")});
    DataSet detail({QStringLiteral("kodmpel"), QStringLiteral("matapelajaran"),
                    QStringLiteral("ambilkira"), QStringLiteral("markah"), QStringLiteral("gred"),
                    QStringLiteral("keterangan")});
    engine.setMasterMoved([&](int row) {
        detail.clearRows();
        detail.appendRow({"01", "BAHASA MELAYU", "YA", row == 0 ? "80" : "35", row == 0 ? "A" : "D",
                          "Cemerlang"});
        detail.appendRow({"02", "MATEMATIK", "YA", "T", "T", "Tidak hadir"});
        // A row may have fewer values than the dataset has fields. The remaining ones are empty,
        // so this row serves as a blank line in front of the total.
        detail.appendRow({"Z001"});
        detail.appendRow({"Z002", "JUMLAH = 80 (80.00%)", "", "", "", "GRED PURATA = 1.000"});
        engine.setVariable(QStringLiteral("NamaGuru"),
                           row == 0 ? QStringLiteral("PUAN SITI") : QStringLiteral("ENCIK LIM"));
    });
    QVERIFY(engine.loadTemplate(QStringLiteral(MARKORA_REPORT_TEST_DATA "/slip.frf")));
    engine.setDataSet(MasterLink, &master);
    engine.setDataSet(DetailLink, &detail);
    // The names differ in capitals, which is allowed. Both highlights are conditions on the grade,
    // so mark and grade change their look together.
    for (const char* name : {"Markah", "gred"})
        QVERIFY(engine.setHighlight(QLatin1String(name), QStringLiteral("[Gred] > 'C'")));
    for (const char* name : {"Sekolah", "UserName"})
        QVERIFY(engine.setText(QLatin1String(name), QStringLiteral("SK TAMAN MELATI")));
    QVERIFY(engine.setText(QStringLiteral("Keterangan"), QStringLiteral("UJIAN 1")));
    QVERIFY(engine.setText(QStringLiteral("Tajuk"), QStringLiteral("SLIP KEPUTUSAN")));
    QVERIFY(!engine.loadPicture(
        QStringLiteral("Logo"),
        m_dir.filePath(QStringLiteral("tiada/logo.bmp")))); // keeps the template's
    QVERIFY(engine.prepare());
    QVERIFY2(msg.entries().isEmpty(), qPrintable(msg.describe()));

    const PreparedReport& r = engine.prepared();
    QCOMPARE(r.pageCount(), 2); // a slip a page
    for (int i = 0; i < 2; ++i) {
        const QStringList t = texts(r.pages.at(i));
        QCOMPARE(t.first(), QStringLiteral("SK TAMAN MELATI"));
        QVERIFY(t.contains(QStringLiteral("UJIAN 1")));
        QVERIFY(
            t.contains(i == 0 ? QStringLiteral(": AHMAD BIN ALI") : QStringLiteral(": MEI LING")));
        // Both AngkaGiliran values have SK00 as their sixth to ninth characters, so the same text
        // is expected on both slips.
        QVERIFY(t.contains(QStringLiteral(": SK00")));
        QVERIFY(t.contains(i == 0 ? QStringLiteral("Guru kelas: PUAN SITI")
                                  : QStringLiteral("Guru kelas: ENCIK LIM")));
        // The page count of the footer is filled in on both pages, and the footer is the last text
        // on each.
        QCOMPARE(t.last(), QStringLiteral("Muka surat %1 daripada 2").arg(i + 1));
        QVERIFY(!t.contains(QStringLiteral("Z001")) &&
                !t.contains(QStringLiteral("Z002"))); // summary codes are hidden
        QVERIFY(t.contains(QStringLiteral("JUMLAH = 80 (80.00%)")));
    }
    // Looks up the style through the item's index; pages count from 0. A text that is not on the
    // page gives false.
    auto bold = [&](int page, const QString& text) {
        const PreparedItem* it = item(r.pages.at(page), text);
        return it ? r.styles.at(it->style).font.bold() : false;
    };
    QVERIFY(!bold(0, QStringLiteral("A")) && !bold(0, QStringLiteral("80")));
    QVERIFY(bold(1, QStringLiteral("D")) && bold(1, QStringLiteral("35")));
    // The absent mark T sorts after C and is highlighted even on the slip of the pupil with an A.
    QVERIFY(bold(0, QStringLiteral("T")));
}

// Checks a complete label template from the test data: how many labels go on a page and how far
// apart they lie.
void TestReportEngine::sampleLabels()
{
    RecordingMessenger msg;
    ReportEngine engine(msg);
    DataSet pupils({QStringLiteral("NamaMurid"), QStringLiteral("AngkaGiliran"),
                    QStringLiteral("Kelas"), QStringLiteral("NoSijilLahir")});
    for (int i = 0; i < 25; ++i)
        pupils.appendRow({QStringLiteral("MURID %1").arg(i + 1),
                          QStringLiteral("AB123SK%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                          QStringLiteral("1A"), QStringLiteral("120304-10-5000")});
    QVERIFY(engine.loadTemplate(QStringLiteral(MARKORA_REPORT_TEST_DATA "/labels.frf")));
    engine.setDataSet(MasterLink, &pupils);
    QVERIFY(engine.setText(QStringLiteral("Sekolah"), QStringLiteral("SK TAMAN MELATI")));
    QVERIFY(engine.setText(QStringLiteral("Peperiksaan"), QStringLiteral("PEPERIKSAAN AKHIR")));
    QVERIFY(engine.prepare());
    const PreparedReport& r = engine.prepared();
    // Seven rows of three labels fit on A4: 21 on the first page, 4 on the second.
    QCOMPARE(r.pageCount(), 2);
    QCOMPARE(texts(r.pages.at(0)).count(QStringLiteral("PEPERIKSAAN AKHIR")), 21);
    QCOMPARE(texts(r.pages.at(1)).count(QStringLiteral("PEPERIKSAAN AKHIR")), 4);
    const PreparedItem* first = item(r.pages.at(0), QStringLiteral("AB123SK0001"));
    const PreparedItem* second = item(r.pages.at(0), QStringLiteral("AB123SK0002"));
    const PreparedItem* fourth = item(r.pages.at(0), QStringLiteral("AB123SK0004"));
    QVERIFY(first && second && fourth);
    QCOMPARE(second->rect.top(), first->rect.top());
    // Three columns share a width of 194 mm with two gaps of 3 mm between them, so a column is
    // (194 - 6) / 3 = 62.67 mm wide and the next label starts 65.67 mm further right.
    QVERIFY(qAbs(second->rect.left() - first->rect.left() - (194.0 - 6) / 3 * mm - 3 * mm) < 0.01);
    QCOMPARE(fourth->rect.left(), first->rect.left());
    // The fourth label opens the second row, straight under the first and 38 mm lower. Seven such
    // rows take 266 mm.
    QVERIFY(qAbs(fourth->rect.top() - first->rect.top() - 38 * mm) < 0.01);
}

// The macro sets up the Qt application object before the first test runs, which measuring text
// with fonts depends on. As the class with Q_OBJECT is declared in this source file, its moc
// output has to be included here, after the class, or the program would not link.
QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
