#include "marks/MarksActions.h"

#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/SortPicker.h"
#include "core/SubjectPickers.h"
#include "core/Tdata.h"
#include "data/MarkWriter.h"
#include "data/ResultStateStore.h"
#include "data/RowPreparation.h"
#include "data/StoredSubjectMarks.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "marks/MarksDialogs.h"
#include "marks/PupilMarksSession.h"
#include "marks/SubjectMarkBuffer.h"
#include "results/GradingScheme.h"

namespace markora {

namespace {

// A text as the trail compares it: no mark and an empty one are the same.
bool sameText(const QVariant& a, const QVariant& b)
{
    const bool emptyA = a.isNull() || a.toString().isEmpty();
    const bool emptyB = b.isNull() || b.toString().isEmpty();
    return emptyA == emptyB && (emptyA || a.toString() == b.toString());
}

// The marks and grades of `rows` that are there, each going to none.
QList<MarkChange> cleared(const QList<PupilMarks>& rows, const QStringList& codes)
{
    QList<MarkChange> changes;
    for (const PupilMarks& p : rows)
        for (int c = 0; c < codes.size(); ++c)
            if (!p.marks.value(c).isNull() || !p.grades.value(c).isNull())
                changes << MarkChange{p.pupilId,         codes.at(c), p.marks.value(c),
                                      p.grades.value(c), QVariant(),  QVariant()};
    return changes;
}

// What the trail is told of a class's rows about to be deleted (`orphans`: the rows of
// pupils no longer in the register, in every class): read within the caller's transaction,
// with the test table locked so that nothing changes them before they go. nullopt when they
// cannot be read.
std::optional<QList<MarkChange>> rowsGoing(const TestRows& rows, const QString& classCode,
                                           bool orphans)
{
    const std::optional<QStringList> codes = rows.subjectCodes();
    if (!codes || !rows.lockForWriting())
        return std::nullopt;
    if (codes->isEmpty())
        return QList<MarkChange>();
    const std::optional<QList<PupilMarks>> going =
        orphans ? rows.orphanRows(*codes) : rows.rowsOfClass(classCode, *codes);
    if (!going)
        return std::nullopt;
    return cleared(*going, *codes);
}

// A pupil's row of the test table, read and written for entry by pupil: each save is one
// transaction.
class PupilRows : public PupilMarksSession::Rows
{
public:
    PupilRows(AppServices& services, const QString& test)
        : m_services(services), m_rows(services.data, test)
    {
    }

    std::optional<DataSet> load(qint64 pupil) override
    {
        BusyCursor busy(m_services.cursor);
        std::optional<DataSet> row = m_rows.rowOfPupil(pupil);
        if (row && !row->isEmpty())
            m_rowIds.insert(pupil, row->value(0, QStringLiteral("ID")).toLongLong());
        return row;
    }

    std::optional<QString> save(qint64 pupil, PupilSubjectBuffer::Kind kind,
                                const QList<PupilSubjectBuffer::Entry>& entries) override
    {
        const bool grades = kind == PupilSubjectBuffer::Kind::Grades;
        if (!m_rowIds.contains(pupil))
            return failed(grades, QString());
        RowMarks row{m_rowIds.value(pupil), {}, {}};
        QStringList codes;
        for (const PupilSubjectBuffer::Entry& e : entries) {
            codes << e.code;
            // No mark: mark and grade both NULL (marks); no grade: NULL (grades).
            if (!grades)
                row.marks << e.mark;
            row.grades << (!grades && e.mark.isNone() ? QVariant() : e.grade);
        }
        BusyCursor busy(m_services.cursor);
        ScopedTransaction transaction(m_services.data);
        QString error;
        if (!transaction.begin(&error))
            return failed(grades, error);
        // What the row holds now, for the trail: read under the table's write lock.
        std::optional<QList<PupilMarks>> stored;
        if (m_rows.lockForWriting(&error))
            stored = m_rows.rowsWithIds({row.id}, codes);
        if (!stored || stored->size() != 1) {
            transaction.rollback();
            return failed(grades, error);
        }
        const std::unique_ptr<MarkWriter> writer = MarkWriter::open(
            m_rows.data(), m_rows.testName(), codes,
            grades ? MarkWriter::Columns::Grades : MarkWriter::Columns::MarksAndGrades, 1);
        if (!writer || !writer->add(row) || !writer->finish() ||
            !ResultStateStore::markOutOfDate(
                m_services.data, m_services.context.currentTest, m_services.context.loginName,
                grades ? ResultStateStore::gradesReason() : ResultStateStore::marksReason(),
                &error)) {
            error = writer && !writer->error().isEmpty() ? writer->error() : error;
            transaction.rollback();
            return failed(grades, error);
        }
        const PupilMarks& was = stored->constFirst();
        QList<MarkChange> changes;
        for (int c = 0; c < codes.size(); ++c)
            changes << MarkChange{was.pupilId,
                                  codes.at(c),
                                  was.marks.value(c),
                                  was.grades.value(c),
                                  grades ? was.marks.value(c) : row.marks.value(c).toVariant(),
                                  row.grades.value(c)};
        if (!MarkHistoryStore::record(
                m_services.data, m_services.context.loginName, m_services.context.currentTest,
                grades ? MarkChangeAction::GradeWindow : MarkChangeAction::PupilWindow, changes,
                &error)) {
            transaction.rollback();
            return failed(grades, error);
        }
        if (!transaction.commit(&error))
            return failed(grades, error);
        return std::nullopt;
    }

private:
    std::optional<QString> failed(bool grades, const QString& error) const
    {
        if (m_services.data.connectionLost())
            return Tdata::lostConnectionMessage();
        QString text = MarksActions::saveFailedMessage();
        // The grades of the real examination: the engine's own words as detail.
        if (grades && !error.isEmpty())
            text += QStringLiteral("\r\r") + error;
        return text;
    }

