#include "cli/CliApp.h"

#include "cli/ImportCommands.h"
#include "cli/MaintenanceCommands.h"
#include "cli/MarksCommands.h"
#include "cli/PasswordPrompt.h"
#include "cli/ReportCommands.h"
#include "cli/ResultsCommands.h"
#include "cli/SettingsCommands.h"
#include "cli/TestFileCommands.h"
#include "core/AccessRules.h"
#include "core/ActionTable.h"
#include "core/AppServices.h"
#include "core/Version.h"
#include "data/GateChecks.h"
#include "login/LoginService.h"
#include "maintenance/DatabaseBackup.h"
#include "sheets/SheetWriter.h"

#include <QFileInfo>

namespace markora {

namespace {
// The lowest access level of an action of the program, from the action table.
AccessLevel actionLevel(const char* action)
{
    const ActionSpec* actionRow = ActionTable::find(QString::fromLatin1(action));
    return actionRow ? actionRow->level : AccessLevel::Administrator;
}

} // namespace

CliApp::CliApp(FILE* out, FILE* err, FILE* in) : m_session(out, err, in) {}
CliApp::~CliApp() = default;

const QList<CliApp::Command>& CliApp::commands()
{
    static const QList<Command> list = {
        {QStringLiteral("help"), QStringLiteral("help"), false, AccessLevel::None,
         [](CliSession& s) { return printHelp(s.out); }},
        {QStringLiteral("init"), QStringLiteral("init --admin-login LOGIN --admin-name NAMA"),
         false, AccessLevel::None, [](CliSession& s) { return MaintenanceCommands(s).init(); }},
        {QStringLiteral("demo"), QStringLiteral("--login LOGIN demo [--pupils N] [--seed N]"), true,
         AccessLevel::Administrator, [](CliSession& s) { return MaintenanceCommands(s).demo(); }},
        {QStringLiteral("whoami"), QStringLiteral("--login LOGIN whoami"), true, AccessLevel::None,
         [](CliSession& s) {
             s.messenger->information(s.welcome);
             return int(Success);
         }},
        {QStringLiteral("tests"), QStringLiteral("--login LOGIN tests"), true, AccessLevel::None,
         [](CliSession& s) { return TestFileCommands(s).tests(); }},
        {QStringLiteral("create-test"),
         QStringLiteral(
             "--login LOGIN create-test NAMA --level 1|2 [--description TEKS] [--subjects 01,03]"),
         true, actionLevel("acCreateTest"),
         [](CliSession& s) { return TestFileCommands(s).testFile(QStringLiteral("create-test")); }},
        {QStringLiteral("add-subjects"),
         QStringLiteral("--login LOGIN [--yes] add-subjects NAMA 03,04"), true,
         actionLevel("acAddSubjects"),
         [](CliSession& s) {
             return TestFileCommands(s).testFile(QStringLiteral("add-subjects"));
         }},
        {QStringLiteral("remove-subjects"),
         QStringLiteral("--login LOGIN [--yes] remove-subjects NAMA 02"), true,
         actionLevel("acDeleteSubjects"),
         [](CliSession& s) {
             return TestFileCommands(s).testFile(QStringLiteral("remove-subjects"));
         }},
        {QStringLiteral("delete-test"), QStringLiteral("--login LOGIN [--yes] delete-test NAMA"),
         true, actionLevel("acDeleteTest"),
         [](CliSession& s) { return TestFileCommands(s).testFile(QStringLiteral("delete-test")); }},
        // The print actions check no access level: the action's own gate runs in the command.
        {QStringLiteral("report"),
         QStringLiteral(
             "--login LOGIN report acPrintMarkSheet|acPrintTableSlips|acPrintEnvelopes --classes "
             "1A,1B "
             "[--sort Kelas,Nama] [--exam-name TEKS] --output FAIL.pdf|.xlsx|.htm|.txt|.rtf\n"
             "  markora-cli --login LOGIN report acPrintStudentsSubjects|acPrintGradesAnalysis "
             "--test UJIAN "
             "--classes 1A,1B [--subjects 01,03] "
             "[--columns Jumlah,Peratus,GP,KedKelas,KedTingkatan] [--sort \"Kelas,Peratus\"] "
             "--output FAIL.pdf|.xlsx|.htm|.txt|.rtf\n"
             "  markora-cli --login LOGIN report acPrintSlips|acPrintSlipEcon --test UJIAN "
             "--classes 1A,1B --output FAIL.pdf|.xlsx|.htm|.txt|.rtf\n"
             "  markora-cli --login LOGIN report acPrintSubjects|acCetakPrestasiMarkahMPel "
             "--test UJIAN --classes 1A,1B --output FAIL.pdf|.xlsx|.htm|.txt|.rtf\n"
             "  markora-cli --login LOGIN report acCetakAnaSatuMP|acPrintBestStudentMP --test "
             "UJIAN --classes 1A,1B [--subjects 01,03] [--count 5] --output FAIL.pdf (satu fail "
             "bagi setiap mata pelajaran: FAIL-01.pdf, FAIL-03.pdf)\n"
             "  markora-cli --login LOGIN report "
             "acTaburanBIlA|acTaburanLulus|acTaburanGagal|acPrintOverallByGender|"
             "acPrintBilGagalSatu|acPrintSenaraiGagalSatu --test UJIAN --classes 1A,1B "
             "--output FAIL.pdf|.xlsx|.htm|.txt|.rtf\n"
             "  markora-cli --login LOGIN report acPrintSubjectsByGender --test UJIAN "
             "--classes 1A,1B [--subjects 01,03] --output FAIL.pdf|.xlsx|.htm|.txt|.rtf"),
         true, AccessLevel::None, [](CliSession& s) { return ReportCommands(s).report(); }},
        // Anyone logged in: the classes are narrowed by the access level as the class
        // pickers narrow them.
        {QStringLiteral("results"),
         QStringLiteral("--login LOGIN results UJIAN [--classes 4A,4B] [--stale-ok] --output "
                        "FAIL.csv|FAIL.xlsx"),
         true, AccessLevel::None, [](CliSession& s) { return ResultsCommands(s).results(); }},
        // Its action's gate runs in the command: the Examination Secretary and above, or a
        // class teacher for his own class.
        {QStringLiteral("mark-history"),
         QStringLiteral("--login LOGIN mark-history UJIAN [--class 4A] [--pupil ID] "
                        "[--since 2027-01-01] [--output FAIL.pdf|FAIL.csv|FAIL.xlsx]"),
         true, AccessLevel::None, [](CliSession& s) { return ReportCommands(s).markHistory(); }},
        // The marks commands check no access level here: the action's own gate runs in the
        // command.
        {QStringLiteral("marks-sheet"),
         QStringLiteral("--login LOGIN [--yes] marks-sheet UJIAN --class KELAS --subject KOD "
                        "--output FAIL.xlsx|FAIL.csv"),
         true, AccessLevel::None,
         [](CliSession& s) { return MarksCommands(s).marks(QStringLiteral("marks-sheet")); }},
        {QStringLiteral("import-marks"),
         QStringLiteral("--login LOGIN [--yes] import-marks UJIAN --class KELAS --subject KOD "
                        "FAIL.xlsx|FAIL.csv [--encoding NAMA]"),
         true, AccessLevel::None,
         [](CliSession& s) { return MarksCommands(s).marks(QStringLiteral("import-marks")); }},
        {QStringLiteral("show-marks"),
         QStringLiteral("--login LOGIN show-marks UJIAN --class KELAS [--subject KOD]"), true,
         AccessLevel::None,
         [](CliSession& s) { return MarksCommands(s).marks(QStringLiteral("show-marks")); }},
        {QStringLiteral("process"), QStringLiteral("--login LOGIN process UJIAN"), true,
         AccessLevel::None, [](CliSession& s) { return ResultsCommands(s).process(); }},
        // The action's own gate runs in the command. Exit 3 when something is missing.
        {QStringLiteral("missing-marks"),
         QStringLiteral("--login LOGIN missing-marks UJIAN [--classes 4A,4B] "
                        "[--output FAIL.pdf|FAIL.xlsx|FAIL.csv]"),
         true, AccessLevel::None, [](CliSession& s) { return ReportCommands(s).missingMarks(); }},
        {QStringLiteral("delete-marks"),
         QStringLiteral("--login LOGIN [--yes] delete-marks UJIAN --class KELAS"), true,
         AccessLevel::None,
         [](CliSession& s) { return MarksCommands(s).marks(QStringLiteral("delete-marks")); }},
        {QStringLiteral("ranking-settings"),
         QStringLiteral("--login LOGIN ranking-settings [--set \"Gred Purata,Peratus Markah\"] "
                        "[--compulsory KOD|none]"),
         true, actionLevel("acModifyPositionSetting"),
         [](CliSession& s) { return SettingsCommands(s).rankingSettings(); }},
        {QStringLiteral("import-pupils"),
         QStringLiteral("--login LOGIN import-pupils FAIL.xlsx|.xls|.csv|.txt [--sheet N] "
                        "[--encoding NAMA] --map \"NamaMurid=Nama,Kelas=Kelas,...\" "
                        "[--log error.log]"),
         true, actionLevel("acImpotDataMurid"),
         [](CliSession& s) { return ImportCommands(s).importPupils(); }},
        {QStringLiteral("grade-descriptions"),
         QStringLiteral("--login LOGIN grade-descriptions [--set GRED=TEKS ...]"), true,
         actionLevel("acSetGradeDescriptions"),
         [](CliSession& s) { return SettingsCommands(s).gradeDescriptions(); }},
        {QStringLiteral("compact"), QStringLiteral("--login LOGIN compact"), true,
         actionLevel("acCompactDatabase"),
         [](CliSession& s) {
             return MaintenanceCommands(s).maintenance(QStringLiteral("compact"));
         }},
        {QStringLiteral("check-integrity"), QStringLiteral("--login LOGIN [--yes] check-integrity"),
         true, actionLevel("acCheckIntegrity"),
         [](CliSession& s) {
             return MaintenanceCommands(s).maintenance(QStringLiteral("check-integrity"));
         }},
        {QStringLiteral("set-logo"), QStringLiteral("--login LOGIN set-logo FAIL.bmp"), true,
         actionLevel("acInsertLogo"),
         [](CliSession& s) {
             return MaintenanceCommands(s).maintenance(QStringLiteral("set-logo"));
         }},
        {QStringLiteral("backup"), QStringLiteral("--login LOGIN backup FAIL"), true,
         AccessLevel::Administrator, [](CliSession& s) { return MaintenanceCommands(s).backup(); }},
        {QStringLiteral("restore"), QStringLiteral("restore FAIL"), false, AccessLevel::None,
         [](CliSession& s) { return MaintenanceCommands(s).restore(); }},
    };
    return list;
}

bool CliApp::needsGuiApplication(const QStringList& arguments)
{
    QString problem;
    const auto parsed = CliOptions::parse(arguments, &problem);
    if (!parsed)
        return false;
    if (parsed->command == QLatin1String("mark-history")) {
        // Its report formats need one; its csv and xlsx do not.
        const auto output = parsed->option(QStringLiteral("--output"));
        return output && !sheets::SheetWriter::formatForPath(*output);
    }
    return parsed->command == QLatin1String("report") ||
           parsed->command == QLatin1String("missing-marks");
}

int CliApp::printHelp(FILE* out)
{
    printLine(out, QStringLiteral("markora-cli %1").arg(versionText()));
    printLine(out,
              QStringLiteral(
                  "Penggunaan: markora-cli [--config FAIL] [--login LOGIN] [--yes] ARAHAN ..."));
    for (const Command& c : commands())
        printLine(out, QStringLiteral("  markora-cli ") + c.synopsis);
    printLine(out, QStringLiteral("Kata laluan dibaca daripada terminal tanpa dipaparkan, atau "
                                  "baris pertama input standard."));
    printLine(out, QStringLiteral("--stale-ok: laporan dan eksport keputusan dicetak walaupun "
                                  "keputusan tidak terkini (setiap halaman menyatakannya)."));
    return Success;
}

int CliApp::run(const QStringList& arguments)
{
    QString problem;
    const auto parsed = CliOptions::parse(arguments, &problem);
    if (!parsed)
        return m_session.usage(problem);
    m_session.options = *parsed;
    m_session.messenger = std::make_unique<ConsoleMessenger>(
        m_session.options.assumeYes, m_session.out, m_session.err, m_session.in);
    m_session.services = std::make_unique<AppServices>(
        AppServices{m_session.data, m_session.context, *m_session.messenger, m_session.cursor,
                    m_session.progress});
    // The gates' results-processed guard reads the test tables through the row module.
    GateChecks::install();

    const Command* command = nullptr;
    for (const Command& c : commands())
        if (c.name == m_session.options.command)
            command = &c;
    if (!command)
        return m_session.usage(
            QStringLiteral("Arahan tidak dikenali: %1").arg(m_session.options.command));
    if (command->name == QLatin1String("help"))
        return printHelp(m_session.out);

    const QString configPath = m_session.options.configPath.isEmpty()
                                   ? Config::defaultPath()
                                   : m_session.options.configPath;
    if (!m_session.options.configPath.isEmpty() && !QFileInfo::exists(configPath)) {
        m_session.messenger->error(
            QStringLiteral("Fail konfigurasi %1 tidak wujud.").arg(configPath));
        return Failure;
    }
    m_session.config = Config::load(configPath);
    if (!m_session.config.problem.isEmpty()) {
        m_session.messenger->error(m_session.config.problem);
        // A file that could not be read gives the defaults, as in the program; a value that
        // makes no sense stops the command.
        if (!m_session.config.defaultsUsed)
            return Failure;
    }
    m_session.data.configure(m_session.config);
    // A backup stopped midway leaves no temporary file behind.
    if (m_session.config.engine == Engine::Embedded)
        DatabaseBackup::removeStaleBackups(m_session.config.file);

    if (command->needsLogin) {
        if (m_session.options.login.isEmpty())
            return m_session.usage(
                QStringLiteral("Arahan %1 memerlukan --login LOGIN.").arg(command->name));
        if (const int status = login(); status != Success)
            return status;
        if (!AccessRules::allows(m_session.context, command->level)) {
            m_session.messenger->error(AccessRules::refusalMessage());
            return Failure;
        }
    }
    m_session.synopsis = command->synopsis;
    return command->run(m_session);
}

int CliApp::login()
{
    PasswordPrompt prompt(m_session.in, m_session.err);
    const auto password =
        prompt.read(QStringLiteral("Kata laluan %1: ").arg(m_session.options.login));
    if (!password) {
        m_session.messenger->error(QStringLiteral("Kata laluan tidak dibaca."));
        return Failure;
    }
    const LoginService::Result r =
        LoginService::login(m_session.data, m_session.context, m_session.options.login, *password);
    if (r.outcome == LoginService::Outcome::Ignored)
        return m_session.usage(QStringLiteral("Nama login kosong."));
    m_session.welcome = r.message;
    if (!r.ok()) {
        m_session.messenger->error(r.message);
        if (!r.detail.isEmpty())
            printLine(m_session.err, QStringLiteral("(") + r.detail.trimmed() + QLatin1Char(')'));
        return Failure;
    }
    return Success;
}

} // namespace markora
