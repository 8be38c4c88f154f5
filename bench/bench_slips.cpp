// The result slips and result lists of a whole school, as the program prints them to a file:
// each action's own flow (ResultSlips, StudentResultLists) through the report runner with the
// command-line tool's file presenter, every class chosen, on a school of N pupils in classes of
// about 35 with a school test of 15 subjects whose results are processed ("Proses Keputusan":
// the computation and the ranking in one pass).
//   slips        acPrintSlips: the full slip of every pupil, the school's logo beside the program;
//   list         acPrintStudentsSubjects on the school test: the 15 subjects and the five extra
//                columns (20 slots, the most a school test takes), by class and name;
//   list-sebenar acPrintStudentsSubjects on a real examination of 20 subjects sat by every
//                pupil of the school: the index number and the 20 subjects (21 slots).
// Each run is timed from the action's call to the moment the presenter is handed the prepared
// report ("prepare": the master query, the lookups, and the engine's preparing with the slip
// detail builder refilling every pupil's rows), then the PDF the presenter writes. The floor,
// in the same run: the same prepared items drawn straight onto a QPdfWriter (PdfFloor), the
// same pages, texts, frames, lines, fills, pictures and fonts. The page counts of the prepared
// report, the PDF and the floor's PDF are checked to agree, and the prepared pages to hold one
// slip summary per pupil with marks (slips) or one line per pupil (lists); a list's first page
// to carry every slot's header and its pages to be landscape. The peak resident memory (VmHWM,
// reset before each run) is read when the program's PDF is written, before the floor runs.
// Prints each run, the medians with their verdict against the goals, and the load; the exit
// status is 1 when a run failed or a check did not hold.
//
//   bench_slips [--pupils 3000] [--engines sqlite,postgres] [--repeat 3]
//
// The engines default to SQLite, and PostgreSQL too when MARKORA_TEST_PG_HOST is set (the same
// variables as the tests; its public schema is emptied first: scripts/pg-throwaway.sh).
// MARKORA_BENCH_KEEP=folder keeps the last PDF of each report and way there.
#include "app/TfrmProgress.h"
#include "BenchDatabase.h"
#include "BenchMessenger.h"
#include "core/AppPaths.h"
#include "core/AppServices.h"
#include "core/ClassPickers.h"
#include "core/Config.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ResultListOrder.h"
#include "core/ScopedTransaction.h"
#include "core/SortPicker.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/SubjectPickers.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/DemoSchool.h"
#include "data/MarkWriter.h"
#include "data/RankingStore.h"
#include "data/RowPreparation.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "PdfFloor.h"
#include "pickers/ClassChoices.h"
#include "pickers/SubjectChoices.h"
#include "prints/ReportRunner.h"
#include "prints/ResultSlips.h"
#include "prints/StudentResultLists.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "results/DemoMarks.h"
#include "results/ResultsActions.h"
#include "results/ResultsDialogs.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace markora;

namespace {

const QString kTest = QStringLiteral("UJIANSLIP");
const QString kRealTest = QStringLiteral("UPSRSLIP");
const QString kSchool = QStringLiteral("SEKOLAH KEBANGSAAN TAMAN MELATI");
constexpr int realSubjects = 20;

// Goals.
constexpr double slipPrepareGoal = 5.0; // seconds
constexpr double slipPdfRatioGoal = 1.5;
constexpr double listGoal = 3.0;   // seconds, action to the written PDF
constexpr double memoryGoal = 500; // MB

class NoDialogs : public ResultsDialogs
{
public:
    bool editSubjects(SubjectTable&) override { return false; }
    bool editRankingSetting(RankingSettingEditor&, Messenger&) override { return false; }
    bool editGradeDescriptions(GradeDescriptionTable&) override { return false; }
    bool confirmIncomplete(const QString&, ExamLevel, const QList<MissingLine>&) override
    {
        return true;
    }
};

// What the user ticks: every class of the test, every subject of the test, the extra columns
// the exam level offers, ordered by class then name.
class EveryChoice : public ClassPickers, public SubjectPickers, public SortPicker
{
public:
    explicit EveryChoice(Tdata& data) : m_data(data) {}

