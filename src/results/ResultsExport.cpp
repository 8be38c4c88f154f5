#include "results/ResultsExport.h"

#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/OutputPath.h"
#include "core/ResultsGuard.h"
#include "core/Tdata.h"
#include "data/TestRows.h"
#include "pickers/ClassChoices.h"
#include "pickers/PickerRules.h"
#include "sheets/SheetWriter.h"

namespace markora {

ResultsExport::ResultsExport(AppServices& services) : m_services(services) {}

bool ResultsExport::write(const QString& path, const std::optional<QStringList>& classCodes)
{
    Messenger& messenger = m_services.messenger;
    Tdata& data = m_services.data;
    const QString& test = m_services.context.currentTest;
    if (!sheets::SheetWriter::formatForPath(path)) {
        messenger.error(sheets::SheetWriter::unsupportedMessage(path));
        return false;
    }
    if (const QString refused = OutputPath::refusal(path); !refused.isEmpty()) {
        messenger.error(refused);
        return false;
    }
    BusyCursor busy(m_services.cursor);
    // The guard of the result reports, with the gate's messages.
    const std::optional<bool> processed = ResultsGuard::processed(data, test);
    if (!processed) {
        busy.release();
        messenger.error(data.connectionLost()
                            ? Tdata::lostConnectionMessage()
                            : QStringLiteral("Gagal membuka fail ujian %1.").arg(test));
        return false;
    }
    if (!*processed) {
        busy.release();
        messenger.error(ResultsGuard::notProcessedMessage());
        return false;
    }

    // What the class picker would offer this user, in its order.
    const QStringList offered =
        PickerRules::codesOf(ClassChoices::inTestWithinScope(data, m_services.context, test));
    QStringList chosen;
    if (classCodes) {
        for (const QString& code : *classCodes) {
            if (!offered.contains(code)) {
                busy.release();
                messenger.error(notOfferedMessage(code));
                return false;
            }
        }
        for (const QString& code : offered)
            if (classCodes->contains(code))
                chosen << code;
    } else {
        chosen = offered;
    }
    if (chosen.isEmpty()) {
        busy.release();
        messenger.error(noClassesMessage(test));
        return false;
    }

    const std::optional<DataSet> rows = TestRows(data, test).resultsOfClasses(chosen);
    if (!rows) {
        busy.release();
        messenger.error(data.connectionLost() ? Tdata::lostConnectionMessage()
                                              : readFailedMessage(test));
        return false;
    }
    sheets::SheetTable table;
    table.sheetName = QStringLiteral("Keputusan");
    table.headings = TestRows::resultFields();
    for (int r = 0; r < rows->rowCount(); ++r)
        table.rows << rows->row(r);
    const std::optional<QString> problem = sheets::SheetWriter::write(path, table);
    busy.release();
    if (problem) {
        messenger.error(*problem);
        return false;
    }
    messenger.information(writtenMessage(path, rows->rowCount()));
    return true;
}

} // namespace markora
