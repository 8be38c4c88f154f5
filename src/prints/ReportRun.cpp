#include "prints/ReportRun.h"

#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/ResultsGuard.h"
#include "prints/ReportRunner.h"
#include "reports/ReportEngine.h"

#include <QFileInfo>

namespace markora {

using reports::ReportEngine;

ReportRun::ReportRun(ReportRunner& runner) : m_runner(runner) {}

ReportRun::~ReportRun()
{
    // The engine lets go of the datasets before they are freed with this run.
    m_runner.engine().endRun();
}

bool ReportRun::load(const QString& fileName)
{
    m_loaded = m_runner.engine().loadTemplate(ReportRunner::templatePath(fileName));
    return m_loaded;
}

void ReportRun::bindMaster(DataSet rows)
{
    m_master = std::move(rows);
    m_runner.engine().setDataSet(reports::MasterLink, &m_master);
}

bool ReportRun::writeStandard(StandardObjects which, const QString& title,
                              const QStringList& classes)
{
    if (!m_loaded)
        return false;
    ReportEngine& engine = m_runner.engine();
    bool ok = true;
    if (which.testFlag(Standard::Sekolah))
        ok = engine.setText(QStringLiteral("Sekolah"), m_runner.schoolName()) && ok;
    if (which.testFlag(Standard::UserName))
        ok = engine.setText(QStringLiteral("UserName"), m_runner.schoolName()) && ok;
    if (which.testFlag(Standard::Keterangan))
        ok = engine.setText(QStringLiteral("Keterangan"), m_runner.testDescription()) && ok;
    if (which.testFlag(Standard::Tajuk))
        ok = engine.setText(QStringLiteral("Tajuk"), title) && ok;
    if (which.testFlag(Standard::Kelas))
        ok = engine.setText(QStringLiteral("Kelas"), ReportRunner::classLine(classes)) && ok;
    if (which.testFlag(Standard::Logo)) {
        // Without the file the picture keeps what the template holds, and nothing is said.
        const QString logo = ReportRunner::logoPath();
        if (QFileInfo(logo).isFile())
            engine.loadPicture(QStringLiteral("Logo"), logo);
    }
    return ok && !engine.failed();
}

bool ReportRun::write(const QString& object, const QString& line)
{
    return m_loaded && m_runner.engine().setText(object, line);
}

bool ReportRun::empty(const QString& object)
{
    return m_loaded && m_runner.engine().clearText(object);
}

bool ReportRun::ungroup(const QString& group)
{
    return m_loaded && m_runner.engine().setGroupEnabled(group, false);
}

bool ReportRun::show()
{
    if (!m_loaded)
        return false;
    ReportEngine& engine = m_runner.engine();
    // Results printed although they are out of date say so on every page.
    engine.setPageFootnote(m_runner.context().printingStale ? ResultsGuard::staleFootnote()
                                                            : QString());
    bool prepared = false;
    {
        BusyCursor busy(m_runner.cursor());
        prepared = engine.prepare();
    }
    if (!prepared)
        return false;
    m_runner.presenter().present(engine);
    return true;
}

} // namespace markora
