#include "cli/SubjectFilesPresenter.h"

#include "reports/ReportExport.h"

#include <QDir>
#include <QFileInfo>

namespace markora {

QString SubjectFilesPresenter::pathFor(const QString& path, const QString& subject)
{
    const QFileInfo info(path);
    QString name = info.completeBaseName() + QLatin1Char('-') + subject;
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

void SubjectFilesPresenter::present(reports::ReportEngine& engine)
{
    if (reports::saveReport(engine.prepared(), pathFor(m_path, m_subject), engine.messenger()))
        ++m_written;
}

} // namespace markora
