#pragma once

namespace markora {

struct AppServices;
class Tdata;
struct LoginContext;
class Messenger;
class CursorControl;
class TestPickers;
class SubjectPickers;
class TestFileDialogs;

// The five test-file actions of the main window, after the action's gate has passed (the
// access level, and for the actions on an existing test the test picker and the refusal of
// exam level 2). Each returns true when it changed the database as asked.
class TestFileActions
{
public:
    TestFileActions(AppServices& services, TestPickers& tests, SubjectPickers& subjects,
                    TestFileDialogs& dialogs);

    // acCreateTest: the new-test dialog (it sets the current test and its description from
    // its fields on OK, whatever follows), the test name rule, the exam-level picker, the
    // subject picker, then the create-test routine with the result and subject columns.
    bool createTest();
    // acDeleteTest, on the current test chosen by the gate.
    bool deleteTest();
    // acChangeDescription: the description editor over the registry.
    void changeDescription();
    // acAddSubjects and acDeleteSubjects, on the current test chosen by the gate.
    bool addSubjects();
    bool removeSubjects();

private:
    Tdata& m_data;
    LoginContext& m_context;
    Messenger& m_messenger;
    CursorControl& m_cursor;
    TestPickers& m_tests;
    SubjectPickers& m_subjects;
    TestFileDialogs& m_dialogs;
};

} // namespace markora
