#include "cli/CliApp.h"

#include "cli/PasswordPrompt.h"
#include "cli/TerminalProgress.h"
#include "core/AccessRules.h"
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppPaths.h"
#include "core/AppServices.h"
#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/GatePickers.h"
#include "core/OutputPath.h"
#include "core/ScopedTransaction.h"
#include "core/SortPicker.h"
#include "core/SqlNames.h"
#include "core/SubjectPickers.h"
#include "core/Version.h"
#include "data/Completeness.h"
#include "data/DemoSchool.h"
#include "data/GateChecks.h"
#include "data/GradeDescriptionStore.h"
#include "data/Installer.h"
#include "data/RankingStore.h"
#include "data/ResultStateStore.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "importer/PupilImport.h"
#include "login/LoginService.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceDialogs.h"
#include "marks/MarksActions.h"
#include "marks/MarksDialogs.h"
#include "marks/MarkSheetTransfer.h"
#include "pickers/ClassChoices.h"
#include "pickers/PickerRules.h"
#include "pickers/ResultSortChoices.h"
#include "pickers/SortOrderChoices.h"
#include "pickers/SubjectChoices.h"
#include "prints/ClassAdminPrints.h"
#include "prints/DistributionReports.h"
#include "prints/GenderFailureReports.h"
#include "prints/MarkHistoryReport.h"
#include "prints/MarkHistoryTable.h"
#include "prints/MissingMarksReport.h"
#include "prints/ReportDialogs.h"
#include "prints/ReportRunner.h"
#include "prints/ResultSlips.h"
#include "prints/StudentResultLists.h"
#include "prints/SubjectAnalyses.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "results/DemoMarks.h"
#include "results/GradeDescriptionTable.h"
#include "results/RankingSettingEditor.h"
#include "results/ResultProcessor.h"
#include "results/ResultsActions.h"
#include "results/ResultsDialogs.h"
#include "results/ResultsExport.h"
#include "sheets/SheetReader.h"
#include "sheets/SheetWriter.h"
#include "testfiles/TestFileActions.h"
#include "testfiles/TestFileDialogs.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestSubjects.h"
#include "testfiles/TestTableDdl.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace markora {

namespace {
void printLine(FILE* f, const QString& text)
{
    std::fputs(text.toUtf8().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

// The lowest access level of an action of the program, from the action table.
AccessLevel actionLevel(const char* action)
{
    const ActionSpec* actionRow = ActionTable::find(QString::fromLatin1(action));
    return actionRow ? actionRow->level : AccessLevel::Administrator;
}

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

// "01,03" -> {"01", "03"}: two-digit codes, each once.
std::optional<QStringList> parseCodes(const QString& text, QString* problem)
{
    QStringList codes;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString code = part.trimmed();
        if (!SqlNames::isSubjectCode(code)) {
            *problem = QStringLiteral("Kod mata pelajaran tidak sah: %1").arg(code);
            return std::nullopt;
        }
        if (codes.contains(code)) {
            *problem =
                QStringLiteral("Kod mata pelajaran %1 diberi lebih daripada sekali.").arg(code);
            return std::nullopt;
        }
        codes << code;
    }
    return codes;
}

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

    std::optional<ChosenTest> pickTest() override
    {
        const auto entry = TestFileStore(m_data, m_messenger).find(testName);
        if (!entry) {
            m_messenger.error(QStringLiteral("Fail ujian %1 tiada dalam database.").arg(testName));
            return std::nullopt;
        }
        return ChosenTest{entry->name, entry->description, entry->examLevel};
    }
    std::optional<ExamLevel> pickExamLevel() override { return examLevel; }
    std::optional<QStringList> pickSubjects() override
    {
        // The picker offers the registered subjects only, by Kod, and hands back the
        // ticked ones in that order whatever order --subjects names them in.
        const QStringList known = SubjectStore::codes(m_data).value_or(QStringList());
        for (const QString& code : subjectCodes) {
            if (!known.contains(code)) {
                m_messenger.error(
                    QStringLiteral("Mata pelajaran %1 tiada dalam database.").arg(code));
                return std::nullopt;
            }
        }
        QStringList ticked;
        for (const QString& code : known)
            if (subjectCodes.contains(code))
                ticked << code;
        return ticked;
    }
    // The class of --class, when the marks actions' class picker offers it to this user
    // (narrowed to the own Darjah for a Darjah supervisor).
    std::optional<QString> pickClass(const LoginContext& context) override
    {
        if (markClass.isEmpty())
            return std::nullopt;
        if (PickerRules::codesOf(ClassChoices::forMarks(m_data, context)).contains(markClass))
            return markClass;
        m_messenger.error(QStringLiteral("Kelas %1 tiada dalam senarai kelas yang boleh dipilih.")
                              .arg(markClass));
        return std::nullopt;
    }
    std::optional<QString> pickAnyClass() override { return std::nullopt; }
    // The classes the class-group picker offers this user (narrowed by access level), ticked
    // by the codes of --classes and handed back in the picker's list order.
    std::optional<QStringList> pickClassGroup(const LoginContext& context) override
    {
        const QStringList offeredCodes =
            PickerRules::codesOf(ClassChoices::withPupils(m_data, context));
        for (const QString& code : classCodes) {
            if (!offeredCodes.contains(code)) {
                m_messenger.error(
                    QStringLiteral("Kelas %1 tiada dalam senarai kelas yang boleh dipilih.")
                        .arg(code));
                return std::nullopt;
            }
        }
        QStringList ticked;
        for (const QString& code : offeredCodes)
            if (classCodes.contains(code))
                ticked << code;
        return ticked;
    }
    // The classes whose pupils have rows in the current test, ticked by the codes of --classes
    // and handed back in the picker's list order.
    std::optional<QStringList> pickClassesInTest(const LoginContext& context) override
    {
        const QStringList offeredCodes =
            PickerRules::codesOf(ClassChoices::inTest(m_data, context.currentTest));
        for (const QString& code : classCodes) {
            if (!offeredCodes.contains(code)) {
                m_messenger.error(QStringLiteral("Kelas %1 tiada murid dalam fail ujian %2.")
                                      .arg(code, context.currentTest));
                return std::nullopt;
            }
        }
        QStringList ticked;
        for (const QString& code : offeredCodes)
            if (classCodes.contains(code))
                ticked << code;
        return ticked;
    }
    // The single-subject picker of the analyses printed once per subject (repeatSubjects):
    // the codes of --subjects in the order given (every subject the picker offers when it is
    // not given), one a call, then closed. A code the picker does not offer is refused before
    // any is handed out. currentSubject is the code handed out last.
    bool repeatSubjects = false;
    QString currentSubject;
    int subjectsHandedOut = 0;
    bool subjectRefused = false;
    std::optional<QString> pickOneSubject(const LoginContext& context) override
    {
        if (!repeatSubjects || subjectRefused)
            return std::nullopt;
        if (!m_oneSubjectsRead) {
            m_oneSubjectsRead = true;
            const QStringList offered =
                PickerRules::codesOf(SubjectChoices::knownOfTest(m_data, context.currentTest));
            for (const QString& code : subjectCodes) {
                if (!offered.contains(code)) {
                    m_messenger.error(QStringLiteral("Mata pelajaran %1 tiada dalam fail ujian %2.")
                                          .arg(code, context.currentTest));
                    subjectRefused = true;
                    return std::nullopt;
                }
            }
            m_oneSubjectQueue = subjectCodes.isEmpty() ? offered : subjectCodes;
        }
        if (m_oneSubjectQueue.isEmpty())
            return std::nullopt;
        currentSubject = m_oneSubjectQueue.takeFirst();
        ++subjectsHandedOut;
        return currentSubject;
    }
    // The subjects of the current test ticked by --subjects (every one when it is not given),
    // in the picker's order (by code).
    std::optional<QStringList> pickSubjectsOfTest(const LoginContext& context) override
    {
        const QStringList offered =
            PickerRules::codesOf(SubjectChoices::everyOfTest(m_data, context.currentTest));
        for (const QString& code : subjectCodes) {
            if (!offered.contains(code)) {
                m_messenger.error(QStringLiteral("Mata pelajaran %1 tiada dalam fail ujian %2.")
                                      .arg(code, context.currentTest));
                return std::nullopt;
            }
        }
        if (subjectCodes.isEmpty())
            return offered;
        QStringList ticked;
        for (const QString& code : offered)
            if (subjectCodes.contains(code))
                ticked << code;
        return ticked;
    }
    std::optional<SortOrder> pickSortOrder() override { return sortOrder; }
    // The dialog's own rules tick the columns and choose the keys, so the command is refused
    // what the dialog would not let the user do for this exam level.
    std::optional<ResultListOrder> pickResultListOrder(ExamLevel examLevel) override
    {
        ResultSortChoices dialog(examLevel);
        for (ResultColumn column : listColumns) {
            if (!dialog.tick(column, true)) {
                m_messenger.error(
                    QStringLiteral("Medan \"%1\" tidak boleh dipilih bagi %2.")
                        .arg(ResultSortChoices::columnCaption(column), examLevelName(examLevel)));
                return std::nullopt;
            }
        }
        if (listSortCaptions.size() > ResultSortChoices::listCount) {
            m_messenger.error(QStringLiteral("--sort menerima paling banyak %1 pilihan.")
                                  .arg(ResultSortChoices::listCount));
            return std::nullopt;
        }
        for (int list = 0; list < listSortCaptions.size(); ++list) {
            const QString& wanted = listSortCaptions.at(list);
            QString caption;
            for (const QString& offered : ResultSortChoices::captionsOffered(examLevel))
                if (offered.compare(wanted, Qt::CaseInsensitive) == 0)
                    caption = offered;
            if (caption.isEmpty()) {
                m_messenger.error(
                    QStringLiteral("Susunan tidak dikenali bagi %1: %2 (pilihan: %3).")
                        .arg(examLevelName(examLevel), wanted,
                             ResultSortChoices::captionsOffered(examLevel).join(
                                 QStringLiteral(", "))));
                return std::nullopt;
            }
            if (!dialog.choose(list, caption)) {
                m_messenger.error(QStringLiteral("Susunan %1 telah dipilih.").arg(caption));
                return std::nullopt;
            }
        }
        return dialog.result();
    }

private:
    Tdata& m_data;
    Messenger& m_messenger;
    bool m_oneSubjectsRead = false;
    QStringList m_oneSubjectQueue;
};

// The test-file windows answered from the command line: the new test's name and description,
// and the codes to tick in the add or remove window.
class ArgumentTestFileDialogs : public TestFileDialogs
{
public:
    ArgumentTestFileDialogs(const LoginContext& context, Messenger& messenger)
        : m_context(context), m_messenger(messenger)
    {
    }

