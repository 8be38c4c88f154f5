/*
 * Carries out the commands that create, fill, maintain, back up and restore the database. The
 * methods check their arguments, hand the work to the installer, demo, maintenance or backup code,
 * and turn the outcome into an exit status. demo() passes createDemoTests() as a callback into
 * DemoSchool::fill(), so the test files belong to the same transaction as the school.
 * maintenance() serves several commands and tells them apart by name; for the integrity check it
 * swaps in a messenger that notes errors and declined questions.
 */
#include "cli/MaintenanceCommands.h"

#include "cli/GivenLogoFile.h"
#include "cli/PasswordPrompt.h"
#include "cli/TrackingMessenger.h"
#include "core/AppServices.h"
#include "data/DemoSchool.h"
#include "data/Installer.h"
#include "data/SubjectStore.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/MaintenanceActions.h"
#include "results/DemoMarks.h"
#include "results/ResultProcessor.h"
#include "results/ResultsActions.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QFileInfo>

namespace markora {

int MaintenanceCommands::init()
{
    Installer::Request request;
    const auto adminLogin = m_options.option(QStringLiteral("--admin-login"));
    const auto adminName = m_options.option(QStringLiteral("--admin-name"));
    if (!adminLogin || !adminName)
        return usage(
            QStringLiteral("Penggunaan: markora-cli init --admin-login LOGIN --admin-name NAMA"));
    request.adminLogin = *adminLogin;
    request.adminName = *adminName;

    // The password is taken from the input stream, not from an option, so it does not stand in the
    // process's argument list.
    PasswordPrompt prompt(m_in, m_err);
    const auto password = prompt.read(QStringLiteral("Kata laluan Administrator baru: "));
    if (!password) {
        m_messenger->error(QStringLiteral("Kata laluan tidak dibaca."));
        return Failure;
    }
    request.password = *password;
    // Only an interactive prompt asks twice; otherwise passwordAgain keeps the default of Request.
    // A second read that fails becomes an empty string and is left to install() to judge.
    if (prompt.interactive()) {
        const auto again = prompt.read(QStringLiteral("Ulang taip kata laluan: "));
        request.passwordAgain = again.value_or(QString());
    }
    return Installer::install(m_data, request, *m_messenger) ? Success : Failure;
}

int MaintenanceCommands::demo()
{
    // An option not known here would be dropped without a word (a seed misspelt gives a
    // different school).
    if (const QString problem =
            m_options.optionProblem({QStringLiteral("--pupils"), QStringLiteral("--seed")});
        !problem.isEmpty())
        return usage(problem);
    if (!m_options.positional({QStringLiteral("--pupils"), QStringLiteral("--seed")}).isEmpty())
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN demo [--pupils N] "
                                    "[--seed N]"));
    DemoSchool::Options options;
    if (const auto pupils = m_options.option(QStringLiteral("--pupils"))) {
        bool ok = false;
        options.pupils = pupils->toInt(&ok);
        // Zero, negative numbers and text that toInt() cannot convert are refused; without
        // --pupils the default of DemoSchool::Options stands.
        if (!ok || options.pupils <= 0)
            return usage(QStringLiteral("--pupils memerlukan nombor murid yang positif."));
    }
    // The same seed gives the same school (names, classes, marks) every time.
    if (const auto seed = m_options.option(QStringLiteral("--seed"))) {
        bool ok = false;
        options.seed = seed->toUInt(&ok);
        // toUInt() reports failure for -5 or abc, and 0 is refused as well, so a given seed is at
        // least 1.
        if (!ok || options.seed == 0)
            return usage(QStringLiteral("--seed memerlukan nombor bulat yang positif."));
    }
    // The school and its test files are one transaction; what it made, the passwords above
    // all, is shown only once it is committed.
    DemoSchool::Summary summary;
    QStringList tests;
    // The lambda fills `tests` by reference and passes on the school's own seed for the marks, so
    // one number drives both the school and its tests.
    if (!DemoSchool::fill(m_data, options, *m_messenger, &summary,
                          [&] { return createDemoTests(&tests, options.seed); }))
        return Failure;
    m_messenger->information(
        QStringLiteral("Data contoh telah dimasukkan: %1 kelas, %2 murid, %3 mata pelajaran.")
            .arg(summary.classes)
            .arg(summary.pupils)
            .arg(summary.subjects));
    m_messenger->information(
        QStringLiteral("Fail ujian contoh: %1.").arg(tests.join(QStringLiteral(", "))));
    printLine(m_out, QStringLiteral("Akaun pengguna (kata laluan dipaparkan sekali ini sahaja):"));
    for (const DemoSchool::Account& a : summary.accounts) {
        // trimmed() removes the joining space when the account has neither kelas nor tingkatan;
        // when both are set, they follow the level name with no space between the two.
        const QString level =
            (LoginContext::levelName(a.level) + QLatin1Char(' ') + a.kelas + a.tingkatan).trimmed();
        // Negative widths pad on the right: the login takes at least 8 places and the level at
        // least 20, so the passwords line up unless one of them is longer.
        printLine(m_out, QStringLiteral("  %1  Taraf %2  kata laluan: %3")
                             .arg(a.login, -8)
                             .arg(level, -20)
                             .arg(a.password));
    }
    return Success;
}

