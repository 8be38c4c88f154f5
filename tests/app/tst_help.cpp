// Help system: the generated help collection, the help window and the routing of help requests.
// MARKORA_BUILD_DIR names the build folder holding help/markora.qhc and help/markora.qch; each
// test works on a copy of them in a temporary program folder.

#include "app/HelpRouter.h"
#include "app/HelpWindow.h"
#include "core/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace markora;

namespace {

// The reports in missingFilesAreReported are compared as whole strings, so this text, its closing
// carriage return included, must match the router's message exactly. The native-style file path
// follows it directly, with no space between.
const QString kFailPrefix = QStringLiteral("Fail bantuan tidak dijumpai:\r");

QString pageName(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment).fileName();
}

// The topics of the help book, as the contents tree lists them.
const QStringList kTopics = {"Pengenalan",
                             "Memulakan Markora",
                             "Konfigurasi",
                             "Menu Sistem",
                             "Mengisi Markah",
                             "Keputusan dan Kedudukan",
                             "Status Keputusan",
                             "Mencetak Keputusan",
                             "Analisis Mata Pelajaran",
                             "Sejarah Perubahan Markah",
                             "Taburan, Jantina dan Gagal Satu",
                             "Menyelenggara Database",
                             "Bantuan dan Mengenai"};

} // namespace

// Tests the help system at two levels: a bare HelpWindow for what the book and the context map
// hold, and a HelpRouter for what a request does to the window. Qt Test runs initTestCase first,
// then the private slots in order, and pairs each slot with its _data function by name. Every test
// builds its own router or window, so a visible page or tab never carries over from one row to the
// next. Only the two folders below are shared. Helpers stay outside the slots section, since Qt
// Test would run them as tests there.
class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void collectionHoldsBook();
    void contextMap_data();
    void contextMap();
    void contextRequestShowsPage_data();
    void contextRequestShowsPage();
    void otherRequestsShowDefaultTopic_data();
    void otherRequestsShowDefaultTopic();
    void indexRequestShowsContents();
    void keywordRequestOpensIndex_data();
    void keywordRequestOpensIndex();
    void quitHidesWindow();
    void searchFindsOnePage_data();
    void searchFindsOnePage();
    void missingFilesAreReported_data();
    void missingFilesAreReported();
    void unlistedBookIsRegistered();

private:
    void addContextColumns();
    static void waitForModels(HelpWindow* window);
    static QStringList bookPages(HelpWindow* window);

    // Tests that need an incomplete help folder copy single files from here into a folder of their
    // own, which leaves the shared program folder complete for the others.
    QString m_sourceHelpDir; // <build>/help
    // Deleted with its contents when the test object is destroyed, so it outlives the routers and
    // windows that the tests create on the stack.
    QTemporaryDir m_programFolder;
};

// Prepares the program folder that the default collection path leads to. A failed check here stops
// the whole run, because Qt Test executes no test function after initTestCase has failed.
void TestHelp::initTestCase()
{
    const QString buildDir = qEnvironmentVariable("MARKORA_BUILD_DIR");
    QVERIFY2(!buildDir.isEmpty(), "MARKORA_BUILD_DIR is not set");
    m_sourceHelpDir = QDir(buildDir).filePath(QStringLiteral("help"));
    QVERIFY(m_programFolder.isValid());

    QDir program(m_programFolder.path());
    // QFile::copy does not create folders, so help/ has to exist before the loop runs.
    QVERIFY(program.mkpath(QStringLiteral("help")));
    // Both files are needed: the .qhc is the collection that the engine opens, and the .qch is the
    // book registered in it.
    for (const QString& name : {QStringLiteral("markora.qhc"), QStringLiteral("markora.qch")}) {
        const QString from = QDir(m_sourceHelpDir).filePath(name);
        // Checked apart from the copy so that a help book that was not built is told from a copy
        // that failed.
        QVERIFY2(QFile::exists(from), qPrintable(from + " has not been generated"));
        QVERIFY(QFile::copy(from, program.filePath(QStringLiteral("help/") + name)));
    }
    // Routers below use the default collection: program folder + help/markora.qhc.
    AppPaths::setProgramFolder(m_programFolder.path());
}

// QtHelp fills both models in the background, so QTRY_VERIFY keeps the event loop running until
// they are done or its timeout passes. A failed check returns from this helper only; the calling
// test carries on with its next statement.
void TestHelp::waitForModels(HelpWindow* window)
{
    QHelpEngine* engine = window->helpEngine();
    // The creating flag is also false before a build has started, so the row count is needed to
    // tell a finished model from one not yet begun.
    QTRY_VERIFY(!engine->contentModel()->isCreatingContents() &&
                engine->contentModel()->rowCount() > 0);
    QTRY_VERIFY(!engine->indexModel()->isCreatingIndex() && engine->indexModel()->rowCount() > 0);
}

