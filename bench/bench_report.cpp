// Prepares and exports four reports of a school of 3,000 pupils and compares the engine's PDF
// export with a floor: the same prepared items drawn straight onto a QPdfWriter, one QPainter
// call per fill, frame, line, picture and text line, with the same fonts, pens, positions and
// text flags (what any program would do at the least to put the same things on the same
// pages). The reports:
//   slip          a result slip per pupil (the test layout tests/fixtures/reports/slip.frf, with
//                 12 subject rows refilled by the master hook and a school logo);
//   borangmarkah  the shipped mark sheet: a ruled row per pupil, sorted by class and name;
//   labelmeja     the shipped desk labels, 21 to a page, by index number;
//   sampulalamat  the shipped guardians' envelopes, one page each, by guardian's name.
// Prints, per report, the pages, the median times to prepare, of the PDF export and of the
// floor, their ratio and the PDF sizes, and the peak memory of the process. Repetitions run
// interleaved at random, so a busy machine weighs on both ways alike.
//
//   bench_report [--benchmark_...]      run from the build folder with QT_QPA_PLATFORM=offscreen
//   MARKORA_BENCH_KEEP=folder           keeps the last PDF of each report and way there
#include "core/DataSet.h"
#include "core/Messenger.h"
#include "PdfFloor.h"
#include "reports/PageRenderer.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "reports/ReportTemplate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace markora;
using namespace markora::reports;

