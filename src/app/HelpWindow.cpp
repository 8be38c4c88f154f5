#include "app/HelpWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>

namespace markora {

namespace {

const QString kQtHelpScheme = QStringLiteral("qthelp");

QString missingPageHtml(const QUrl& page)
{
    return QStringLiteral("<html><head><title>Halaman tidak dijumpai</title></head><body>"
                          "<h1>Halaman tidak dijumpai</h1>"
                          "<p>Halaman <code>%1</code> tiada dalam buku bantuan.</p>"
                          "</body></html>")
        .arg(page.fileName().toHtmlEscaped());
}

// Text browser that takes the pages, stylesheet and images of qthelp:// addresses from the
// help engine.
class HelpBrowser : public QTextBrowser
{
public:
    HelpBrowser(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), m_engine(engine) {}

    QVariant loadResource(int type, const QUrl& name) override
    {
        QUrl url = name;
        if (url.isRelative())
            url = source().resolved(url);
        if (url.scheme() != kQtHelpScheme)
            return QTextBrowser::loadResource(type, name);

        const QByteArray data =
            m_engine->fileData(url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery));
        switch (type) {
        case QTextDocument::HtmlResource:
            return data.isEmpty() ? missingPageHtml(url) : QString::fromUtf8(data);
        case QTextDocument::StyleSheetResource:
            return QString::fromUtf8(data);
        default:
            return data;
        }
    }

private:
    QHelpEngine* m_engine;
};

// Malay texts for the search widgets of QtHelp, which have no Malay translation of their own.
// It answers for those widgets only; everything else goes on to the other translators.
class HelpSearchTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        struct Text
        {
            const char* context;
            const char* source;
            const char* malay;
        };
        static const Text texts[] = {
            {"QHelpSearchQueryWidget", "Search for:", "Cari:"},
            {"QHelpSearchQueryWidget", "Search", "Cari"},
            {"QHelpSearchQueryWidget", "Previous search", "Carian sebelumnya"},
            {"QHelpSearchQueryWidget", "Next search", "Carian berikutnya"},
            {"QHelpSearchResultWidget", "0 - 0 of 0 Hits", "0 - 0 daripada 0 hasil"},
            {"QHelpSearchResultWidget", "%1 - %2 of %n Hits", "%1 - %2 daripada %n hasil"},
            {"QResultWidget", "Search Results", "Hasil Carian"},
            {"QResultWidget", "Note:", "Nota:"},
            {"QResultWidget",
             "The search results may not be complete since the documentation is still being "
             "indexed.",
             "Hasil carian mungkin belum lengkap kerana bantuan masih sedang diindeks."},
            {"QResultWidget", "Your search did not match any documents.",
             "Tiada halaman yang sepadan dengan carian anda."},
            {"QResultWidget",
             "(The reason for this might be that the documentation is still being indexed.)",
             "(Mungkin kerana bantuan masih sedang diindeks.)"},
        };
        for (const Text& text : texts) {
            if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.malay);
        }
        return {};
    }

    bool isEmpty() const override { return false; }
};

void installSearchTranslator()
{
    if (!QCoreApplication::instance())
        return;
    static QTranslator* translator = nullptr;
    if (translator)
        return;
    translator = new HelpSearchTranslator(QCoreApplication::instance());
    QCoreApplication::installTranslator(translator);
}

} // namespace

HelpWindow::HelpWindow(const QString& collectionFile, QWidget* parent) : QMainWindow(parent)
{
    // A help window of the main window stays a window of its own.
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Bantuan Markora"));
    setObjectName(QStringLiteral("helpWindow"));
    if (openEngine(collectionFile)) {
        installSearchTranslator();
        buildInterface();
    }
}

HelpWindow::~HelpWindow()
{
    if (m_engine && m_searchIndex == SearchIndex::Indexing)
        m_engine->searchEngine()->cancelIndexing();
}

QString HelpWindow::helpNamespace()
{
    return QStringLiteral("my.markora.help");
}

QString HelpWindow::helpBookFileName()
{
    return QStringLiteral("markora.qch");
}

QString HelpWindow::contextIdentifier(int contextId)
{
    return QStringLiteral("markora.context.%1").arg(contextId);
}