// Asks the engine for the book's html files, which leaves the stylesheet out, and returns bare
// file names without their folder.
QStringList TestHelp::bookPages(HelpWindow* window)
{
    QStringList pages;
    const QList<QUrl> files =
        window->helpEngine()->files(HelpWindow::helpNamespace(), QString(), QStringLiteral("html"));
    for (const QUrl& file : files)
        pages.append(file.fileName());
    // Sorting makes the result independent of the engine's order. Lists compared with it must
    // therefore be alphabetical, not in the order of the contents tree.
    pages.sort();
    return pages;
}

// Checks the generated book from three sides: the files it packs, the markup of each page and the
// contents tree. A page added to the book must be added to the list below, and its topic to
// kTopics.
void TestHelp::collectionHoldsBook()
{
    HelpWindow window(HelpRouter::defaultCollectionFile());
    // missingFile() becomes the failure message, so a broken setup names the file that could not
    // be found.
    QVERIFY2(window.isReady(), qPrintable(window.missingFile()));
    QHelpEngine* engine = window.helpEngine();
    QVERIFY(engine->registeredDocumentations().contains(HelpWindow::helpNamespace()));
    QCOMPARE(bookPages(&window),
             QStringList({"analisis-mata-pelajaran.html", "bantuan.html", "cetak-keputusan.html",
                          "keputusan.html", "konfigurasi.html", "markah.html", "memulakan.html",
                          "menu-sistem.html", "pengenalan.html", "sejarah-markah.html",
                          "selenggara.html", "status-keputusan.html", "taburan-jantina.html"}));

    // Every page is in the book and is styled by the shared stylesheet, which is there too.
    const QString base = QStringLiteral("qthelp://%1/doc/pages/").arg(HelpWindow::helpNamespace());
    // fileData returns an empty array for a file the book does not hold, so non-empty data proves
    // that the stylesheet was packed.
    QVERIFY(!engine->fileData(QUrl(base + "markora.css")).isEmpty());
    for (const QString& page : bookPages(&window)) {
        const QString html = QString::fromUtf8(engine->fileData(QUrl(base + page)));
        // A plain text search in the page source: the attribute has to be written exactly so, with
        // double quotes and no spaces around the equals sign.
        QVERIFY2(html.contains(QLatin1String("lang=\"ms\"")), qPrintable(page));
        QVERIFY2(html.contains(QLatin1String("href=\"markora.css\"")), qPrintable(page));
    }

    // The contents tree: one book, the topics in order.
    waitForModels(&window);
    QHelpContentModel* contents = engine->contentModel();
    // The top level holds a single row, the book itself. The topics are its children, which is why
    // the loop below passes the book as parent.
    QCOMPARE(contents->rowCount(), 1);
    const QModelIndex book = contents->index(0, 0);
    QCOMPARE(book.data().toString(), QStringLiteral("Bantuan Markora"));
    QStringList topics;
    for (int row = 0; row < contents->rowCount(book); ++row)
        topics.append(contents->index(row, 0, book).data().toString());
    // Compares names, number and order at once, so a topic that is missing, added or moved fails
    // here.
    QCOMPARE(topics, kTopics);
}