namespace {

constexpr int Pupils = 3000;
constexpr int Subjects = 12;
constexpr int Repetitions = 5;

class QuietMessenger : public Messenger
{
public:
    void show(MessageKind, const QString& text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    Answer ask(QuestionKind, const QString&) override { return Answer::No; }
};

long peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024; // kilobytes on Linux
}

const QString sourceDir = QStringLiteral(MARKORA_SOURCE_DIR);
const QString schoolName = QStringLiteral("SEKOLAH KEBANGSAAN TAMAN MELATI");

// The pupils as the class prints read them from murid$ (the columns the templates use), in
// made-up but real-looking names and addresses of every length.
DataSet pupils()
{
    static const char* const given[] = {
        "MUHAMMAD", "NUR",     "AHMAD", "SITI",     "MOHD",  "NURUL",  "AMIRUL", "AISYAH",
        "KHAIRUL",  "FATIMAH", "HARIS", "ZULAIKHA", "IRFAN", "BALQIS", "DANIAL", "SOFEA"};
    static const char* const second[] = {"",       "HAKIMI", "AQILAH", "FARHAN", "IMAN",
                                         "DANISH", "ALIYA",  "RAYYAN", "HUSNA",  "ADAM ZIKRI"};
    static const char* const father[] = {
        "ABDULLAH",    "ISMAIL",   "WAN ABDUL RAHMAN", "OTHMAN",        "MOHD YUSOF",  "KAMARUDDIN",
        "AHMAD FAUZI", "SULAIMAN", "NIK MOHD ZAKI",    "ZAINAL ABIDIN", "ABDUL HALIM", "RAMLI"};
    static const char* const towns[][2] = {{"KOTA BHARU", "Kelantan"},
                                           {"KUALA TERENGGANU", "Terengganu"},
                                           {"SHAH ALAM", "Selangor"},
                                           {"IPOH", "Perak"},
                                           {"ALOR SETAR", "Kedah"}};
    DataSet d({QStringLiteral("NamaMurid"), QStringLiteral("AngkaGiliran"),
               QStringLiteral("NoSijilLahir"), QStringLiteral("Kelas"), QStringLiteral("NamaKelas"),
               QStringLiteral("NamaWaris"), QStringLiteral("Alamat1"), QStringLiteral("Alamat2"),
               QStringLiteral("Poskod"), QStringLiteral("Bandar"), QStringLiteral("Negeri")});
    for (int i = 0; i < Pupils; ++i) {
        const bool girl = i % 2 == 1;
        QString name = QLatin1String(given[i % 16]);
        if (const QLatin1String s(second[(i / 16) % 10]); !s.isEmpty())
            name += QLatin1Char(' ') + s;
        const QString dad = QLatin1String(father[(i / 7) % 12]);
        name += (girl ? QStringLiteral(" BINTI ") : QStringLiteral(" BIN ")) + dad;
        const auto& town = towns[(i / 3) % 5];
        const bool twoLines = i % 3 != 0;
        d.appendRow(
            {name, QStringLiteral("AB123SK%1").arg(i, 4, 10, QLatin1Char('0')),
             QStringLiteral("1%1%2-03-%3")
                 .arg(2 + i % 8)
                 .arg(i % 100, 4, 10, QLatin1Char('0'))
                 .arg(i, 4, 10, QLatin1Char('0')),
             QStringLiteral("%1%2").arg(1 + i % 6).arg(QChar('A' + (i / 6) % 4)),
             QStringLiteral("%1 %2").arg(1 + i % 6).arg(QStringLiteral("BESTARI")),
             dad + QStringLiteral(" BIN ") + QLatin1String(father[(i / 5) % 12]),
             QStringLiteral("NO. %1, JALAN MELATI %2, TAMAN SERI MELATI").arg(i % 400).arg(i % 30),
             twoLines ? QStringLiteral("KAMPUNG PADANG %1").arg(i % 50) : QString(),
             QStringLiteral("%1").arg(15000 + (i % 900), 5, 10, QLatin1Char('0')),
             QLatin1String(town[0]), QLatin1String(town[1])});
    }
    return d;
}

DataSet sorted(const DataSet& in, const QStringList& fields)
{
    std::vector<int> order(in.rowCount());
    for (int i = 0; i < in.rowCount(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const QString& f : fields) {
            const int c = QString::compare(in.text(a, f), in.text(b, f));
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    DataSet out(in.fieldNames());
    for (const int i : order)
        out.appendRow(in.row(i));
    return out;
}

// One report and its data, built once.
struct Report
{
    const char* name;
    QuietMessenger messenger;
    ReportEngine engine{messenger};
    DataSet master;
    DataSet detail{{QStringLiteral("kodmpel"), QStringLiteral("matapelajaran"),
                    QStringLiteral("ambilkira"), QStringLiteral("markah"), QStringLiteral("gred"),
                    QStringLiteral("keterangan")}};
    QTemporaryDir dir;
    std::map<std::string, std::vector<double>> seconds;
    std::map<std::string, double> megabytes;

    explicit Report(const char* n) : name(n) {}

    void load(const QString& path)
    {
        if (!engine.loadTemplate(path))
            std::abort();
        engine.setDataSet(MasterLink, &master);
    }
    const PreparedReport& prepared()
    {
        if (engine.prepared().isEmpty())
            engine.prepare();
        return engine.prepared();
    }
    double median(const std::string& what) const
    {
        auto it = seconds.find(what);
        if (it == seconds.end() || it->second.empty())
            return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    }
};

std::unique_ptr<Report> makeSlips()
{
    auto r = std::make_unique<Report>("slip");
    Report& s = *r;
    s.master = pupils();
    static const char grades[] = "ABCDET";
    s.engine.setMasterMoved([&s](int row) {
        s.detail.clearRows();
        for (int j = 0; j < Subjects; ++j) {
            const int mark = (row * 7 + j * 13) % 101;
            const QChar g = QLatin1Char(grades[(row + j) % 6]);
            s.detail.appendRow({QStringLiteral("%1").arg(j + 1, 2, 10, QLatin1Char('0')),
                                QStringLiteral("MATA PELAJARAN %1").arg(j + 1),
                                QStringLiteral("YA"), QString::number(mark), QString(g),
                                QStringLiteral("Keterangan gred %1").arg(g)});
        }
        s.engine.setVariable(QStringLiteral("NamaGuru"),
                             QStringLiteral("GURU KELAS %1").arg(row % 24));
    });
    s.load(sourceDir + QStringLiteral("/tests/fixtures/reports/slip.frf"));
    s.engine.setDataSet(DetailLink, &s.detail);
    s.engine.setHighlight(QStringLiteral("Markah"), QStringLiteral("[Gred] > 'C'"));
    s.engine.setHighlight(QStringLiteral("Gred"), QStringLiteral("[Gred] > 'C'"));
    s.engine.setText(QStringLiteral("Sekolah"), schoolName);
    s.engine.setText(QStringLiteral("UserName"), schoolName);
    s.engine.setText(QStringLiteral("Keterangan"), QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN"));
    s.engine.setText(QStringLiteral("Tajuk"), QStringLiteral("SLIP KEPUTUSAN"));
    // A school logo as the full slip carries it.
    QImage logo(240, 240, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(30, 80, 160));
        p.drawEllipse(10, 10, 220, 220);
    }
    const QString logoFile = s.dir.filePath(QStringLiteral("logo.bmp"));
    logo.save(logoFile);
    s.engine.loadPicture(QStringLiteral("Logo"), logoFile);
    return r;
}

// The shipped templates, with what the class prints write into them.
std::unique_ptr<Report> makeMarkSheet(const DataSet& all)
{
    auto r = std::make_unique<Report>("borangmarkah");
    r->master = sorted(all, {QStringLiteral("Kelas"), QStringLiteral("NamaMurid")});
    r->load(sourceDir + QStringLiteral("/report/borangmarkah.frf"));
    r->engine.setText(QStringLiteral("Sekolah"), schoolName);
    r->engine.setText(QStringLiteral("UserName"), schoolName);
    r->engine.setText(QStringLiteral("Keterangan"), QStringLiteral("BORANG MARKAH MURID"));
    r->engine.clearText(QStringLiteral("Tajuk"));
    return r;
}

std::unique_ptr<Report> makeLabels(const DataSet& all)
{
    auto r = std::make_unique<Report>("labelmeja");
    r->master = sorted(all, {QStringLiteral("AngkaGiliran")});
    r->load(sourceDir + QStringLiteral("/report/labelmeja.frf"));
    r->engine.setText(QStringLiteral("Sekolah"), schoolName);
    r->engine.setText(QStringLiteral("Peperiksaan"),
                      QStringLiteral("PEPERIKSAAN AKHIR TAHUN 2026"));
    return r;
}

std::unique_ptr<Report> makeEnvelopes(const DataSet& all)
{
    auto r = std::make_unique<Report>("sampulalamat");
    r->master = sorted(all, {QStringLiteral("NamaWaris")});
    r->load(sourceDir + QStringLiteral("/report/sampulalamatwaris.frf"));
    return r;
}

std::vector<std::unique_ptr<Report>>& allReports()
{
    static std::vector<std::unique_ptr<Report>> all;
    return all;
}

void timed(Report& r, const char* what, benchmark::State& state, const std::function<bool()>& run)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!run())
            state.SkipWithError("failed");
        r.seconds[what].push_back(t.nsecsElapsed() / 1e9);
    }
}

