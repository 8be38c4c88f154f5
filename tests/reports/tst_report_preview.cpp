// The preview window, driven offscreen through its buttons: zoom, moving between pages, find,
// page setup (the report is prepared again), save to each format with its message, print, exit.
#include "core/DataSet.h"
#include "core/OutputPath.h"
#include "reports/widgets/ReportPreview.h"
#include "support/RecordingMessenger.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace markora;
using namespace markora::reports;
using markora::test::RecordingMessenger;

namespace {

// 60 pupils on A5, 20 rows a page.
const QByteArray list = R"(<report version="1" title="Senarai murid">
  <page paper="A5" left="10" top="10" right="10" bottom="10">
    <band type="pageHeader" height="10"><text width="128" height="8" bold="true"><line>SENARAI MURID</line></text></band>
    <band type="masterData" height="9"><text width="100" height="8"><line>[Nama]</line></text></band>
  </page>
</report>)";

// One master row is printed per pupil. The A5 page is 210 mm high, less 10 mm margins at top and
// bottom leaves 190, less the 10 mm header leaves 180, which is 20 rows of 9 mm. So 60 pupils fill
// exactly 3 pages, the count the tests below rely on. Changing this number, the margins or a band
// height changes those expectations too.
constexpr int Pupils = 60;

// Counts the pages of a finished PDF by running the external pdfinfo tool and reading the number
// from its "Pages:" line. The result is -1 when that line is absent, for instance because the tool
// is not installed or the file does not exist, so a comparison with a real page count then fails
// instead of passing by chance.
int pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {file});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// Every test function starts from a fresh messenger, engine and visible preview built by init(),
// and works on them mainly by clicking named buttons. Where a button would open a dialog, the test
// first installs a callback (save chooser, page setup chooser, print setup) that supplies the
// user's answer, so no dialog waits for input. Results are then read from the preview, the
// prepared report, the recorded messages or the files written.
class TestReportPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void buttons();
    void zoom_data();
    void zoom();
    void movesBetweenPages();
    void counterReadsTheTopPage_data();
    void counterReadsTheTopPage();
    void findHighlightsNextMatch();
    void pageSetupPreparesAgain();
    void save_data();
    void save();
    void saveCancelled();
    void saveOverTheDatabaseRefused();
    void print();
    void exitCloses();
    void modalPresenterReturnsWhenClosed();

private:
    // Looks a widget up by type and object name in the current preview. A missing widget ends the
    // whole run through qFatal, because QVERIFY returns without a value and cannot be used in a
    // function that returns one. Callers can therefore use the pointer unchecked, but only until
    // m_preview is replaced or reset.
    template <typename T> T* child(const char* name)
    {
        T* w = m_preview->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    // QAbstractButton::click() does nothing on a disabled button, so a test can press a button at
    // the end of its range whether the preview disables it or ignores the press.
    void click(const char* name) { child<QAbstractButton>(name)->click(); }

    // One directory for all test functions, so files from an earlier test or data row are still
    // there; tests use distinct file names or remove the target first.
    QTemporaryDir m_dir;
    // The engine is built on the messenger and the preview on the engine, so these three are
    // created in this order and released in the reverse one.
    std::unique_ptr<RecordingMessenger> m_msg;
    std::unique_ptr<ReportEngine> m_engine;
    std::unique_ptr<ReportPreview> m_preview;
    // Shared by all test functions and handed to the engine by pointer. Rows added by one test
    // stay until init() clears them for the next.
    DataSet m_data{{QStringLiteral("Nama")}};
    // Number of calls to the master hook since init(). One preparation adds one call per row, so
    // the value shows how often the report was prepared: 60 after init(), 120 after one more run.
    int m_moves = 0;
};