    QString name;
    QString description;
    QStringList codes;

    NewTest askNewTest() override { return {true, name, description}; }
    std::optional<QStringList> askSubjectsToAdd(const QStringList&,
                                                const QList<ChoiceItem>& addableItems) override
    {
        if (addableItems.isEmpty())
            return QStringList(); // the window's OK then does nothing
        return tick(addableItems,
                    QStringLiteral("Mata pelajaran %1 tidak boleh ditambah dalam fail ujian %2."));
    }
    std::optional<QStringList> askSubjectsToRemove(const QList<ChoiceItem>& items) override
    {
        return tick(items, QStringLiteral("Mata pelajaran %1 tiada dalam fail ujian %2."));
    }
    void editDescriptions(TestDescriptionTable&) override {}

private:
    // The texts of the check list's items whose codes were named, in list order.
    std::optional<QStringList> tick(const QList<ChoiceItem>& checkList, const QString& notOffered)
    {
        const QStringList offered = choiceCodes(checkList);
        for (const QString& code : codes) {
            if (!offered.contains(code)) {
                m_messenger.error(notOffered.arg(code, m_context.currentTest));
                return std::nullopt;
            }
        }
        QStringList ticked;
        for (const ChoiceItem& item : checkList)
            if (codes.contains(item.code))
                ticked << item.text;
        return ticked;
    }

    const LoginContext& m_context;
    Messenger& m_messenger;
};

// The marks commands show no editing window: the flows run only up to their windows.
class NoMarksWindows : public MarksDialogs
{
public:
    void editBySubject(const QString&, SubjectMarkBuffer&, const std::function<bool()>&) override {}
    void editByPupil(const QString&, PupilMarksSession&, PupilSearch&) override {}
};

// Passes every message on and remembers whether a flow ended in an error or a question was
// declined, for the exit status of a flow that returns nothing.
class TrackingMessenger : public Messenger
{
public:
    explicit TrackingMessenger(Messenger& inner) : m_inner(inner) {}
    void show(MessageKind kind, const QString& text) override
    {
        if (kind == MessageKind::Error)
            ++errors;
        m_inner.show(kind, text);
    }
    Answer ask(QuestionKind kind, const QString& text) override
    {
        const Answer answer = m_inner.ask(kind, text);
        if (answer == Answer::No || answer == Answer::Cancel)
            declined = true;
        return answer;
    }
    int errors = 0;
    bool declined = false;

private:
    Messenger& m_inner;
};

// The results windows of the command line: none is shown, so a flow that needs one ends. The
// completeness table before processing is said as its count of pupils missing, and the
// processing goes on.
class NoResultsWindows : public ResultsDialogs
{
public:
    explicit NoResultsWindows(Messenger& messenger) : m_messenger(messenger) {}
    bool editSubjects(SubjectTable&) override { return false; }
    bool editRankingSetting(RankingSettingEditor&, Messenger&) override { return false; }
    bool editGradeDescriptions(GradeDescriptionTable&) override { return false; }
    bool confirmIncomplete(const QString&, ExamLevel examLevel,
                           const QList<MissingLine>& lines) override
    {
        m_messenger.information(missingCountText(examLevel, Completeness::total(lines)));
        return true;
    }
    // "Markah belum diisi: 3" ("Gred belum diisi: 3" in the real examination).
    static QString missingCountText(ExamLevel examLevel, int pupils)
    {
        return (examLevel == ExamLevel::RealExamination ? QStringLiteral("Gred belum diisi: %1")
                                                        : QStringLiteral("Markah belum diisi: %1"))
            .arg(pupils);
    }

private:
    Messenger& m_messenger;
};

// A mark and its grade as one cell of show-marks: "85/A", "T/T", a grade alone, "-" for none.
QString markCell(const QVariant& mark, const QVariant& grade)
{
    const QString g = grade.toString();
    if (mark.isNull() || mark.toString().isEmpty())
        return g.isEmpty() ? QStringLiteral("-") : g;
    return mark.toString() + QLatin1Char('/') + (g.isEmpty() ? QStringLiteral("-") : g);
}

// The print actions' input boxes answered from the command line: --exam-name and --count,
// or the proposed text when it is not given.
class ArgumentReportDialogs : public ReportDialogs
{
public:
    std::optional<QString> examName;
    std::optional<QString> pupilCount;

    std::optional<QString> askExamName(const QString& proposed) override
    {
        return examName.value_or(proposed);
    }
    std::optional<QString> askPupilCount(const QString& proposed) override
    {
        return pupilCount.value_or(proposed);
    }
    // mark-history reads its pupil from --pupil and asks nothing.
    std::optional<qint64> pickHistoryPupil(const QList<ChoiceItem>&) override { return 0; }
};

// The reports printed once per subject: each written to the output file with the subject's
// code before its extension (analisis.pdf gives analisis-01.pdf, analisis-03.pdf).
class SubjectFilesPresenter : public reports::PreviewPresenter
{
public:
    SubjectFilesPresenter(const QString& path, const QString& subject)
        : m_path(path), m_subject(subject)
    {
    }
    static QString pathFor(const QString& path, const QString& subject)
    {
        const QFileInfo info(path);
        QString name = info.completeBaseName() + QLatin1Char('-') + subject;
        if (!info.suffix().isEmpty())
            name += QLatin1Char('.') + info.suffix();
        return info.dir().filePath(name);
    }
    void present(reports::ReportEngine& engine) override
    {
        if (reports::saveReport(engine.prepared(), pathFor(m_path, m_subject), engine.messenger()))
            ++m_written;
    }
    int written() const { return m_written; }

private:
    QString m_path;
    const QString& m_subject;
    int m_written = 0;
};

// The reports the report command prints, by action name, and the options each takes besides
// --classes and --output.
struct ReportCommand
{
    QString action;
    QStringList options;
    std::function<bool(ClassAdminPrints&)> print;
    // The reports on a test (--test required) print through their own flows instead: the
    // result lists or the result slips.
    std::function<bool(StudentResultLists&)> printList = {};
    std::function<bool(ResultSlips&)> printOnTest = {};
    // The subject analyses; perSubject: one report, and one file, per subject.
    std::function<bool(SubjectAnalyses&)> printAnalysis = {};
    bool perSubject = false;
    // The distributions and the gender and single-failure reports.
    std::function<bool(DistributionReports&, GenderFailureReports&)> printGroups = {};
};

const QList<ReportCommand>& reportCommands()
{
    static const QList<ReportCommand> list = {
        {QStringLiteral("acPrintMarkSheet"),
         {QStringLiteral("--sort")},
         [](ClassAdminPrints& p) { return p.printMarkSheet(); }},
        {QStringLiteral("acPrintTableSlips"),
         {QStringLiteral("--exam-name")},
         [](ClassAdminPrints& p) { return p.printTableSlips(); }},
        {QStringLiteral("acPrintEnvelopes"),
         {},
         [](ClassAdminPrints& p) { return p.printEnvelopes(); }},
        {QStringLiteral("acPrintStudentsSubjects"),
         {QStringLiteral("--test"), QStringLiteral("--subjects"), QStringLiteral("--columns"),
          QStringLiteral("--sort")},
         {},
         [](StudentResultLists& p) { return p.printStudentsSubjects(); }},
        {QStringLiteral("acPrintGradesAnalysis"),
         {QStringLiteral("--test"), QStringLiteral("--columns"), QStringLiteral("--sort")},
         {},
         [](StudentResultLists& p) { return p.printGradesAnalysis(); }},
        {QStringLiteral("acPrintSlips"),
         {QStringLiteral("--test")},
         {},
         {},
         [](ResultSlips& s) { return s.printSlips(); }},
        {QStringLiteral("acPrintSlipEcon"),
         {QStringLiteral("--test")},
         {},
         {},
         [](ResultSlips& s) { return s.printSlipEcon(); }},
        {QStringLiteral("acPrintSubjects"),
         {QStringLiteral("--test")},
         {},
         {},
         {},
         [](SubjectAnalyses& a) { return a.printSubjects(); }},
        {QStringLiteral("acCetakPrestasiMarkahMPel"),
         {QStringLiteral("--test")},
         {},
         {},
         {},
         [](SubjectAnalyses& a) { return a.printMeanMarks(); }},
        {QStringLiteral("acCetakAnaSatuMP"),
         {QStringLiteral("--test"), QStringLiteral("--subjects")},
         {},
         {},
         {},
         [](SubjectAnalyses& a) { return a.printOneSubject() > 0; },
         true},
        {QStringLiteral("acPrintBestStudentMP"),
         {QStringLiteral("--test"), QStringLiteral("--subjects"), QStringLiteral("--count")},
         {},
         {},
         {},
         [](SubjectAnalyses& a) { return a.printBestPupils() > 0; },
         true},
        {QStringLiteral("acTaburanBIlA"),
         {QStringLiteral("--test")},
         {},
         {},
         {},
         {},
         false,
         [](DistributionReports& d, GenderFailureReports&) { return d.printGradeA(); }},
        {QStringLiteral("acTaburanLulus"),
         {QStringLiteral("--test")},
         {},
         {},
         {},
         {},
         false,
         [](DistributionReports& d, GenderFailureReports&) { return d.printMinimum(); }},
        {QStringLiteral("acTaburanGagal"),
         {QStringLiteral("--test")},
         {},
         {},
         {},
         {},
         false,
         [](DistributionReports& d, GenderFailureReports&) { return d.printFailed(); }},
        {QStringLiteral("acPrintOverallByGender"),
         {QStringLiteral("--test")},
         {},
         {},
         {},
         {},
         false,
         [](DistributionReports&, GenderFailureReports& g) { return g.printOverallByGender(); }},
        {QStringLiteral("acPrintSubjectsByGender"),
         {QStringLiteral("--test"), QStringLiteral("--subjects")},
         {},
         {},
         {},
         {},
         false,
         [](DistributionReports&, GenderFailureReports& g) { return g.printSubjectsByGender(); }},
        {QStringLiteral("acPrintBilGagalSatu"),
         {QStringLiteral("--test")},
         {},
         {},
         {},
         {},
         false,
         [](DistributionReports&, GenderFailureReports& g) {
             return g.printSingleFailureCounts();
         }},
        {QStringLiteral("acPrintSenaraiGagalSatu"),
         {QStringLiteral("--test")},
         {},
         {},
         {},
         {},
         false,
         [](DistributionReports&, GenderFailureReports& g) { return g.printSingleFailureList(); }},
    };
    return list;
}

// "1A,1b" -> {"1A", "1B"}: class codes as the class list holds them, each once.
std::optional<QStringList> parseClasses(const QString& text, QString* problem)
{
    QStringList codes;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString code = part.trimmed().toUpper();
        if (code.isEmpty())
            continue;
        if (codes.contains(code)) {
            *problem = QStringLiteral("Kelas %1 diberi lebih daripada sekali.").arg(code);
            return std::nullopt;
        }
        codes << code;
    }
    if (codes.isEmpty()) {
        *problem = QStringLiteral("--classes memerlukan sekurang-kurangnya satu kod kelas.");
        return std::nullopt;
    }
    return codes;
}