void BM_Prepare(benchmark::State& state, Report* r)
{
    timed(*r, "prepare", state, [r] { return r->engine.prepare(); });
    state.counters["pages"] = r->engine.prepared().pageCount();
}

// With MARKORA_BENCH_KEEP naming a folder, the last PDF of each way is kept there (to compare
// the pages of two builds).
void keep(const Report& r, const QString& path, const char* what)
{
    const QString folder = qEnvironmentVariable("MARKORA_BENCH_KEEP");
    if (folder.isEmpty())
        return;
    const QString target = QDir(folder).filePath(
        QStringLiteral("%1-%2.pdf").arg(QLatin1String(r.name), QLatin1String(what)));
    QFile::remove(target);
    QFile::copy(path, target);
}

void BM_PdfExport(benchmark::State& state, Report* r)
{
    const PreparedReport& report = r->prepared();
    const QString path = r->dir.filePath(QStringLiteral("engine.pdf"));
    timed(*r, "pdf", state, [&] {
        QString error;
        return writePdf(report, path, &error);
    });
    r->megabytes["pdf"] = double(QFile(path).size()) / 1e6;
    keep(*r, path, "pdf");
    state.counters["MB"] = r->megabytes["pdf"];
}

void BM_PdfFloor(benchmark::State& state, Report* r)
{
    const PreparedReport& report = r->prepared();
    const QString path = r->dir.filePath(QStringLiteral("floor.pdf"));
    timed(*r, "floor", state, [&] { return drawPdfFloor(report, path); });
    r->megabytes["floor"] = double(QFile(path).size()) / 1e6;
    keep(*r, path, "floor");
    state.counters["MB"] = r->megabytes["floor"];
}

