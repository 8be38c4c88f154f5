#pragma once

#include "core/DataSet.h"
#include "data/MarkHistoryStore.h"
#include "sheets/SheetWriter.h"

#include <QList>
#include <QString>

namespace markora {

// The trail of mark changes as a table: one line per change, newest first, with the time
// (dd/MM/yyyy hh:mm:ss), the login and workstation, the pupil (ID, name and class as the
// register holds them now), the subject, the mark and grade before and after ("-" for none)
// and what made the change.
class MarkHistoryTable
{
public:
    static QString title() { return QStringLiteral("Sejarah Perubahan Markah"); }
    static sheets::SheetTable build(const QList<MarkHistoryEntry>& entries);
    // The same lines for the report's template, one field per column: Masa, NamaLogin,
    // Stesen, IDMurid, NamaMurid, Kelas, KodMP, Lama, Baru, Tindakan.
    static DataSet dataSet(const QList<MarkHistoryEntry>& entries);
    // The same as lines of text, the columns separated by two spaces, for a terminal.
    static QStringList lines(const QList<MarkHistoryEntry>& entries);
    static QString noRowsMessage(const QString& test)
    {
        return QStringLiteral("Tiada perubahan markah direkodkan bagi ujian %1.").arg(test);
    }
};

} // namespace markora
