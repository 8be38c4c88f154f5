#include "cli/CliApp.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Reports lay text out with fonts, which need a QGuiApplication. The tool never shows a
    // window, so without a platform of the caller's choosing it runs offscreen (no display
    // needed, and a display that is named but cannot be reached does no harm).
    std::unique_ptr<QCoreApplication> app;
    if (markora::CliApp::needsGuiApplication(args)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("markora-cli"));
    markora::CliApp cli;
    return cli.run(args);
}