    std::optional<QString> pickAnyClass() override { return std::nullopt; }
    std::optional<QStringList> pickClassGroup(const LoginContext&) override { return std::nullopt; }
    std::optional<QStringList> pickClassesInTest(const LoginContext& context) override
    {
        return choiceCodes(ClassChoices::inTest(m_data, context.currentTest));
    }
    std::optional<QStringList> pickSubjects() override { return std::nullopt; }
    std::optional<QString> pickOneSubject(const LoginContext&) override { return std::nullopt; }
    std::optional<QStringList> pickSubjectsOfTest(const LoginContext& context) override
    {
        return choiceCodes(SubjectChoices::everyOfTest(m_data, context.currentTest));
    }
    std::optional<SortOrder> pickSortOrder() override { return std::nullopt; }
    std::optional<ResultListOrder> pickResultListOrder(ExamLevel examLevel) override
    {
        ResultListOrder order;
        if (examLevel == ExamLevel::SchoolTest)
            order.columns = ResultListOrder::allColumns();
        order.keys = {ResultSortKey::Class, ResultSortKey::Name};
        return order;
    }

private:
    Tdata& m_data;
};

struct Options
{
    int pupils = 3000;
    QStringList engines{QStringLiteral("sqlite")};
    int repeat = 3;
};

Options parse(const QStringList& args)
{
    Options o;
    if (!qEnvironmentVariableIsEmpty("MARKORA_TEST_PG_HOST"))
        o.engines << QStringLiteral("postgres");
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--pupils"))
            o.pupils = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--engines"))
            o.engines = args.at(i + 1).split(QLatin1Char(','));
        else if (args.at(i) == QLatin1String("--repeat"))
            o.repeat = qMax(1, args.at(i + 1).toInt());
    }
    return o;
}

// A class teacher for every class, so that every full slip carries a teacher's name.
bool addTeachers(Tdata& data)
{
    const SqlResult classes =
        SqlStatement::select(data, QStringLiteral("select Kod from kelas$ order by Kod"));
    if (!classes)
        return false;
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    for (int r = 0; r < classes.rows.rowCount(); ++r) {
        const QString kelas = classes.rows.value(r, 0).toString();
        // No password: the hash is one that no password gives, so the account cannot log in.
        const Account account{QStringLiteral("bkguru%1").arg(kelas.toLower()),
                              QStringLiteral("!"),
                              QStringLiteral("CIKGU %1 BINTI ABDULLAH").arg(r + 1),
                              2,
                              kelas,
                              kelas.left(1)};
        if (const Result<void> inserted = AccountStore::insert(data, account); !inserted) {
            std::fprintf(stderr, "teacher: %s\n", qPrintable(inserted.error().detail));
            return false;
        }
    }
    return tx.commit();
}

// Five more subjects in the register for the real examination of 20 subjects.
bool addSubjects(Tdata& data)
{
    static const char* const names[][2] = {{"MUZIK", "PENDIDIKAN MUZIK"},
                                           {"PSV", "PENDIDIKAN SENI VISUAL"},
                                           {"RBT", "REKA BENTUK DAN TEKNOLOGI"},
                                           {"TMK", "TEKNOLOGI MAKLUMAT"},
                                           {"BCINA", "BAHASA CINA"}};
    const std::optional<QStringList> codes = SubjectStore::codes(data);
    if (!codes)
        return false;
    int next = 1;
    for (const auto& n : names) {
        QString code;
        do
            code = QStringLiteral("%1").arg(next++, 2, 10, QLatin1Char('0'));
        while (codes->contains(code));
        Subject s{
            code, QLatin1String(n[0]), QLatin1String(n[1]), QStringLiteral("YA"), {80, 60, 40, 20}};
        if (!SubjectStore::insert(data, s))
            return false;
    }
    return true;
}