// One table serves two tests: contextMap reads the first three columns and contextRequestShowsPage
// reads all five. Rows without an anchor point at the top of a page, and their title and section
// are the same text. Rows with an anchor keep the page's title but name their own entry in the
// tree.
void TestHelp::addContextColumns()
{
    QTest::addColumn<int>("contextId");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("title");   // the page's title
    QTest::addColumn<QString>("section"); // its entry in the contents tree

    // clang-format off
    QTest::newRow("Pengenalan") << HelpContext::Pengenalan << "pengenalan.html" << ""
                                << "Pengenalan" << "Pengenalan";
    QTest::newRow("Memulakan") << HelpContext::Memulakan << "memulakan.html" << ""
                               << "Memulakan Markora" << "Memulakan Markora";
    // An anchored row, read across: the request opens memulakan.html at #satu-salinan, the title
    // stays "Memulakan Markora", and the tree selects "Hanya satu Markora pada satu masa".
    QTest::newRow("SatuSalinan") << HelpContext::SatuSalinan << "memulakan.html" << "satu-salinan"
                                 << "Memulakan Markora" << "Hanya satu Markora pada satu masa";
    QTest::newRow("AdministratorPertama")
        << HelpContext::AdministratorPertama << "memulakan.html" << "administrator-pertama"
        << "Memulakan Markora" << "Akaun Administrator yang pertama";
    QTest::newRow("Konfigurasi") << HelpContext::Konfigurasi << "konfigurasi.html" << ""
                                 << "Konfigurasi" << "Konfigurasi";
    QTest::newRow("KatalaluanPelayan") << HelpContext::KatalaluanPelayan << "konfigurasi.html"
                                       << "katalaluan-pelayan" << "Konfigurasi" << "Katalaluan pelayan";
    QTest::newRow("MenuSistem") << HelpContext::MenuSistem << "menu-sistem.html" << ""
                                << "Menu Sistem" << "Menu Sistem";
    QTest::newRow("Login") << HelpContext::Login << "menu-sistem.html" << "login" << "Menu Sistem"
                           << "Login";
    QTest::newRow("Logout") << HelpContext::Logout << "menu-sistem.html" << "logout" << "Menu Sistem"
                            << "Logout";
    QTest::newRow("TukarKatalaluan") << HelpContext::TukarKatalaluan << "menu-sistem.html"
                                     << "tukar-katalaluan" << "Menu Sistem" << "Tukar Katalaluan";
    QTest::newRow("Tamat") << HelpContext::Tamat << "menu-sistem.html" << "tamat" << "Menu Sistem"
                           << "Tamat";
    QTest::newRow("TahapCapaian") << HelpContext::TahapCapaian << "menu-sistem.html"
                                  << "tahap-capaian" << "Menu Sistem" << "Tahap capaian";
    QTest::newRow("Bantuan") << HelpContext::Bantuan << "bantuan.html" << ""
                             << "Bantuan dan Mengenai" << "Bantuan dan Mengenai";
    // The section is compared as a whole string, so the two dots at its end are part of what the
    // contents tree must show.
    QTest::newRow("Mengenai") << HelpContext::Mengenai << "bantuan.html" << "mengenai"
                              << "Bantuan dan Mengenai" << "Mengenai Markora..";
    QTest::newRow("MengisiMarkah") << HelpContext::MengisiMarkah << "markah.html" << ""
                                   << "Mengisi Markah" << "Mengisi Markah";
    QTest::newRow("MarkahMengikutMataPelajaran")
        << HelpContext::MarkahMengikutMataPelajaran << "markah.html" << "mengikut-mata-pelajaran"
        << "Mengisi Markah" << "Isi Markah Mengikut Mata Pelajaran";
    QTest::newRow("MarkahSecaraIndividu")
        << HelpContext::MarkahSecaraIndividu << "markah.html" << "secara-individu"
        << "Mengisi Markah" << "Isi Markah/Gred Secara Individu";
    QTest::newRow("HapusMarkah") << HelpContext::HapusMarkah << "markah.html" << "hapus-markah"
                                 << "Mengisi Markah" << "Hapus Markah Murid";
    QTest::newRow("MarkahDaripadaHamparan")
        << HelpContext::MarkahDaripadaHamparan << "markah.html" << "hamparan"
        << "Mengisi Markah" << "Markah daripada hamparan guru";
    QTest::newRow("Keputusan") << HelpContext::Keputusan << "keputusan.html" << ""
                               << "Keputusan dan Kedudukan" << "Keputusan dan Kedudukan";
    QTest::newRow("ProsesKeputusan")
        << HelpContext::ProsesKeputusan << "keputusan.html" << "proses-keputusan"
        << "Keputusan dan Kedudukan" << "Proses Keputusan";
    QTest::newRow("KaedahKedudukan")
        << HelpContext::KaedahKedudukan << "keputusan.html" << "kedudukan"
        << "Keputusan dan Kedudukan" << "Set Kaedah Mencari Kedudukan";
    QTest::newRow("KeteranganGred")
        << HelpContext::KeteranganGred << "keputusan.html" << "keterangan-gred"
        << "Keputusan dan Kedudukan" << "Set Keterangan Gred";
    QTest::newRow("CetakKeputusan") << HelpContext::CetakKeputusan << "cetak-keputusan.html" << ""
                                    << "Mencetak Keputusan" << "Mencetak Keputusan";
    QTest::newRow("SlipKeputusan")
        << HelpContext::SlipKeputusan << "cetak-keputusan.html" << "slip-keputusan"
        << "Mencetak Keputusan" << "Cetak Slip Keputusan";
    QTest::newRow("SlipEkonomi")
        << HelpContext::SlipEkonomi << "cetak-keputusan.html" << "slip-ekonomi"
        << "Mencetak Keputusan" << "Cetak Slip (ekonomi)";
    QTest::newRow("SenaraiPencapaian")
        << HelpContext::SenaraiPencapaian << "cetak-keputusan.html" << "senarai-pencapaian"
        << "Mencetak Keputusan" << "Cetak Senarai Pencapaian Murid";
    QTest::newRow("AnalisisGred")
        << HelpContext::AnalisisGred << "cetak-keputusan.html" << "analisis-gred"
        << "Mencetak Keputusan" << "Cetak Analisis Gred Murid";
    QTest::newRow("TaburanJantina")
        << HelpContext::TaburanJantina << "taburan-jantina.html" << ""
        << "Taburan, Jantina dan Gagal Satu" << "Taburan, Jantina dan Gagal Satu";
    QTest::newRow("TaburanBilA")
        << HelpContext::TaburanBilA << "taburan-jantina.html" << "taburan-a"
        << "Taburan, Jantina dan Gagal Satu" << "Mendapat Gred A";
    QTest::newRow("TaburanLulus")
        << HelpContext::TaburanLulus << "taburan-jantina.html" << "taburan-lulus"
        << "Taburan, Jantina dan Gagal Satu" << "Mencapai Tahap Min";
    QTest::newRow("TaburanGagal")
        << HelpContext::TaburanGagal << "taburan-jantina.html" << "taburan-gagal"
        << "Taburan, Jantina dan Gagal Satu" << "Tidak Mencapai Tahap Min";
    QTest::newRow("KeseluruhanJantina")
        << HelpContext::KeseluruhanJantina << "taburan-jantina.html" << "keseluruhan-jantina"
        << "Taburan, Jantina dan Gagal Satu" << "Cetak Pencapaian Keseluruhan Jantina";
    QTest::newRow("MataPelajaranJantina")
        << HelpContext::MataPelajaranJantina << "taburan-jantina.html" << "mata-pelajaran-jantina"
        << "Taburan, Jantina dan Gagal Satu" << "Cetak Pencapaian Mata Pelajaran Jantina";
    QTest::newRow("BilanganGagalSatu")
        << HelpContext::BilanganGagalSatu << "taburan-jantina.html" << "bilangan-gagal-satu"
        << "Taburan, Jantina dan Gagal Satu" << "Cetak Bilangan Murid Gagal Satu M Pelajaran";
    QTest::newRow("SenaraiGagalSatu")
        << HelpContext::SenaraiGagalSatu << "taburan-jantina.html" << "senarai-gagal-satu"
        << "Taburan, Jantina dan Gagal Satu" << "Cetak Senarai Murid Gagal Satu M Pelajaran";
    QTest::newRow("TaburanBarisArahan")
        << HelpContext::TaburanBarisArahan << "taburan-jantina.html" << "baris-arahan-taburan"
        << "Taburan, Jantina dan Gagal Satu" << "Dari baris arahan";
    QTest::newRow("StatusKeputusan")
        << HelpContext::StatusKeputusan << "status-keputusan.html" << "" << "Status Keputusan"
        << "Status Keputusan";
    QTest::newRow("Selenggara") << HelpContext::Selenggara << "selenggara.html" << ""
                                << "Menyelenggara Database" << "Menyelenggara Database";
    QTest::newRow("CompactDatabase") << HelpContext::CompactDatabase << "selenggara.html"
                                     << "compact" << "Menyelenggara Database" << "Compact Database";
    QTest::newRow("SemakIntegriti")
        << HelpContext::SemakIntegriti << "selenggara.html" << "integriti"
        << "Menyelenggara Database" << "Semak Integriti Data";
    QTest::newRow("LogoSekolah") << HelpContext::LogoSekolah << "selenggara.html" << "logo"
                                 << "Menyelenggara Database" << "Masukkan Logo Sekolah";
    QTest::newRow("ImpotDataMurid") << HelpContext::ImpotDataMurid << "selenggara.html" << "impot"
                                    << "Menyelenggara Database" << "Impot Data Murid";
    QTest::newRow("Sandaran") << HelpContext::Sandaran << "selenggara.html" << "sandaran"
                              << "Menyelenggara Database" << "Sandaran dan pemulihan";
    QTest::newRow("AnalisisMataPelajaran")
        << HelpContext::AnalisisMataPelajaran << "analisis-mata-pelajaran.html" << ""
        << "Analisis Mata Pelajaran" << "Analisis Mata Pelajaran";
    QTest::newRow("AnalisisPencapaianGred")
        << HelpContext::AnalisisPencapaianGred << "analisis-mata-pelajaran.html"
        << "analisis-gred-mp" << "Analisis Mata Pelajaran"
        << "Cetak Analisis Pencapaian Gred M Pelajaran";
    QTest::newRow("MinMarkah")
        << HelpContext::MinMarkah << "analisis-mata-pelajaran.html" << "min-markah"
        << "Analisis Mata Pelajaran" << "Cetak Min Markah Keseluruhan M Pelajaran";
    QTest::newRow("SatuMataPelajaran")
        << HelpContext::SatuMataPelajaran << "analisis-mata-pelajaran.html"
        << "satu-mata-pelajaran" << "Analisis Mata Pelajaran"
        << "Cetak Pencapaian Sesuatu M Pelajaran";
    QTest::newRow("MuridTerbaik")
        << HelpContext::MuridTerbaik << "analisis-mata-pelajaran.html" << "murid-terbaik"
        << "Analisis Mata Pelajaran" << "Cetak Pelajar Terbaik Mata Pelajaran";
    // clang-format on
}