// Prepares the 60-row report and shows it in a window of fixed size. If a check fails here, Qt
// Test skips the test function itself, so the tests can take a prepared report and a visible
// window for granted.
void TestReportPreview::init()
{
    m_data.clearRows();
    for (int i = 1; i <= Pupils; ++i)
        m_data.appendRow({QStringLiteral("PELAJAR %1").arg(i)});
    m_msg = std::make_unique<RecordingMessenger>();
    m_engine = std::make_unique<ReportEngine>(*m_msg);
    QVERIFY(m_engine->loadTemplateText(list, QStringLiteral("senarai.frf")));
    m_engine->setDataSet(MasterLink, &m_data);
    // The counter is reset and the hook installed before prepare(), so that the first preparation
    // is counted as well.
    m_moves = 0;
    m_engine->setMasterMoved([this](int) { ++m_moves; });
    QVERIFY(m_engine->prepare());
    QCOMPARE(m_engine->prepared().pageCount(), 3);
    m_preview = std::make_unique<ReportPreview>(*m_engine);
    m_preview->resize(900, 700);
    m_preview->show();
    // Zoom and scroll tests read real widget geometry, which is settled only once the window has
    // been shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_preview.get()));
}

// The preview goes first because it was built on the engine, then the engine, which was built on
// the messenger.
void TestReportPreview::cleanup()
{
    m_preview.reset();
    m_engine.reset();
    m_msg.reset();
}

// Compares the complete set of buttons, so an added button fails the test just as a missing one
// does. Only object names starting with "btn" count, which leaves out buttons that Qt widgets
// create for themselves. Both lists are sorted because the order of findChildren() is not what is
// being tested.
void TestReportPreview::buttons()
{
    const QStringList expected = {"btnFirst", "btnPrior",     "btnNext", "btnLast", "btnSave",
                                  "btnPrint", "btnPageSetup", "btnFind", "btnExit"};
    QStringList found;
    for (QAbstractButton* b : m_preview->findChildren<QAbstractButton*>())
        if (!b->objectName().isEmpty() && b->objectName().startsWith(QLatin1String("btn")))
            found << b->objectName();
    found.sort();
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(found, sorted); // no load, no help
    QCOMPARE(child<QAbstractButton>("btnSave")->text(), QStringLiteral("Simpan"));
    QCOMPARE(child<QAbstractButton>("btnPrint")->text(), QStringLiteral("Cetak"));
    QCOMPARE(child<QAbstractButton>("btnFind")->text(), QStringLiteral("Cari"));
    QCOMPARE(child<QAbstractButton>("btnExit")->text(), QStringLiteral("Keluar"));
    QCOMPARE(child<QAbstractButton>("btnPageSetup")->text(), QStringLiteral("Tetapan muka surat"));
    QVERIFY(child<QLineEdit>("edFind"));
    QCOMPARE(child<QComboBox>("cbZoom")->currentText(), QStringLiteral("100%"));
    QCOMPARE(m_preview->zoom(), 1.0);
}

void TestReportPreview::zoom_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<double>("percent"); // 0: fitted to the window
    QTest::newRow("50%") << "50%" << 50.0;
    QTest::newRow("200%") << "200%" << 200.0;
    QTest::newRow("page width") << "Lebar muka surat" << 0.0;
    QTest::newRow("whole page") << "Seluruh muka surat" << 0.0;
}

void TestReportPreview::zoom()
{
    QFETCH(QString, entry);
    QFETCH(double, percent);
    auto* combo = child<QComboBox>("cbZoom");
    // Measured before the zoom changes, while the preview is still at its initial 100%, as the
    // base for the percentage rows.
    const int widthAt100 = m_preview->pageView()->pageRect(0).width();
    const int index = combo->findText(entry);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // Lets pending layout and resize events run, so that the page and viewport sizes read next
    // belong to the new zoom.
    QApplication::processEvents();
    const QRect page = m_preview->pageView()->pageRect(0);
    // The space a fitted page may take: the viewport less one gap on each side.
    const QSize room = child<QScrollArea>("scrollPages")->viewport()->size() -
                       QSize(2 * PageView::Gap, 2 * PageView::Gap);
    if (percent > 0) {
        QCOMPARE(m_preview->zoom(), percent / 100);
        // Widths are whole pixels, so one pixel of rounding is allowed. A page 559 pixels wide at
        // 100% should be 279.5 at 50%, and both 279 and 280 pass.
        QVERIFY(qAbs(page.width() - widthAt100 * percent / 100) <= 1);
    } else if (entry == QLatin1String("Lebar muka surat")) {
        QCOMPARE(m_preview->zoomMode(), ReportPreview::ZoomMode::PageWidth);
        QVERIFY2(qAbs(page.width() - room.width()) <= 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(page.width()).arg(room.width())));
    } else {
        QCOMPARE(m_preview->zoomMode(), ReportPreview::ZoomMode::WholePage);
        QVERIFY(page.width() <= room.width() + 1 && page.height() <= room.height() + 1);
        // Fitting inside is not enough, since a tiny page would fit too. At least one side must
        // also fill the room, which makes this the largest zoom that shows the whole page.
        QVERIFY(qAbs(page.width() - room.width()) <= 2 || qAbs(page.height() - room.height()) <= 2);
    }
}

