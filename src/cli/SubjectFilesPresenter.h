#pragma once

#include "reports/ReportEngine.h"

#include <QString>

namespace markora {

// The reports printed once per subject: each written to the output file with the subject's
// code before its extension (analisis.pdf gives analisis-01.pdf, analisis-03.pdf).
class SubjectFilesPresenter : public reports::PreviewPresenter
{
public:
    SubjectFilesPresenter(const QString& path, const QString& subject)
        : m_path(path), m_subject(subject)
    {
    }
    static QString pathFor(const QString& path, const QString& subject);
    void present(reports::ReportEngine& engine) override;
    int written() const { return m_written; }

private:
    QString m_path;
    const QString& m_subject;
    int m_written = 0;
};

} // namespace markora
