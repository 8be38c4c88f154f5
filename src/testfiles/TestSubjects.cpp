#include "testfiles/TestSubjects.h"

#include "core/Messenger.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/MarkHistoryStore.h"
#include "data/ResultStateStore.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "testfiles/TestFileTransaction.h"
#include "testfiles/TestTableDdl.h"

#include <QHash>

namespace markora {

TestSubjects::TestSubjects(Tdata& data, Messenger& messenger) : m_data(data), m_messenger(messenger)
{
}

Result<QList<ChoiceItem>> TestSubjects::items(const QString& testName, QStringList* codes)
{
    if (codes)
        codes->clear();
    // Tdata reads only a name that passes the test name rule.
    const QStringList columns = m_data.columnNames(testName);
    QStringList found;
    for (const QString& column : columns)
        if (SqlNames::isMarkColumn(column))
            found << SqlNames::subjectCodeOf(column);
    if (found.isEmpty())
        return QList<ChoiceItem>();

    const Result<QHash<QString, QString>> names = SubjectStore::namesByCode(m_data);
    if (!names)
        return names.error();

    QList<ChoiceItem> out;
    for (const QString& code : found)
        out << ChoiceItem{code, code + QStringLiteral(" - ") + names->value(code)};
    if (codes)
        *codes = found;
    return out;
}

QList<ChoiceItem> TestSubjects::addableItems(const QStringList& excludedCodes)
{
    QList<ChoiceItem> out;
    for (const Subject& s : SubjectStore::all(m_data).value_or(QList<Subject>()))
        if (!excludedCodes.contains(s.kod))
            out << ChoiceItem{s.kod, s.kod + QStringLiteral(" - ") + s.nama};
    return out;
}

bool TestSubjects::recordDropped(const QString& testName, const QStringList& codes)
{
    // Read under the table's write lock, so a mark saved meanwhile waits and is dropped too.
    const std::optional<SubjectRows> rows = TestRows(m_data, testName).lockedSubjectsById(codes);
    if (!rows)
        return false;
    QList<MarkChange> dropped;
    for (int row = 0; row < rows->rowCount(); ++row)
        for (int c = 0; c < rows->codes().size(); ++c) {
            const StoredText mark = rows->mark(row, c);
            const StoredText grade = rows->grade(row, c);
            if (!mark.isNull() || !grade.isNull())
                dropped << MarkChange{rows->pupilId(row), rows->codes().at(c), mark.toVariant(),
                                      grade.toVariant(),  QVariant(),          QVariant()};
        }
    return MarkHistoryStore::record(m_data, m_login, testName, MarkChangeAction::SubjectRemoval,
                                    dropped);
}

bool TestSubjects::change(const QString& testName, const QStringList& codes, bool adding)
{
    const TestTableDdl sql(m_data.dialect());
    QStringList statements;
    for (const QString& code : codes) {
        const auto first =
            adding
                ? sql.addColumn(testName, SqlNames::markColumn(code) + QStringLiteral(" char(3)"))
                : sql.dropColumn(testName, SqlNames::markColumn(code));
        const auto second =
            adding
                ? sql.addColumn(testName, SqlNames::gradeColumn(code) + QStringLiteral(" char(1)"))
                : sql.dropColumn(testName, SqlNames::gradeColumn(code));
        if (!first || !second) {
            statements.clear(); // a name that breaks a rule: nothing is sent
            break;
        }
        statements << *first << *second;
    }

    bool ok = !statements.isEmpty();
    if (ok) {
        // One test-file routine at a time on every workstation (a test being deleted meanwhile).
        TestFileTransaction transaction(m_data);
        ok = transaction.begin();
        if (ok && !adding)
            ok = recordDropped(testName, codes);
        for (int i = 0; ok && i < statements.size(); ++i)
            ok = bool(SqlStatement::exec(m_data, statements.at(i)));
        ok = ok &&
             ResultStateStore::markOutOfDate(m_data, testName, m_login,
                                             adding ? ResultStateStore::subjectsAddedReason()
                                                    : ResultStateStore::subjectsRemovedReason());
        ok = ok && transaction.commit(); // otherwise rolled back when it leaves scope
    }
    if (!ok)
        m_messenger.error(adding ? addFailedMessage() : removeFailedMessage());
    return ok;
}

bool TestSubjects::add(const QString& testName, const QStringList& codes)
{
    return change(testName, codes, true);
}

bool TestSubjects::remove(const QString& testName, const QStringList& codes)
{
    return change(testName, codes, false);
}

TestSubjects::Outcome TestSubjects::confirmAdd(const QString& testName,
                                               const QList<ChoiceItem>& checkList,
                                               const QStringList& ticked)
{
    if (checkList.isEmpty())
        return Outcome::NothingToDo;
    if (ticked.isEmpty()) {
        m_messenger.error(pickToAddMessage(testName));
        return Outcome::NothingTicked;
    }
    if (!m_messenger.confirmOk(addQuestion(int(ticked.size()))))
        return Outcome::Declined;
    if (!add(testName, choiceCodesOfTexts(checkList, ticked)))
        return Outcome::Failed;
    m_messenger.information(changedMessage());
    return Outcome::Changed;
}

TestSubjects::Outcome TestSubjects::confirmRemove(const QString& testName,
                                                  const QList<ChoiceItem>& checkList,
                                                  const QStringList& ticked)
{
    if (ticked.isEmpty()) {
        m_messenger.error(pickToRemoveMessage(testName));
        return Outcome::NothingTicked;
    }
    if (!m_messenger.confirmOk(removeQuestion(int(ticked.size()), testName)))
        return Outcome::Declined;
    if (!remove(testName, choiceCodesOfTexts(checkList, ticked)))
        return Outcome::Failed;
    m_messenger.information(changedMessage());
    return Outcome::Changed;
}

} // namespace markora
