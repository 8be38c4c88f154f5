#include "results/MarkRegrader.h"

#include "core/CursorControl.h"
#include "core/Messenger.h"
#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/Tdata.h"
#include "data/MarkHistoryStore.h"
#include "data/MarkWriter.h"
#include "data/ResultStateStore.h"
#include "data/TestRows.h"
#include "results/GradingScheme.h"
#include "results/MarkToGrade.h"

#include <vector>

namespace markora {

MarkRegrader::MarkRegrader(Tdata& data, Messenger& messenger, CursorControl& cursor,
                           ProgressFactory& progress)
    : m_data(data), m_messenger(messenger), m_cursor(cursor), m_progress(progress)
{
}

int MarkRegrader::rowsPerStatement() const
{
    return m_rowsPerStatement > 0 ? m_rowsPerStatement : TestRows::engineRowsPerStatement(m_data);
}

MarkRegrader::Outcome MarkRegrader::run(const QString& testName, const QStringList& chosen)
{
    m_rows = 0;
    QStringList codes;
    for (const QString& code : chosen)
        if (SqlNames::isSubjectCode(code) && !codes.contains(code))
            codes << code;
    const TestRows table(m_data, testName);
    if (!table.valid() || codes.isEmpty()) {
        m_messenger.error(readFailedMessage(testName));
        return Outcome::ReadFailed;
    }

    BusyCursor busy(m_cursor);
    auto fail = [&](const QString& message, Outcome outcome) {
        busy.release();
        m_messenger.error(m_data.connectionLost() ? Tdata::lostConnectionMessage() : message);
        return outcome;
    };

    QString error;
    const std::optional<GradingScheme> scheme = GradingScheme::load(m_data, &error);
    if (!scheme)
        return fail(subjectsFailedMessage(), Outcome::ReadFailed);

    ScopedTransaction transaction(m_data);
    if (!transaction.begin(&error))
        return fail(beginFailedMessage(), Outcome::NotStarted);

    // The rows are read inside the transaction, the table locked for writing first, so that
    // what is written is what was read and a mark saved meanwhile elsewhere waits. The
    // progress window comes up while the server reads.
    std::unique_ptr<Progress> progress;
    const std::optional<SubjectRows> read = table.lockedSubjectsById(codes, [&] {
        progress = m_progress.create();
        progress->setStatus(QString());
    });
    if (!read) {
        progress.reset();
        transaction.rollback();
        return fail(readFailedMessage(testName), Outcome::ReadFailed);
    }
    const SubjectRows& stored = *read;
    const int rows = stored.rowCount();
    m_rows = rows;

    std::unique_ptr<MarkWriter> writer =
        MarkWriter::open(m_data, testName, codes, MarkWriter::Columns::Grades,
                         qMin(rowsPerStatement(), qMax(rows, 1)));
    auto writeFailed = [&] {
        progress.reset();
        transaction.rollback();
        writer.reset(); // after the rollback: the server frees the statement only then
        return fail(writeFailedMessage(), Outcome::WriteFailed);
    };
    if (!writer)
        return writeFailed();

    // The bounds of each code, looked up once.
    std::vector<const SubjectBounds*> bounds;
    for (const QString& code : codes)
        bounds.push_back(scheme->find(code));
    std::vector<StoredText> grades(size_t(codes.size()));
    std::vector<QByteArray> codeTexts;
    for (const QString& code : codes)
        codeTexts.push_back(code.toUtf8());
    MarkChangeRows changes;
    int changedRows = 0;
    for (int row = 0; row < rows; ++row) {
        // The progress window lets pending window messages run as the loop goes (at most every
        // few milliseconds: running them costs more than grading a row).
        progress->step();
        bool changed = false;
        for (int c = 0; c < codes.size(); ++c) {
            const StoredText mark = stored.mark(row, c);
            const StoredText was = stored.grade(row, c);
            // A missing mark counts as empty (not null).
            const QByteArrayView text = mark.isNull() ? QByteArrayView("", 0) : mark.bytes();
            const std::optional<MarkGrade> grade =
                markToGrade(bounds[size_t(c)], text.data(), text.size());
            // No grade defined: the stored one stays.
            grades[size_t(c)] =
                grade ? (*grade == MarkGrade::Null ? StoredText() : StoredText(gradeText(*grade)))
                      : was;
            if (!(grades[size_t(c)] == was)) {
                changed = true;
                changes.add(stored.pupilId(row), codeTexts[size_t(c)], mark, was, mark,
                            grades[size_t(c)]);
            }
        }
        // A row whose grades are what they were is not written again (as a record editor
        // writes only what changed).
        if (changed && !writer->add(stored.id(row), grades.data()))
            return writeFailed();
        changedRows += changed ? 1 : 0;
        progress->rowDone(row + 1, rows);
    }
    if (!writer->finish() ||
        !MarkHistoryStore::record(m_data, m_login, testName, MarkChangeAction::Regrade, changes))
        return writeFailed();
    writer.reset();
    if (changedRows > 0 && !ResultStateStore::markOutOfDate(m_data, testName, m_login,
                                                            ResultStateStore::regradeReason())) {
        progress.reset();
        transaction.rollback();
        return fail(writeFailedMessage(), Outcome::WriteFailed);
    }

    progress.reset();
    if (!transaction.commit(&error))
        return fail(commitFailedMessage(), Outcome::CommitFailed);
    busy.release();
    m_messenger.information(doneMessage(rows));
    return Outcome::Done;
}

} // namespace markora
