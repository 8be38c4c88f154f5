/*
 * Turns a prepared report into a file in one of five formats and tells the user how it went. A
 * single static table ties each format to its ending, dialog text and completion message, and the
 * lookups by path, by dialog filter and by format all read it. FilePresenter hands the engine's
 * prepared pages to saveReport, which settles the format and shows the messages, while
 * exportReport checks the path and passes the work to that format's writer. Separately,
 * chartsAsPictures gives a writer a copy of the report in which pictures stand in for charts.
 */
#include "reports/ReportExport.h"

#include "core/OutputPath.h"

#include "core/Messenger.h"
#include "reports/ChartPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace markora::reports {

std::optional<PreparedReport> chartsAsPictures(const PreparedReport& report, int dpi)
{
    if (report.charts.isEmpty())
        return std::nullopt;
    PreparedReport out = report;
    // Lets items that share a chart share one rendered picture, so each chart is painted and
    // stored once.
    QHash<int, int> images; // chart -> picture
    for (PreparedPage& page : out.pages)
        for (PreparedItem& it : page.items) {
            if (it.kind != PreparedItem::Kind::Chart)
                continue;
            // An index outside the chart list must be caught before at() is called with it below.
            if (it.chart < 0 || it.chart >= report.charts.size()) {
                it.kind = PreparedItem::Kind::Rect; // drawn as nothing but its frame
                continue;
            }
            auto known = images.constFind(it.chart);
            if (known == images.constEnd()) {
                out.images.push_back(ChartPainter::image(report.charts.at(it.chart), dpi));
                // The picture was just appended, so its index is the new size less one: with 3
                // images already there, the chart's picture gets index 3.
                known = images.insert(it.chart, int(out.images.size()) - 1);
            }
            it.kind = PreparedItem::Kind::Picture;
            it.image = *known;
            it.chart = -1;
        }
    // Safe only after the loop, when no item is of kind Chart any more; the painting read the
    // charts from the untouched original.
    out.charts.clear();
    return out;
}

const QVector<ExportFormatInfo>& exportFormats()
{
    // The spreadsheet is an Office Open XML workbook, so it carries the .xlsx ending.
    static const QVector<ExportFormatInfo> formats = {
        {ExportFormat::Pdf, QStringLiteral("pdf"), QStringLiteral("Adobe PDF"),
         QStringLiteral("Selesai mengekspot ke pdf.")},
        {ExportFormat::Xlsx, QStringLiteral("xlsx"), QStringLiteral("Microsoft Excel Workbook"),
         QStringLiteral("Selesai mengekspot ke excel.")},
        {ExportFormat::Html, QStringLiteral("htm"), QStringLiteral("HyperText Markup Language"),
         QStringLiteral("Selesai mengekspot ke html.")},
        {ExportFormat::Text, QStringLiteral("txt"), QStringLiteral("Text Document"),
         QStringLiteral("Selesai mengekspot ke teks.")},
        {ExportFormat::Rtf, QStringLiteral("rtf"), QStringLiteral("Rich Text Format"),
         QStringLiteral("Selesai mengekspot ke rtf.")},
    };
    return formats;
}

const ExportFormatInfo& exportFormatInfo(ExportFormat format)
{
    for (const ExportFormatInfo& f : exportFormats())
        if (f.format == format)
            return f;
    // Falls back to the PDF entry for a value the table lacks, so the returned reference is always
    // valid; it points into the static table and may be kept.
    return exportFormats().first();
}

std::optional<ExportFormat> exportFormatForPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const ExportFormatInfo& f : exportFormats())
        if (f.extension == suffix)
            return f.format;
    // The table holds only "htm", so the longer ending needs its own test.
    if (suffix == QLatin1String("html"))
        return ExportFormat::Html;
    return std::nullopt;
}

QString exportFileFilter()
{
    QStringList parts;
    for (const ExportFormatInfo& f : exportFormats())
        parts << QStringLiteral("%1 (*.%2)").arg(f.description, f.extension);
    return parts.join(QStringLiteral(";;"));
}

std::optional<ExportFormat> exportFormatForFilter(const QString& filter)
{
    // The closing bracket is part of the match, so "*.htm)" does not match an entry ending in
    // "*.html)". Given the whole filter string, the first table entry, PDF, would win.
    for (const ExportFormatInfo& f : exportFormats())
        if (filter.contains(QStringLiteral("*.") + f.extension + QLatin1Char(')')))
            return f.format;
    return std::nullopt;
}

bool exportReport(const PreparedReport& report, ExportFormat format, const QString& path,
                  QString* error)
{
    // An empty refusal means the path is accepted; the test comes before any writer opens the
    // file.
    if (const QString refused = OutputPath::refusal(path); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    switch (format) {
    case ExportFormat::Pdf:
        return writePdf(report, path, error);
    case ExportFormat::Xlsx:
        return writeXlsx(report, path, error);
    case ExportFormat::Html:
        return writeHtml(report, path, error);
    case ExportFormat::Text:
        return writeText(report, path, error);
    case ExportFormat::Rtf:
        return writeRtf(report, path, error);
    }
    return false;
}

bool saveReport(const PreparedReport& report, const QString& path, Messenger& messenger,
                std::optional<ExportFormat> format)
{
    // A format given by the caller wins over the path's ending.
    if (!format)
        format = exportFormatForPath(path);
    if (!format) {
        messenger.error(
            QStringLiteral(
                "Jenis fail tidak dikenali:\r\n%1\r\nGunakan pdf, xlsx, htm, txt atau rtf.")
                .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Tested here as well as in exportReport so that the refusal is shown by itself, without the
    // "Fail tidak dapat ditulis" text around it.
    if (const QString refused = OutputPath::refusal(path); !refused.isEmpty()) {
        messenger.error(refused);
        return false;
    }
    QString error;
    if (!exportReport(report, *format, path, &error)) {
        messenger.error(QStringLiteral("Fail tidak dapat ditulis:\r\n%1\r\n%2")
                            .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    messenger.information(exportFormatInfo(*format).doneMessage);
    return true;
}

void FilePresenter::present(ReportEngine& engine)
{
    // present() returns nothing, so the outcome is kept for written() to report.
    m_written = saveReport(engine.prepared(), m_path, engine.messenger());
}

} // namespace markora::reports