void TestReportPreview::movesBetweenPages()
{
    auto* label = child<QLabel>("lblPage");
    QCOMPARE(m_preview->currentPage(), 0);
    QCOMPARE(label->text(), QStringLiteral("Muka surat 1 daripada 3"));
    click("btnNext");
    QCOMPARE(m_preview->currentPage(), 1);
    QCOMPARE(label->text(), QStringLiteral("Muka surat 2 daripada 3"));
    click("btnLast");
    QCOMPARE(m_preview->currentPage(), 2);
    // Next on the last page must stay there, neither wrapping round to the first page nor running
    // past the end.
    click("btnNext");
    QCOMPARE(m_preview->currentPage(), 2);
    click("btnPrior");
    QCOMPARE(m_preview->currentPage(), 1);
    click("btnFirst");
    QCOMPARE(m_preview->currentPage(), 0);
}

void TestReportPreview::counterReadsTheTopPage_data()
{
    QTest::addColumn<QString>("entry");
    // Small zooms show several pages at once: the last ones cannot come to the top.
    QTest::newRow("25%") << "25%";
    QTest::newRow("50%") << "50%";
    QTest::newRow("100%") << "100%";
    QTest::newRow("whole page") << "Seluruh muka surat";
}

// Checks the page counter for both ways of moving. A button names a page outright, and the counter
// must show it even if the page cannot reach the top of the view. Scrolling names no page, so the
// counter follows the page at the top.
void TestReportPreview::counterReadsTheTopPage()
{
    QFETCH(QString, entry);
    // 20 pages.
    m_data.clearRows();
    for (int i = 1; i <= 400; ++i)
        m_data.appendRow({QStringLiteral("PELAJAR %1").arg(i)});
    // 400 rows at 20 a page give 20 pages. The preview is then built anew so that it starts out on
    // this longer report.
    QVERIFY(m_engine->prepare());
    const int pages = m_engine->prepared().pageCount();
    QCOMPARE(pages, 20);
    m_preview = std::make_unique<ReportPreview>(*m_engine);
    m_preview->resize(900, 700);
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_preview.get()));
    auto* combo = child<QComboBox>("cbZoom");
    combo->setCurrentIndex(combo->findText(entry));
    QApplication::processEvents();
    auto* label = child<QLabel>("lblPage");
    auto counter = [&](int page) {
        return QStringLiteral("Muka surat %1 daripada %2").arg(page).arg(pages);
    };

    // At small zooms the view stops scrolling before page 20 reaches the top, yet the counter must
    // read 20. Prior must then count from that page and give 19, not from whichever page happens
    // to be uppermost.
    click("btnLast");
    QCOMPARE(label->text(), counter(20));
    QCOMPARE(m_preview->currentPage(), 19);
    click("btnPrior");
    QCOMPARE(label->text(), counter(19));
    click("btnFirst");
    QCOMPARE(label->text(), counter(1));
    click("btnNext");
    QCOMPARE(label->text(), counter(2));

    // Scrolled by hand: the page whose area reaches the top of the view, however many pages
    // the window shows below it.
    QScrollBar* bar = child<QScrollArea>("scrollPages")->verticalScrollBar();
    const PageView* view = m_preview->pageView();
    // Page indexes start at 0, so index 7 is the page the counter calls 8.
    const QRect eighth = view->pageRect(7);
    // Four scroll positions that all belong to page 8: the gap above it, just inside its top edge,
    // its middle, and just before its bottom edge. They are in ascending order, so the loop can
    // stop at the first one beyond the scroll range, as the later ones are out of reach too.
    for (const int y : {eighth.top() - PageView::Gap, eighth.top() + 3,
                        eighth.top() + eighth.height() / 2, eighth.bottom() - 2}) {
        if (y > bar->maximum())
            break;
        bar->setValue(y);
        QApplication::processEvents();
        QCOMPARE(label->text(), counter(8));
        QCOMPARE(m_preview->currentPage(), 7);
    }
    // Once page 8 and the gap after it have been scrolled past, the counter must move on to 9.
    // This is skipped where the zoom leaves too little scroll range.
    if (eighth.bottom() + PageView::Gap + 1 <= bar->maximum()) {
        bar->setValue(eighth.bottom() + PageView::Gap + 1);
        QCOMPARE(label->text(), counter(9));
    }
    // Moving on goes from the page shown.
    bar->setValue(qMin(bar->maximum(), eighth.top() + 3));
    // Page 8 is at the top again after the scroll above, so Next must give 9. Counting on from the
    // 9 reached a moment ago would give 10.
    click("btnNext");
    QCOMPARE(label->text(), counter(9));
    // The view may not be scrolled past the top edge of page 9, or its beginning would be cut off.
    QVERIFY(bar->value() <= view->pageRect(8).top());
    // Dragged to the end: the page at the top of the view, not the last.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    // Works out the expected page from the geometry alone: the last one whose top edge, less the
    // gap above it, is at or before the scroll position. If pages 17 to 20 fill the view at the
    // end, this gives index 16 and the counter must read 17, unlike the Last button, which gives
    // 20.
    int top = 0;
    for (int i = 0; i < pages; ++i)
        if (view->pageRect(i).top() - PageView::Gap <= bar->value())
            top = i;
    QCOMPARE(label->text(), counter(top + 1));
}