// Every pupil of the school gets a row in the real examination with a grade in every subject.
bool fillRealGrades(Tdata& data, const QStringList& codes, QString* error)
{
    const TestRows rows(data, kRealTest);
    const SqlResult classes =
        SqlStatement::select(data, QStringLiteral("select Kod from kelas$ order by Kod"));
    if (!classes)
        return false;
    const auto writer =
        MarkWriter::open(rows.data(), rows.testName(), codes, MarkWriter::Columns::Grades,
                         TestRows::engineRowsPerStatement(data));
    if (!writer)
        return false;
    static const QByteArray grades[] = {"A", "B", "C", "D", "E", "A", "B", "C", "T", "B", "R"};
    std::vector<StoredText> values(size_t(codes.size()));
    for (int c = 0; c < classes.rows.rowCount(); ++c) {
        const QString kelas = classes.rows.value(c, 0).toString();
        if (!RowPreparation(rows.data(), rows.testName()).prepareClass(kelas, error))
            return false;
        const std::optional<QList<PupilMarks>> of = rows.rowsOfClass(kelas, {});
        if (!of)
            return false;
        for (const PupilMarks& p : *of) {
            for (int s = 0; s < codes.size(); ++s)
                values[size_t(s)] =
                    StoredText(grades[size_t((p.pupilId * 7 + s * 3 + p.pupilId / 5) % 11)]);
            if (!writer->add(p.id, values.data())) {
                *error = writer->error();
                return false;
            }
        }
    }
    if (!writer->finish()) {
        *error = writer->error();
        return false;
    }
    return true;
}

bool process(Tdata& data, const QString& test, int examLevel, ProgressFactory& progress)
{
    BenchMessenger messenger;
    CursorControl cursor;
    LoginContext context;
    context.currentTest = test;
    context.examLevel = examLevelFromNumber(examLevel);
    AppServices services{data, context, messenger, cursor, progress};
    EveryChoice none(data);
    NoDialogs dialogs;
    ResultsActions actions(services, none, dialogs);
    return actions.processResults() && messenger.errors == 0;
}

bool prepareSchool(Tdata& data, const QString& engine, const QTemporaryDir& dir, int pupils,
                   ProgressFactory& progress)
{
    BenchMessenger messenger;
    if (!BenchDatabase::prepare(data, engine, dir.filePath(QStringLiteral("slips.db")), messenger))
        return false;
    Config config = data.config();
    config.schoolName = kSchool;
    data.configure(config);
    if (const auto failure = data.open()) {
        std::fprintf(stderr, "open: %s\n", qPrintable(failure->detail));
        return false;
    }
    if (!DemoSchool::fill(data, {pupils, 1}, messenger, nullptr) ||
        !BenchDatabase::regroupClasses(data, pupils) || !addTeachers(data))
        return false;
    if (!BenchDatabase::exec(data, QStringLiteral("update matapelajaran$ set AmbilKira = 'YA'")) ||
        !RankingStore::writeCompulsorySubject(data, QStringLiteral("01")) ||
        !RankingStore::writeCriteria(data, {QStringLiteral("Gred Purata"),
                                            QStringLiteral("Peratus Markah"), QString(), QString(),
                                            QString()}))
        return false;
    const std::optional<QStringList> codes = SubjectStore::codes(data);
    if (!codes || codes->size() != 15)
        return false;
    TestFileStore files(data, messenger);
    if (!files.create(kTest,
                      TestTableDdl::resultColumnDefinitions() +
                          TestTableDdl::subjectColumnDefinitions(*codes),
                      QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN 2026"), ExamLevel::SchoolTest))
        return false;
    {
        ScopedTransaction tx(data);
        QString error;
        if (!tx.begin(&error) || !DemoMarks::fill(data, kTest, 7, &error) || !tx.commit(&error)) {
            std::fprintf(stderr, "marks: %s\n", qPrintable(error));
            return false;
        }
    }
    if (!process(data, kTest, 1, progress))
        return false;

    // The real examination: 20 subjects, every pupil.
    if (!addSubjects(data))
        return false;
    const std::optional<QStringList> all = SubjectStore::codes(data);
    if (!all || all->size() < realSubjects)
        return false;
    const QStringList realCodes = all->mid(0, realSubjects);
    if (!files.create(kRealTest,
                      TestTableDdl::resultColumnDefinitions() +
                          TestTableDdl::subjectColumnDefinitions(realCodes),
                      QStringLiteral("UPSR 2026"), ExamLevel::RealExamination))
        return false;
    {
        ScopedTransaction tx(data);
        QString error;
        if (!tx.begin(&error) || !fillRealGrades(data, realCodes, &error) || !tx.commit(&error)) {
            std::fprintf(stderr, "grades: %s\n", qPrintable(error));
            return false;
        }
    }
    return process(data, kRealTest, 2, progress);
}

// The templates beside a program folder of the benchmark's own, with a school logo.
bool prepareProgramFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("program"));
    if (!QDir().mkpath(folder + QStringLiteral("/report")))
        return false;
    const QDir source(QStringLiteral(MARKORA_SOURCE_DIR "/report"));
    for (const QString& name : source.entryList({QStringLiteral("*.frf")}, QDir::Files))
        if (!QFile::copy(source.filePath(name), folder + QStringLiteral("/report/") + name))
            return false;
    QImage logo(240, 240, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(30, 80, 160));
        p.drawEllipse(10, 10, 220, 220);
    }
    if (!logo.save(folder + QStringLiteral("/logo.bmp")))
        return false;
    AppPaths::setProgramFolder(folder);
    return true;
}