    AppServices& m_services;
    TestRows m_rows;
    QHash<qint64, qint64> m_rowIds; // pupil -> his row of the test table
};

} // namespace

MarksActions::MarksActions(AppServices& services, SortPicker& sortPicker,
                           SubjectPickers& subjectPickers, MarksDialogs& dialogs)
    : m_services(services), m_sortPicker(sortPicker), m_subjectPickers(subjectPickers),
      m_dialogs(dialogs)
{
}

void MarksActions::readFailed()
{
    m_services.messenger.error(m_services.data.connectionLost()
                                   ? Tdata::lostConnectionMessage()
                                   : readFailedMessage(m_services.context.currentTest));
}

std::optional<int> MarksActions::classRows(const TestRows& rows)
{
    BusyCursor busy(m_services.cursor);
    const std::optional<int> n = rows.countOfClass(m_services.context.chosenClass);
    busy.release();
    if (!n)
        readFailed();
    return n;
}

MarksActions::Prepared MarksActions::prepareRows()
{
    const LoginContext& ctx = m_services.context;
    Messenger& messenger = m_services.messenger;
    const TestRows rows(m_services.data, ctx.currentTest);
    const std::optional<int> existing = classRows(rows);
    if (!existing)
        return Prepared::Failed;
    if (*existing == 0 && !messenger.confirmOk(buildQuestion()))
        return Prepared::Cancelled;

    ScopedTransaction transaction(m_services.data);
    BusyCursor busy(m_services.cursor);
    std::optional<QList<MarkChange>> orphans;
    int prepared = 0;
    if (transaction.begin())
        orphans = rowsGoing(rows, ctx.chosenClass, true);
    if (!orphans ||
        !RowPreparation(m_services.data, ctx.currentTest)
             .prepareClass(ctx.chosenClass, nullptr, &prepared) ||
        !MarkHistoryStore::record(m_services.data, ctx.loginName, ctx.currentTest,
                                  MarkChangeAction::RowDeletion, *orphans) ||
        (prepared > 0 &&
         !ResultStateStore::markOutOfDate(m_services.data, ctx.currentTest, ctx.loginName,
                                          ResultStateStore::rowsPreparedReason()))) {
        transaction.rollback();
        busy.release();
        messenger.error(prepareFailedMessage());
        return Prepared::Failed;
    }
    busy.release();
    if (!transaction.commit()) {
        messenger.error(prepareFailedMessage());
        return Prepared::CommitFailed;
    }
    return Prepared::Ready;
}

void MarksActions::editMarkahBySubject()
{
    LoginContext& ctx = m_services.context;
    Messenger& messenger = m_services.messenger;
    const std::optional<SortOrder> order = m_sortPicker.pickSortOrder();
    if (!order)
        return;
    if (prepareRows() != Prepared::Ready)
        return;
    BusyCursor busy(m_services.cursor);
    const std::optional<GradingScheme> scheme = GradingScheme::load(m_services.data);
    const Result<QHash<QString, QString>> names = SubjectStore::namesByCode(m_services.data);
    busy.release();
    if (!scheme || !names) {
        messenger.error(SubjectStore::readFailedMessage());
        return;
    }
    const TestRows rows(m_services.data, ctx.currentTest);
    for (;;) {
        const std::optional<QString> code = m_subjectPickers.pickOneSubject(ctx);
        if (!code || code->isEmpty())
            return;
        ctx.chosenSubject = *code;
        busy.acquire();
        const std::optional<QList<PupilMarks>> read =
            rows.rowsOfClass(ctx.chosenClass, {*code}, *order);
        busy.release();
        if (!read) {
            readFailed();
            return;
        }
        DataSet set(SubjectMarkBuffer::fieldNames());
        QHash<qint64, qint64> rowOfPupil;
        LoadedMarks loaded;
        for (const PupilMarks& p : *read) {
            set.appendRow(
                {p.pupilId, p.namaMurid, p.kelas, p.jantina, p.marks.value(0), p.grades.value(0)});
            rowOfPupil.insert(p.pupilId, p.id);
            loaded.insert(p.id, LoadedMark{p.marks.value(0), p.grades.value(0)});
        }
        SubjectMarkBuffer buffer(*scheme, *code);
        for (const QString& message : buffer.fill(set))
            messenger.error(message);
        const QString caption = QStringLiteral("Edit Markah ") + ctx.currentTest +
                                QStringLiteral(" / ") + *code + QStringLiteral(" - ") +
                                names->value(*code) + QStringLiteral(" / Kelas ") + ctx.chosenClass;
        m_dialogs.editBySubject(caption, buffer,
                                [&] { return saveSubject(*code, buffer, rowOfPupil, loaded); });
    }
}

bool MarksActions::saveSubject(const QString& code, const SubjectMarkBuffer& buffer,
                               const QHash<qint64, qint64>& rowOfPupil, LoadedMarks& loaded)
{
    QList<RowMarks> write;
    for (int r = 0; r < buffer.rowCount(); ++r)
        write << RowMarks{rowOfPupil.value(buffer.pupilId(r)), {buffer.mark(r)}, {buffer.grade(r)}};
    return writeSubject(m_services, code, write, MarkChangeAction::Grid, &loaded);
}

QString MarksActions::marksReason()
{
    return ResultStateStore::marksReason();
}

bool MarksActions::writeSubject(AppServices& services, const QString& code,
                                const QList<RowMarks>& rows, MarkChangeAction action,
                                LoadedMarks* loaded)
{
    QList<RowMarks> write = rows;
    QList<qint64> ids;
    // No mark (never typed, cleared, emptied as wrong): both columns NULL.
    for (RowMarks& row : write) {
        if (row.marks.value(0).isNone())
            row.grades = {QVariant()};
        ids << row.id;
    }
    auto failed = [&] {
        services.messenger.error(services.data.connectionLost() ? Tdata::lostConnectionMessage()
                                                                : saveFailedMessage());
        return false;
    };
    BusyCursor busy(services.cursor);
    // Within a transaction the caller holds, the rows are written in it and the caller
    // commits (or rolls back after a failure).
    const bool joined = services.data.inTransaction();
    ScopedTransaction transaction(services.data);
    if (!joined && !transaction.begin())
        return failed();
    const TestRows table(services.data, services.context.currentTest);
    // The stored values, read under the table's write lock: nothing changes them before the
    // commit.
    std::optional<std::vector<StoredSubjectMark>> read;
    if (table.lockForWriting())
        read = readStoredSubjectMarks(services.data, services.context.currentTest, code, ids);
    if (!read) {
        transaction.rollback();
        return failed();
    }
    QHash<qint64, const StoredSubjectMark*> stored;
    stored.reserve(qsizetype(read->size()));
    for (const StoredSubjectMark& p : *read)
        stored.insert(p.id, &p);

    QList<RowMarks> changed;
    QList<MarkChange> changes;
    QList<qint64> elsewhere;
    for (const RowMarks& row : write) {
        const StoredSubjectMark* now = stored.value(row.id);
        if (!now) // the row is gone (its pupil's marks deleted meanwhile): nothing to write
            continue;
        const QVariant mark = row.marks.value(0).toVariant();
        const QVariant grade = row.grades.value(0);
        const QVariant& storedMark = now->mark;
        const QVariant& storedGrade = now->grade;
        const auto unchangedFrom = [&](const QVariant& m, const QVariant& g) {
            return sameText(mark, m) && sameText(grade, g);
        };
        if (loaded && loaded->contains(row.id)) {
            const LoadedMark& was = loaded->value(row.id);
            if (unchangedFrom(was.mark, was.grade))
                continue;
            if (!sameText(storedMark, was.mark) || !sameText(storedGrade, was.grade)) {
                elsewhere << row.id;
                continue;
            }
        }
        if (unchangedFrom(storedMark, storedGrade))
            continue;
        changed << row;
        changes << MarkChange{now->pupilId, code, storedMark, storedGrade, mark, grade};
    }
    if (!elsewhere.isEmpty()) {
        // The pupils' names, in the grid's order, read only now that they are to be shown.
        const std::optional<QList<PupilMarks>> named = table.rowsWithIds(elsewhere, {code});
        transaction.rollback();
        if (!named)
            return failed();
        QHash<qint64, QString> names;
        for (const PupilMarks& p : *named)
            names.insert(p.id, p.namaMurid);
        QStringList pupils;
        for (const qint64 id : elsewhere)
            pupils << names.value(id);
        busy.release();
        services.messenger.error(changedElsewhereMessage(pupils));
        return false;
    }
    const QString reason =
        action == MarkChangeAction::Import ? ResultStateStore::importReason() : marksReason();
    if (!MarkWriter::writeMarksAndGrades(services.data, services.context.currentTest, {code},
                                         changed,
                                         TestRows::engineRowsPerStatement(services.data)) ||
        !MarkHistoryStore::record(services.data, services.context.loginName,
                                  services.context.currentTest, action, changes) ||
        (!changed.isEmpty() &&
         !ResultStateStore::markOutOfDate(services.data, services.context.currentTest,
                                          services.context.loginName, reason))) {
        transaction.rollback();
        return failed();
    }
    if (!joined && !transaction.commit())
        return failed();
    if (loaded)
        for (const RowMarks& row : changed)
            loaded->insert(row.id, LoadedMark{row.marks.value(0).toVariant(), row.grades.value(0)});
    return true;
}

void MarksActions::editMarkIndividual()
{
    const LoginContext& ctx = m_services.context;
    Messenger& messenger = m_services.messenger;
    // A failed commit still opens the window on the rows that were there.
    const Prepared prepared = prepareRows();
    if (prepared == Prepared::Cancelled || prepared == Prepared::Failed)
        return;
    BusyCursor busy(m_services.cursor);
    const std::optional<GradingScheme> scheme = GradingScheme::load(m_services.data);
    const Result<QHash<QString, QString>> names = SubjectStore::namesByCode(m_services.data);
    const std::optional<DataSet> pupils =
        TestRows(m_services.data, ctx.currentTest).pupilsOfClass(ctx.chosenClass);
    busy.release();
    if (!scheme || !names) {
        messenger.error(SubjectStore::readFailedMessage());
        return;
    }
    if (!pupils) {
        readFailed();
        return;
    }
    const bool grades = ctx.examLevel == ExamLevel::RealExamination;
    PupilSubjectBuffer buffer(*scheme, grades ? PupilSubjectBuffer::Kind::Grades
                                              : PupilSubjectBuffer::Kind::Marks);
    PupilRows rows(m_services, ctx.currentTest);
    PupilMarksSession session(*pupils, *names, buffer, rows, messenger);
    session.start();
    const QString caption =
        (grades ? QStringLiteral("Edit Gred ") : QStringLiteral("Edit Markah ")) + ctx.currentTest +
        QStringLiteral(" / Kelas ") + ctx.chosenClass;
    m_dialogs.editByPupil(caption, session, m_search);
}

void MarksActions::deleteMarks()
{
    const LoginContext& ctx = m_services.context;
    Messenger& messenger = m_services.messenger;
    const TestRows rows(m_services.data, ctx.currentTest);
    const std::optional<int> existing = classRows(rows);
    if (!existing)
        return;
    if (*existing == 0) {
        messenger.information(QStringLiteral("Markah bagi murid kelas ") + ctx.chosenClass +
                              QStringLiteral("\n\rtiada dalam ujian ") + ctx.currentTest);
        return;
    }
    if (!messenger.confirmOk(QStringLiteral("Pasti anda ingin menghapuskan semua markah\r\nmurid "
                                            "kelas ") +
                             ctx.chosenClass + QStringLiteral(" daripada ujian ") +
                             ctx.currentTest + QLatin1Char('?')))
        return;
    BusyCursor busy(m_services.cursor);
    ScopedTransaction transaction(m_services.data);
    std::optional<int> deleted;
    std::optional<QList<MarkChange>> going;
    if (transaction.begin())
        going = rowsGoing(rows, ctx.chosenClass, false);
    if (going && MarkHistoryStore::record(m_services.data, ctx.loginName, ctx.currentTest,
                                          MarkChangeAction::Delete, *going))
        deleted = RowPreparation(m_services.data, ctx.currentTest).deleteClass(ctx.chosenClass);
    if (deleted && *deleted > 0 &&
        !ResultStateStore::markOutOfDate(m_services.data, ctx.currentTest, ctx.loginName,
                                         ResultStateStore::rowsDeletedReason()))
        deleted.reset();
    if (!deleted) {
        transaction.rollback();
        busy.release();
        messenger.error(deleteFailedMessage());
        return;
    }
    if (!transaction.commit()) {
        busy.release();
        messenger.error(deleteFailedMessage());
        return;
    }
    busy.release();
    messenger.information(QString::number(*deleted) + QStringLiteral(" rekod dihapuskan."));
}

} // namespace markora
