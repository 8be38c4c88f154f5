// Importing a teacher's filled mark sheet of one class (40 lines) into a test of a school
// of N pupils, as markora-cli's import-marks does it after the login: the gate of entry by
// subject (class, its pupils counted, the test), the file read and its lines found, the
// class's rows prepared (the orphan delete across the test and the missing-row insert), the
// lines checked against the class's pupils and the marks and grades written in one
// transaction. The sample school (DemoSchool) gets a test with every subject and a row per
// pupil; its largest class is made up to 40 pupils. Two filled sheets with different marks
// are imported in turn (each format has sheets of its own), so that every run writes changed
// marks; each run is checked against what it had to store, and the number of marks it reports
// written against the lines whose mark differs from the one stored before it. Prints each time
// and the medians, for .xlsx and .csv.
//
//   bench_import [--pupils 3000] [--engines sqlite,postgres] [--repeat 7]
//
// SQLite runs on a file in a temporary folder. PostgreSQL takes its server from the same
// variables as the tests (MARKORA_TEST_PG_HOST, _PORT, _USER, the password in PGPASSFILE)
// and empties its public schema first: give it a server of its own (scripts/pg-throwaway.sh).
#include "BenchDatabase.h"
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppServices.h"
#include "core/Config.h"
#include "core/CursorControl.h"
#include "core/GatePickers.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "core/SortPicker.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/SubjectPickers.h"
#include "core/Tdata.h"
#include "data/DemoSchool.h"
#include "data/GateChecks.h"
#include "data/SubjectStore.h"
#include "marks/MarksActions.h"
#include "marks/MarksDialogs.h"
#include "marks/MarkSheet.h"
#include "marks/MarkSheetTransfer.h"
#include "results/GradingScheme.h"
#include "results/MarkToGrade.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace markora;

namespace {

const QString kTest = QStringLiteral("UJIANIMPORT");
const QString kCode = QStringLiteral("01");
constexpr int kLines = 40;

class QuietMessenger : public Messenger
{
public:
    void show(MessageKind kind, const QString& text) override
    {
        last = text;
        if (kind == MessageKind::Error) {
            ++errors;
            std::fprintf(stderr, "error: %s\n", qPrintable(Messenger::displayText(text)));
        }
    }
    Answer ask(QuestionKind kind, const QString&) override
    {
        return kind == QuestionKind::OkCancel ? Answer::Ok : Answer::Yes;
    }
    QString last;
    int errors = 0;
};

// What the command line names: the test and the class.
class FixedPickers : public GatePickers, public SubjectPickers, public SortPicker
{
public:
    QString classCode;
    std::optional<ChosenTest> pickTest() override
    {
        return ChosenTest{kTest, QString(), ExamLevel::SchoolTest};
    }
    std::optional<ExamLevel> pickExamLevel() override { return ExamLevel::SchoolTest; }
    std::optional<QString> pickClass(const LoginContext&) override { return classCode; }
    std::optional<QStringList> pickSubjects() override { return std::nullopt; }
    std::optional<QString> pickOneSubject(const LoginContext&) override { return kCode; }
    std::optional<QStringList> pickSubjectsOfTest(const LoginContext&) override
    {
        return std::nullopt;
    }
    std::optional<SortOrder> pickSortOrder() override { return SortOrder{}; }
    std::optional<ResultListOrder> pickResultListOrder(ExamLevel) override { return std::nullopt; }
};

class NoWindows : public MarksDialogs
{
public:
    void editBySubject(const QString&, SubjectMarkBuffer&, const std::function<bool()>&) override {}
    void editByPupil(const QString&, PupilMarksSession&, PupilSearch&) override {}
};

struct Options
{
    QList<int> pupils{3000};
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    int repeat = 7;
};

Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--pupils")) {
            o.pupils.clear();
            for (const QString& n : args.at(i + 1).split(QLatin1Char(',')))
                o.pupils << n.toInt();
        } else if (args.at(i) == QLatin1String("--engines")) {
            o.engines = args.at(i + 1).split(QLatin1Char(','));
        } else if (args.at(i) == QLatin1String("--repeat")) {
            o.repeat = qMax(1, args.at(i + 1).toInt());
        }
    }
    return o;
}

// A fresh, installed database on the engine with the sample school.
bool prepare(Tdata& data, const QString& engine, const QTemporaryDir& dir, int pupils)
{
    QuietMessenger messenger;
    return BenchDatabase::prepare(
               data, engine, QDir(dir.path()).filePath(QStringLiteral("bench%1.db").arg(pupils)),
               messenger) &&
           DemoSchool::fill(data, {pupils, 1}, messenger, nullptr);
}