void TestHelp::contextMap_data()
{
    addContextColumns();
}

// Tests the lookup alone: pageForContext turns an id into a URL, and no page is shown. Whether a
// request really moves the window is left to contextRequestShowsPage.
void TestHelp::contextMap()
{
    QFETCH(int, contextId);
    QFETCH(QString, page);
    QFETCH(QString, anchor);

    HelpWindow window(HelpRouter::defaultCollectionFile());
    QVERIFY(window.isReady());
    const QUrl url = window.pageForContext(contextId);
    QCOMPARE(pageName(url), page);
    // For a row without an anchor this requires the URL to have no fragment text, so a context
    // meant for the top of a page cannot point into a section.
    QCOMPARE(url.fragment(), anchor);

    // The page is in the book, and so is the anchor the context points at.
    const QString html =
        QString::fromUtf8(window.helpEngine()->fileData(url.adjusted(QUrl::RemoveFragment)));
    // Empty data means the mapped page is not in the book. The check comes before the anchor test
    // so that a missing page is not mistaken for a missing anchor.
    QVERIFY(!html.isEmpty());
    if (!anchor.isEmpty())
        QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(anchor)), qPrintable(anchor));
}

void TestHelp::contextRequestShowsPage_data()
{
    addContextColumns();
}

// Follows a context request the whole way: the id travels as text through the router, the window
// opens the page, and the contents tree selects the matching section.
void TestHelp::contextRequestShowsPage()
{
    QFETCH(int, contextId);
    QFETCH(QString, page);
    QFETCH(QString, anchor);
    QFETCH(QString, title);
    QFETCH(QString, section);

    HelpRouter router;
    QStringList reports;
    // Set before the first request, so a message raised while the help opens is collected too. The
    // list must still be empty at the end of the test.
    router.setReporter([&reports](const QString& message) { reports.append(message); });

    // Start from another page, so the request has to move the window.
    const int other =
        contextId == HelpContext::Tamat ? HelpContext::Pengenalan : HelpContext::Tamat;
    // Most rows start at Tamat; the Tamat row itself starts at Pengenalan. Without a different
    // start, a second request that did nothing would still pass.
    router.request(HelpCommand::Context, QString::number(other));
    QVERIFY(router.window());
    // Page or anchor may differ, not necessarily both. For Login the start page is
    // menu-sistem.html as well, and only the fragment, "tamat" against "login", sets the two
    // apart.
    QVERIFY(pageName(router.window()->currentPage()) != page ||
            router.window()->currentPage().fragment() != anchor);

    router.request(HelpCommand::Context, QString::number(contextId));
    HelpWindow* window = router.window();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Bantuan Markora"));
    QCOMPARE(pageName(window->currentPage()), page);
    QCOMPARE(window->currentPage().fragment(), anchor);
    // The title belongs to the page, not to the section: Login expects "Menu Sistem" here and
    // "Login" in the contents tree below.
    QCOMPARE(window->currentTitle(), title);
    // The contents tree follows, down to the section (it may still be building).
    auto* contents = window->findChild<QAbstractItemView*>(QStringLiteral("helpContents"));
    QVERIFY(contents);
    // While the tree is being built its current index can be invalid, which gives an empty string.
    // The check is repeated until the section is selected or the timeout passes.
    QTRY_COMPARE(contents->currentIndex().data().toString(), section);
    QVERIFY(reports.isEmpty());
}

