/*
 * Answers the program's picker windows from the public fields, which must be set before an action
 * asks. The class and subject pickers fetch the list the window would offer and refuse a code
 * outside it with a message; the caller then gets nullopt, the same as for a cancelled window.
 * Pickers of several codes go through namedAmong(), which restores the offered order.
 * pickOneSubject() differs in keeping state between calls, as it hands out a queue one code at a
 * time.
 */
#include "cli/ArgumentPickers.h"

#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/Tdata.h"
#include "data/SubjectStore.h"
#include "pickers/ClassChoices.h"
#include "pickers/PickerRules.h"
#include "pickers/ResultSortChoices.h"
#include "pickers/SubjectChoices.h"
#include "testfiles/TestFileStore.h"

#include <functional>

namespace markora {

namespace {

// The codes an option names, handed back in the order the picker offers them (whatever order
// the option names them in); nullopt, after the refusal of the first named code that is not
// offered.
std::optional<QStringList> namedAmong(const QStringList& offered, const QStringList& named,
                                      Messenger& messenger,
                                      const std::function<QString(const QString&)>& refusal)
{
    // All names are checked before any is ticked, so one wrong code refuses the whole list.
    for (const QString& code : named) {
        if (!offered.contains(code)) {
            messenger.error(refusal(code));
            return std::nullopt;
        }
    }
    // With 01, 02, 03 offered and 03, 01 named, the result is 01, 03. A code named twice is ticked
    // once, and no names give an empty list, not nullopt.
    QStringList ticked;
    for (const QString& code : offered)
        if (named.contains(code))
            ticked << code;
    return ticked;
}

} // namespace

std::optional<ChosenTest> ArgumentPickers::pickTest()
{
    const auto entry = TestFileStore(m_data, m_messenger).find(testName);
    if (!entry) {
        m_messenger.error(QStringLiteral("Fail ujian %1 tiada dalam database.").arg(testName));
        return std::nullopt;
    }
    // The level is the one stored with the test; the examLevel field answers pickExamLevel().
    return ChosenTest{entry->name, entry->description, entry->examLevel};
}

std::optional<ExamLevel> ArgumentPickers::pickExamLevel()
{
    return examLevel;
}

std::optional<QStringList> ArgumentPickers::pickSubjects()
{
    // The picker offers the registered subjects only, by Kod, and hands back the
    // ticked ones in that order whatever order --subjects names them in.
    const QStringList known = SubjectStore::codes(m_data).value_or(QStringList());
    // When codes() gives no value nothing is offered, so the first named code is refused.
    return namedAmong(known, subjectCodes, m_messenger, [](const QString& code) {
        return QStringLiteral("Mata pelajaran %1 tiada dalam database.").arg(code);
    });
}

std::optional<QString> ArgumentPickers::pickClass(const LoginContext& context)
{
    // A missing --class counts as a cancel without a message; a class outside the list gets one.
    if (markClass.isEmpty())
        return std::nullopt;
    if (PickerRules::codesOf(ClassChoices::forMarks(m_data, context)).contains(markClass))
        return markClass;
    m_messenger.error(
        QStringLiteral("Kelas %1 tiada dalam senarai kelas yang boleh dipilih.").arg(markClass));
    return std::nullopt;
}

std::optional<QStringList> ArgumentPickers::pickClassGroup(const LoginContext& context)
{
    const QStringList offeredCodes =
        PickerRules::codesOf(ClassChoices::withPupils(m_data, context));
    return namedAmong(offeredCodes, classCodes, m_messenger, [](const QString& code) {
        return QStringLiteral("Kelas %1 tiada dalam senarai kelas yang boleh dipilih.").arg(code);
    });
}

std::optional<QStringList> ArgumentPickers::pickClassesInTest(const LoginContext& context)
{
    // Only the test's name is passed on, so the user's access level does not narrow this list as
    // it does in pickClassGroup().
    const QStringList offeredCodes =
        PickerRules::codesOf(ClassChoices::inTest(m_data, context.currentTest));
    return namedAmong(offeredCodes, classCodes, m_messenger, [&](const QString& code) {
        return QStringLiteral("Kelas %1 tiada murid dalam fail ujian %2.")
            .arg(code, context.currentTest);
    });
}

std::optional<QString> ArgumentPickers::pickOneSubject(const LoginContext& context)
{
    // After a refusal the picker stays closed, so further calls do not repeat the message.
    if (!repeatSubjects || subjectRefused)
        return std::nullopt;
    // The queue is filled on the first call alone. The flag is not reset, so one object serves one
    // run of subjects.
    if (!m_oneSubjectsRead) {
        m_oneSubjectsRead = true;
        const QStringList offered =
            PickerRules::codesOf(SubjectChoices::knownOfTest(m_data, context.currentTest));
        // Called for its check only: its result is in the picker's order, while the queue keeps
        // the order of the option.
        if (!namedAmong(offered, subjectCodes, m_messenger, [&](const QString& code) {
                return QStringLiteral("Mata pelajaran %1 tiada dalam fail ujian %2.")
                    .arg(code, context.currentTest);
            })) {
            subjectRefused = true;
            return std::nullopt;
        }
        // With --subjects 03,01 the first call returns 03, the second 01 and the third nullopt.
        m_oneSubjectQueue = subjectCodes.isEmpty() ? offered : subjectCodes;
    }
    if (m_oneSubjectQueue.isEmpty())
        return std::nullopt;
    currentSubject = m_oneSubjectQueue.takeFirst();
    ++subjectsHandedOut;
    return currentSubject;
}

std::optional<QStringList> ArgumentPickers::pickSubjectsOfTest(const LoginContext& context)
{
    const QStringList offered =
        PickerRules::codesOf(SubjectChoices::everyOfTest(m_data, context.currentTest));
    // Must be answered before namedAmong(), which would tick nothing for an empty list of names.
    if (subjectCodes.isEmpty())
        return offered;
    return namedAmong(offered, subjectCodes, m_messenger, [&](const QString& code) {
        return QStringLiteral("Mata pelajaran %1 tiada dalam fail ujian %2.")
            .arg(code, context.currentTest);
    });
}

std::optional<ResultListOrder> ArgumentPickers::pickResultListOrder(ExamLevel examLevel)
{
    ResultSortChoices dialog(examLevel);
    // Columns and keys are put through the dialog object, and the first refusal ends the pick, so
    // a half-filled order is not returned.
    for (ResultColumn column : listColumns) {
        if (!dialog.tick(column, true)) {
            m_messenger.error(
                QStringLiteral("Medan \"%1\" tidak boleh dipilih bagi %2.")
                    .arg(ResultSortChoices::columnCaption(column), examLevelName(examLevel)));
            return std::nullopt;
        }
    }
    // The loop below uses the position as the dialog's list index, so surplus keys have to stop
    // here.
    if (listSortCaptions.size() > ResultSortChoices::listCount) {
        m_messenger.error(QStringLiteral("--sort menerima paling banyak %1 pilihan.")
                              .arg(ResultSortChoices::listCount));
        return std::nullopt;
    }
    for (int list = 0; list < listSortCaptions.size(); ++list) {
        const QString& wanted = listSortCaptions.at(list);
        // Case is ignored, but the dialog gets its own spelling. Unlike in parseSort(), the
        // caption's first word is not enough.
        QString caption;
        for (const QString& offered : ResultSortChoices::captionsOffered(examLevel))
            if (offered.compare(wanted, Qt::CaseInsensitive) == 0)
                caption = offered;
        if (caption.isEmpty()) {
            m_messenger.error(
                QStringLiteral("Susunan tidak dikenali bagi %1: %2 (pilihan: %3).")
                    .arg(examLevelName(examLevel), wanted,
                         ResultSortChoices::captionsOffered(examLevel).join(QStringLiteral(", "))));
            return std::nullopt;
        }
        if (!dialog.choose(list, caption)) {
            m_messenger.error(QStringLiteral("Susunan %1 telah dipilih.").arg(caption));
            return std::nullopt;
        }
    }
    return dialog.result();
}

} // namespace markora