// Runs as the callback of DemoSchool::fill(). It returns false at the first failure, leaving in
// `created` the tests finished so far; demo() reads that list only after fill() has succeeded.
bool MaintenanceCommands::createDemoTests(QStringList* created, quint32 seed)
{
    // A test of the school with every subject, and the real examination with its six papers,
    // each with its marks.
    const std::optional<QStringList> codes = SubjectStore::codes(m_data);
    if (!codes) {
        m_messenger->error(QStringLiteral("Gagal membaca senarai mata pelajaran."));
        return false;
    }
    const QStringList& all = *codes;
    QStringList papers;
    // Only papers found in the subject list are kept, so no columns are defined for a code that is
    // absent: without 02, `papers` is 01, 03, 04, 05, 06.
    for (const char* code : {"01", "02", "03", "04", "05", "06"})
        if (all.contains(QLatin1String(code)))
            papers << QLatin1String(code);

    struct DemoTest
    {
        QString name;
        QString description;
        ExamLevel examLevel;
        QStringList codes;
    };
    const QList<DemoTest> demoTests = {
        {QStringLiteral("PPT2026"), QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN 2026"),
         ExamLevel::SchoolTest, all},
        {QStringLiteral("UPSR2026"), QStringLiteral("UPSR SEBENAR 2026"),
         ExamLevel::RealExamination, papers},
    };
    TestFileStore store(m_data, *m_messenger);
    for (const DemoTest& t : demoTests) {
        // The order within the loop matters: the test must exist before marks go into it, and the
        // marks must be there before the processor works out results.
        const QStringList definitions = TestTableDdl::resultColumnDefinitions() +
                                        TestTableDdl::subjectColumnDefinitions(t.codes);
        if (!store.createInTransaction(t.name, definitions, t.description, t.examLevel))
            return false;
        QString error;
        if (!DemoMarks::fill(m_data, t.name, seed, &error)) {
            m_messenger->error(error);
            return false;
        }
        // Its results, and for the school's own test its positions, as "Proses Keputusan"
        // gives them.
        RecordingProgress progress;
        ResultProcessor processor(m_data);
        processor.rankAfterwards(ResultsActions::rankingStatus());
        if (processor.run(t.name, t.examLevel, progress) != ResultProcessor::Outcome::Done) {
            m_messenger->error(ResultProcessor::failedMessage() + QStringLiteral(": ") +
                               processor.error());
            return false;
        }
        created->append(QStringLiteral("%1 (%2, %3 mata pelajaran)")
                            .arg(t.name, examLevelName(t.examLevel))
                            .arg(t.codes.size()));
    }
    return true;
}

// A command other than compact and set-logo ends in the integrity check, so a new name needs its
// own branch before that point.
int MaintenanceCommands::maintenance(const QString& command)
{
    if (const QString problem = m_options.optionProblem({}); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional({});
    const bool logo = command == QLatin1String("set-logo");
    if (positional.size() != (logo ? 1 : 0))
        return usage(logo
                         ? QStringLiteral("Penggunaan: markora-cli --login LOGIN set-logo FAIL.bmp")
                         : QStringLiteral("Penggunaan: markora-cli --login LOGIN %1").arg(command));
    // The logo action gets its file from a dialogs object; this one answers chooseLogoFile() with
    // the path from the command line. The other commands leave it empty.
    GivenLogoFile dialogs(logo ? QFileInfo(positional.first()).absoluteFilePath() : QString());
    MaintenanceActions actions(services(), dialogs);
    if (command == QLatin1String("compact"))
        return actions.compactDatabase() ? Success : Failure;
    if (logo)
        return actions.insertLogo() ? Success : Failure;
    // A check that finds nothing to delete succeeds; a failure or a question answered No
    // (without --yes) does not.
    TrackingMessenger tracking(*m_messenger);
    // The data, context, cursor and progress are the session's own; only the messenger is
    // exchanged, so that what the check reports can be counted.
    AppServices tracked{m_data, m_context, tracking, m_cursor, m_progress};
    MaintenanceActions checked(tracked, dialogs);
    checked.checkIntegrity();
    // No result is taken from checkIntegrity(), so the status comes from what passed through the
    // messenger: zero errors and no declined question give Success.
    return tracking.errors > 0 || tracking.declined ? Failure : Success;
}

int MaintenanceCommands::backup()
{
    if (const QString problem = m_options.optionProblem({}); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional({});
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN backup FAIL"));
    const QString target = QFileInfo(positional.first()).absoluteFilePath();
    // The problem comes back as text, so an empty string means success; DatabaseBackup::restore()
    // is read the same way below.
    if (const QString problem = DatabaseBackup::backup(m_data, target); !problem.isEmpty()) {
        m_messenger->error(problem);
        return Failure;
    }
    m_messenger->information(QStringLiteral("Sandaran database disimpan dalam %1.").arg(target));
    return Success;
}

int MaintenanceCommands::restore()
{
    if (const QString problem = m_options.optionProblem({}); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional({});
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli restore FAIL"));
    const QString source = QFileInfo(positional.first()).absoluteFilePath();
    // The restore is given the configuration rather than m_data, and the message below derives the
    // kept copy's name from the same m_config.file.
    if (const QString problem = DatabaseBackup::restore(m_config, source); !problem.isEmpty()) {
        m_messenger->error(problem);
        return Failure;
    }
    m_messenger->information(
        QStringLiteral("Database dipulihkan daripada %1.\rDatabase yang lama disimpan sebagai %2.")
            .arg(source, DatabaseBackup::keptCopyFor(m_config.file)));
    return Success;
}

} // namespace markora
