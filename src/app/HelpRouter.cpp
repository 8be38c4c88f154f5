#include "app/HelpRouter.h"

#include "app/HelpWindow.h"
#include "core/AppPaths.h"

#include <QDebug>
#include <QDir>
#include <QWidget>

namespace markora {

HelpRouter::HelpRouter(QWidget* parentWindow) : m_parentWindow(parentWindow) {}

HelpRouter::~HelpRouter()
{
    delete m_window.data();
}

QString HelpRouter::defaultCollectionFile()
{
    return AppPaths::resolve(QStringLiteral("help/markora.qhc"));
}

void HelpRouter::setCollectionFile(const QString& path)
{
    if (path == m_collectionFile)
        return;
    m_collectionFile = path;
    delete m_window.data(); // the next request opens the new collection
}

QString HelpRouter::collectionFile() const
{
    // The program folder can change after start-up (--config), so the default is taken late.
    return m_collectionFile.isEmpty() ? defaultCollectionFile() : m_collectionFile;
}

void HelpRouter::setReporter(Reporter reporter)
{
    m_reporter = std::move(reporter);
}

HelpWindow* HelpRouter::window() const
{
    return m_window.data();
}

void HelpRouter::request(HelpCommand command, const QString& argument)
{
    if (command == HelpCommand::Quit) {
        if (m_window)
            m_window->closeAll();
        return;
    }

    HelpWindow* window = ensureWindow();
    if (!window)
        return;

    switch (command) {
    case HelpCommand::Context: {
        bool isNumber = false;
        const int contextId = argument.trimmed().toInt(&isNumber);
        const QUrl page = isNumber ? window->pageForContext(contextId) : QUrl();
        if (page.isValid())
            window->showPage(page);
        else
            window->showHomePage();
        break;
    }
    case HelpCommand::Index:
        window->showContents();
        break;
    case HelpCommand::Keyword:
        window->showIndex(argument);
        break;
    case HelpCommand::Quit:
    case HelpCommand::Other:
        window->showHomePage();
        break;
    }
    present();
}

void HelpRouter::showDefaultTopic()
{
    request(HelpCommand::Other);
}

void HelpRouter::showContext(int contextId)
{
    request(HelpCommand::Context, QString::number(contextId));
}

HelpWindow* HelpRouter::ensureWindow()
{
    if (m_window)
        return m_window;

    auto* window = new HelpWindow(collectionFile(), m_parentWindow);
    if (!window->isReady()) {
        const QString message = QStringLiteral("Fail bantuan tidak dijumpai:\r") +
                                QDir::toNativeSeparators(window->missingFile());
        delete window;
        if (m_reporter)
            m_reporter(message);
        else
            qWarning().noquote() << message;
        return nullptr;
    }
    window->setHomePage(window->pageForContext(HelpContext::Pengenalan));
    m_window = window;
    return window;
}

void HelpRouter::present()
{
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace markora
