#pragma once

#include "core/AppServices.h"

#include <QString>

namespace markora {

class SubjectPickers;
class ResultsDialogs;

// The results actions of the main window, after the action's gate has passed.
class ResultsActions
{
public:
    ResultsActions(AppServices& services, SubjectPickers& subjects, ResultsDialogs& dialogs);

    // acModifySubjects (gate: level 4): the subject window over matapelajaran$; when a
    // character key was typed in its grid, the reminder that grades follow new bounds only
    // when re-graded. True when the window was shown.
    bool modifySubjects();
    // acProcessMarks (gate: level 2, the test picker, the refusal of exam level 2): the
    // subjects of the current test (TfrmPilihMPelEx); Batal or nothing ticked ends without a
    // message; then every row of the test re-graded for the chosen subjects (MarkRegrader).
    // True when the re-grading was committed.
    bool processMarks();
    // acModifyPositionSetting (gate: level 4): TfrmSettingKedudukan over the stored setting
    // ("Gagal membuka fail." when it cannot be read: the lists hold their headings only);
    // OK stores it (RankingSettingEditor::store, which always ends with the reminder),
    // closing otherwise stores nothing. True when the setting was stored.
    bool modifyPositionSetting();
    // acSetGradeDescriptions (gate: level 4, the exam-level picker, the refusal of exam
    // level 2): TfrmSetKeteranganGred over the descriptions of the school test; OK stores the
    // current row, closing otherwise drops a change not stored. True when the window was
    // shown.
    bool setGradeDescriptions();

    // acProcessResults (gate: level 2, the test picker): first the completeness check of
    // every class of the test (Completeness); when something is missing its table is shown
    // (ResultsDialogs::confirmIncomplete), and "Batal" ends without a message. Then, under
    // the progress window
    // ("Mengira..") every row of the current test is computed; a school test's pupils are
    // then ranked ("Mencari kedudukan..") and the results and positions written together in
    // one transaction (ResultProcessor). "Tamat memproses fail " and the test's name close it.
    // A computation that fails changes nothing and is said alone ("Transaksi gagal"). When it
    // failed before its rows were written (a compulsory subject without its grade column, a
    // failed read), a school test is then still ranked on its results as stored
    // (RankingProcessor), whose own failure is said too ("Transaksi gagal."); a failed write
    // already held the positions. True when the computation was committed.
    bool processResults();
    // Rows written by one statement of the processing; 0 (the default): the processors' own
    // (the computation's follows the engine, see ResultProcessor).
    void setRowsPerStatement(int rows) { m_rowsPerStatement = rows < 1 ? 1 : rows; }
    int rowsPerStatement() const { return m_rowsPerStatement; }

    static QString computingStatus() { return QStringLiteral("Mengira.."); }
    static QString rankingStatus() { return QStringLiteral("Mencari kedudukan.."); }
    static QString processedMessage(const QString& testName)
    {
        return QStringLiteral("Tamat memproses fail ") + testName;
    }

    static QString changedReminder()
    {
        return QStringLiteral("Pindaan dikesan. Jika setting had-had gred\rtelah diubah anda mesti "
                              "memproses semula gred mata\r"
                              "pelajaran murid supaya gred baru diperolehi.");
    }

private:
    AppServices& m_services;
    SubjectPickers& m_subjects;
    ResultsDialogs& m_dialogs;
    int m_rowsPerStatement = 0;
};

} // namespace markora
