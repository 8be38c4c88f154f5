#pragma once

#include "core/DataSet.h"
#include "marks/PupilSubjectBuffer.h"

#include <optional>

namespace markora {

class Messenger;

// Entry by pupil: the class's pupils one at a time, each with his subjects of the test. The
// current pupil is saved whenever the list moves (navigator, search, OK); a move that cannot
// save stays on the pupil:
//   marks:  a wrong mark still in editing shows its message again and the pupil stays;
//   either: a failed save says so and the pupil stays (his stored values are as they were).
class PupilMarksSession
{
public:
    // Where the pupils' rows come from and go to (the test table, in the program).
    class Rows
    {
    public:
        virtual ~Rows() = default;
        // The pupil's row of the test table (all columns); nullopt when it cannot be read.
        virtual std::optional<DataSet> load(qint64 pupil) = 0;
        // Writes the pupil's subjects (marks and grades, or grades only) in one transaction.
        // On failure the message to show; nullopt when saved.
        virtual std::optional<QString> save(qint64 pupil, PupilSubjectBuffer::Kind kind,
                                            const QList<PupilSubjectBuffer::Entry>& entries) = 0;
    };

    // `pupils`: ID, NamaMurid, NoSijilLahir, in NamaMurid order.
    PupilMarksSession(const DataSet& pupils, const QHash<QString, QString>& subjectNames,
                      PupilSubjectBuffer& buffer, Rows& rows, Messenger& messenger);

    // Loads the first pupil (nothing when the list is empty).
    void start();

    const DataSet& pupils() const { return m_pupils; }
    int current() const { return m_current; } // -1: no pupil
    int count() const { return m_pupils.rowCount(); }
    PupilSubjectBuffer& buffer() { return m_buffer; }

    // Saves the current pupil, then loads pupil `index`. False when the pupil stays.
    bool moveTo(int index);
    bool first() { return moveTo(0); }
    bool previous() { return moveTo(qMax(0, m_current - 1)); }
    bool next() { return moveTo(qMin(count() - 1, m_current + 1)); }
    bool last() { return moveTo(count() - 1); }
    // OK: the move to the next pupil, which saves the current one. True when the window may
    // close.
    bool finish();
    // The row of the first pupil whose name begins with `text`, without regard to case; -1
    // when none (the search of the window moves there).
    int firstMatch(const QString& text) const;

private:
    bool saveCurrent();
    void load(int index);

    DataSet m_pupils;
    QHash<QString, QString> m_subjectNames;
    PupilSubjectBuffer& m_buffer;
    Rows& m_rows;
    Messenger& m_messenger;
    int m_current = -1;
};

} // namespace markora
