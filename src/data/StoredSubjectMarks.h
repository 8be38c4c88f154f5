#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace markora {

class Tdata;

// The mark and grade of one subject in one row of a test table as stored (a null QVariant:
// none), with the row's ID and its pupil (IDMurid, 0 where it is null).
struct StoredSubjectMark
{
    qint64 id = 0;
    qint64 pupilId = 0;
    QVariant mark;
    QVariant grade;
};

// The stored marks and grades of one subject for the rows with the given IDs, read in as few
// statements as the engine allows (one on the server, a bound array of the IDs; blocks of
// bound IDs on SQLite) and straight from the engine's own rows: what a save compares with
// before it writes. A row not in the table is not given. In no order. nullopt for a test
// name or code that breaks the rules, or a failed read.
std::optional<std::vector<StoredSubjectMark>> readStoredSubjectMarks(Tdata& data,
                                                                     const QString& test,
                                                                     const QString& code,
                                                                     const QList<qint64>& ids);

} // namespace markora