// ---- one run -----------------------------------------------------------------------------------

struct Run
{
    double prepare = -1; // the action's call to the presenter
    double pdf = -1;     // the presenter's PDF
    double total = -1;   // the action's call to the written PDF
    double floor = -1;
    double rss = -1;
    int pages = 0, pdfPages = -1, floorPages = -1;
    int content = -1; // slip summaries or pupil lines found on the prepared pages
    int headers = 0;  // of a list: its column headers found on the first page
    qint64 pdfBytes = 0, floorBytes = 0;
    bool landscape = false; // every prepared page
    bool ok = false;
};

// The command-line tool's presenter, timed, then the floor on the same prepared pages.
class TimedPresenter : public reports::PreviewPresenter
{
public:
    TimedPresenter(const QString& pdf, const QString& floor, const QElapsedTimer& clock,
                   std::function<int(const reports::PreparedReport&)> content)
        : m_pdf(pdf), m_floor(floor), m_clock(clock), m_content(std::move(content))
    {
    }
    void present(reports::ReportEngine& engine) override
    {
        run.prepare = m_clock.nsecsElapsed() / 1e9;
        QElapsedTimer t;
        t.start();
        reports::FilePresenter file(m_pdf);
        file.present(engine);
        run.pdf = t.nsecsElapsed() / 1e9;
        run.total = m_clock.nsecsElapsed() / 1e9;
        run.rss = BenchDatabase::peakRssMb();
        written = file.written();
        const reports::PreparedReport& report = engine.prepared();
        run.pages = report.pageCount();
        run.landscape = !report.isEmpty();
        for (const reports::PreparedPage& page : report.pages)
            run.landscape = run.landscape && page.orientation == QPageLayout::Landscape;
        run.content = m_content(report);
        if (!report.isEmpty()) {
            QSet<QString> first;
            for (const reports::PreparedItem& it : report.pages.first().items)
                if (it.kind == reports::PreparedItem::Kind::Text)
                    first.insert(it.lines.join(QLatin1Char(' ')));
            for (const QString& h : headers)
                run.headers += first.contains(h) ? 1 : 0;
        }
        t.start();
        if (drawPdfFloor(report, m_floor))
            run.floor = t.nsecsElapsed() / 1e9;
    }
    Run run;
    bool written = false;
    QStringList headers;

private:
    QString m_pdf, m_floor;
    const QElapsedTimer& m_clock;
    std::function<int(const reports::PreparedReport&)> m_content;
};

