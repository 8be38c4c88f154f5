#pragma once

#include "reports/PreparedReport.h"
#include "reports/ReportEngine.h"

#include <QString>
#include <QVector>

#include <optional>

namespace markora {
class Messenger;
}

namespace markora::reports {

enum class ExportFormat
{
    Pdf,
    Xlsx,
    Html,
    Text,
    Rtf
};

struct ExportFormatInfo
{
    ExportFormat format;
    QString extension;   // without the dot
    QString description; // as the save dialog lists it
    QString doneMessage; // the information box after the file is written
};

// Every format the preview saves, in the order of its save dialog.
const QVector<ExportFormatInfo>& exportFormats();
const ExportFormatInfo& exportFormatInfo(ExportFormat format);
// The format a file name's ending chooses (case ignored), nothing for an unknown ending.
std::optional<ExportFormat> exportFormatForPath(const QString& path);
// "Adobe PDF (*.pdf);;Microsoft Excel Workbook (*.xlsx);;..." for a file dialog.
QString exportFileFilter();
// The format of one filter entry of exportFileFilter().
std::optional<ExportFormat> exportFormatForFilter(const QString& filter);

// Writes the prepared report; false and a reason when the file could not be written.
bool exportReport(const PreparedReport& report, ExportFormat format, const QString& path,
                  QString* error);

// Writes the file and reports through the messenger: the format's "Selesai mengekspot ke ..."
// box when it is written, an error box naming the file when it is not.
bool saveReport(const PreparedReport& report, const QString& path, Messenger& messenger,
                std::optional<ExportFormat> format = std::nullopt);

// Writes the prepared report to a file chosen beforehand, with the export's message; the
// ending of the file's name chooses the format (the command-line tool's presenter).
class FilePresenter : public PreviewPresenter
{
public:
    explicit FilePresenter(QString path) : m_path(std::move(path)) {}
    void present(ReportEngine& engine) override;
    bool written() const { return m_written; }

private:
    QString m_path;
    bool m_written = false;
};

// The resolution of the pictures that stand for charts in the exports that take no vectors.
constexpr int chartPictureDpi = 200;
// A copy of the report with every chart turned into a picture at `dpi`; nothing when the
// report has no chart.
std::optional<PreparedReport> chartsAsPictures(const PreparedReport& report,
                                               int dpi = chartPictureDpi);

// The five writers.
bool writePdf(const PreparedReport& report, const QString& path, QString* error);
bool writeXlsx(const PreparedReport& report, const QString& path, QString* error);
bool writeHtml(const PreparedReport& report, const QString& path, QString* error);
bool writeText(const PreparedReport& report, const QString& path, QString* error);
bool writeRtf(const PreparedReport& report, const QString& path, QString* error);

} // namespace markora::reports
