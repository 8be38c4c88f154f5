#include "testfiles/TestFileActions.h"

#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/SqlNames.h"
#include "core/SubjectPickers.h"
#include "core/TestPickers.h"
#include "testfiles/TestDescriptionTable.h"
#include "testfiles/TestFileDialogs.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestSubjects.h"
#include "testfiles/TestTableDdl.h"

namespace markora {

TestFileActions::TestFileActions(AppServices& services, TestPickers& tests,
                                 SubjectPickers& subjects, TestFileDialogs& dialogs)
    : m_data(services.data), m_context(services.context), m_messenger(services.messenger),
      m_cursor(services.cursor), m_tests(tests), m_subjects(subjects), m_dialogs(dialogs)
{
}

bool TestFileActions::createTest()
{
    const TestFileDialogs::NewTest input = m_dialogs.askNewTest();
    if (!input.accepted)
        return false;
    // The dialog's OK: an empty name is reported, and the fields become current either way.
    if (input.name.isEmpty())
        m_messenger.error(TestFileStore::nameMissingMessage());
    m_context.currentTest = input.name;
    m_context.currentTestDescription = input.description;
    if (m_context.currentTest.isEmpty())
        return false;

    // A name the engines keep for themselves is refused like a name that breaks the rule.
    if (!SqlNames::isTestName(m_context.currentTest) ||
        SqlNames::isReservedTestName(m_context.currentTest)) {
        m_messenger.error(TestFileStore::nameRuleMessage());
        return false;
    }
    const std::optional<ExamLevel> level = m_tests.pickExamLevel();
    if (!level)
        return false;
    m_context.examLevel = *level;
    const std::optional<QStringList> codes = m_subjects.pickSubjects();
    if (!codes)
        return false;

    // No subject ticked: a test with the result columns only.
    const QStringList definitions =
        TestTableDdl::resultColumnDefinitions() + TestTableDdl::subjectColumnDefinitions(*codes);
    BusyCursor busy(m_cursor);
    if (!TestFileStore(m_data, m_messenger)
             .create(m_context.currentTest, definitions, m_context.currentTestDescription, *level))
        return false;
    busy.release();
    m_messenger.information(TestFileStore::createdMessage());
    return true;
}

bool TestFileActions::deleteTest()
{
    if (m_context.currentTest.isEmpty())
        return false;
    return TestFileStore(m_data, m_messenger).remove(m_context.currentTest);
}

void TestFileActions::changeDescription()
{
    TestDescriptionTable table(m_data, m_messenger);
    if (!table.open())
        return; // the table has said why
    m_dialogs.editDescriptions(table);
    table.close(); // drops a change that was not stored
}

bool TestFileActions::addSubjects()
{
    TestSubjects subjects(m_data, m_messenger);
    subjects.setLogin(m_context.loginName);
    const QString test = m_context.currentTest;
    QStringList codes;
    Result<QList<ChoiceItem>> read = subjects.items(test, &codes);
    if (!read) {
        m_messenger.error(read.error().message);
        return false;
    }
    QStringList listed = choiceTexts(*read);
    listed.sort(); // the window keeps it sorted
    const QList<ChoiceItem> addable = subjects.addableItems(codes);
    if (addable.isEmpty())
        m_messenger.error(TestSubjects::noneAddableMessage(test));
    const std::optional<QStringList> ticked = m_dialogs.askSubjectsToAdd(listed, addable);
    if (!ticked)
        return false;
    BusyCursor busy(m_cursor);
    return subjects.confirmAdd(test, addable, *ticked) == TestSubjects::Outcome::Changed;
}

bool TestFileActions::removeSubjects()
{
    TestSubjects subjects(m_data, m_messenger);
    subjects.setLogin(m_context.loginName);
    const QString test = m_context.currentTest;
    Result<QList<ChoiceItem>> read = subjects.items(test);
    if (!read) {
        m_messenger.error(read.error().message);
        return false;
    }
    QList<ChoiceItem> items = std::move(read).value();
    sortByText(items); // the check list is kept sorted
    const std::optional<QStringList> ticked = m_dialogs.askSubjectsToRemove(items);
    if (!ticked)
        return false;
    BusyCursor busy(m_cursor);
    return subjects.confirmRemove(test, items, *ticked) == TestSubjects::Outcome::Changed;
}

} // namespace markora