// --sort "Kelas,Nama": the sort-order dialog's choices, first priority first, each by its
// caption or the caption's first word (ignoring case), chosen through the dialog's rules.
std::optional<SortOrder> parseSort(const QString& text, QString* problem)
{
    SortOrderChoices dialog;
    const QStringList wanted = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (wanted.size() > SortOrderChoices::listCount) {
        *problem = QStringLiteral("--sort menerima paling banyak %1 pilihan.")
                       .arg(SortOrderChoices::listCount);
        return std::nullopt;
    }
    for (int list = 0; list < wanted.size(); ++list) {
        const QString word = wanted.at(list).trimmed();
        QStringList matches;
        for (const QString& caption : SortOrderChoices::choices())
            if (caption.compare(word, Qt::CaseInsensitive) == 0)
                matches = {caption};
        if (matches.isEmpty())
            for (const QString& caption : SortOrderChoices::choices())
                if (caption.section(QLatin1Char(' '), 0, 0).compare(word, Qt::CaseInsensitive) == 0)
                    matches << caption;
        if (matches.size() != 1) {
            *problem = matches.isEmpty()
                           ? QStringLiteral("Susunan tidak dikenali: %1 (pilihan: %2).")
                                 .arg(word, SortOrderChoices::choices().join(QStringLiteral(", ")))
                           : QStringLiteral("Susunan %1 tidak jelas: tulis \"%2\".")
                                 .arg(word, matches.join(QStringLiteral("\" atau \"")));
            return std::nullopt;
        }
        if (!dialog.choose(list, matches.first())) {
            *problem = QStringLiteral("Susunan %1 telah dipilih.").arg(matches.first());
            return std::nullopt;
        }
    }
    return dialog.sortOrder();
}

// --columns "Jumlah,GP": the result lists' extra columns, each by its check box's name
// (Jumlah, Peratus, GP, KedKelas, KedTingkatan) or caption, ignoring case; each once.
std::optional<QList<ResultColumn>> parseColumns(const QString& text, QString* problem)
{
    const QStringList names = {QStringLiteral("Jumlah"), QStringLiteral("Peratus"),
                               QStringLiteral("GP"), QStringLiteral("KedKelas"),
                               QStringLiteral("KedTingkatan")};
    const QList<ResultColumn> all = ResultListOrder::allColumns();
    QList<ResultColumn> columns;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString word = part.trimmed();
        std::optional<ResultColumn> found;
        for (int i = 0; i < all.size(); ++i)
            if (names.at(i).compare(word, Qt::CaseInsensitive) == 0 ||
                ResultSortChoices::columnCaption(all.at(i)).compare(word, Qt::CaseInsensitive) == 0)
                found = all.at(i);
        if (!found) {
            *problem = QStringLiteral("Medan tidak dikenali: %1 (pilihan: %2).")
                           .arg(word, names.join(QStringLiteral(", ")));
            return std::nullopt;
        }
        if (columns.contains(*found)) {
            *problem = QStringLiteral("Medan %1 diberi lebih daripada sekali.").arg(word);
            return std::nullopt;
        }
        columns << *found;
    }
    return columns;
}

} // namespace

CliApp::CliApp(FILE* out, FILE* err, FILE* in) : m_out(out), m_err(err), m_in(in), m_progress(err)
{
}
CliApp::~CliApp() = default;

