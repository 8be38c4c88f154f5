#include "cli/ReportCommands.h"

#include "cli/ArgumentParsers.h"
#include "cli/ArgumentPickers.h"
#include "cli/ArgumentReportDialogs.h"
#include "cli/SubjectFilesPresenter.h"
#include "core/AccessRules.h"
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/SqlNames.h"
#include "data/Completeness.h"
#include "pickers/ClassChoices.h"
#include "pickers/PickerRules.h"
#include "prints/ClassAdminPrints.h"
#include "prints/DistributionReports.h"
#include "prints/GenderFailureReports.h"
#include "prints/MarkHistoryReport.h"
#include "prints/MarkHistoryTable.h"
#include "prints/MissingMarksReport.h"
#include "prints/ReportRunner.h"
#include "prints/ResultSlips.h"
#include "prints/StudentResultLists.h"
#include "prints/SubjectAnalyses.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "sheets/SheetWriter.h"
#include "testfiles/TestFileStore.h"

#include <functional>
#include <QFileInfo>

namespace markora {

namespace {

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

} // namespace

int ReportCommands::report()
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

int ReportCommands::markHistory()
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

int ReportCommands::missingMarks()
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

} // namespace markora
