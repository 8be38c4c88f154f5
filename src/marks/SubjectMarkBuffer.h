#pragma once

#include "core/DataSet.h"
#include "marks/MarkEntryRule.h"
#include "marks/MarkPaste.h"

#include <QStringList>

namespace markora {

// The class's marks of one subject while they are typed: one row per pupil with the fields
// ID, NamaMurid, Kelas, Jantina, Markah and Gred. Rows come in once, when the window opens;
// no row can be added after that. Every row stored goes through the mark rule, with a wrong
// mark emptied, also while the rows come in, so the grades shown are those of the bounds of
// now and a stored 085 shows as 85.
class SubjectMarkBuffer
{
public:
    static const QStringList& fieldNames();

    SubjectMarkBuffer(const GradingScheme& scheme, const QString& code);

    // Copies the rows read for the class (field names in any case; a missing field stays
    // null) and stores each. Returns the messages of the wrong marks met, in row order.
    QStringList fill(const DataSet& rows);

    // The rows as the window shows them.
    const DataSet& rows() const { return m_rows; }
    int rowCount() const { return m_rows.rowCount(); }
    // A row's pupil (ID), its mark after the rule and its grade (null: none).
    qint64 pupilId(int row) const;
    Mark mark(int row) const { return m_marks.value(row); }
    QVariant grade(int row) const;
    QString code() const { return m_code; }

    // Stores a typed mark into a row; the message to show, empty when the mark was valid.
    // A cleared cell (null or empty text) is no mark.
    QString storeMark(int row, const QVariant& typed);
    // Stores `values` into the rows from `fromRow` down, each through the mark rule; a wrong
    // one leaves its row without a mark. An empty value clears the row's mark.
    MarkPaste::Outcome paste(int fromRow, const QStringList& values);

    // A mark differs from what the rows held when they came in (or were last saved).
    bool isModified() const;
    // The marks as they are now have been saved.
    void markSaved();

private:
    QString m_code;
    MarkEntryRule m_rule;
    DataSet m_rows;
    QList<Mark> m_marks; // each row's mark, as m_rows shows it
    QList<Mark> m_saved; // each row's mark when it came in or was last saved
};

} // namespace markora