const QList<CliApp::Command>& CliApp::commands()
{
    static const QList<Command> list = {
        {QStringLiteral("help"), QStringLiteral("help"), false, AccessLevel::None,
         [](CliApp& a) { return a.printHelp(); }},
        {QStringLiteral("init"), QStringLiteral("init --admin-login LOGIN --admin-name NAMA"),
         false, AccessLevel::None, [](CliApp& a) { return a.cmdInit(); }},
        {QStringLiteral("demo"), QStringLiteral("--login LOGIN demo [--pupils N]"), true,
         AccessLevel::Administrator, [](CliApp& a) { return a.cmdDemo(); }},
        {QStringLiteral("whoami"), QStringLiteral("--login LOGIN whoami"), true, AccessLevel::None,
         [](CliApp& a) {
             a.m_messenger->information(a.m_welcome);
             return int(Success);
         }},
        {QStringLiteral("tests"), QStringLiteral("--login LOGIN tests"), true, AccessLevel::None,
         [](CliApp& a) { return a.cmdTests(); }},
        {QStringLiteral("create-test"),
         QStringLiteral(
             "--login LOGIN create-test NAMA --level 1|2 [--description TEKS] [--subjects 01,03]"),
         true, actionLevel("acCreateTest"),
         [](CliApp& a) { return a.cmdTestFile(QStringLiteral("create-test")); }},
        {QStringLiteral("add-subjects"),
         QStringLiteral("--login LOGIN [--yes] add-subjects NAMA 03,04"), true,
         actionLevel("acAddSubjects"),
         [](CliApp& a) { return a.cmdTestFile(QStringLiteral("add-subjects")); }},
        {QStringLiteral("remove-subjects"),
         QStringLiteral("--login LOGIN [--yes] remove-subjects NAMA 02"), true,
         actionLevel("acDeleteSubjects"),
         [](CliApp& a) { return a.cmdTestFile(QStringLiteral("remove-subjects")); }},
        {QStringLiteral("delete-test"), QStringLiteral("--login LOGIN [--yes] delete-test NAMA"),
         true, actionLevel("acDeleteTest"),
         [](CliApp& a) { return a.cmdTestFile(QStringLiteral("delete-test")); }},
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
         true, AccessLevel::None, [](CliApp& a) { return a.cmdReport(); }},
        // Anyone logged in: the classes are narrowed by the access level as the class
        // pickers narrow them.
        {QStringLiteral("results"),
         QStringLiteral("--login LOGIN results UJIAN [--classes 4A,4B] [--stale-ok] --output "
                        "FAIL.csv|FAIL.xlsx"),
         true, AccessLevel::None, [](CliApp& a) { return a.cmdResults(); }},
        // Its action's gate runs in the command: the Examination Secretary and above, or a
        // class teacher for his own class.
        {QStringLiteral("mark-history"),
         QStringLiteral("--login LOGIN mark-history UJIAN [--class 4A] [--pupil ID] "
                        "[--since 2027-01-01] [--output FAIL.pdf|FAIL.csv|FAIL.xlsx]"),
         true, AccessLevel::None, [](CliApp& a) { return a.cmdMarkHistory(); }},
        // The marks commands check no access level here: the action's own gate runs in the
        // command.
        {QStringLiteral("marks-sheet"),
         QStringLiteral("--login LOGIN [--yes] marks-sheet UJIAN --class KELAS --subject KOD "
                        "--output FAIL.xlsx|FAIL.csv"),
         true, AccessLevel::None,
         [](CliApp& a) { return a.cmdMarks(QStringLiteral("marks-sheet")); }},
        {QStringLiteral("import-marks"),
         QStringLiteral("--login LOGIN [--yes] import-marks UJIAN --class KELAS --subject KOD "
                        "FAIL.xlsx|FAIL.csv [--encoding NAMA]"),
         true, AccessLevel::None,
         [](CliApp& a) { return a.cmdMarks(QStringLiteral("import-marks")); }},
        {QStringLiteral("show-marks"),
         QStringLiteral("--login LOGIN show-marks UJIAN --class KELAS [--subject KOD]"), true,
         AccessLevel::None, [](CliApp& a) { return a.cmdMarks(QStringLiteral("show-marks")); }},
        {QStringLiteral("process"), QStringLiteral("--login LOGIN process UJIAN"), true,
         AccessLevel::None, [](CliApp& a) { return a.cmdProcess(); }},
        // The action's own gate runs in the command. Exit 3 when something is missing.
        {QStringLiteral("missing-marks"),
         QStringLiteral("--login LOGIN missing-marks UJIAN [--classes 4A,4B] "
                        "[--output FAIL.pdf|FAIL.xlsx|FAIL.csv]"),
         true, AccessLevel::None, [](CliApp& a) { return a.cmdMissingMarks(); }},
        {QStringLiteral("delete-marks"),
         QStringLiteral("--login LOGIN [--yes] delete-marks UJIAN --class KELAS"), true,
         AccessLevel::None, [](CliApp& a) { return a.cmdMarks(QStringLiteral("delete-marks")); }},
        {QStringLiteral("ranking-settings"),
         QStringLiteral("--login LOGIN ranking-settings [--set \"Gred Purata,Peratus Markah\"] "
                        "[--compulsory KOD|none]"),
         true, actionLevel("acModifyPositionSetting"),
         [](CliApp& a) { return a.cmdRankingSettings(); }},
        {QStringLiteral("import-pupils"),
         QStringLiteral("--login LOGIN import-pupils FAIL.xlsx|.xls|.csv|.txt [--sheet N] "
                        "[--encoding NAMA] --map \"NamaMurid=Nama,Kelas=Kelas,...\" "
                        "[--log error.log]"),
         true, actionLevel("acImpotDataMurid"), [](CliApp& a) { return a.cmdImportPupils(); }},
        {QStringLiteral("grade-descriptions"),
         QStringLiteral("--login LOGIN grade-descriptions [--set GRED=TEKS ...]"), true,
         actionLevel("acSetGradeDescriptions"), [](CliApp& a) { return a.cmdGradeDescriptions(); }},
        {QStringLiteral("compact"), QStringLiteral("--login LOGIN compact"), true,
         actionLevel("acCompactDatabase"),
         [](CliApp& a) { return a.cmdMaintenance(QStringLiteral("compact")); }},
        {QStringLiteral("check-integrity"), QStringLiteral("--login LOGIN [--yes] check-integrity"),
         true, actionLevel("acCheckIntegrity"),
         [](CliApp& a) { return a.cmdMaintenance(QStringLiteral("check-integrity")); }},
        {QStringLiteral("set-logo"), QStringLiteral("--login LOGIN set-logo FAIL.bmp"), true,
         actionLevel("acInsertLogo"),
         [](CliApp& a) { return a.cmdMaintenance(QStringLiteral("set-logo")); }},
        {QStringLiteral("backup"), QStringLiteral("--login LOGIN backup FAIL"), true,
         AccessLevel::Administrator, [](CliApp& a) { return a.cmdBackup(); }},
        {QStringLiteral("restore"), QStringLiteral("restore FAIL"), false, AccessLevel::None,
         [](CliApp& a) { return a.cmdRestore(); }},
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

int CliApp::usage(const QString& problem)
{
    printLine(m_err, problem);
    printLine(m_err, QStringLiteral("Cuba: markora-cli help"));
    return UsageError;
}

bool CliApp::outputAllowed(const QString& path)
{
    const QString refused = OutputPath::refusal(path);
    if (!refused.isEmpty())
        m_messenger->error(refused);
    return refused.isEmpty();
}

int CliApp::printHelp()
{
    printLine(m_out, QStringLiteral("markora-cli %1").arg(versionText()));
    printLine(m_out,
              QStringLiteral(
                  "Penggunaan: markora-cli [--config FAIL] [--login LOGIN] [--yes] ARAHAN ..."));
    for (const Command& c : commands())
        printLine(m_out, QStringLiteral("  markora-cli ") + c.synopsis);
    printLine(m_out, QStringLiteral("Kata laluan dibaca daripada terminal tanpa dipaparkan, atau "
                                    "baris pertama input standard."));
    printLine(m_out, QStringLiteral("--stale-ok: laporan dan eksport keputusan dicetak walaupun "
                                    "keputusan tidak terkini (setiap halaman menyatakannya)."));
    return Success;
}

int CliApp::run(const QStringList& arguments)
{
    QString problem;
    const auto parsed = CliOptions::parse(arguments, &problem);
    if (!parsed)
        return usage(problem);
    m_options = *parsed;
    m_messenger = std::make_unique<ConsoleMessenger>(m_options.assumeYes, m_out, m_err, m_in);
    m_services = std::make_unique<AppServices>(
        AppServices{m_data, m_context, *m_messenger, m_cursor, m_progress});
    // The gates' results-processed guard reads the test tables through the row module.
    GateChecks::install();

    const Command* command = nullptr;
    for (const Command& c : commands())
        if (c.name == m_options.command)
            command = &c;
    if (!command)
        return usage(QStringLiteral("Arahan tidak dikenali: %1").arg(m_options.command));
    if (command->name == QLatin1String("help"))
        return printHelp();

    const QString configPath =
        m_options.configPath.isEmpty() ? Config::defaultPath() : m_options.configPath;
    if (!m_options.configPath.isEmpty() && !QFileInfo::exists(configPath)) {
        m_messenger->error(QStringLiteral("Fail konfigurasi %1 tidak wujud.").arg(configPath));
        return Failure;
    }
    m_config = Config::load(configPath);
    if (!m_config.problem.isEmpty()) {
        m_messenger->error(m_config.problem);
        // A file that could not be read gives the defaults, as in the program; a value that
        // makes no sense stops the command.
        if (!m_config.defaultsUsed)
            return Failure;
    }
    m_data.configure(m_config);
    // A backup stopped midway leaves no temporary file behind.
    if (m_config.engine == Engine::Embedded)
        DatabaseBackup::removeStaleBackups(m_config.file);

    if (command->needsLogin) {
        if (m_options.login.isEmpty())
            return usage(QStringLiteral("Arahan %1 memerlukan --login LOGIN.").arg(command->name));
        if (const int status = login(); status != Success)
            return status;
        if (!AccessRules::allows(m_context, command->level)) {
            m_messenger->error(AccessRules::refusalMessage());
            return Failure;
        }
    }
    return command->run(*this);
}

int CliApp::login()
{
    PasswordPrompt prompt(m_in, m_err);
    const auto password = prompt.read(QStringLiteral("Kata laluan %1: ").arg(m_options.login));
    if (!password) {
        m_messenger->error(QStringLiteral("Kata laluan tidak dibaca."));
        return Failure;
    }
    const LoginService::Result r =
        LoginService::login(m_data, m_context, m_options.login, *password);
    if (r.outcome == LoginService::Outcome::Ignored)
        return usage(QStringLiteral("Nama login kosong."));
    m_welcome = r.message;
    if (!r.ok()) {
        m_messenger->error(r.message);
        if (!r.detail.isEmpty())
            printLine(m_err, QStringLiteral("(") + r.detail.trimmed() + QLatin1Char(')'));
        return Failure;
    }
    return Success;
}

int CliApp::cmdInit()
{
    Installer::Request request;
    const auto adminLogin = m_options.option(QStringLiteral("--admin-login"));
    const auto adminName = m_options.option(QStringLiteral("--admin-name"));
    if (!adminLogin || !adminName)
        return usage(
            QStringLiteral("Penggunaan: markora-cli init --admin-login LOGIN --admin-name NAMA"));
    request.adminLogin = *adminLogin;
    request.adminName = *adminName;

    PasswordPrompt prompt(m_in, m_err);
    const auto password = prompt.read(QStringLiteral("Kata laluan Administrator baru: "));
    if (!password) {
        m_messenger->error(QStringLiteral("Kata laluan tidak dibaca."));
        return Failure;
    }
    request.password = *password;
    if (prompt.interactive()) {
        const auto again = prompt.read(QStringLiteral("Ulang taip kata laluan: "));
        request.passwordAgain = again.value_or(QString());
    }
    return Installer::install(m_data, request, *m_messenger) ? Success : Failure;
}

int CliApp::cmdDemo()
{
    DemoSchool::Options options;
    if (const auto pupils = m_options.option(QStringLiteral("--pupils"))) {
        bool ok = false;
        options.pupils = pupils->toInt(&ok);
        if (!ok || options.pupils <= 0)
            return usage(QStringLiteral("--pupils memerlukan nombor murid yang positif."));
    }
    // The school and its test files are one transaction; what it made, the passwords above
    // all, is shown only once it is committed.
    DemoSchool::Summary summary;
    QStringList tests;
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
        const QString level =
            (LoginContext::levelName(a.level) + QLatin1Char(' ') + a.kelas + a.tingkatan).trimmed();
        printLine(m_out, QStringLiteral("  %1  Taraf %2  kata laluan: %3")
                             .arg(a.login, -8)
                             .arg(level, -20)
                             .arg(a.password));
    }
    return Success;
}