void TestHelp::otherRequestsShowDefaultTopic_data()
{
    // A plain int rather than HelpCommand, so that -1 can mark the row that sends no command at
    // all. Qt Test checks each cell against its column type, hence the int casts in the rows.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("argument");

    // clang-format off
    QTest::newRow("unknown context") << int(HelpCommand::Context) << "999";
    QTest::newRow("negative context") << int(HelpCommand::Context) << "-10";
    // The name of a context is not accepted in place of its number; text that is no number leads
    // to the default topic.
    QTest::newRow("context not a number") << int(HelpCommand::Context) << "Login";
    QTest::newRow("context without number") << int(HelpCommand::Context) << "";
    QTest::newRow("other command") << int(HelpCommand::Other) << "";
    // The argument would read as a number, yet with this command it must not select a context.
    QTest::newRow("other command, argument ignored") << int(HelpCommand::Other) << "41";
    // The test never turns -1 into a HelpCommand. It calls showDefaultTopic directly instead.
    QTest::newRow("F1") << -1 << "";
    // clang-format on
}

// Requests that name no known context must still open help, at Pengenalan, rather than fail or
// leave the last page standing.
void TestHelp::otherRequestsShowDefaultTopic()
{
    QFETCH(int, command);
    QFETCH(QString, argument);

    HelpRouter router;
    // Starts inside a section of another page, so reaching the default topic is a real change of
    // both page and anchor.
    router.request(HelpCommand::Context, QString::number(HelpContext::TahapCapaian));
    QCOMPARE(router.window()->currentPage().fragment(), QStringLiteral("tahap-capaian"));

    if (command < 0)
        router.showDefaultTopic();
    else
        router.request(HelpCommand(command), argument);
    QVERIFY(router.window()->isVisible());
    // Compares the complete URLs, fragment included. A window that changed page but kept
    // "tahap-capaian" as its anchor would fail.
    QCOMPARE(router.window()->currentPage(),
             router.window()->pageForContext(HelpContext::Pengenalan));
    QCOMPARE(router.window()->currentTitle(), QStringLiteral("Pengenalan"));
}

