#include "cli/TestFileCommands.h"

#include "cli/ArgumentParsers.h"
#include "cli/ArgumentPickers.h"
#include "cli/ArgumentTestFileDialogs.h"
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "data/ResultStateStore.h"
#include "testfiles/TestFileActions.h"
#include "testfiles/TestFileStore.h"

namespace markora {

namespace {

// The action each test-file command carries out.
QString actionOf(const QString& command)
{
    if (command == QLatin1String("create-test"))
        return QStringLiteral("acCreateTest");
    if (command == QLatin1String("delete-test"))
        return QStringLiteral("acDeleteTest");
    if (command == QLatin1String("add-subjects"))
        return QStringLiteral("acAddSubjects");
    return QStringLiteral("acDeleteSubjects");
}

} // namespace

int TestFileCommands::tests()
{
    const auto entries = TestFileStore(m_data, *m_messenger).registry();
    if (!entries) {
        m_messenger->error(QStringLiteral("Gagal membaca senarai ujian."));
        return Failure;
    }
    if (entries->isEmpty()) {
        m_messenger->information(QStringLiteral("Tiada fail ujian. Sila bina terlebih dahulu."));
        return Success;
    }
    printLine(m_out, QStringLiteral("%1  %2  %3  %4")
                         .arg(QStringLiteral("NAMA UJIAN"), -15)
                         .arg(QStringLiteral("PERINGKAT"), -14)
                         .arg(QStringLiteral("KEPUTUSAN"), -36)
                         .arg(QStringLiteral("KETERANGAN")));
    for (const TestFileStore::Entry& e : *entries) {
        const QString level = examLevelCaption(e.examLevel);
        const std::optional<ResultState> state = ResultStateStore::read(m_data, e.name);
        printLine(m_out, QStringLiteral("%1  %2  %3  %4")
                             .arg(e.name, -15)
                             .arg(level.trimmed(), -14)
                             .arg(state ? state->caption() : QStringLiteral("?"), -36)
                             .arg(e.description)
                             .trimmed());
    }
    return Success;
}

int TestFileCommands::testFile(const QString& command)
{
    const bool creating = command == QLatin1String("create-test");
    const bool deleting = command == QLatin1String("delete-test");
    const QStringList valued =
        creating ? QStringList{QStringLiteral("--level"), QStringLiteral("--description"),
                               QStringLiteral("--subjects")}
                 : QStringList{};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    const int wanted = creating || deleting ? 1 : 2;
    if (positional.size() != wanted)
        return usage(QStringLiteral("Penggunaan: markora-cli %1").arg(m_session.synopsis));

    ArgumentPickers pickers(m_data, *m_messenger);
    ArgumentTestFileDialogs dialogs(m_context, *m_messenger);
    pickers.testName = positional.at(0);
    if (creating) {
        const auto level = m_options.option(QStringLiteral("--level"));
        if (!level || (*level != QLatin1String("1") && *level != QLatin1String("2")))
            return usage(QStringLiteral(
                "create-test memerlukan --level 1 (UPSR) atau --level 2 (UPSR SEBENAR)."));
        pickers.examLevel = examLevelFromNumber(level->toInt());
        dialogs.name = positional.at(0);
        dialogs.description = m_options.option(QStringLiteral("--description")).value_or(QString());
        if (dialogs.description.size() > TestFileStore::maxDescriptionLength)
            return usage(QStringLiteral("--description paling panjang %1 aksara.")
                             .arg(TestFileStore::maxDescriptionLength));
        QString problem;
        const auto codes = parseCodes(
            m_options.option(QStringLiteral("--subjects")).value_or(QString()), &problem);
        if (!codes)
            return usage(problem);
        pickers.subjectCodes = *codes;
    } else if (!deleting) {
        QString problem;
        const auto codes = parseCodes(positional.at(1), &problem);
        if (!codes)
            return usage(problem);
        dialogs.codes = *codes;
    }

    const ActionSpec* actionRow = ActionTable::find(actionOf(command));
    if (!actionRow)
        return Failure;
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    if (gate.run(*actionRow) != ActionGate::Outcome::Pass)
        return Failure;
    TestFileActions actions(services(), pickers, pickers, dialogs);
    bool done = false;
    if (creating)
        done = actions.createTest();
    else if (deleting)
        done = actions.deleteTest();
    else if (command == QLatin1String("add-subjects"))
        done = actions.addSubjects();
    else
        done = actions.removeSubjects();
    return done ? Success : Failure;
}

} // namespace markora