bool CliApp::createDemoTests(QStringList* created, quint32 seed)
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

int CliApp::cmdProcess()
{
    if (const QString problem = m_options.optionProblem({}); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional({});
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN process UJIAN"));
    ArgumentPickers pickers(m_data, *m_messenger);
    pickers.testName = positional.first();
    const ActionSpec* actionRow = ActionTable::find(QStringLiteral("acProcessResults"));
    if (!actionRow)
        return Failure;
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    if (gate.run(*actionRow) != ActionGate::Outcome::Pass)
        return Failure;
    TrackingMessenger tracking(*m_messenger);
    AppServices services{m_data, m_context, tracking, m_cursor, m_progress};
    NoResultsWindows windows(tracking);
    ResultsActions actions(services, pickers, windows);
    return actions.processResults() && tracking.errors == 0 ? Success : Failure;
}

int CliApp::cmdTests()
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

int CliApp::cmdTestFile(const QString& command)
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
        return usage(QStringLiteral("Penggunaan: markora-cli %1").arg([&] {
            for (const Command& c : commands())
                if (c.name == command)
                    return c.synopsis;
            return command;
        }()));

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

int CliApp::cmdReport()
{
    const QStringList valued = {QStringLiteral("--classes"),   QStringLiteral("--sort"),
                                QStringLiteral("--exam-name"), QStringLiteral("--output"),
                                QStringLiteral("--test"),      QStringLiteral("--subjects"),
                                QStringLiteral("--columns"),   QStringLiteral("--count")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    const ReportCommand* report = nullptr;
    if (positional.size() == 1)
        for (const ReportCommand& r : reportCommands())
            if (r.action == positional.first())
                report = &r;
    if (!report) {
        QStringList names;
        for (const ReportCommand& r : reportCommands())
            names << r.action;
        return usage(QStringLiteral("Laporan yang hendak dicetak: %1.")
                         .arg(names.join(QStringLiteral(", "))));
    }
    for (const QString& option :
         {QStringLiteral("--sort"), QStringLiteral("--exam-name"), QStringLiteral("--test"),
          QStringLiteral("--subjects"), QStringLiteral("--columns"), QStringLiteral("--count")})
        if (m_options.option(option) && !report->options.contains(option))
            return usage(QStringLiteral("%1 tidak digunakan oleh %2.").arg(option, report->action));
    const std::optional<QString> test = m_options.option(QStringLiteral("--test"));
    if (report->options.contains(QStringLiteral("--test")) && (!test || test->isEmpty()))
        return usage(QStringLiteral("%1 memerlukan --test UJIAN.").arg(report->action));

    const auto output = m_options.option(QStringLiteral("--output"));
    if (!output || output->isEmpty())
        return usage(
            QStringLiteral("report memerlukan --output FAIL (.pdf, .xlsx, .htm, .txt atau .rtf)."));
    if (!reports::exportFormatForPath(*output))
        return usage(
            QStringLiteral(
                "Jenis fail tidak dikenali: %1 (gunakan .pdf, .xlsx, .htm, .txt atau .rtf).")
                .arg(*output));
    // Refused before the report runs; one per subject is checked as it is written.
    if (!outputAllowed(*output))
        return Failure;
    const auto classes = m_options.option(QStringLiteral("--classes"));
    if (!classes)
        return usage(QStringLiteral("report memerlukan --classes 1A,1B."));

    ArgumentPickers pickers(m_data, *m_messenger);
    ArgumentReportDialogs dialogs;
    QString problem;
    const auto codes = parseClasses(*classes, &problem);
    if (!codes)
        return usage(problem);
    pickers.classCodes = *codes;
    const bool onTest = report->options.contains(QStringLiteral("--test"));
    if (onTest) {
        pickers.testName = test->trimmed();
        if (const auto subjects = m_options.option(QStringLiteral("--subjects"))) {
            const auto subjectCodes = parseCodes(*subjects, &problem);
            if (!subjectCodes)
                return usage(problem);
            pickers.subjectCodes = *subjectCodes;
        }
        if (const auto columns = m_options.option(QStringLiteral("--columns"))) {
            const auto listColumns = parseColumns(*columns, &problem);
            if (!listColumns)
                return usage(problem);
            pickers.listColumns = *listColumns;
        }
        if (const auto sort = m_options.option(QStringLiteral("--sort")))
            for (const QString& part : sort->split(QLatin1Char(','), Qt::SkipEmptyParts))
                pickers.listSortCaptions << part.trimmed();
    } else if (const auto sort = m_options.option(QStringLiteral("--sort"))) {
        const auto order = parseSort(*sort, &problem);
        if (!order)
            return usage(problem);
        pickers.sortOrder = *order;
    }
    dialogs.examName = m_options.option(QStringLiteral("--exam-name"));
    dialogs.pupilCount = m_options.option(QStringLiteral("--count"));
    pickers.repeatSubjects = report->perSubject;

    const ActionSpec* actionRow = ActionTable::find(report->action);
    if (!actionRow)
        return Failure;
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    gate.setStaleResults(m_options.staleOk ? ActionGate::StaleResults::Print
                                           : ActionGate::StaleResults::Refuse);
    if (gate.run(*actionRow) != ActionGate::Outcome::Pass)
        return Failure;

    reports::ReportEngine engine(*m_messenger);
    reports::FilePresenter presenter(QFileInfo(*output).absoluteFilePath());
    SubjectFilesPresenter subjectFiles(QFileInfo(*output).absoluteFilePath(),
                                       pickers.currentSubject);
    ReportRunner runner(services(), pickers, engine,
                        report->perSubject ? static_cast<reports::PreviewPresenter&>(subjectFiles)
                                           : presenter);
    if (report->printAnalysis) {
        SubjectAnalyses analyses(runner, pickers, pickers, dialogs);
        const bool printed = report->printAnalysis(analyses);
        // Once per subject: done when every subject handed out was written.
        if (report->perSubject)
            return printed && !pickers.subjectRefused &&
                           subjectFiles.written() == pickers.subjectsHandedOut
                       ? Success
                       : Failure;
        return printed && presenter.written() ? Success : Failure;
    }
    if (report->printList) {
        StudentResultLists lists(runner, pickers, pickers, pickers);
        return report->printList(lists) && presenter.written() ? Success : Failure;
    }
    if (report->printOnTest) {
        ResultSlips slips(runner, pickers);
        return report->printOnTest(slips) && presenter.written() ? Success : Failure;
    }
    if (report->printGroups) {
        DistributionReports distributions(runner, pickers);
        GenderFailureReports genderFailure(runner, pickers, pickers);
        return report->printGroups(distributions, genderFailure) && presenter.written() ? Success
                                                                                        : Failure;
    }
    ClassAdminPrints prints(runner, pickers, dialogs);
    return report->print(prints) && presenter.written() ? Success : Failure;
}

int CliApp::cmdResults()
{
    const QStringList valued = {QStringLiteral("--classes"), QStringLiteral("--output")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN results UJIAN "
                                    "[--classes 4A,4B] --output FAIL.csv|FAIL.xlsx"));
    const auto output = m_options.option(QStringLiteral("--output"));
    if (!output || output->isEmpty())
        return usage(QStringLiteral("results memerlukan --output FAIL (.csv atau .xlsx)."));
    if (!sheets::SheetWriter::formatForPath(*output))
        return usage(sheets::SheetWriter::unsupportedMessage(*output));
    if (!outputAllowed(*output))
        return Failure;
    std::optional<QStringList> classes;
    if (const auto text = m_options.option(QStringLiteral("--classes"))) {
        QString problem;
        classes = parseClasses(*text, &problem);
        if (!classes)
            return usage(problem);
    }

    // The gate of a report on a test: the connection, the test by its name, the guard.
    ActionSpec exportRow;
    exportRow.name = QStringLiteral("results");
    exportRow.caption = QStringLiteral("Eksport Keputusan");
    exportRow.choice = ActionSpec::Choice::Test;
    exportRow.guard = true;
    ArgumentPickers pickers(m_data, *m_messenger);
    pickers.testName = positional.at(0);
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    gate.setStaleResults(m_options.staleOk ? ActionGate::StaleResults::Print
                                           : ActionGate::StaleResults::Refuse);
    if (gate.run(exportRow) != ActionGate::Outcome::Pass)
        return Failure;
    // The path as the user gave it, relative to the working folder.
    return ResultsExport(services()).write(*output, classes) ? Success : Failure;
}

int CliApp::cmdMarkHistory()
{
    const QStringList valued = {QStringLiteral("--class"), QStringLiteral("--pupil"),
                                QStringLiteral("--since"), QStringLiteral("--output")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN mark-history UJIAN "
                                    "[--class 4A] [--pupil ID] [--since 2027-01-01] "
                                    "[--output FAIL.pdf|FAIL.csv|FAIL.xlsx]"));
    // The trail of a deleted test stays readable: the name is taken as given, by the rule.
    MarkHistoryQuery query;
    query.test = positional.at(0).trimmed();
    if (!SqlNames::isTestName(query.test))
        return usage(QStringLiteral("Nama ujian tidak sah: %1").arg(query.test));
    const QString classCode =
        m_options.option(QStringLiteral("--class")).value_or(QString()).trimmed().toUpper();
    if (const auto pupil = m_options.option(QStringLiteral("--pupil"))) {
        bool ok = false;
        query.pupilId = pupil->trimmed().toLongLong(&ok);
        if (!ok || *query.pupilId <= 0)
            return usage(QStringLiteral("--pupil memerlukan ID murid."));
    }
    if (const auto since = m_options.option(QStringLiteral("--since"))) {
        query.since = QDate::fromString(since->trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!query.since->isValid())
            return usage(QStringLiteral("--since memerlukan tarikh TTTT-BB-HH."));
    }
    // csv and xlsx as a table; pdf, htm, txt and rtf through the report's template.
    const auto output = m_options.option(QStringLiteral("--output"));
    const bool sheet = output && sheets::SheetWriter::formatForPath(*output).has_value();
    if (output && !sheet && !reports::exportFormatForPath(*output))
        return usage(QStringLiteral("Jenis fail tidak dikenali: %1 (gunakan .pdf, .csv, .xlsx, "
                                    ".htm, .txt atau .rtf).")
                         .arg(*output));

    // The action's gate: the Examination Secretary and above, or a class teacher for his own
    // class. A test no longer registered is read by its name, without the test picker.
    const ActionSpec* found = ActionTable::find(QStringLiteral("acPrintMarkHistory"));
    if (!found)
        return Failure;
    ActionSpec actionRow = *found;
    ArgumentPickers pickers(m_data, *m_messenger);
    pickers.testName = query.test;
    const bool registered = TestFileStore(m_data, *m_messenger).find(query.test).has_value();
    if (!registered)
        actionRow.choice = ActionSpec::Choice::None;
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    if (gate.run(actionRow) != ActionGate::Outcome::Pass)
        return Failure;
    if (registered) {
        query.test = m_context.currentTest;
    } else {
        m_context.currentTest = query.test;
        m_context.currentTestDescription.clear();
    }
    if (!m_context.chosenClass.isEmpty()) {
        if (!classCode.isEmpty() &&
            classCode.compare(m_context.chosenClass, Qt::CaseInsensitive) != 0) {
            m_messenger->error(AccessRules::refusalMessage());
            return Failure;
        }
        query.classCodes = {m_context.chosenClass};
    } else if (!classCode.isEmpty()) {
        query.classCodes = {classCode};
    }

    if (output && !sheet) {
        ArgumentReportDialogs dialogs;
        reports::ReportEngine engine(*m_messenger);
        reports::FilePresenter presenter(QFileInfo(*output).absoluteFilePath());
        ReportRunner runner(services(), pickers, engine, presenter);
        MarkHistoryReport report(runner, pickers, dialogs);
        return report.print(query) && presenter.written() ? Success : Failure;
    }
    QString error;
    const std::optional<QList<MarkHistoryEntry>> rows =
        MarkHistoryStore::read(m_data, query, &error);
    if (!rows) {
        m_messenger->error(m_data.connectionLost() ? Tdata::lostConnectionMessage()
                                                   : MarkHistoryReport::readFailedMessage());
        return Failure;
    }
    if (output) {
        if (const auto refused =
                sheets::SheetWriter::write(*output, MarkHistoryTable::build(*rows))) {
            m_messenger->error(*refused);
            return Failure;
        }
        m_messenger->information(QStringLiteral("%1 (%2 baris) telah ditulis ke %3.")
                                     .arg(MarkHistoryTable::title())
                                     .arg(rows->size())
                                     .arg(*output));
        return Success;
    }
    if (rows->isEmpty()) {
        m_messenger->information(MarkHistoryTable::noRowsMessage(query.test));
        return Success;
    }
    for (const QString& line : MarkHistoryTable::lines(*rows))
        printLine(m_out, line);
    return Success;
}