void BM_OtherExports(benchmark::State& state, Report* r, ExportFormat format)
{
    const PreparedReport& report = r->prepared();
    const QString path =
        r->dir.filePath(QStringLiteral("export.") + exportFormatInfo(format).extension);
    for (auto _ : state) {
        QString error;
        if (!exportReport(report, format, path, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.SetLabel(exportFormatInfo(format).extension.toStdString());
}

void registerAll()
{
    const DataSet all = pupils();
    allReports().push_back(makeSlips());
    allReports().push_back(makeMarkSheet(all));
    allReports().push_back(makeLabels(all));
    allReports().push_back(makeEnvelopes(all));
    for (const auto& r : allReports()) {
        const std::string n = r->name;
        for (auto* b : {benchmark::RegisterBenchmark(("prepare/" + n).c_str(), BM_Prepare, r.get()),
                        benchmark::RegisterBenchmark(("pdf/" + n).c_str(), BM_PdfExport, r.get()),
                        benchmark::RegisterBenchmark(("floor/" + n).c_str(), BM_PdfFloor, r.get())})
            b->Iterations(1)
                ->Repetitions(Repetitions)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    Report* slip = allReports().front().get();
    for (const ExportFormat f :
         {ExportFormat::Xlsx, ExportFormat::Html, ExportFormat::Text, ExportFormat::Rtf})
        benchmark::RegisterBenchmark(
            ("export/slip/" + exportFormatInfo(f).extension.toStdString()).c_str(), BM_OtherExports,
            slip, f)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Repetitions interleaved at random unless told otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return QByteArray(a).startsWith("--benchmark_enable_random_interleaving");
        }))
        args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%d pupils, medians of the repetitions\n", Pupils);
    std::printf("  %-13s %6s %9s %9s %9s %7s %8s %9s\n", "report", "pages", "prepare", "PDF",
                "floor", "ratio", "PDF MB", "floor MB");
    for (const auto& r : allReports()) {
        const double pdf = r->median("pdf"), straight = r->median("floor");
        std::printf("  %-13s %6d %8.2fs %8.2fs %8.2fs %7.2f %8.2f %9.2f   %s\n", r->name,
                    r->engine.prepared().pageCount(), r->median("prepare"), pdf, straight,
                    straight > 0 ? pdf / straight : 0.0, r->megabytes["pdf"], r->megabytes["floor"],
                    straight > 0 && pdf / straight <= 1.3 ? "ok" : "OVER (goal <= 1.3)");
    }
    const Report& slip = *allReports().front();
    std::printf("  slip: prepare %.2f s (goal < 5 s), PDF export %.2f s (goal < 10 s)\n",
                slip.median("prepare"), slip.median("pdf"));
    const long peak = peakMegabytes();
    std::printf("  peak memory %ld MB (all four reports held; goal < 500 MB)   %s\n", peak,
                peak < 500 ? "ok" : "OVER");
    return 0;
}