void TestReportPreview::findHighlightsNextMatch()
{
    auto* edit = child<QLineEdit>("edFind");
    // Typed in lower case while the rows are in capitals, so the search must ignore case. It must
    // also match part of a text, as "pelajar 2" is expected to find "PELAJAR 20".
    QTest::keyClicks(edit, QStringLiteral("pelajar 2"));
    QStringList found;
    QList<int> pages;
    for (int i = 0; i < 4; ++i) {
        click("btnFind");
        const auto m = m_preview->currentMatch();
        QVERIFY(m);
        // A match holds a page index and an item index within that page, both valid for the report
        // as currently prepared.
        found << m_engine->prepared().pages.at(m->page).items.at(m->item).text();
        pages << m->page;
        QCOMPARE(m_preview->currentPage(), m->page); // the match is brought into view
    }
    QCOMPARE(found, (QStringList{"PELAJAR 2", "PELAJAR 20", "PELAJAR 21", "PELAJAR 22"}));
    // Rows 1 to 20 are on the first page, so 2 and 20 are found there, while 21 and 22 are on the
    // second. Each press goes on from the previous match, across the page break.
    QCOMPARE(pages, (QList<int>{0, 0, 1, 1}));
    QVERIFY(m_msg->entries().isEmpty());

    // Return also searches on; a text that is nowhere is said so.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("TIADA SESIAPA"));
    QTest::keyClick(edit, Qt::Key_Return);
    // A failed search also clears the match left by the earlier one, so no old match remains
    // current.
    QVERIFY(!m_preview->currentMatch());
    QCOMPARE(m_msg->entries(), QList<RecordingMessenger::Entry>{RecordingMessenger::information(
                                   QStringLiteral("Teks \"TIADA SESIAPA\" tidak dijumpai."))});
}