int CliApp::cmdMissingMarks()
{
    const QStringList valued = {QStringLiteral("--classes"), QStringLiteral("--output")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN missing-marks UJIAN "
                                    "[--classes 4A,4B] [--output FAIL.pdf|FAIL.xlsx|FAIL.csv]"));
    const std::optional<QString> output = m_options.option(QStringLiteral("--output"));
    const bool pdf = output && QFileInfo(*output).suffix().compare(QLatin1String("pdf"),
                                                                   Qt::CaseInsensitive) == 0;
    if (output && !pdf && !sheets::SheetWriter::formatForPath(*output))
        return usage(
            QStringLiteral("Jenis fail tidak dikenali: %1 (gunakan .pdf, .xlsx atau .csv).")
                .arg(*output));
    std::optional<QStringList> given;
    if (const auto text = m_options.option(QStringLiteral("--classes"))) {
        QString problem;
        given = parseClasses(*text, &problem);
        if (!given)
            return usage(problem);
    }

    ArgumentPickers pickers(m_data, *m_messenger);
    pickers.testName = positional.first();
    const ActionSpec* actionRow = ActionTable::find(QStringLiteral("acPrintMissingMarks"));
    if (!actionRow)
        return Failure;
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    if (gate.run(*actionRow) != ActionGate::Outcome::Pass)
        return Failure;
    const QString test = m_context.currentTest;
    const ExamLevel examLevel = m_context.examLevel.value_or(ExamLevel::SchoolTest);

    // The classes the class picker would offer this user; --classes chooses among them.
    const QStringList offered =
        PickerRules::codesOf(ClassChoices::inTestWithinScope(m_data, m_context, test));
    QStringList classes;
    if (given) {
        for (const QString& code : *given)
            if (!offered.contains(code)) {
                m_messenger->error(
                    QStringLiteral("Kelas %1 tiada murid dalam fail ujian %2.").arg(code, test));
                return Failure;
            }
        for (const QString& code : offered)
            if (given->contains(code))
                classes << code;
    } else {
        classes = offered;
    }

    QString error;
    const std::optional<QList<MissingLine>> lines =
        Completeness::check(m_data, test, examLevel, classes, &error);
    if (!lines) {
        m_messenger->error(error);
        return Failure;
    }
    if (lines->isEmpty()) {
        printLine(m_out, examLevel == ExamLevel::RealExamination
                             ? QStringLiteral("Semua gred telah diisi.")
                             : QStringLiteral("Semua markah telah diisi."));
    } else {
        // The table, its columns as wide as their widest cell.
        QList<QStringList> cells{Completeness::headings()};
        for (const MissingLine& line : *lines)
            cells << QStringList{
                line.kelas,
                line.subject.isEmpty() ? line.code : line.code + QLatin1Char(' ') + line.subject,
                QString::number(line.pupils), Completeness::namesText(line)};
        QList<int> widths(4, 0);
        for (const QStringList& row : cells)
            for (int c = 0; c < 3; ++c)
                widths[c] = qMax(widths[c], int(row.at(c).size()));
        for (const QStringList& row : cells)
            printLine(m_out, row.at(0).leftJustified(widths[0]) + QStringLiteral("  ") +
                                 row.at(1).leftJustified(widths[1]) + QStringLiteral("  ") +
                                 row.at(2).rightJustified(widths[2]) + QStringLiteral("  ") +
                                 row.at(3));
        printLine(m_out, QStringLiteral("Jumlah: %1").arg(Completeness::total(*lines)));
    }

    if (output && !output->isEmpty()) {
        if (pdf) {
            pickers.classCodes = classes;
            reports::ReportEngine engine(*m_messenger);
            reports::FilePresenter presenter(QFileInfo(*output).absoluteFilePath());
            ReportRunner runner(services(), pickers, engine, presenter);
            MissingMarksReport report(runner, pickers);
            // No class offered: an empty report all the same.
            if (classes.isEmpty()) {
                m_messenger->error(QStringLiteral("Tiada kelas dalam fail ujian %1.").arg(test));
                return Failure;
            }
            if (!report.print() || !presenter.written())
                return Failure;
        } else {
            const std::optional<DataSet> entries =
                Completeness::entries(m_data, test, examLevel, classes, &error);
            if (!entries) {
                m_messenger->error(error);
                return Failure;
            }
            sheets::SheetTable table;
            table.sheetName = QStringLiteral("Belum Lengkap");
            table.headings = Completeness::entryHeadings();
            for (int r = 0; r < entries->rowCount(); ++r)
                table.rows << entries->row(r);
            if (const std::optional<QString> failed = sheets::SheetWriter::write(*output, table)) {
                m_messenger->error(*failed);
                return Failure;
            }
        }
    }
    return lines->isEmpty() ? Success : SomethingMissing;
}

