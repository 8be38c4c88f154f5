#include "results/DemoMarks.h"

#include "core/BulkInsert.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ClassStore.h"
#include "data/PupilStore.h"
#include "data/TestRegistry.h"
#include "results/GradingScheme.h"
#include "results/MarkToGrade.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace markora {

namespace {

// One draw from the seed and up to three keys (SplitMix64's mixing), so that a pupil's marks
// do not depend on the order the rows come in.
std::uint64_t mix(std::uint64_t z)
{
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t draw(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0)
{
    return mix(mix(mix(mix(seed) ^ a) ^ b) ^ c);
}

// In [0, 1).
double uniform(std::uint64_t bits)
{
    return double(bits >> 11) * (1.0 / 9007199254740992.0);
}

// A standard normal value from two draws (Box-Muller).
double normal(std::uint64_t first, std::uint64_t second)
{
    const double u = 1.0 - uniform(first); // (0, 1]: the logarithm stays finite
    const double v = uniform(second);
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

// A key of the test's name that stays the same from run to run (qHash is seeded per process).
std::uint64_t nameKey(const QString& name)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (char c : name.toUpper().toUtf8()) {
        h ^= std::uint8_t(c);
        h *= 1099511628211ULL;
    }
    return h;
}

enum Salt : std::uint64_t
{
    Ability = 1,
    Mean,
    Spread,
    Noise,
    NoiseToo,
    Absence,
};

struct Placed
{
    qint64 pupilId = 0;
    int darjah = 0;
};

} // namespace

bool DemoMarks::fill(Tdata& data, const QString& testName, quint32 seed, QString* error)
{
    auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const std::optional<RegisteredTest> test = TestRegistry::find(data, testName);
    if (!test)
        return failed(QStringLiteral("Ujian %1 tiada dalam senarai ujian.").arg(testName));

    QStringList codes;
    for (const QString& column : data.columnNames(test->name))
        if (SqlNames::isMarkColumn(column))
            codes << SqlNames::subjectCodeOf(column);
    std::sort(codes.begin(), codes.end());
    if (codes.isEmpty())
        return failed(QStringLiteral("Ujian %1 tiada mata pelajaran.").arg(testName));
    QString why;
    const std::optional<GradingScheme> scheme = GradingScheme::load(data, &why);
    if (!scheme)
        return failed(why);

    const bool examination = test->examLevel == ExamLevel::RealExamination;
    const std::optional<QStringList> classes = ClassStore::codes(
        data,
        examination ? std::optional<QString>(QString::number(examinationDarjah)) : std::nullopt,
        &why);
    if (!classes)
        return failed(why);

    // Every pupil of the classes gets his row, written whole with its marks: the test is new
    // and has none yet.
    const std::optional<QString> table = SqlNames::testTable(data.dialect(), test->name);
    if (!table)
        return failed(QStringLiteral("Nama ujian %1 tidak sah.").arg(testName));
    const SqlResult present =
        SqlStatement::select(data, QStringLiteral("select count(*) from ") + *table);
    if (!present || present.rows.isEmpty())
        return failed(SqlStatement::describe(present));
    if (present.rows.value(0, 0).toLongLong() != 0)
        return failed(QStringLiteral("Ujian %1 sudah ada baris murid.").arg(testName));
    const std::optional<QList<Pupil>> register_ = PupilStore::classOfEach(data, &why);
    if (!register_)
        return failed(why);
    const QSet<QString> chosen(classes->begin(), classes->end());
    std::vector<Placed> pupils;
    pupils.reserve(size_t(register_->size()));
    for (const Pupil& p : *register_) {
        if (chosen.contains(p.kelas))
            pupils.push_back(Placed{p.id.toLongLong(), p.kelas.left(1).toInt()});
    }
    std::sort(pupils.begin(), pupils.end(),
              [](const Placed& a, const Placed& b) { return a.pupilId < b.pupilId; });

    // Each subject's mean and spread, of this test.
    const std::uint64_t testKey = nameKey(test->name);
    struct Subject
    {
        std::uint64_t key;
        double mean;
        double spread;
        const SubjectBounds* bounds;
        bool sejarah;
    };
    std::vector<Subject> subjects;
    for (const QString& code : codes) {
        const std::uint64_t key = std::uint64_t(code.toInt()) + 1;
        subjects.push_back(Subject{key, 52.0 + 22.0 * uniform(draw(seed, Mean, testKey, key)),
                                   7.0 + 6.0 * uniform(draw(seed, Spread, testKey, key)),
                                   scheme->find(code), code == QLatin1String(sejarah)});
    }

    // The texts written: the marks 0 to 100 and the grades.
    std::vector<QByteArray> numbers;
    for (int m = 0; m <= 100; ++m)
        numbers.push_back(QByteArray::number(m));
    const QByteArray absent("T"), spoilt("R");

    // IDMurid, GP (null: the results are not processed), then each subject's columns.
    QStringList columns{QStringLiteral("IDMurid"), QStringLiteral("GP")};
    for (const QString& code : codes) {
        if (!examination)
            columns << SqlNames::markColumn(code);
        columns << SqlNames::gradeColumn(code);
    }
    BulkInsert insert(data, *table, columns);
    // Each text once, shared by every cell that holds it.
    QHash<QByteArrayView, QString> texts;
    auto text = [&texts](QByteArrayView bytes) {
        auto it = texts.find(bytes);
        if (it == texts.end())
            it = texts.insert(bytes, QString::fromLatin1(bytes));
        return *it;
    };
    for (const Placed& p : pupils) {
        const auto id = std::uint64_t(p.pupilId);
        // The same ability in every subject and every test of the school.
        const double ability = 10.0 * normal(draw(seed, Ability, id), draw(seed, Ability, id, 1));
        QStringList values{QString::number(p.pupilId), QString()};
        values.reserve(columns.size());
        for (const Subject& s : subjects) {
            const double chance = uniform(draw(seed, Absence, testKey ^ s.key, id));
            const double noise = normal(draw(seed, Noise, testKey ^ s.key, id),
                                        draw(seed, NoiseToo, testKey ^ s.key, id));
            const int mark =
                int(std::clamp(std::lround(s.mean + ability + s.spread * noise), 0L, 100L));
            const QByteArray& written = numbers[size_t(mark)];
            if (examination) {
                if (chance < 0.01) {
                    values << text(absent);
                } else if (chance < 0.015) {
                    values << text(spoilt);
                } else {
                    const std::optional<MarkGrade> grade =
                        markToGrade(s.bounds, written.constData(), written.size());
                    values << (grade ? text(gradeText(*grade)) : QString());
                }
                continue;
            }
            if ((s.sejarah && p.darjah <= lastDarjahWithoutSejarah) ||
                (chance >= 0.02 && chance < 0.03)) {
                values << QString() << QString(); // no mark, no grade
                continue;
            }
            const QByteArray& entered = chance < 0.02 ? absent : written;
            const std::optional<MarkGrade> grade =
                markToGrade(s.bounds, entered.constData(), entered.size());
            values << text(entered)
                   << (grade && *grade != MarkGrade::Null ? text(gradeText(*grade)) : QString());
        }
        if (!insert.add(std::move(values)))
            return failed(insert.error());
    }
    if (!insert.finish())
        return failed(insert.error());
    return true;
}

} // namespace markora
