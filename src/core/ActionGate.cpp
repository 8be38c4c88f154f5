#include "core/ActionGate.h"

#include "core/AccessRules.h"
#include "core/ActionTable.h"
#include "core/ClassPupilsCheck.h"
#include "core/GatePickers.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/Progress.h"
#include "core/ResultsGuard.h"
#include "core/Tdata.h"

namespace markora {

ActionGate::ActionGate(Tdata& data, LoginContext& context, Messenger& messenger,
                       GatePickers& pickers)
    : m_data(data), m_context(context), m_messenger(messenger), m_pickers(pickers)
{
}

QString ActionGate::notAvailableMessage(const ActionSpec& actionRow)
{
    return QStringLiteral("\"%1\" belum tersedia dalam versi ini.").arg(actionRow.caption);
}

ActionGate::Outcome ActionGate::run(const ActionSpec& actionRow)
{
    // While a long loop shows its progress no other action starts.
    if (Progress::running())
        return Outcome::Busy;

    m_context.printingStale = false;

    // A connection that broke since the last action is made again first.
    if (actionRow.availability == ActionSpec::Availability::LoggedIn && m_data.isOpen() &&
        !m_data.ensureConnected()) {
        m_messenger.error(Tdata::lostConnectionMessage());
        return Outcome::Refused;
    }

    // A class teacher below the action's level, let through for his own class only.
    const bool ownClassOnly =
        actionRow.scope == ActionSpec::Scope::OwnClassBelowLevel &&
        actionRow.level != AccessLevel::None && !AccessRules::allows(m_context, actionRow.level) &&
        m_context.accessLevel == AccessLevel::GuruKelas && !m_context.userClass.isEmpty();
    if (actionRow.level != AccessLevel::None && !AccessRules::allows(m_context, actionRow.level) &&
        !ownClassOnly) {
        m_messenger.show(actionRow.refusal == ActionSpec::Refusal::Information
                             ? MessageKind::Information
                             : MessageKind::Error,
                         AccessRules::refusalMessage());
        return Outcome::Refused;
    }

    if (actionRow.scope == ActionSpec::Scope::OwnClassOrPicker) {
        if (m_context.accessLevel == AccessLevel::GuruKelas)
            m_context.chosenClass = m_context.userClass;
        else if (const std::optional<QString> code = m_pickers.pickClass(m_context))
            m_context.chosenClass = *code;
        else
            return Outcome::Cancelled;
        // A class without pupils has no marks to enter or delete: said before the test picker.
        const std::optional<qint64> pupils =
            ClassPupilsCheck::pupils(m_data, m_context.chosenClass);
        if (!pupils) {
            m_messenger.error(m_data.connectionLost()
                                  ? Tdata::lostConnectionMessage()
                                  : ClassPupilsCheck::readFailedMessage(m_context.chosenClass));
            return Outcome::Refused;
        }
        if (*pupils == 0) {
            m_messenger.error(ClassPupilsCheck::noPupilsMessage(m_context.chosenClass));
            return Outcome::Refused;
        }
    }

    // The flow picks the classes, unless the class is the teacher's own.
    if (actionRow.scope == ActionSpec::Scope::OwnClassBelowLevel)
        m_context.chosenClass = ownClassOnly ? m_context.userClass : QString();

    if (actionRow.choice == ActionSpec::Choice::Test) {
        const std::optional<ChosenTest> test = m_pickers.pickTest();
        if (!test)
            return Outcome::Cancelled;
        m_context.currentTest = test->name;
        m_context.currentTestDescription = test->description;
        m_context.examLevel = test->examLevel;
    }
    if (actionRow.choice == ActionSpec::Choice::ExamLevel) {
        const std::optional<ExamLevel> level = m_pickers.pickExamLevel();
        if (!level)
            return Outcome::Cancelled;
        m_context.examLevel = *level;
    }

    auto examRefusal = [&] {
        m_messenger.error(actionRow.appendTest ? actionRow.examRefusal + m_context.currentTest
                                               : actionRow.examRefusal);
        return Outcome::Refused;
    };
    const bool realExam = m_context.examLevel == ExamLevel::RealExamination;
    if (realExam && actionRow.examRule == ActionSpec::ExamRule::BeforeGuard)
        return examRefusal();

    if (actionRow.guard) {
        if (const Outcome guarded = guard(); guarded != Outcome::Pass)
            return guarded;
    }

    if (realExam && actionRow.examRule == ActionSpec::ExamRule::AfterGuard)
        return examRefusal();
    return Outcome::Pass;
}

ActionGate::Outcome ActionGate::guard()
{
    const QString& test = m_context.currentTest;
    const auto readFailed = [&] {
        m_messenger.error(m_data.connectionLost()
                              ? Tdata::lostConnectionMessage()
                              : QStringLiteral("Gagal membuka fail ujian %1.").arg(test));
        return Outcome::Refused;
    };
    const std::optional<ResultState> state = ResultsGuard::state(m_data, test);
    if (!state)
        return readFailed();
    if (state->kind == ResultState::Kind::NotProcessed) {
        m_messenger.error(ResultsGuard::notProcessedMessage());
        return Outcome::Refused;
    }
    if (state->kind == ResultState::Kind::Processed)
        return Outcome::Pass;

    const QString question = state->staleQuestion(test);
    switch (m_stale) {
    case StaleResults::Refuse:
        m_messenger.error(question);
        return Outcome::Refused;
    case StaleResults::Print:
        m_context.printingStale = true;
        return Outcome::Pass;
    case StaleResults::Ask:
        break;
    }
    const bool mayProcess =
        m_reprocess &&
        AccessRules::allows(m_context, ActionTable::find(ActionId::acProcessResults).level);
    const Answer answer =
        m_messenger.ask(mayProcess ? QuestionKind::YesNoCancel : QuestionKind::NoCancel, question);
    if (answer == Answer::No) {
        m_context.printingStale = true;
        return Outcome::Pass;
    }
    if (answer != Answer::Yes || !mayProcess)
        return Outcome::Cancelled;
    // The processing says itself how it went; the report prints only from results that are
    // processed after it.
    if (!m_reprocess())
        return Outcome::Refused;
    const std::optional<ResultState> after = ResultsGuard::state(m_data, test);
    if (!after)
        return readFailed();
    return after->kind == ResultState::Kind::Processed ? Outcome::Pass : Outcome::Refused;
}

} // namespace markora