int CliApp::cmdMarks(const QString& command)
{
    const bool sheet = command == QLatin1String("marks-sheet");
    const bool importing = command == QLatin1String("import-marks");
    const bool showing = command == QLatin1String("show-marks");
    const bool deleting = command == QLatin1String("delete-marks");
    QStringList valued = {QStringLiteral("--class")};
    if (!deleting)
        valued << QStringLiteral("--subject");
    if (sheet)
        valued << QStringLiteral("--output");
    if (importing)
        valued << QStringLiteral("--encoding");
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    if (positional.size() != (importing ? 2 : 1))
        return usage(QStringLiteral("Penggunaan: markora-cli %1").arg([&] {
            for (const Command& c : commands())
                if (c.name == command)
                    return c.synopsis;
            return command;
        }()));
    const QString classCode =
        m_options.option(QStringLiteral("--class")).value_or(QString()).trimmed().toUpper();
    if (classCode.isEmpty())
        return usage(QStringLiteral("%1 memerlukan --class KELAS.").arg(command));
    const std::optional<QString> subject = m_options.option(QStringLiteral("--subject"));
    if ((sheet || importing) && !subject)
        return usage(QStringLiteral("%1 memerlukan --subject KOD.").arg(command));
    if (subject && !SqlNames::isSubjectCode(*subject))
        return usage(QStringLiteral("Kod mata pelajaran tidak sah: %1").arg(*subject));
    QString path;
    if (sheet) {
        path = m_options.option(QStringLiteral("--output")).value_or(QString());
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv"))
            return usage(QStringLiteral("Jenis fail tidak dikenali: %1 (gunakan .xlsx atau .csv).")
                             .arg(path));
        // Before the class's rows are prepared.
        if (!outputAllowed(path))
            return Failure;
    } else if (importing) {
        path = positional.at(1);
    }
    const std::optional<QString> encoding = textEncodingOption();
    if (!encoding)
        return Failure;

    // A class teacher works on his own class only: another class named is refused rather
    // than silently replaced by his own.
    if (m_context.accessLevel == AccessLevel::GuruKelas && classCode != m_context.userClass) {
        m_messenger->error(QStringLiteral("Guru Kelas hanya boleh memilih kelas sendiri (%1).")
                               .arg(m_context.userClass));
        return Failure;
    }

    ArgumentPickers pickers(m_data, *m_messenger);
    pickers.testName = positional.at(0);
    pickers.markClass = classCode;
    const QString action = sheet || importing ? QStringLiteral("acEditMarkahBySubject")
                           : deleting         ? QStringLiteral("acDeleteMarks")
                                              : QStringLiteral("acEditMarkIndividual");
    const ActionSpec* actionRow = ActionTable::find(action);
    if (!actionRow)
        return Failure;
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    if (gate.run(*actionRow) != ActionGate::Outcome::Pass)
        return Failure;

    // The subjects the subject picker offers for this test.
    QList<ChoiceItem> items = sheet || importing
                                  ? SubjectChoices::knownOfTest(m_data, m_context.currentTest)
                                  : SubjectChoices::everyOfTest(m_data, m_context.currentTest);
    QString subjectText;
    if (subject) {
        ChoiceItem chosen;
        for (const ChoiceItem& item : items)
            if (item.code == *subject)
                chosen = item;
        subjectText = chosen.text;
        if (subjectText.isEmpty()) {
            m_messenger->error(QStringLiteral("Mata pelajaran %1 tiada dalam fail ujian %2.")
                                   .arg(*subject, m_context.currentTest));
            return Failure;
        }
        m_context.chosenSubject = *subject;
        items = {chosen};
    }

    TrackingMessenger tracking(*m_messenger);
    AppServices services{m_data, m_context, tracking, m_cursor, m_progress};
    NoMarksWindows windows;
    MarksActions actions(services, pickers, pickers, windows);
    if (deleting) {
        actions.deleteMarks();
        return tracking.errors > 0 || tracking.declined ? Failure : Success;
    }
    if (showing)
        return showMarks(items);

    MarkSheetTransfer transfer(services);
    if (sheet) {
        if (actions.prepareRows() != MarksActions::Prepared::Ready)
            return Failure;
        return transfer.writeSheet(*subject, subjectText, QFileInfo(path).absoluteFilePath())
                   ? Success
                   : Failure;
    }
    // The file is read before the rows are prepared: a file refused as such changes nothing.
    const std::optional<MarkSheetTransfer::Filled> filled = transfer.readFilled(path, *encoding);
    if (!filled)
        return Failure;
    noteGuessedEncoding(*encoding, filled->encoding);
    if (actions.prepareRows() != MarksActions::Prepared::Ready)
        return Failure;
    return transfer.importSheet(*subject, *filled) ? Success : Failure;
}

int CliApp::showMarks(const QList<ChoiceItem>& subjectItems)
{
    const QStringList codes = choiceCodes(subjectItems);
    if (codes.isEmpty()) {
        m_messenger->information(
            QStringLiteral("Fail ujian %1 tiada mata pelajaran.").arg(m_context.currentTest));
        return Success;
    }
    const TestRows rows(m_data, m_context.currentTest);
    const std::optional<QList<PupilMarks>> read =
        rows.rowsOfClass(m_context.chosenClass, codes, {SortKey::Name});
    if (!read) {
        m_messenger->error(m_data.connectionLost()
                               ? Tdata::lostConnectionMessage()
                               : MarksActions::readFailedMessage(m_context.currentTest));
        return Failure;
    }
    if (read->isEmpty()) {
        m_messenger->information(QStringLiteral("Markah bagi murid kelas %1 tiada dalam ujian %2.")
                                     .arg(m_context.chosenClass, m_context.currentTest));
        return Success;
    }
    int idWidth = 2;
    int nameWidth = 10;
    for (const PupilMarks& p : *read) {
        idWidth = qMax(idWidth, int(QString::number(p.pupilId).size()));
        nameWidth = qMax(nameWidth, int(p.namaMurid.size()));
    }
    printLine(
        m_out,
        QStringLiteral("Ujian %1, kelas %2").arg(m_context.currentTest, m_context.chosenClass));
    QString head = QStringLiteral("%1  %2")
                       .arg(QStringLiteral("ID"), idWidth)
                       .arg(QStringLiteral("NAMA MURID"), -nameWidth);
    for (const QString& code : codes)
        head += QStringLiteral("  %1").arg(code, -5);
    auto rightTrimmed = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    printLine(m_out, rightTrimmed(head));
    for (const PupilMarks& p : *read) {
        QString line =
            QStringLiteral("%1  %2").arg(p.pupilId, idWidth).arg(p.namaMurid, -nameWidth);
        for (int i = 0; i < codes.size(); ++i)
            line += QStringLiteral("  %1").arg(markCell(p.marks.value(i), p.grades.value(i)), -5);
        printLine(m_out, rightTrimmed(line));
    }
    return Success;
}

std::optional<QString> CliApp::textEncodingOption()
{
    const std::optional<QString> given = m_options.option(QStringLiteral("--encoding"));
    if (!given)
        return QString();
    const QString name = sheets::textEncodingName(*given);
    if (name.isEmpty()) {
        m_messenger->error(sheets::unknownEncodingMessage(given->trimmed()));
        return std::nullopt;
    }
    return name;
}

void CliApp::noteGuessedEncoding(const QString& given, const QString& read)
{
    // Bytes that are not UTF-8 are read as Windows-1252: a guess, which the user may correct.
    if (given.isEmpty() && read == QLatin1String("Windows-1252"))
        printLine(m_out, QStringLiteral("Pengekodan aksara fail ini diteka sebagai Windows-1252; "
                                        "jika teksnya salah, berikan --encoding NAMA (contohnya "
                                        "CP936)."));
}

int CliApp::cmdImportPupils()
{
    const QStringList valued = {QStringLiteral("--sheet"), QStringLiteral("--map"),
                                QStringLiteral("--log"), QStringLiteral("--encoding")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    const std::optional<QString> map = m_options.option(QStringLiteral("--map"));
    if (positional.size() != 1 || !map)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN import-pupils "
                                    "FAIL.xlsx|.xls|.csv|.txt [--sheet N] [--encoding NAMA] "
                                    "--map \"NamaMurid=Nama,Kelas=Kelas,...\" [--log error.log]"));
    sheets::SheetReadOptions read;
    const std::optional<QString> encoding = textEncodingOption();
    if (!encoding)
        return Failure;
    read.encoding = *encoding;
    if (const std::optional<QString> sheet = m_options.option(QStringLiteral("--sheet"))) {
        bool ok = false;
        const int number = sheet->toInt(&ok);
        if (!ok || number < 1)
            return usage(QStringLiteral("Nombor helaian tidak sah: %1").arg(*sheet));
        read.sheetIndex = number - 1;
    }
    const std::optional<QString> log = m_options.option(QStringLiteral("--log"));
    if (log && !outputAllowed(*log))
        return Failure;
    // The file is read whole before anything is written: a file refused changes nothing.
    const QString path = positional.first();
    const sheets::SheetReadResult file = sheets::SheetReader::read(path, read);
    if (!file.ok()) {
        m_messenger->error(file.message);
        return Failure;
    }
    noteGuessedEncoding(read.encoding, file.sheet->encoding);
    const QStringList headings = file.sheet->rows.value(0);
    QString problem;
    const std::optional<QList<ImportColumn>> mapping =
        PupilImporter::parseMapping(*map, headings, file.sheet->columnCount(), &problem);
    if (!mapping) {
        m_messenger->error(problem);
        return Failure;
    }
    PupilImportOptions options;
    options.firstRow = 1;
    options.workbookBooleans = file.sheet->format != sheets::SheetFormat::Text;
    options.logPath = m_options.option(QStringLiteral("--log")).value_or(QString());
    options.sourceName = path;
    std::unique_ptr<Progress> progress = m_progress.create();
    progress->setStatus(QStringLiteral("Mengimpot data murid..."));
    const PupilImportResult result = PupilImporter(m_data).run(file.sheet->rows, *mapping, options,
                                                               [&progress](int done, int total) {
                                                                   progress->rowDone(done, total);
                                                                   return true;
                                                               });
    progress.reset();
    for (const RefusedRow& r : result.refused)
        printLine(m_err, QStringLiteral("Baris %1: %2").arg(r.line).arg(r.reason));
    const QString summary = PupilImporter::summary(result, options.logPath);
    if (result.outcome != PupilImportResult::Outcome::Done) {
        m_messenger->error(summary);
        return Failure;
    }
    if (result.logFailed) {
        m_messenger->error(summary);
        return Failure;
    }
    m_messenger->information(summary);
    return Success;
}