void keep(const QString& path, const QString& name)
{
    const QString folder = qEnvironmentVariable("MARKORA_BENCH_KEEP");
    if (folder.isEmpty())
        return;
    const QString target = QDir(folder).filePath(name);
    QFile::remove(target);
    QFile::copy(path, target);
}

enum class Report
{
    Slips,
    List,
    RealList
};

// The slots each list fills: 15 subjects and the five extra columns; the index number and 20
// subjects.
int slotsOf(Report r)
{
    return r == Report::List ? 20 : r == Report::RealList ? 21 : 0;
}

const char* reportName(Report r)
{
    switch (r) {
    case Report::Slips:
        return "slips";
    case Report::List:
        return "list";
    case Report::RealList:
        return "list-sebenar";
    }
    return "";
}

// Text items of the prepared pages whose lines, joined by single spaces, pass `match` (a long
// name is wrapped onto two lines of its cell).
int countItems(const reports::PreparedReport& report,
               const std::function<bool(const QString&)>& match)
{
    int n = 0;
    for (const reports::PreparedPage& page : report.pages)
        for (const reports::PreparedItem& it : page.items)
            if (it.kind == reports::PreparedItem::Kind::Text && !it.lines.isEmpty() &&
                match(it.lines.join(QLatin1Char(' '))))
                ++n;
    return n;
}

// The column headers a result list fills its slots with, as the action builds them for every
// subject of the test and the extra columns the choice ticks.
QStringList listHeaders(Tdata& data, Report which)
{
    const bool real = which == Report::RealList;
    const ExamLevel examLevel = real ? ExamLevel::RealExamination : ExamLevel::SchoolTest;
    const std::optional<QStringList> codes =
        TestRows(data, real ? kRealTest : kTest).subjectCodes();
    bool ok = false;
    const QList<ListSubject> subjects =
        codes ? StudentResultLists::subjectsOf(*codes, examLevel, data, &ok) : QList<ListSubject>();
    QStringList headers;
    if (!ok)
        return headers;
    EveryChoice choice(data);
    const std::optional<ResultListOrder> order = choice.pickResultListOrder(examLevel);
    for (const ListColumn& c :
         StudentResultLists::subjectColumns(examLevel, subjects, order->columns))
        headers << c.header;
    return headers;
}

Run runOnce(Tdata& data, Report which, const QTemporaryDir& dir, const QSet<QString>& names,
            ProgressFactory& progress)
{
    BenchMessenger messenger;
    CursorControl cursor;
    LoginContext context;
    context.loginName = QStringLiteral("admin1");
    context.accessLevel = AccessLevel::Administrator;
    const bool real = which == Report::RealList;
    context.currentTest = real ? kRealTest : kTest;
    context.currentTestDescription =
        real ? QStringLiteral("UPSR 2026") : QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN 2026");
    context.examLevel = real ? ExamLevel::RealExamination : ExamLevel::SchoolTest;
    AppServices services{data, context, messenger, cursor, progress};
    EveryChoice choice(data);
    const QString base = QLatin1String(reportName(which));
    const QString pdf = dir.filePath(base + QStringLiteral(".pdf"));
    const QString floor = dir.filePath(base + QStringLiteral("-floor.pdf"));
    QFile::remove(pdf);
    QFile::remove(floor);
    std::function<int(const reports::PreparedReport&)> content;
    if (which == Report::Slips)
        content = [](const reports::PreparedReport& r) {
            return countItems(r, [](const QString& line) {
                return line.startsWith(QLatin1String("KED DLM KELAS = "));
            });
        };
    else
        content = [&names](const reports::PreparedReport& r) {
            return countItems(r, [&names](const QString& line) { return names.contains(line); });
        };
    QElapsedTimer clock;
    TimedPresenter presenter(pdf, floor, clock, content);
    if (which != Report::Slips)
        presenter.headers = listHeaders(data, which);
    reports::ReportEngine engine(messenger);
    engine.setShowProgress(false);
    ReportRunner runner(services, choice, engine, presenter);

    BenchDatabase::resetPeakRss();
    clock.start();
    bool done = false;
    if (which == Report::Slips) {
        ResultSlips slips(runner, choice);
        done = slips.printSlips();
    } else {
        StudentResultLists lists(runner, choice, choice, choice);
        done = lists.printStudentsSubjects();
    }
    Run run = presenter.run;
    run.ok = done && presenter.written && messenger.errors == 0;
    run.pdfPages = pdfPageCount(pdf);
    run.floorPages = pdfPageCount(floor);
    run.pdfBytes = QFile(pdf).size();
    run.floorBytes = QFile(floor).size();
    keep(pdf, base + QStringLiteral("-pdf.pdf"));
    keep(floor, base + QStringLiteral("-floor.pdf"));
    return run;
}

