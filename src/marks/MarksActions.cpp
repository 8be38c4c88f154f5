#include "marks/MarksActions.h"

#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/SortPicker.h"
#include "core/SubjectPickers.h"
#include "core/Tdata.h"
#include "data/ResultStateStore.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "marks/MarksDialogs.h"
#include "marks/PupilMarksSession.h"
#include "marks/SubjectMarkBuffer.h"
#include "results/GradingScheme.h"

namespace markora {

namespace {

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
            row.grades << (!grades && e.mark.isNull() ? QVariant() : e.grade);
        }
        BusyCursor busy(m_services.cursor);
        ScopedTransaction transaction(m_services.data);
        QString error;
        if (!transaction.begin(&error))
            return failed(grades, error);
        const std::unique_ptr<TestRows::Writer> writer = m_rows.writer(
            codes,
            grades ? TestRows::Writer::Columns::Grades : TestRows::Writer::Columns::MarksAndGrades,
            1);
        if (!writer || !writer->add(row) || !writer->finish() ||
            !ResultStateStore::markOutOfDate(
                m_services.data, m_services.context.currentTest, m_services.context.loginName,
                grades ? ResultStateStore::gradesReason() : ResultStateStore::marksReason(),
                &error)) {
            error = writer && !writer->error().isEmpty() ? writer->error() : error;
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
    int prepared = 0;
    if (!transaction.begin() || !rows.prepareClass(ctx.chosenClass, nullptr, &prepared) ||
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
    const QHash<QString, QString> names = SubjectStore::namesByCode(m_services.data);
    busy.release();
    if (!scheme) {
        messenger.error(QStringLiteral("Gagal membaca senarai mata pelajaran."));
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
        for (const PupilMarks& p : *read) {
            set.appendRow(
                {p.pupilId, p.namaMurid, p.kelas, p.jantina, p.marks.value(0), p.grades.value(0)});
            rowOfPupil.insert(p.pupilId, p.id);
        }
        SubjectMarkBuffer buffer(*scheme, *code);
        for (const QString& message : buffer.fill(set))
            messenger.error(message);
        const QString caption = QStringLiteral("Edit Markah ") + ctx.currentTest +
                                QStringLiteral(" / ") + *code + QStringLiteral(" - ") +
                                names.value(*code) + QStringLiteral(" / Kelas ") + ctx.chosenClass;
        m_dialogs.editBySubject(caption, buffer,
                                [&] { return saveSubject(*code, buffer, rowOfPupil); });
    }
}

bool MarksActions::saveSubject(const QString& code, const SubjectMarkBuffer& buffer,
                               const QHash<qint64, qint64>& rowOfPupil)
{
    QList<RowMarks> write;
    const DataSet& rows = buffer.rows();
    for (int r = 0; r < rows.rowCount(); ++r)
        write << RowMarks{rowOfPupil.value(rows.value(r, QStringLiteral("ID")).toLongLong()),
                          {rows.value(r, QStringLiteral("Markah"))},
                          {rows.value(r, QStringLiteral("Gred"))}};
    return writeSubject(m_services, code, write);
}

QString MarksActions::marksReason()
{
    return ResultStateStore::marksReason();
}

bool MarksActions::writeSubject(AppServices& services, const QString& code,
                                const QList<RowMarks>& rows, const QString& reason)
{
    QList<RowMarks> write = rows;
    // No mark (never typed, cleared, emptied as wrong): both columns NULL.
    for (RowMarks& row : write)
        if (row.marks.value(0).isNull())
            row.grades = {QVariant()};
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
    if (!table.writeMarksAndGrades({code}, write,
                                   TestRows::engineRowsPerStatement(services.data)) ||
        (!write.isEmpty() &&
         !ResultStateStore::markOutOfDate(services.data, services.context.currentTest,
                                          services.context.loginName, reason))) {
        transaction.rollback();
        return failed();
    }
    if (!joined && !transaction.commit())
        return failed();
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
    const QHash<QString, QString> names = SubjectStore::namesByCode(m_services.data);
    const std::optional<DataSet> pupils =
        TestRows(m_services.data, ctx.currentTest).pupilsOfClass(ctx.chosenClass);
    busy.release();
    if (!scheme) {
        messenger.error(QStringLiteral("Gagal membaca senarai mata pelajaran."));
        return;
    }
    if (!pupils) {
        readFailed();
        return;
    }
    const bool grades = ctx.examLevel == 2;
    PupilSubjectBuffer buffer(*scheme, grades ? PupilSubjectBuffer::Kind::Grades
                                              : PupilSubjectBuffer::Kind::Marks);
    PupilRows rows(m_services, ctx.currentTest);
    PupilMarksSession session(*pupils, names, buffer, rows, messenger);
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
    if (transaction.begin())
        deleted = rows.deleteClass(ctx.chosenClass);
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