void TestReportPreview::pageSetupPreparesAgain()
{
    QPageLayout offered;
    // The chooser receives the current layout to edit and returns whether the user accepted it.
    // This one only records what was offered and cancels.
    m_preview->setPageSetupChooser([&](QPageLayout& layout) {
        offered = layout;
        return false;
    });
    click("btnPageSetup");
    QCOMPARE(offered.pageSize().id(), QPageSize::A5);
    QCOMPARE(offered.orientation(), QPageLayout::Portrait);
    QCOMPARE(m_moves, Pupils); // cancelled: not prepared again
    const int widthBefore = m_preview->pageView()->pageRect(0).width();

    // Accepts a layout that differs in size, orientation and margins, so each of the three can be
    // checked in the prepared pages.
    m_preview->setPageSetupChooser([](QPageLayout& layout) {
        layout.setPageSize(QPageSize(QPageSize::A4));
        layout.setOrientation(QPageLayout::Landscape);
        layout.setMargins(QMarginsF(20, 15, 20, 15));
        return true;
    });
    click("btnPageSetup");
    QCOMPARE(m_moves, 2 * Pupils); // prepared again, the master hook with it
    const PreparedReport& r = m_engine->prepared();
    // A4 landscape, 180 mm high: 10 header, 18 rows of 9 mm a page.
    QCOMPARE(r.pageCount(), 4);
    for (const PreparedPage& p : r.pages) {
        QCOMPARE(p.pageSize.id(), QPageSize::A4);
        QCOMPARE(p.orientation, QPageLayout::Landscape);
        QCOMPARE(p.margins, QMarginsF(20, 15, 20, 15));
    }
    // Item positions are in points, 72 to the inch, while margins are in millimetres. The first
    // item, the header text, starts at the corner of the margins: 20 mm is about 56.69 points and
    // 15 mm about 42.52.
    QCOMPARE(r.pages.first().items.first().rect.topLeft(), QPointF(20 * 72 / 25.4, 15 * 72 / 25.4));
    QVERIFY(m_preview->pageView()->pageRect(0).width() > widthBefore);
    QCOMPARE(child<QLabel>("lblPage")->text(), QStringLiteral("Muka surat 1 daripada 4"));
    // The template itself is as it was.
    QCOMPARE(m_engine->reportTemplate().pages.first().pageSize.id(), QPageSize::A5);
    QCOMPARE(m_engine->reportTemplate().pages.first().orientation, QPageLayout::Portrait);
}

// The columns are the name the user enters, the file type filter selected, the file expected on
// disk and the message expected. The last two rows settle which one decides the format: a name
// without an ending takes it from the filter, and an ending in the name beats the filter.
void TestReportPreview::save_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("message");
    QTest::newRow("pdf") << "laporan.pdf"
                         << ""
                         << "laporan.pdf"
                         << "Selesai mengekspot ke pdf.";
    QTest::newRow("excel") << "laporan.xlsx"
                           << ""
                           << "laporan.xlsx"
                           << "Selesai mengekspot ke excel.";
    QTest::newRow("html") << "laporan.htm"
                          << ""
                          << "laporan.htm"
                          << "Selesai mengekspot ke html.";
    QTest::newRow("text") << "laporan.txt"
                          << ""
                          << "laporan.txt"
                          << "Selesai mengekspot ke teks.";
    QTest::newRow("rtf") << "laporan.rtf"
                         << ""
                         << "laporan.rtf"
                         << "Selesai mengekspot ke rtf.";
    QTest::newRow("ending from the filter") << "senarai"
                                            << "Rich Text Format (*.rtf)"
                                            << "senarai.rtf"
                                            << "Selesai mengekspot ke rtf.";
    QTest::newRow("ending wins over filter") << "senarai.txt"
                                             << "Adobe PDF (*.pdf)"
                                             << "senarai.txt"
                                             << "Selesai mengekspot ke teks.";
}

void TestReportPreview::save()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QString, message);
    const QString target = m_dir.filePath(written);
    // Several rows write the same name, for example laporan.rtf and senarai.rtf differ but the
    // directory is shared, so a leftover file must not pass for a new one.
    QFile::remove(target);
    m_preview->setSaveChooser([&](QString* selected) {
        *selected = filter;
        return m_dir.filePath(chosen);
    });
    click("btnSave");
    // Comparing the whole list also proves that exactly one message was shown.
    QCOMPARE(m_msg->entries(),
             QList<RecordingMessenger::Entry>{RecordingMessenger::information(message)});
    QVERIFY(QFileInfo(target).size() > 100);
    QVERIFY(m_preview->isVisible()); // the preview stays open
    if (written.endsWith(QLatin1String(".pdf")))
        QCOMPARE(pdfPages(target), 3);
}

