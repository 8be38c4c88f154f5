#include "cli/ResultsCommands.h"

#include "cli/ArgumentParsers.h"
#include "cli/ArgumentPickers.h"
#include "cli/NoResultsWindows.h"
#include "cli/TrackingMessenger.h"
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppServices.h"
#include "results/ResultsActions.h"
#include "results/ResultsExport.h"
#include "sheets/SheetWriter.h"

namespace markora {

int ResultsCommands::process()
{
    if (const QString problem = m_options.optionProblem({}); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional({});
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN process UJIAN"));
    ArgumentPickers pickers(m_data, *m_messenger);
    pickers.testName = positional.first();
    const ActionSpec* actionRow = ActionTable::find(QStringLiteral("acProcessResults"));
    if (!actionRow)
        return Failure;
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    if (gate.run(*actionRow) != ActionGate::Outcome::Pass)
        return Failure;
    TrackingMessenger tracking(*m_messenger);
    AppServices services{m_data, m_context, tracking, m_cursor, m_progress};
    NoResultsWindows windows(tracking);
    ResultsActions actions(services, pickers, windows);
    return actions.processResults() && tracking.errors == 0 ? Success : Failure;
}

int ResultsCommands::results()
{
    const QStringList valued = {QStringLiteral("--classes"), QStringLiteral("--output")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN results UJIAN "
                                    "[--classes 4A,4B] --output FAIL.csv|FAIL.xlsx"));
    const auto output = m_options.option(QStringLiteral("--output"));
    if (!output || output->isEmpty())
        return usage(QStringLiteral("results memerlukan --output FAIL (.csv atau .xlsx)."));
    if (!sheets::SheetWriter::formatForPath(*output))
        return usage(sheets::SheetWriter::unsupportedMessage(*output));
    if (!outputAllowed(*output))
        return Failure;
    std::optional<QStringList> classes;
    if (const auto text = m_options.option(QStringLiteral("--classes"))) {
        QString problem;
        classes = parseClasses(*text, &problem);
        if (!classes)
            return usage(problem);
    }

    // The gate of a report on a test: the connection, the test by its name, the guard.
    ActionSpec exportRow;
    exportRow.name = QStringLiteral("results");
    exportRow.caption = QStringLiteral("Eksport Keputusan");
    exportRow.choice = ActionSpec::Choice::Test;
    exportRow.guard = true;
    ArgumentPickers pickers(m_data, *m_messenger);
    pickers.testName = positional.at(0);
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    gate.setStaleResults(m_options.staleOk ? ActionGate::StaleResults::Print
                                           : ActionGate::StaleResults::Refuse);
    if (gate.run(exportRow) != ActionGate::Outcome::Pass)
        return Failure;
    // The path as the user gave it, relative to the working folder.
    return ResultsExport(services()).write(*output, classes) ? Success : Failure;
}

} // namespace markora