// The largest class, made up to 40 pupils; the test with every subject and a row (no marks)
// for every pupil of the school. Returns the class code, empty on failure.
QString buildTest(Tdata& data)
{
    const SqlResult largest = SqlStatement::select(
        data, QStringLiteral("select Kelas, count(*) as n from murid$ group by Kelas "
                             "order by count(*) desc, Kelas"));
    if (!largest.ok || largest.rows.rowCount() == 0)
        return {};
    const QString classCode = largest.rows.value(0, 0).toString();
    for (int n = largest.rows.value(0, 1).toInt(); n < kLines; ++n)
        if (!BenchDatabase::exec(
                data,
                QStringLiteral("insert into murid$ (Kelas, NamaMurid, Jantina, NoSijilLahir) "
                               "values (?, ?, ?, ?)"),
                {classCode, QStringLiteral("MURID TAMBAHAN %1").arg(n, 2, 10, QLatin1Char('0')),
                 QStringLiteral("L"), QStringLiteral("TB%1").arg(n)}))
            return {};
    const QStringList codes = SubjectStore::codes(data).value_or(QStringList());
    QuietMessenger messenger;
    if (!TestFileStore(data, messenger)
             .create(kTest,
                     TestTableDdl::resultColumnDefinitions() +
                         TestTableDdl::subjectColumnDefinitions(codes),
                     QStringLiteral("PENANDA ARAS"), ExamLevel::SchoolTest))
        return {};
    if (!BenchDatabase::exec(data, QStringLiteral("insert into ") +
                                       *SqlNames::testTable(data.dialect(), kTest) +
                                       QStringLiteral(" (IDMurid) select ID from murid$")))
        return {};
    return classCode;
}

// A filled sheet of the class: every pupil with a mark, about 3% absent.
struct FilledSheet
{
    QString path;
    QHash<qint64, QString> marks; // pupil -> the mark to be stored
};

std::optional<FilledSheet> writeFilled(Tdata& data, const QString& classCode, const QString& path,
                                       quint32 seed)
{
    const SqlResult pupils = SqlStatement::select(
        data,
        QStringLiteral(
            "select ID, NamaMurid, NoSijilLahir from murid$ where Kelas = ? order by ID"),
        {classCode});
    if (!pupils.ok)
        return std::nullopt;
    QRandomGenerator random(seed);
    MarkSheet sheet;
    sheet.school = data.config().schoolName;
    sheet.test = kTest;
    sheet.className = classCode;
    sheet.subject = kCode + QStringLiteral(" - BAHASA MELAYU");
    FilledSheet out{path, {}};
    for (int r = 0; r < pupils.rows.rowCount() && r < kLines; ++r) {
        const qint64 id = pupils.rows.value(r, 0).toLongLong();
        const QString mark =
            random.bounded(100) < 3 ? QStringLiteral("T") : QString::number(random.bounded(101));
        sheet.lines << MarkSheet::Line{id, pupils.rows.value(r, 1).toString(),
                                       pupils.rows.value(r, 2).toString(), mark};
        out.marks.insert(id, mark);
    }
    if (const auto problem = sheet.write(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return std::nullopt;
    }
    return out;
}

// True when the class's marks of the subject are those of the sheet, with their grades.
bool stored(Tdata& data, const FilledSheet& sheet)
{
    const QString t = *SqlNames::testTable(data.dialect(), kTest);
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select IDMurid, m01, g01 from ") + t);
    if (!r.ok)
        return false;
    const GradingScheme scheme = GradingScheme::load(data).value_or(GradingScheme());
    int seen = 0;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        const qint64 id = r.rows.value(i, 0).toLongLong();
        if (!sheet.marks.contains(id))
            continue;
        ++seen;
        const QString mark = sheet.marks.value(id);
        const QVariant grade = markToGrade(scheme, kCode, mark).value_or(QVariant());
        if (r.rows.value(i, 1).toString() != mark ||
            r.rows.value(i, 2).toString() != grade.toString())
            return false;
    }
    return seen == sheet.marks.size();
}

// The lines of `sheet` whose mark is not the one `before` holds for the pupil: what an import
// of it over `before` writes.
int changedLines(const FilledSheet& sheet, const QHash<qint64, QString>& before)
{
    int n = 0;
    for (auto it = sheet.marks.cbegin(); it != sheet.marks.cend(); ++it)
        n += before.value(it.key()) != it.value() ? 1 : 0;
    return n;
}