// An empty path from the chooser means the user cancelled: nothing is reported and the window
// stays open.
void TestReportPreview::saveCancelled()
{
    m_preview->setSaveChooser([](QString*) { return QString(); });
    click("btnSave");
    QVERIFY(m_msg->entries().isEmpty());
    QVERIFY(m_preview->isVisible());
}

void TestReportPreview::saveOverTheDatabaseRefused()
{
    // The database in use, reached through a link named as a report: one error box, and the
    // file as it was.
    const QString database = m_dir.filePath(QStringLiteral("datarendah.db"));
    QFile f(database);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("SQLite format 3");
    f.close();
    const QString link = m_dir.filePath(QStringLiteral("laporan-db.pdf"));
    QVERIFY(QFile::link(database, link));
    // Guarding covers the database's own path, while the chooser returns the link, so the refusal
    // has to recognise the file behind a different name.
    OutputPath::guard(database);
    m_preview->setSaveChooser([&](QString*) { return link; });
    click("btnSave");
    // Released before the checks, because a failing QCOMPARE returns at once and would leave the
    // path guarded for the tests that follow.
    OutputPath::release(database);
    QCOMPARE(m_msg->entries(), QList<RecordingMessenger::Entry>{
                                   RecordingMessenger::error(OutputPath::refusedMessage(link))});
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("SQLite format 3"));
    QVERIFY(m_preview->isVisible());
}

void TestReportPreview::print()
{
    const QString all = m_dir.filePath(QStringLiteral("cetak.pdf"));
    // The callback sets up the printer in place of a print dialog and returns whether to go on.
    // Sending the output to a PDF file makes the printed pages countable without a real printer.
    m_preview->setPrintSetup([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(all);
        return true;
    });
    click("btnPrint");
    QCOMPARE(pdfPages(all), 3);

    const QString one = m_dir.filePath(QStringLiteral("satu.pdf"));
    m_preview->setPrintSetup([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(one);
        printer.setPrintRange(QPrinter::PageRange);
        // Page numbers start at 1 and both ends are included, so 2 to 2 prints a single page.
        printer.setFromTo(2, 2);
        return true;
    });
    click("btnPrint");
    QCOMPARE(pdfPages(one), 1);

    const QString none = m_dir.filePath(QStringLiteral("batal.pdf"));
    m_preview->setPrintSetup([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(none);
        return false;
    });
    click("btnPrint");
    // The printer already had its file name when the setup was declined, so the missing file shows
    // that printing never began.
    QVERIFY(!QFile::exists(none));
    QVERIFY(m_msg->entries().isEmpty());
}

void TestReportPreview::exitCloses()
{
    click("btnExit");
    QVERIFY(!m_preview->isVisible());
    // Exit counts as accepting the dialog, not as rejecting it.
    QCOMPARE(m_preview->result(), int(QDialog::Accepted));
}

// Runs the engine's own preview() through the modal presenter. That call blocks until the window
// closes, so the window has to be inspected and closed from a timer queued beforehand.
void TestReportPreview::modalPresenterReturnsWhenClosed()
{
    // Removes the preview made by init(), so that the one found below can only be the presenter's.
    m_preview.reset();
    ModalPreviewPresenter presenter;
    m_engine->setPresenter(&presenter);
    QString title;
    int pages = -1;
    // While the modal preview is up, look at it and press Exit.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!shown) { // not modal: close it anyway, the checks below then fail
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<ReportPreview*>(w))
                    p->reject();
            return;
        }
        title = shown->windowTitle();
        pages = shown->report().pageCount();
        shown->findChild<QAbstractButton*>(QStringLiteral("btnExit"))->click();
    });
    QVERIFY(m_engine->preview()); // returns once the window is closed
    // The title is a fixed prefix followed by the title attribute of the template.
    QCOMPARE(title, QStringLiteral("Pratonton laporan - Senarai murid"));
    QCOMPARE(pages, 3);
}

QTEST_MAIN(TestReportPreview)
#include "tst_report_preview.moc"
