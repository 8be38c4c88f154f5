#include "core/FileCopy.h"
#include "reports/PageRenderer.h"
#include "reports/ReportExport.h"

#include <QPainter>
#include <QPdfWriter>

namespace markora::reports {

bool writePdf(const PreparedReport& report, const QString& path, QString* error)
{
    // Written beside the target and renamed over it when whole: a failure keeps the old file.
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        constexpr int dpi = 1200;
        writer.setResolution(dpi);
        writer.setCreator(QStringLiteral("Markora"));
        writer.setTitle(report.title);
        if (report.isEmpty())
            writer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        else
            writer.setPageLayout(report.pages.first().layout());
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("PDF tidak dapat dimulakan");
            return false;
        }
        PageRenderer renderer(report);
        const qreal scale = PageRenderer::scaleFor(dpi);
        for (int i = 0; i < report.pageCount(); ++i) {
            if (i > 0) {
                const QPageLayout layout = report.pages.at(i).layout();
                if (!layout.isEquivalentTo(writer.pageLayout()))
                    writer.setPageLayout(layout);
                writer.newPage();
            }
            renderer.render(painter, i, scale);
        }
        painter.end();
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace markora::reports