// One import as the command runs it after the login, which must write `expected` marks:
// seconds, or -1 when it failed or wrote another number.
double timeImport(AppServices& services, FixedPickers& pickers, const FilledSheet& sheet,
                  int expected, double* prepareSeconds)
{
    QuietMessenger& messenger = static_cast<QuietMessenger&>(services.messenger);
    messenger.errors = 0;
    NoWindows windows;
    QElapsedTimer t;
    t.start();
    ActionGate gate(services.data, services.context, services.messenger, pickers);
    if (gate.run(*ActionTable::find(QStringLiteral("acEditMarkahBySubject"))) !=
        ActionGate::Outcome::Pass)
        return -1;
    MarkSheetTransfer transfer(services);
    const std::optional<MarkSheetTransfer::Filled> filled = transfer.readFilled(sheet.path);
    if (!filled)
        return -1;
    QElapsedTimer p;
    p.start();
    MarksActions actions(services, pickers, pickers, windows);
    if (actions.prepareRows() != MarksActions::Prepared::Ready)
        return -1;
    *prepareSeconds = p.nsecsElapsed() / 1e9;
    const std::optional<int> written = transfer.importSheet(kCode, *filled);
    const double s = t.nsecsElapsed() / 1e9;
    if (written != expected || messenger.errors > 0) {
        std::fprintf(stderr, "the import wrote %d marks, not %d\n", written.value_or(-1), expected);
        return -1;
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    GateChecks::install();
    bool allOk = true;
    for (const QString& engine : options.engines) {
        for (const int pupils : options.pupils) {
            QTemporaryDir dir;
            Tdata data;
            QElapsedTimer setup;
            setup.start();
            QString classCode;
            if (!prepare(data, engine, dir, pupils) || (classCode = buildTest(data)).isEmpty()) {
                std::fprintf(stderr, "%s, %d pupils: the sample data could not be made\n",
                             qPrintable(engine), pupils);
                allOk = false;
                continue;
            }
            if (data.dialect().isPostgres())
                BenchDatabase::exec(data, QStringLiteral("vacuum analyze murid$, ") +
                                              *SqlNames::testTable(data.dialect(), kTest));
            std::printf("%s, %d pupils, class %s (set up in %.1f s)\n", qPrintable(engine), pupils,
                        qPrintable(classCode), setup.nsecsElapsed() / 1e9);
            LoginContext context;
            context.loginName = QStringLiteral("admin1");
            context.accessLevel = AccessLevel::Administrator;
            QuietMessenger messenger;
            CursorControl cursor;
            RecordingProgressFactory progress;
            AppServices services{data, context, messenger, cursor, progress};
            FixedPickers pickers;
            pickers.classCode = classCode;
            // The class's marks of the subject as the last import left them: none at first.
            QHash<qint64, QString> storedMarks;
            quint32 seed = 0;
            for (const QString suffix : {QStringLiteral("xlsx"), QStringLiteral("csv")}) {
                std::vector<FilledSheet> sheets;
                for (int n = 0; n < 2; ++n) {
                    ++seed;
                    const auto s = writeFilled(
                        data, classCode,
                        QDir(dir.path()).filePath(QStringLiteral("isi%1.%2").arg(seed).arg(suffix)),
                        seed);
                    if (s)
                        sheets.push_back(*s);
                }
                if (sheets.size() != 2) {
                    allOk = false;
                    continue;
                }
                std::vector<double> times, prepares;
                bool right = true;
                for (int r = 0; r < options.repeat; ++r) {
                    const FilledSheet& sheet = sheets.at(size_t(r % 2));
                    double prepare = 0;
                    const double s = timeImport(services, pickers, sheet,
                                                changedLines(sheet, storedMarks), &prepare);
                    const bool asSheet = s >= 0 && stored(data, sheet);
                    if (asSheet)
                        storedMarks = sheet.marks;
                    right = right && asSheet;
                    times.push_back(s);
                    prepares.push_back(prepare);
                    std::printf("  .%s run %d: %.3f s (row preparation %.3f s)\n",
                                qPrintable(suffix), r + 1, s, prepare);
                }
                const double m = BenchDatabase::median(times);
                std::printf(
                    "  .%s median: %.3f s (row preparation %.3f s), goal under 0.3 s: %s%s\n",
                    qPrintable(suffix), m, BenchDatabase::median(prepares),
                    m < 0.3 ? "met" : "MISSED", right ? "" : "; WRONG MARKS STORED");
                allOk = allOk && right;
            }
        }
    }
    return allOk ? 0 : 1;
}