// Checks that an Index request leads to the Contents tab, and then that the tree works from the
// keyboard.
void TestHelp::indexRequestShowsContents()
{
    HelpRouter router;
    // A keyword request puts the window on the Index tab first, so the later change to Contents
    // cannot be just the starting state.
    router.request(HelpCommand::Keyword, QStringLiteral("Gred"));
    HelpWindow* window = router.window();
    QCOMPARE(window->currentTab(), int(HelpWindow::IndexTab));
    // The tree is read by row further down, so its model must be filled by then.
    waitForModels(window);

    router.request(HelpCommand::Index);
    QVERIFY(window->isVisible());
    QCOMPARE(window->currentTab(), int(HelpWindow::ContentsTab));
    // Only requires that some page is open; which one it is does not matter to this request.
    QVERIFY(!window->currentPage().isEmpty());

    // Choosing a topic in the contents tree opens it.
    auto* contents = window->findChild<QAbstractItemView*>(QStringLiteral("helpContents"));
    QVERIFY(contents);
    const QModelIndex book = contents->model()->index(0, 0);
    // The row comes from the position in kTopics, where Konfigurasi is at index 2, the third child
    // of the book. The text check that follows confirms the row before it is used.
    const QModelIndex konfigurasi =
        contents->model()->index(kTopics.indexOf("Konfigurasi"), 0, book);
    QCOMPARE(konfigurasi.data().toString(), QStringLiteral("Konfigurasi"));
    // Selecting the entry and pressing Return are separate steps; the page is checked after the
    // key press.
    contents->setCurrentIndex(konfigurasi);
    QTest::keyClick(contents, Qt::Key_Return);
    QCOMPARE(pageName(window->currentPage()), QStringLiteral("konfigurasi.html"));
}

void TestHelp::keywordRequestOpensIndex_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("entry"); // index entry selected for the keyword
    QTest::addColumn<QString>("page");  // page that Enter opens

    // clang-format off
    QTest::newRow("whole keyword") << "Gred" << "Gred" << "pengenalan.html";
    QTest::newRow("context keyword") << "Tukar Katalaluan" << "Tukar Katalaluan" << "menu-sistem.html";
    // A partial keyword: "Tahap" has to select the longer entry "Tahap capaian".
    QTest::newRow("start of a keyword") << "Tahap" << "Tahap capaian" << "menu-sistem.html";
    // The lower-case request must find the upper-case entry. The filter field keeps the text as
    // requested, while the selected entry shows the spelling of the index.
    QTest::newRow("other case") << "pgpassfile" << "PGPASSFILE" << "konfigurasi.html";
    QTest::newRow("file name") << "config.ini" << "config.ini" << "konfigurasi.html";
    // clang-format on
}

