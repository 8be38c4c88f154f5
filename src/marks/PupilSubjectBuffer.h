#pragma once

#include "core/DataSet.h"
#include "marks/MarkEntryRule.h"
#include "marks/MarkPaste.h"

#include <optional>
#include <QHash>

namespace markora {

// One pupil's subjects of a test while they are typed: one row per subject column of his
// row of the test table, in Kod order, with the fields Kod, NamaMPel, Markah and Gred.
//   Marks:  a typed mark goes through the mark rule; a wrong one is refused and stays in its
//           row as typed (the row is then in editing) until it is corrected;
//   Grades: the grade of the real examination is typed directly; there is no rule.
class PupilSubjectBuffer
{
public:
    enum class Kind
    {
        Marks,
        Grades
    };

    struct Entry
    {
        QString code;
        Mark mark;      // Marks: the mark after the rule; Grades: none (marks are not written)
        QVariant grade; // null: no grade
    };

    static const QStringList& fieldNames();

    PupilSubjectBuffer(const GradingScheme& scheme, Kind kind);

    // Loads the pupil's row of the test table (its first row; all columns, names in any case):
    // a row per subject column found by the column name rule, named from `subjectNames` (code
    // -> MataPelajaran; an unknown code gets an empty name). In the mark window every loaded
    // row is stored through the rule, so grades follow the bounds of now; the messages of
    // wrong stored marks are returned in Kod order (such a mark stays, in editing).
    QStringList load(const DataSet& testRow, const QHash<QString, QString>& subjectNames);
    void clear();

    const DataSet& rows() const { return m_rows; }
    int rowCount() const { return m_rows.rowCount(); }
    Kind kind() const { return m_kind; }

    // Marks: stores a typed mark (null or empty text: no mark). A refused mark stays in the
    // row as typed and the row stays in editing.
    MarkEntryRule::Outcome storeMark(int row, const QVariant& typed);
    // Grades: stores what was typed, upper case; null or empty: no grade.
    void storeGrade(int row, const QVariant& typed);
    // Stores `values` into the rows from `fromRow` down: marks through the mark rule, grades
    // when they are one of A to E, R and T (either case). A refused value leaves its row
    // empty; an empty value clears it.
    MarkPaste::Outcome paste(int fromRow, const QStringList& values);

    // A mark or grade differs from what was loaded.
    bool isModified() const;

    // The row whose wrong mark is still in editing, if any.
    std::optional<int> editingRow() const { return m_editing; }
    // Before the pupil is left: stores the row still in editing again, then every other row
    // that holds a refused mark (several may come in with the pupil's stored row). Empty when
    // the pupil may be left; otherwise the message to show, the row in editing is the one
    // refused, and the pupil stays.
    QString finishEditing();

    // What a save writes, in Kod order (after finishEditing has allowed the pupil to be left).
    QList<Entry> entries() const;

private:
    Kind m_kind;
    MarkEntryRule m_rule;
    DataSet m_rows;        // as the window shows them; a refused mark as it was typed
    QList<bool> m_refused; // Marks: a row whose mark the rule refused
    QList<Mark> m_marks;   // Marks: each row's mark after the rule (none while refused)
    std::optional<int> m_editing;
    // A row's mark and grade as the window shows them.
    struct Shown
    {
        QVariant mark;
        QVariant grade;
    };
    QList<Shown> shown() const;

    QList<Shown> m_loaded; // the rows as they were loaded
};

} // namespace markora