double medianOf(const std::vector<Run>& runs, double Run::*field)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(r.*field);
    return BenchDatabase::median(v);
}

QString uptime()
{
    QProcess p;
    p.start(QStringLiteral("uptime"), {});
    if (!p.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// How many pupils of the test have a slip with subjects: a mark in at least one subject.
int pupilsWithMarks(Tdata& data, const QString& test)
{
    const TestRows rows(data, test);
    const std::optional<QStringList> codes = rows.subjectCodes();
    const std::optional<QString> table = SqlNames::testTable(data.dialect(), test);
    if (!codes || !table)
        return -1;
    QStringList any;
    for (const QString& code : *codes)
        any << QStringLiteral("coalesce(m%1, '') <> ''").arg(code);
    const SqlResult r = SqlStatement::select(data, QStringLiteral("select count(*) from ") +
                                                       *table + QStringLiteral(" where ") +
                                                       any.join(QStringLiteral(" or ")));
    return r ? r.rows.value(0, 0).toInt() : -1;
}

int rowsOf(Tdata& data, const QString& test)
{
    const std::optional<QString> table = SqlNames::testTable(data.dialect(), test);
    if (!table)
        return -1;
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select count(*) from ") + *table);
    return r ? r.rows.value(0, 0).toInt() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options = parse(app.arguments());
    WindowProgressFactory windows;
    bool allOk = true;
    QStringList table;
    for (const QString& engine : options.engines) {
        QTemporaryDir dir;
        Tdata data;
        QElapsedTimer setup;
        setup.start();
        if (!prepareProgramFolder(dir) ||
            !prepareSchool(data, engine, dir, options.pupils, windows)) {
            std::fprintf(stderr, "%s: the sample school could not be made\n", qPrintable(engine));
            allOk = false;
            continue;
        }
        const SqlResult classes =
            SqlStatement::select(data, QStringLiteral("select count(*) from kelas$"));
        const SqlResult nameRows =
            SqlStatement::select(data, QStringLiteral("select NamaMurid from murid$"));
        QSet<QString> names;
        for (int r = 0; r < nameRows.rows.rowCount(); ++r)
            names.insert(nameRows.rows.value(r, 0).toString());
        const int withMarks = pupilsWithMarks(data, kTest);
        const int listRows = rowsOf(data, kTest);
        const int realRows = rowsOf(data, kRealTest);
        std::printf("%s, %d pupils in %s classes, 15 subjects (set up in %.1f s); load: %s\n",
                    qPrintable(engine), options.pupils,
                    qPrintable(classes.rows.value(0, 0).toString()), setup.nsecsElapsed() / 1e9,
                    qPrintable(uptime()));
        std::fflush(stdout);

        for (const Report which : {Report::Slips, Report::List, Report::RealList}) {
            const int expected = which == Report::Slips  ? withMarks
                                 : which == Report::List ? listRows
                                                         : realRows;
            std::vector<Run> runs;
            bool same = true, failed = false;
            for (int r = 0; r < options.repeat; ++r) {
                const Run run = runOnce(data, which, dir, names, windows);
                runs.push_back(run);
                const bool pagesAgree =
                    run.pages > 0 && run.pdfPages == run.pages && run.floorPages == run.pages;
                // More than ten slots print in landscape; the slips keep their template's paper.
                const bool paper = which == Report::Slips || run.landscape;
                const bool filled = which == Report::Slips || run.headers == slotsOf(which);
                same = same && pagesAgree && paper && filled && run.content == expected;
                failed = failed || !run.ok || run.floor < 0;
                std::printf(
                    "  %-12s run %d: prepare %.3f s, PDF %.3f s (%.1f MB), to PDF %.3f s, "
                    "floor %.3f s (%.1f MB), peak RSS %.0f MB; pages %d/%d/%d%s, %s %d "
                    "of %d%s\n",
                    reportName(which), r + 1, run.prepare, run.pdf, run.pdfBytes / 1e6, run.total,
                    run.floor, run.floorBytes / 1e6, run.rss, run.pages, run.pdfPages,
                    run.floorPages, run.landscape ? " landscape" : "",
                    which == Report::Slips ? "summaries" : "pupil lines", run.content, expected,
                    which == Report::Slips ? ""
                                           : qPrintable(QStringLiteral(", %1 of %2 slot headers")
                                                            .arg(run.headers)
                                                            .arg(slotsOf(which))));
                std::fflush(stdout);
            }
            const double prep = medianOf(runs, &Run::prepare), pdf = medianOf(runs, &Run::pdf),
                         total = medianOf(runs, &Run::total), fl = medianOf(runs, &Run::floor);
            double rss = 0;
            for (const Run& r : runs)
                rss = std::max(rss, r.rss);
            const double ratio = fl > 0 ? pdf / fl : 0;
            QStringList verdict;
            if (which == Report::Slips) {
                if (prep >= slipPrepareGoal)
                    verdict << QStringLiteral("prepare OVER %1 s").arg(slipPrepareGoal);
                if (ratio > slipPdfRatioGoal)
                    verdict << QStringLiteral("PDF OVER %1x floor").arg(slipPdfRatioGoal);
            } else if (total >= listGoal) {
                verdict << QStringLiteral("OVER %1 s").arg(listGoal);
            }
            if (rss >= memoryGoal)
                verdict << QStringLiteral("memory OVER %1 MB").arg(memoryGoal);
            if (!same)
                verdict << QStringLiteral("PAGES OR CONTENT DIFFER");
            if (failed)
                verdict << QStringLiteral("A RUN FAILED");
            allOk = allOk && same && !failed;
            const QString v = verdict.isEmpty() ? QStringLiteral("ok") : verdict.join(u"; ");
            std::printf("  %-12s median: prepare %.3f s, PDF %.3f s, to PDF %.3f s, floor %.3f s, "
                        "ratio %.2f, peak RSS %.0f MB: %s\n",
                        reportName(which), prep, pdf, total, fl, ratio, rss, qPrintable(v));
            std::fflush(stdout);
            table << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |")
                         .arg(engine, QLatin1String(reportName(which)))
                         .arg(runs.front().pages)
                         .arg(prep, 0, 'f', 3)
                         .arg(pdf, 0, 'f', 3)
                         .arg(total, 0, 'f', 3)
                         .arg(fl, 0, 'f', 3)
                         .arg(ratio, 0, 'f', 2)
                         .arg(rss, 0, 'f', 0)
                         .arg(v);
        }
    }
    std::printf("\n%d pupils, medians of %d runs; load after: %s\n", options.pupils, options.repeat,
                qPrintable(uptime()));
    std::printf(
        "| engine | report | pages | prepare (s) | PDF (s) | to PDF (s) | floor (s) | "
        "PDF/floor | peak RSS (MB) | verdict |\n|---|---|---|---|---|---|---|---|---|---|\n");
    for (const QString& line : table)
        std::printf("%s\n", qPrintable(line));
    return allOk ? 0 : 1;
}