bool HelpWindow::openEngine(const QString& collectionFile)
{
    const QFileInfo collection(collectionFile);
    if (collectionFile.isEmpty() || !collection.isFile()) {
        m_missingFile = collection.absoluteFilePath();
        return false;
    }

    m_engine = new QHelpEngine(collection.absoluteFilePath(), this);
    connect(m_engine, &QHelpEngineCore::warning, this,
            [](const QString& message) { qWarning().noquote() << "Bantuan:" << message; });
    // Must come before setupData(): a generated collection does not set up read-only.
    m_engine->setReadOnly(false);
    if (!m_engine->setupData()) {
        qWarning().noquote() << "Bantuan:" << m_engine->error();
        m_missingFile = collection.absoluteFilePath();
        return false;
    }

    QString book = m_engine->documentationFileName(helpNamespace());
    if (book.isEmpty()) {
        book = collection.absoluteDir().filePath(helpBookFileName());
        if (!QFileInfo(book).isFile() || !m_engine->registerDocumentation(book)) {
            m_missingFile = book;
            return false;
        }
    } else if (!QFileInfo(book).isFile()) {
        m_missingFile = QFileInfo(book).absoluteFilePath();
        return false;
    }
    return true;
}

void HelpWindow::buildInterface()
{
    m_browser = new HelpBrowser(m_engine, this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);

    // Kandungan
    m_contents = m_engine->contentWidget();
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setHeaderHidden(true);
    connect(m_contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::showPage);
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        m_contents->expandAll();
        syncContents();
    });

    // Indeks
    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* indexLabel = new QLabel(QStringLiteral("&Taip kata kunci:"));
    m_indexFilter = new QLineEdit;
    m_indexFilter->setObjectName(QStringLiteral("indexFilter"));
    m_indexFilter->setClearButtonEnabled(true);
    indexLabel->setBuddy(m_indexFilter);
    m_index = m_engine->indexWidget();
    m_index->setObjectName(QStringLiteral("helpIndex"));
    indexLayout->addWidget(indexLabel);
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(m_index);
    connect(m_indexFilter, &QLineEdit::textChanged, this, &HelpWindow::applyIndexFilter);
    connect(m_indexFilter, &QLineEdit::returnPressed, m_index,
            &QHelpIndexWidget::activateCurrentItem);
    connect(m_engine->indexModel(), &QHelpIndexModel::indexCreated, this,
            &HelpWindow::applyIndexFilter);
    connect(m_index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& document, const QString&) { showPage(document.url); });
    connect(m_index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& documents, const QString&) {
                if (!documents.isEmpty())
                    showPage(documents.first().url);
            });

    // Cari
    QHelpSearchEngine* searchEngine = m_engine->searchEngine();
    auto* searchPage = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPage);
    QHelpSearchQueryWidget* query = searchEngine->queryWidget();
    QHelpSearchResultWidget* results = searchEngine->resultWidget();
    query->setObjectName(QStringLiteral("searchQuery"));
    results->setObjectName(QStringLiteral("searchResults"));
    searchLayout->addWidget(query);
    searchLayout->addWidget(results, 1);
    connect(query, &QHelpSearchQueryWidget::search, this,
            [this, query] { runSearch(query->searchInput()); });
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &HelpWindow::showPage);
    connect(searchEngine, &QHelpSearchEngine::indexingFinished, this, [this] {
        m_searchIndex = SearchIndex::Ready;
        if (m_searchPending) {
            m_searchPending = false;
            runSearch(m_pendingSearch);
        }
    });
    connect(searchEngine, &QHelpSearchEngine::searchingFinished, this, &HelpWindow::searchFinished);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("helpTabs"));
    m_tabs->insertTab(ContentsTab, m_contents, QStringLiteral("&Kandungan"));
    m_tabs->insertTab(IndexTab, indexPage, QStringLiteral("&Indeks"));
    m_tabs->insertTab(SearchTab, searchPage, QStringLiteral("&Cari"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == SearchTab)
            ensureSearchIndex();
    });

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    setCentralWidget(splitter);

    auto* toolBar = addToolBar(QStringLiteral("Navigasi"));
    toolBar->setObjectName(QStringLiteral("helpToolBar"));
    toolBar->setMovable(false);
    m_backAction =
        toolBar->addAction(QStringLiteral("Kembali"), m_browser, &QTextBrowser::backward);
    m_backAction->setShortcut(QKeySequence::Back);
    m_backAction->setEnabled(false);
    m_forwardAction = toolBar->addAction(QStringLiteral("Maju"), m_browser, &QTextBrowser::forward);
    m_forwardAction->setShortcut(QKeySequence::Forward);
    m_forwardAction->setEnabled(false);
    toolBar->addAction(QStringLiteral("Utama"), this, &HelpWindow::showHomePage);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_backAction, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forwardAction, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::syncContents);

    resize(900, 600);
}

