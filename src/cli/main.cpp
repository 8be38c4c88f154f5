#include "cli/CliApp.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("markora-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    markora::CliApp cli;
    return cli.run(args);
}
