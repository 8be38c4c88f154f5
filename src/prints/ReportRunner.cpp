#include "prints/ReportRunner.h"

#include "data/ReportQueries.h"

#include "core/AppPaths.h"
#include "core/AppServices.h"
#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/Tdata.h"

namespace markora {

ReportRunner::ReportRunner(AppServices& services, ClassPickers& classes,
                           reports::ReportEngine& engine, reports::PreviewPresenter& presenter)
    : m_data(services.data), m_context(services.context), m_messenger(services.messenger),
      m_cursor(services.cursor), m_classes(classes), m_engine(engine), m_presenter(presenter)
{
}

QString ReportRunner::templatePath(const QString& fileName)
{
    return AppPaths::resolve(QStringLiteral("report/") + fileName);
}

QString ReportRunner::logoPath()
{
    return AppPaths::resolve(QStringLiteral("logo.bmp"));
}

QString ReportRunner::readFailedMessage()
{
    return ReportQueries::readFailedMessage();
}

std::optional<QStringList> ReportRunner::chooseClassGroup()
{
    std::optional<QStringList> classes = m_classes.pickClassGroup(m_context);
    if (!classes || classes->isEmpty())
        return std::nullopt;
    return classes;
}

QString ReportRunner::classLine(const QStringList& classes)
{
    return QStringLiteral("BAGI KELAS ") + classes.join(QLatin1Char(','));
}

std::optional<DataSet> ReportRunner::read(const std::function<SqlResult(Tdata&)>& statement)
{
    SqlResult result;
    {
        BusyCursor busy(m_cursor);
        result = statement(m_data);
    }
    if (!result) {
        m_messenger.error(result.connectionLost ? Tdata::lostConnectionMessage()
                                                : readFailedMessage());
        return std::nullopt;
    }
    return std::move(result.rows);
}

QString ReportRunner::schoolName() const
{
    return m_data.config().schoolName;
}

QString ReportRunner::testDescription() const
{
    return m_context.currentTestDescription;
}

} // namespace markora
