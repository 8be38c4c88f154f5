#pragma once

#include <QMainWindow>
#include <QModelIndex>
#include <QString>
#include <QUrl>

class QAction;
class QHelpContentWidget;
class QHelpEngine;
class QHelpIndexWidget;
class QLineEdit;
class QTabWidget;
class QTextBrowser;

namespace markora {

// "Bantuan Markora": the help book of a QtHelp collection, with the pages on the right and the
// tabs Kandungan, Indeks and Cari on the left. Check isReady() after construction: a collection
// or help book that cannot be opened leaves the window empty and names the file in missingFile().
class HelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum Tab
    {
        ContentsTab = 0,
        IndexTab = 1,
        SearchTab = 2
    };

    explicit HelpWindow(const QString& collectionFile, QWidget* parent = nullptr);
    ~HelpWindow() override;

    static QString helpNamespace();                  // namespace of the help book
    static QString helpBookFileName();               // the book's file, beside the collection
    static QString contextIdentifier(int contextId); // keyword id of a context number

    bool isReady() const;
    QString missingFile() const;

    // Page mapped to a context number; an empty URL when the book has no such context.
    QUrl pageForContext(int contextId) const;
    void setHomePage(const QUrl& page);

    void showPage(const QUrl& page);
    void showHomePage();
    void showContents();
    void showIndex(const QString& keyword);
    // Shows the Cari tab and searches the book for the words. The book is indexed for
    // searching at first use; a search asked for meanwhile runs when the indexing ends.
    void search(const QString& words);
    void closeAll();

    QUrl currentPage() const;
    QString currentTitle() const;
    int currentTab() const;
    QString indexFilter() const;
    QString currentIndexKeyword() const;
    QList<QUrl> searchResultPages() const;
    QHelpEngine* helpEngine() const;

signals:
    void searchFinished(int resultCount);

private:
    bool openEngine(const QString& collectionFile);
    void buildInterface();
    void selectTab(Tab tab);
    void applyIndexFilter();
    void syncContents();
    QModelIndex contentsItemFor(const QUrl& page, const QModelIndex& parent) const;
    void ensureSearchIndex();
    void runSearch(const QString& words);

    enum class SearchIndex
    {
        NotStarted,
        Indexing,
        Ready
    };

    QHelpEngine* m_engine = nullptr;
    QString m_missingFile;
    QUrl m_homePage;

    QTabWidget* m_tabs = nullptr;
    QTextBrowser* m_browser = nullptr;
    QHelpContentWidget* m_contents = nullptr;
    QHelpIndexWidget* m_index = nullptr;
    QLineEdit* m_indexFilter = nullptr;
    QAction* m_backAction = nullptr;
    QAction* m_forwardAction = nullptr;

    SearchIndex m_searchIndex = SearchIndex::NotStarted;
    QString m_pendingSearch;
    bool m_searchPending = false;
};

} // namespace markora
