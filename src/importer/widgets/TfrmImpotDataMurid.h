#pragma once

#include "importer/PupilImport.h"
#include "sheets/SheetReader.h"

#include <functional>
#include <memory>
#include <optional>
#include <QWizard>

namespace markora {

// The pupil import wizard: the file (with its sheet, or its delimiter and encoding), a
// preview, the mapping of file columns to the columns of murid$ made by the user, the fixed
// true/false/null texts and the error log, the import with its progress and cancel, and a
// summary. The import itself is the runner the caller gives; the wizard runs no statement.
class TfrmImpotDataMurid : public QWizard
{
    Q_OBJECT

public:
    using Runner = PupilImporter::Runner;

    enum PageId
    {
        FilePage,
        PreviewPage,
        MappingPage,
        OptionsPage,
        ImportPage,
        SummaryPage
    };

    explicit TfrmImpotDataMurid(Runner runner, QWidget* parent = nullptr);
    ~TfrmImpotDataMurid() override;

    // The error log's name: relative, so it lands in the current folder.
    static QString logFileName() { return QStringLiteral("error.log"); }
    // How many rows the preview shows.
    static constexpr int previewRows = 20;

    // What the pages share.
    struct State
    {
        QString path;
        std::optional<sheets::Sheet> sheet;
        bool headingRow = true;
        QList<ImportColumn> mapping;
        bool writeLog = false;
        bool running = false;
        bool cancelRequested = false;
        std::optional<PupilImportResult> result;
        Runner runner;
    };

    const State& state() const { return *m_state; }

public slots:
    void reject() override;

private:
    std::unique_ptr<State> m_state;
};

} // namespace markora
