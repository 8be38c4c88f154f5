#pragma once

#include "core/ClassPickers.h"
#include "core/GatePickers.h"
#include "core/SortPicker.h"
#include "core/SubjectPickers.h"

namespace markora {

class Messenger;
class Tdata;

// The pickers answered from the command line: the test named by the command, the exam level
// of --level, the subjects of --subjects, the classes of --classes and the order of --sort.
// Whatever a command does not name is cancelled.
class ArgumentPickers : public GatePickers,
                        public ClassPickers,
                        public SubjectPickers,
                        public SortPicker
{
public:
    ArgumentPickers(Tdata& data, Messenger& messenger) : m_data(data), m_messenger(messenger) {}

    QString testName;
    std::optional<ExamLevel> examLevel;
    QStringList subjectCodes;
    QStringList classCodes; // --classes
    QString markClass;      // --class of the marks commands
    SortOrder sortOrder;    // built from --sort; empty: the dialog confirmed with no choice
    // The result lists' dialog: the extra columns of --columns and the sort keys of --sort,
    // by caption, first priority first.
    QList<ResultColumn> listColumns;
    QStringList listSortCaptions;

    std::optional<ChosenTest> pickTest() override;
    std::optional<ExamLevel> pickExamLevel() override;
    std::optional<QStringList> pickSubjects() override;
    // The class of --class, when the marks actions' class picker offers it to this user
    // (narrowed to the own Darjah for a Darjah supervisor).
    std::optional<QString> pickClass(const LoginContext& context) override;
    std::optional<QString> pickAnyClass() override { return std::nullopt; }
    // The classes the class-group picker offers this user (narrowed by access level), ticked
    // by the codes of --classes and handed back in the picker's list order.
    std::optional<QStringList> pickClassGroup(const LoginContext& context) override;
    // The classes whose pupils have rows in the current test, ticked by the codes of --classes
    // and handed back in the picker's list order.
    std::optional<QStringList> pickClassesInTest(const LoginContext& context) override;
    // The single-subject picker of the analyses printed once per subject (repeatSubjects):
    // the codes of --subjects in the order given (every subject the picker offers when it is
    // not given), one a call, then closed. A code the picker does not offer is refused before
    // any is handed out. currentSubject is the code handed out last.
    bool repeatSubjects = false;
    QString currentSubject;
    int subjectsHandedOut = 0;
    bool subjectRefused = false;
    std::optional<QString> pickOneSubject(const LoginContext& context) override;
    // The subjects of the current test ticked by --subjects (every one when it is not given),
    // in the picker's order (by code).
    std::optional<QStringList> pickSubjectsOfTest(const LoginContext& context) override;
    std::optional<SortOrder> pickSortOrder() override { return sortOrder; }
    // The dialog's own rules tick the columns and choose the keys, so the command is refused
    // what the dialog would not let the user do for this exam level.
    std::optional<ResultListOrder> pickResultListOrder(ExamLevel examLevel) override;

private:
    Tdata& m_data;
    Messenger& m_messenger;
    bool m_oneSubjectsRead = false;
    QStringList m_oneSubjectQueue;
};

} // namespace markora