// Covers the path from keyword to page: the request fills the filter, the filter selects an entry,
// and Return opens the page of that entry.
void TestHelp::keywordRequestOpensIndex()
{
    QFETCH(QString, keyword);
    QFETCH(QString, entry);
    QFETCH(QString, page);

    HelpRouter router;
    // Starts on the Contents tab, so that arriving at the Index tab is the work of the keyword
    // request.
    router.request(HelpCommand::Index);
    HelpWindow* window = router.window();
    QCOMPARE(window->currentTab(), int(HelpWindow::ContentsTab));

    router.request(HelpCommand::Keyword, keyword);
    QVERIFY(window->isVisible());
    QCOMPARE(window->currentTab(), int(HelpWindow::IndexTab));
    // The filter text is there at once, even if the index is not. For "Tahap" it reads "Tahap"
    // while the selected entry becomes "Tahap capaian".
    QCOMPARE(window->indexFilter(), keyword);
    // The index may still be building; the filter is applied once it is there.
    QTRY_COMPARE(window->currentIndexKeyword(), entry);

    // Found by object name, so renaming the widget in the window breaks this lookup. The same goes
    // for helpContents, searchQuery and searchResults elsewhere.
    auto* filter = window->findChild<QLineEdit*>(QStringLiteral("indexFilter"));
    QVERIFY(filter);
    // Must come after the wait above: until the filter has been applied, no matching entry is
    // selected for Return to open.
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(pageName(window->currentPage()), page);
}

// Quit hides the window but does not destroy it, and it never creates one. The test goes through
// the three states in order: no window yet, window hidden, window shown again.
void TestHelp::quitHidesWindow()
{
    HelpRouter router;
    QStringList reports;
    router.setReporter([&reports](const QString& message) { reports.append(message); });

    // Quit with no help open does nothing, and opens nothing.
    router.request(HelpCommand::Quit);
    QVERIFY(!router.window());

    router.showContext(HelpContext::Konfigurasi);
    QVERIFY(router.window()->isVisible());
    router.request(HelpCommand::Quit);
    // The window must still exist after Quit; only its visibility changes.
    QVERIFY(router.window());
    QVERIFY(!router.window()->isVisible());

    // A later request shows it again.
    router.showDefaultTopic();
    QVERIFY(router.window()->isVisible());
    QVERIFY(reports.isEmpty());
}

// Each word must occur in one page of the book only. Using one of them in the text of another page
// breaks its row, even though the search itself still works.
void TestHelp::searchFindsOnePage_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("page");

    // clang-format off
    QTest::newRow("pembuka") << "pembuka" << "memulakan.html";
    QTest::newRow("dikeluarkan") << "dikeluarkan" << "pengenalan.html";
    QTest::newRow("pemprosesan") << "pemprosesan" << "keputusan.html";
    QTest::newRow("jantina") << "jantina" << "taburan-jantina.html";
    QTest::newRow("pembolehubah") << "pembolehubah" << "konfigurasi.html";
    QTest::newRow("kekunci") << "kekunci" << "menu-sistem.html";
    QTest::newRow("melaporkan") << "melaporkan" << "bantuan.html";
    QTest::newRow("terbaik") << "terbaik" << "analisis-mata-pelajaran.html";
    // clang-format on
}

// Works in two stages. It first scans the pages itself to prove that the word has a single page,
// then runs the window's search and expects that same page. A failure in the first stage points at
// the help text, one in the second at the search.
void TestHelp::searchFindsOnePage()
{
    QFETCH(QString, word);
    QFETCH(QString, page);

    HelpRouter router;
    router.showDefaultTopic();
    HelpWindow* window = router.window();

    // The word is in that page only, so exactly one result is right.
    const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(word),
                                   QRegularExpression::CaseInsensitiveOption);
    const QString base = QStringLiteral("qthelp://%1/doc/pages/").arg(HelpWindow::helpNamespace());
    QStringList pagesWithWord;
    for (const QString& name : bookPages(window)) {
        // Scans the page source, markup included, for the whole word in either case. A hyphen ends
        // a word, so a link to taburan-jantina.html in another page would count as a use of
        // "jantina".
        if (QString::fromUtf8(window->helpEngine()->fileData(QUrl(base + name))).contains(whole))
            pagesWithWord.append(name);
    }
    QCOMPARE(pagesWithWord, QStringList{page});

    // Connected before the search starts, so that the signal cannot be missed.
    QSignalSpy finished(window, &HelpWindow::searchFinished);
    window->search(word);
    QCOMPARE(window->currentTab(), int(HelpWindow::SearchTab));
    // The search runs in the background. wait() returns as soon as the signal arrives and gives up
    // after 20 seconds; it counts only signals that arrive while it is waiting.
    QVERIFY(finished.wait(20000));
    // The first argument of the first signal is the number of hits. It is checked against the
    // result list as well, so the two must agree.
    QCOMPARE(finished.first().first().toInt(), 1);
    const QList<QUrl> results = window->searchResultPages();
    QCOMPARE(results.size(), 1);
    QCOMPARE(pageName(results.first()), page);

    // QtHelp's own search widgets speak Malay too.
    auto* searchButton =
        window->findChild<QWidget*>(QStringLiteral("searchQuery"))->findChild<QPushButton*>();
    QVERIFY(searchButton);
    QCOMPARE(searchButton->text(), QStringLiteral("Cari"));
    QStringList labels;
    for (const QLabel* label :
         window->findChild<QWidget*>(QStringLiteral("searchResults"))->findChildren<QLabel*>())
        labels.append(label->text());
    // The label reads first and last hit shown, then the total, so this text holds only because
    // the search has exactly one result. On failure the message lists the labels found.
    QVERIFY2(labels.contains(QStringLiteral("1 - 1 daripada 1 hasil")),
             qPrintable(labels.join('|')));
}