bool HelpWindow::isReady() const
{
    return m_browser != nullptr;
}

QString HelpWindow::missingFile() const
{
    return m_missingFile;
}

QUrl HelpWindow::pageForContext(int contextId) const
{
    if (!m_engine)
        return {};
    const QList<QHelpLink> documents =
        m_engine->documentsForIdentifier(contextIdentifier(contextId));
    return documents.isEmpty() ? QUrl() : documents.first().url;
}

void HelpWindow::setHomePage(const QUrl& page)
{
    m_homePage = page;
}

void HelpWindow::showPage(const QUrl& page)
{
    if (!isReady() || !page.isValid())
        return;
    m_browser->setSource(page);
}

void HelpWindow::showHomePage()
{
    showPage(m_homePage);
}

void HelpWindow::showContents()
{
    if (!isReady())
        return;
    selectTab(ContentsTab);
    if (currentPage().isEmpty())
        showHomePage();
    syncContents();
    m_contents->setFocus();
}

void HelpWindow::showIndex(const QString& keyword)
{
    if (!isReady())
        return;
    selectTab(IndexTab);
    if (currentPage().isEmpty())
        showHomePage();
    if (m_indexFilter->text() == keyword)
        applyIndexFilter(); // textChanged would not come
    else
        m_indexFilter->setText(keyword);
    m_indexFilter->setFocus();
}

void HelpWindow::search(const QString& words)
{
    if (!isReady())
        return;
    selectTab(SearchTab);
    if (currentPage().isEmpty())
        showHomePage();
    m_engine->searchEngine()->queryWidget()->setSearchInput(words);
    runSearch(words);
}

void HelpWindow::closeAll()
{
    close();
}

QUrl HelpWindow::currentPage() const
{
    return m_browser ? m_browser->source() : QUrl();
}

QString HelpWindow::currentTitle() const
{
    return m_browser ? m_browser->documentTitle() : QString();
}

int HelpWindow::currentTab() const
{
    return m_tabs ? m_tabs->currentIndex() : -1;
}

QString HelpWindow::indexFilter() const
{
    return m_indexFilter ? m_indexFilter->text() : QString();
}

QString HelpWindow::currentIndexKeyword() const
{
    return m_index ? m_index->currentIndex().data(Qt::DisplayRole).toString() : QString();
}

QList<QUrl> HelpWindow::searchResultPages() const
{
    QList<QUrl> pages;
    if (!isReady())
        return pages;
    const QHelpSearchEngine* searchEngine = m_engine->searchEngine();
    const QList<QHelpSearchResult> results =
        searchEngine->searchResults(0, searchEngine->searchResultCount());
    for (const QHelpSearchResult& result : results)
        pages.append(result.url());
    return pages;
}

QHelpEngine* HelpWindow::helpEngine() const
{
    return m_engine;
}

void HelpWindow::selectTab(Tab tab)
{
    m_tabs->setCurrentIndex(tab);
}

void HelpWindow::applyIndexFilter()
{
    // The index is built in the background after setup; filtering before that finds nothing,
    // so this runs again when the index is ready.
    m_index->filterIndices(m_indexFilter->text());
}

QModelIndex HelpWindow::contentsItemFor(const QUrl& page, const QModelIndex& parent) const
{
    const QHelpContentModel* model = m_engine->contentModel();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        // Deepest match first: the book's root and its first topic share a page.
        const QModelIndex index = model->index(row, 0, parent);
        if (const QModelIndex found = contentsItemFor(page, index); found.isValid())
            return found;
        if (const QHelpContentItem* item = model->contentItemAt(index); item && item->url() == page)
            return index;
    }
    return {};
}

void HelpWindow::syncContents()
{
    if (!m_contents || currentPage().isEmpty())
        return;
    // The section of the page when it has one in the contents, else the page.
    QModelIndex item = contentsItemFor(currentPage(), {});
    if (!item.isValid())
        item = m_contents->indexOf(currentPage());
    if (item.isValid())
        m_contents->setCurrentIndex(item);
}

void HelpWindow::ensureSearchIndex()
{
    if (m_searchIndex != SearchIndex::NotStarted)
        return;
    m_searchIndex = SearchIndex::Indexing;
    m_engine->searchEngine()->scheduleIndexDocumentation();
}

void HelpWindow::runSearch(const QString& words)
{
    ensureSearchIndex();
    if (m_searchIndex != SearchIndex::Ready) {
        m_pendingSearch = words;
        m_searchPending = true;
        return;
    }
    m_engine->searchEngine()->search(words);
}

} // namespace markora