int CliApp::cmdRankingSettings()
{
    const QStringList valued = {QStringLiteral("--set"), QStringLiteral("--compulsory")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    if (!m_options.positional(valued).isEmpty())
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN ranking-settings "
                                    "[--set \"Gred Purata,Peratus Markah\"] "
                                    "[--compulsory KOD|none]"));
    const std::optional<QString> set = m_options.option(QStringLiteral("--set"));
    const std::optional<QString> compulsory = m_options.option(QStringLiteral("--compulsory"));
    std::optional<QString> code;
    if (compulsory && *compulsory != QLatin1String("none")) {
        if (!SqlNames::isSubjectCode(*compulsory))
            return usage(QStringLiteral("Kod mata pelajaran tidak sah: %1").arg(*compulsory));
        code = *compulsory;
    }

    // The setting is read as the window opens over it; one that cannot be read is never
    // written over, not even in part.
    const std::optional<RankingSetting> stored = RankingStore::read(m_data);
    if (!stored) {
        m_messenger->error(RankingSettingEditor::readFailedMessage());
        return Failure;
    }
    const std::optional<QList<Subject>> subjects = SubjectStore::all(m_data);
    if (!subjects) {
        m_messenger->error(QStringLiteral("Gagal membaca senarai mata pelajaran."));
        return Failure;
    }
    RankingSettingEditor editor(*stored, *subjects);

    if (!set && !compulsory) {
        for (int i = 0; i < RankingSetting::criterionCount; ++i)
            printLine(m_out, (QStringLiteral("%1: %2").arg(RankingStore::medan(i + 1),
                                                           stored->criteria[size_t(i)]))
                                 .trimmed());
        printLine(m_out, QStringLiteral("Mata pelajaran wajib lulus: %1")
                             .arg(editor.compulsoryChoices().at(editor.compulsoryIndex())));
        return Success;
    }

    if (set) {
        const QString refused =
            editor.chooseByName(set->split(QLatin1Char(','), Qt::SkipEmptyParts));
        if (!refused.isEmpty())
            return usage(refused);
    }
    if (compulsory) {
        const QString refused = editor.chooseCompulsoryCode(code);
        if (!refused.isEmpty()) {
            m_messenger->error(refused);
            return Failure;
        }
    }
    // The window's OK: stored in one transaction, then the reminder in every case.
    return RankingSettingEditor::store(m_data, editor.setting(), *m_messenger, m_context.loginName)
               ? Success
               : Failure;
}

int CliApp::cmdGradeDescriptions()
{
    const QStringList valued = {QStringLiteral("--set")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    if (!m_options.positional(valued).isEmpty())
        return usage(QStringLiteral(
            "Penggunaan: markora-cli --login LOGIN grade-descriptions [--set GRED=TEKS ...]"));

    QList<QPair<QString, QString>> changes; // grade, description
    for (const QString& item : m_options.values(QStringLiteral("--set"))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString grade = item.left(equals).trimmed().toUpper();
        if (equals < 0 || grade.isEmpty())
            return usage(QStringLiteral("--set memerlukan GRED=TEKS: %1").arg(item));
        for (const auto& change : changes)
            if (change.first == grade)
                return usage(QStringLiteral("Gred %1 diberi lebih daripada sekali.").arg(grade));
        const QString description = item.mid(equals + 1);
        if (const QString refused = GradeDescriptionTable::refusal(description);
            !refused.isEmpty()) {
            m_messenger->error(refused);
            return Failure;
        }
        changes << qMakePair(grade, description);
    }
    if (changes.isEmpty())
        return printGradeDescriptions();

    const ExamLevel level = GradeDescriptionTable::editableLevel;
    const std::optional<QList<GradeDescription>> rows = GradeDescriptionStore::all(m_data, level);
    if (!rows) {
        m_messenger->error(QStringLiteral("Gagal membaca keterangan gred."));
        return Failure;
    }
    for (const auto& change : changes) {
        bool known = false;
        for (const GradeDescription& row : *rows)
            known = known || row.grade == change.first;
        if (!known) {
            m_messenger->error(QStringLiteral("Gred %1 tiada bagi peringkat %2.")
                                   .arg(change.first, examLevelName(level)));
            return Failure;
        }
    }
    bool stored = false;
    {
        ScopedTransaction transaction(m_data);
        stored = transaction.begin();
        for (const auto& change : changes)
            stored = stored && GradeDescriptionStore::setDescription(m_data, change.first, level,
                                                                     change.second);
        stored = stored && transaction.commit();
    }
    if (!stored) {
        m_messenger->error(m_data.connectionLost() ? Tdata::lostConnectionMessage()
                                                   : QStringLiteral("Transaksi gagal."));
        return Failure;
    }
    m_messenger->information(
        QStringLiteral("%1 keterangan gred telah disimpan.").arg(changes.size()));
    return printGradeDescriptions();
}

int CliApp::printGradeDescriptions()
{
    std::optional<QList<GradeDescription>> rows = GradeDescriptionStore::all(m_data);
    if (!rows) {
        m_messenger->error(QStringLiteral("Gagal membaca keterangan gred."));
        return Failure;
    }
    // By exam level, each level in the table's order.
    std::stable_sort(rows->begin(), rows->end(),
                     [](const GradeDescription& a, const GradeDescription& b) {
                         return a.examLevel < b.examLevel;
                     });
    auto line = [](const QString& level, const QString& grade, const QString& display,
                   const QString& description) {
        QString text = QStringLiteral("%1  %2  %3  %4")
                           .arg(level, -14)
                           .arg(grade, -4)
                           .arg(display, -7)
                           .arg(description);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    printLine(m_out, line(QStringLiteral("PERINGKAT"), QStringLiteral("GRED"),
                          QStringLiteral("PAPARAN"), QStringLiteral("KETERANGAN")));
    for (const GradeDescription& row : *rows)
        printLine(m_out,
                  line(examLevelCaption(row.examLevel), row.grade, row.display, row.description));
    return Success;
}

namespace {

// The logo file of set-logo, given on the command line.
class GivenLogoFile : public MaintenanceDialogs
{
public:
    explicit GivenLogoFile(QString file) : m_file(std::move(file)) {}
    std::optional<QString> chooseLogoFile(const QString&) override { return m_file; }

private:
    QString m_file;
};

} // namespace

int CliApp::cmdMaintenance(const QString& command)
{
    if (const QString problem = m_options.optionProblem({}); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional({});
    const bool logo = command == QLatin1String("set-logo");
    if (positional.size() != (logo ? 1 : 0))
        return usage(logo
                         ? QStringLiteral("Penggunaan: markora-cli --login LOGIN set-logo FAIL.bmp")
                         : QStringLiteral("Penggunaan: markora-cli --login LOGIN %1").arg(command));
    GivenLogoFile dialogs(logo ? QFileInfo(positional.first()).absoluteFilePath() : QString());
    MaintenanceActions actions(services(), dialogs);
    if (command == QLatin1String("compact"))
        return actions.compactDatabase() ? Success : Failure;
    if (logo)
        return actions.insertLogo() ? Success : Failure;
    // A check that finds nothing to delete succeeds; a failure or a question answered No
    // (without --yes) does not.
    TrackingMessenger tracking(*m_messenger);
    AppServices tracked{m_data, m_context, tracking, m_cursor, m_progress};
    MaintenanceActions checked(tracked, dialogs);
    checked.checkIntegrity();
    return tracking.errors > 0 || tracking.declined ? Failure : Success;
}

int CliApp::cmdBackup()
{
    if (const QString problem = m_options.optionProblem({}); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional({});
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN backup FAIL"));
    const QString target = QFileInfo(positional.first()).absoluteFilePath();
    if (const QString problem = DatabaseBackup::backup(m_data, target); !problem.isEmpty()) {
        m_messenger->error(problem);
        return Failure;
    }
    m_messenger->information(QStringLiteral("Sandaran database disimpan dalam %1.").arg(target));
    return Success;
}

int CliApp::cmdRestore()
{
    if (const QString problem = m_options.optionProblem({}); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional({});
    if (positional.size() != 1)
        return usage(QStringLiteral("Penggunaan: markora-cli restore FAIL"));
    const QString source = QFileInfo(positional.first()).absoluteFilePath();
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