void TestHelp::missingFilesAreReported_data()
{
    QTest::addColumn<QStringList>("files");  // copied into the help folder
    QTest::addColumn<QString>("missing");    // file the report names
    // When false, the router is pointed at a subfolder "tiada" that is never created, so the
    // folder is missing as well as the file.
    QTest::addColumn<bool>("useCollection"); // false: point at a folder without one

    // clang-format off
    QTest::newRow("no collection") << QStringList{"markora.qch"} << "markora.qhc" << true;
    QTest::newRow("no help folder") << QStringList{} << "markora.qhc" << false;
    // Here the collection exists but its book does not, so the report has to name the .qch and not
    // the file the router was given.
    QTest::newRow("no help book") << QStringList{"markora.qhc"} << "markora.qch" << true;
    // clang-format on
}

// With a file missing, each request must give one report with the full path and open no window.
// The files lie directly in a temporary folder, without a help subfolder, so the router is told
// where the collection is.
void TestHelp::missingFilesAreReported()
{
    QFETCH(QStringList, files);
    QFETCH(QString, missing);
    QFETCH(bool, useCollection);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir dir(folder.path());
    for (const QString& name : files)
        QVERIFY(QFile::copy(QDir(m_sourceHelpDir).filePath(name), dir.filePath(name)));
    const QString collection =
        useCollection ? dir.filePath("markora.qhc") : dir.filePath("tiada/markora.qhc");
    // The book is expected beside the collection. "no help book" gives <folder>/markora.qch, "no
    // collection" gives <folder>/markora.qhc, and "no help folder" gives
    // <folder>/tiada/markora.qhc.
    const QString expected = useCollection ? dir.filePath(missing) : collection;

    // A snapshot taken before the router exists, so the loop further down judges only widgets that
    // appear during this test.
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    HelpRouter router;
    router.setCollectionFile(collection);
    QStringList reports;
    router.setReporter([&reports](const QString& message) { reports.append(message); });

    router.showContext(HelpContext::Login);
    QCOMPARE(reports, QStringList{kFailPrefix + QDir::toNativeSeparators(expected)});
    router.request(HelpCommand::Keyword, QStringLiteral("Gred"));
    // The second request, of another kind, is reported too: an earlier failure does not silence
    // later ones.
    QCOMPARE(reports.size(), 2);

    QVERIFY(!router.window());
    // Looks past router.window(): a HelpWindow that was created and left behind would be found
    // among the top-level widgets even if the router did not hand it out.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(windowsBefore.contains(widget) || !qobject_cast<HelpWindow*>(widget));
    // Opening the collection must not have made one where there was none.
    if (!files.contains("markora.qhc"))
        QVERIFY(!QFile::exists(collection));
}

// Covers a collection that exists but lists no book while the .qch lies next to it. The first
// request must register the book and show the page, without any report.
void TestHelp::unlistedBookIsRegistered()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir dir(folder.path());
    const QString collection = dir.filePath("markora.qhc");
    {
        // The inner block destroys this engine, and with it its hold on the collection file,
        // before the router opens the same file.
        QHelpEngineCore empty(collection);
        // setupData has to create the collection file here, which needs write access.
        empty.setReadOnly(false);
        QVERIFY(empty.setupData());
        // Proves the starting point: if the book were already registered, the final check would
        // pass without the router having done anything.
        QVERIFY(empty.registeredDocumentations().isEmpty());
    }
    QVERIFY(
        QFile::copy(QDir(m_sourceHelpDir).filePath("markora.qch"), dir.filePath("markora.qch")));

    HelpRouter router;
    router.setCollectionFile(collection);
    QStringList reports;
    router.setReporter([&reports](const QString& message) { reports.append(message); });
    router.showContext(HelpContext::Login);
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join('\n')));
    // Reaching the anchor shows that the newly registered book can be used within the same
    // request, not only after help is opened again.
    QCOMPARE(router.window()->currentPage().fragment(), QStringLiteral("login"));
    QVERIFY(router.window()->helpEngine()->registeredDocumentations().contains(
        HelpWindow::helpNamespace()));
}

// Creates the QApplication that the help widgets need and runs the tests. The .moc include after
// it is required because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
