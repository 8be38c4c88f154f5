// "Proses Keputusan" through markora-cli on generated schools, checked row by row against a
// second computation of the results and positions written here from the rules alone. Each
// school has a few hundred pupils in several classes per Darjah and every awkward input: marks
// that are absent, empty, blank-padded, decimal or not numbers at all, grades that do not fit
// their marks, subjects that do not count or were deleted from the register, rows of pupils
// who left the school, ties on every key, and result columns holding older values before the
// run. A chain of runs with different ranking settings and compulsory subjects follows on the
// same table, so every run also starts from what the previous one wrote.
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"
#include "support/CliProcess.h"
#include "support/ExamLevels.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <QHash>
#include <QtTest>

using namespace markora;
using markora::test::runCli;
using markora::test::TestDatabase;

namespace {

const QString kAdmin = QStringLiteral("admin1");
const QString kAdminPassword = QStringLiteral("Rahsia1");
const QString kTeacher = QStringLiteral("guru4b");
const QString kTeacherPassword = QStringLiteral("Sulit99");

// The result columns holding whole numbers. build() fills them with old values before the first
// run, and compare() reads them as integers whatever type the database driver returns.
const QStringList kCounters = {"BilA",       "BilB",         "BilC",       "BilD",
                               "BilE",       "BilT",         "BilR",       "SemuaA",
                               "SemuaLulus", "SemuaGagal",   "GagalSatu",  "Jumlah",
                               "KedKelas",   "KedTingkatan", "WajibLulus", "JumlahMP"};
// Compared as doubles and exactly, without a tolerance, so the program has to arrive at the same
// quotient as expectedResults().
const QStringList kDoubles = {"Peratus", "GP"};

// A small deterministic generator (the same numbers on every platform and library).
class Random
{
public:
    // The state must not be zero, since the shifts and exclusive-ors would then return zero for
    // ever; seed 0 starts at 12345.
    explicit Random(quint32 seed) : m_state(seed * 2654435761u + 12345u) {}
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Gives 0 to n - 1; n must be above zero.
    int below(int n) { return int(next() % quint32(n)); }
    // chance(0) is never true and chance(100) always is, as below(100) gives 0 to 99.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty. The result refers into the list, so when a temporary list is
    // passed it has to be used within the same expression.
    template <typename T> const T& pick(const QList<T>& list)
    {
        return list.at(below(int(list.size())));
    }

private:
    quint32 m_state;
};

struct SubjectRow
{
    QString code;
    QVariant ambilKira;     // null: none stored
    QList<QVariant> bounds; // LowerBound1..4, null for blank
    // False: the subject is deleted from matapelajaran$ after the test table is filled, so its
    // columns stay in the table although the register no longer knows it.
    bool keptInRegister = true;
};

// The register as this school has it; subject 09 is deleted once the tests are made.
const QList<SubjectRow>& subjects()
{
    // AmbilKira comes in several spellings because only the exact text "YA" counts. That leaves
    // 01, 02, 03 and 10 as counted; 04 to 08 do not count, and 09 has "YA" but is deleted.
    static const QList<SubjectRow> list = {
        {"01", "YA", {80, 65, 50, 40}},        {"02", "YA", {80, 60, 40, 20}},
        {"03", "YA", {85, 70, 55, 45}},        {"04", "TIDAK", {80, 65, 50, 40}},
        {"05", "ya", {80, 65, 50, 40}},        {"06", "", {80, 65, 50, 40}},
        {"07", QVariant(), {80, 65, 50, 40}},  {"08", "Ya", {80, 65, 50, 40}},
        {"09", "YA", {80, 65, 50, 40}, false}, {"10", "YA", {75, 60, 45, QVariant()}},
    };
    return list;
}

// Gives null for an unknown code; gradeFor in build() uses the result unchecked, so it may be
// asked only for codes taken from subjects(). The pointer stays valid because the list is static.
const SubjectRow* subject(const QString& code)
{
    for (const SubjectRow& s : subjects())
        if (s.code == code)
            return &s;
    return nullptr;
}

struct Pupil
{
    int id = 0;
    QString name;
    QString kelas;
    bool inRegister = true; // false: deleted from murid$ after its test row was made
    // False: the pupil is in murid$ but has no row in the test table.
    bool hasTestRow = true;
};

// One row of a test table as read back: every column by its name as the table spells it.
struct TableRow
{
    // Keys are lower case. get() lowers the name it is given, so code that writes here has to use
    // lower-case keys or the value will not be found again.
    QHash<QString, QVariant> values;
    // A column that is not there gives a null value, and number() then gives 0.
    QVariant get(const QString& column) const { return values.value(column.toLower()); }
    qint64 number(const QString& column) const { return get(column).toLongLong(); }
};

QString show(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    // 17 significant digits tell any two different doubles apart, so a mismatch in the last bit is
    // visible in the report.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 17);
    return QLatin1Char('"') + v.toString() + QLatin1Char('"');
}

// The whole mark text reads as a decimal whole number: one or more digits 0..9 and nothing
// else, no sign, no blank, no point.
std::optional<qint64> wholeNumber(const QString& text)
{
    // An empty mark is no number at all, which is not the same as a mark of 0.
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Leading zeros are allowed: "085" gives 85 and "00" gives 0. There is no upper bound, so
        // "999" is a number too; the text has to be short enough for 64 bits.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// AmbilKira of every subject in the register by code (a subject deleted is absent).
using Register = QHash<QString, QVariant>;

// The comparison is exact, so "ya", "Ya" and "YA " do not count, and neither does a null value or
// a subject missing from the register.
bool counts(const Register& subjects, const QString& code)
{
    const auto s = subjects.constFind(code);
    return s != subjects.constEnd() && !s->isNull() && s->toString() == QLatin1String("YA");
}

struct Scenario
{
    // May hold fewer than five values; setScenario() fills up the rest with blanks.
    QVariantList criteria;  // Medan1..Medan5 as stored (null allowed)
    // Null means that no subject is compulsory, and WajibLulus is then 0 in each processed row.
    QVariant compulsory;    // WajibLulusPMR as stored
    QString login = kAdmin; // who runs the command
};

// What "Proses Keputusan" must leave in one row, from the row as it was before the run.
TableRow expectedResults(const TableRow& before, const QStringList& columns, int examLevel,
                         const QVariant& compulsory, const Register& subjects)
{
    // Starting from a copy means that a column not set below must come out of the run unchanged.
    // SemuaGagal is never set, Jumlah and Peratus only for a school test, and the two positions
    // are left to rank().
    TableRow after = before;
    // PostgreSQL names the columns in lower case.
    int from = 0;
    // Subject columns are looked for only after JumlahMP. Result columns such as mpgagalsatu and
    // gp, in lower case, would otherwise pass the first-letter tests for marks and grades.
    while (from < columns.size() &&
           columns.at(from).compare(QLatin1String("JumlahMP"), Qt::CaseInsensitive) != 0)
        ++from;
    ++from;
    qint64 bil[6] = {0, 0, 0, 0, 0, 0}; // A B C D E T
    qint64 counted = 0, numeric = 0, total = 0;
    QString failed;
    const QString letters = QStringLiteral("ABCDET");
    for (int c = from; c < columns.size(); ++c) {
        const QString& column = columns.at(c);
        const QString code = column.mid(1);
        // A school test is driven by the mark columns of the subjects that count. The real
        // examination is driven by the grade columns and does not look at the register at all.
        if (examLevel == 1) {
            if (!column.startsWith(QLatin1Char('m')) || !counts(subjects, code))
                continue;
            const QVariant mark = before.get(column);
            // Without a mark the subject is passed over as a whole, even if a grade is stored
            // beside it.
            if (mark.isNull())
                continue;
            const QVariant grade = before.get(QStringLiteral("g") + code);
            const QString g = grade.isNull() ? QString() : grade.toString();
            // Remembers the last failed subject in column order. It is used only when there is
            // exactly one failure, and then it is that subject.
            if (g == QLatin1String("D") || g == QLatin1String("E"))
                failed = code;
            // The length is checked because indexOf would find an empty text at position 0, and a
            // longer text such as "AB" as a part of the letters.
            const int at = g.size() == 1 ? int(letters.indexOf(g)) : -1;
            if (at >= 0)
                ++bil[at];
            const QString m = mark.toString();
            // An absence counts as a subject taken but not as a numeric mark, so it lowers Peratus
            // and leaves the divisor of GP alone. Marks 80, 60 and T give 140 / 3 for Peratus,
            // while GP is divided by 2.
            if (m == QLatin1String("T")) {
                ++counted;
            } else if (const auto value = wholeNumber(m)) {
                // Any other text, such as "8.5" or "abc", adds nothing here, yet its grade has
                // already been counted above.
                total += *value;
                ++counted;
                ++numeric;
            }
        } else {
            if (!column.startsWith(QLatin1Char('g')))
                continue;
            const QVariant grade = before.get(column);
            if (grade.isNull())
                continue;
            const QString g = grade.toString();
            if (g == QLatin1String("D") || g == QLatin1String("E"))
                failed = code;
            const int at = g.size() == 1 ? int(letters.indexOf(g)) : -1;
            if (at >= 0)
                ++bil[at];
            // R, T and an empty grade are not counted as subjects. A grade outside the six
            // letters, such as "a", is counted here although it goes into none of the six
            // counters.
            if (g != QLatin1String("R") && g != QLatin1String("T") && !g.isEmpty())
                ++counted;
        }
    }
    const QStringList names = {"BilA", "BilB", "BilC", "BilD", "BilE", "BilT"};
    for (int i = 0; i < 6; ++i)
        after.values[names.at(i).toLower()] = bil[i];
    const qint64 failures = bil[3] + bil[4];
    // One A is enough if there is no B, C, D, E or T beside it. Other texts, such as R, do not
    // stand in the way.
    after.values[QStringLiteral("semuaa")] =
        bil[0] > 0 && bil[1] + bil[2] + bil[3] + bil[4] + bil[5] == 0 ? 1 : 0;
    // An absence prevents this as a failure does: at least one A, B or C is needed, and no D, E or
    // T.
    after.values[QStringLiteral("semualulus")] =
        bil[0] + bil[1] + bil[2] > 0 && bil[3] + bil[4] + bil[5] == 0 ? 1 : 0;
    after.values[QStringLiteral("gagalsatu")] = failures == 1 ? 1 : 0;
    // With no failure or several, the old value of the column is kept, not cleared.
    if (failures == 1)
        after.values[QStringLiteral("mpgagalsatu")] = failed;
    // A weighs 1 and E weighs 5, so a lower average is better; T adds nothing. Grades A, B and D
    // give 1 + 2 + 4 = 7, and over three subjects a GP of 7 / 3.
    const qint64 weighted = bil[0] + 2 * bil[1] + 3 * bil[2] + 4 * bil[3] + 5 * bil[4];
    after.values[QStringLiteral("jumlahmp")] = counted;
    if (examLevel == 1) {
        after.values[QStringLiteral("jumlah")] = total;
        // A row with nothing counted gets 0 for its averages, not a division by zero.
        after.values[QStringLiteral("peratus")] = counted ? double(total) / double(counted) : 0.0;
        // Divides by the numeric marks only, while the weights come from the grades. A grade C
        // beside the mark "8.5" adds 3 to the sum and nothing to the divisor.
        after.values[QStringLiteral("gp")] = numeric ? double(weighted) / double(numeric) : 0.0;
    } else {
        after.values[QStringLiteral("gp")] = counted ? double(weighted) / double(counted) : 0.0;
    }
    int wajib = 0;
    if (!compulsory.isNull()) {
        // The compulsory subject's grade is read without asking whether the subject counts or is
        // still in the register, and without looking at its mark. No grade gives 0.
        const QVariant grade = before.get(QStringLiteral("g") + compulsory.toString());
        const QString g = grade.isNull() ? QString() : grade.toString();
        const QString highest = examLevel == 1 ? QStringLiteral("C") : QStringLiteral("D");
        // The passing grades run from A to C in a school test and from A to D in the real
        // examination. The comparison goes by character code, so "a" lies after "D" and does not
        // pass.
        wajib = !g.isEmpty() && g >= QLatin1String("A") && g <= highest ? 1 : 0;
    }
    after.values[QStringLiteral("wajiblulus")] = wajib;
    return after;
}

// A ranking criterion as a comparison of two rows: < 0 when `a` is placed first.
using Criterion = std::function<int(const TableRow&, const TableRow&)>;

// Puts the larger value first. Callers negate the result when the smaller value should come first.
int descending(qint64 a, qint64 b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}
int descendingD(double a, double b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}

QList<Criterion> criteriaOf(const QVariantList& stored)
{
    QList<Criterion> list;
    // WajibLulus is compared before the stored criteria, and also when none is stored.
    list << [](const TableRow& a, const TableRow& b) {
        return descending(a.number("WajibLulus"), b.number("WajibLulus"));
    };
    for (const QVariant& v : stored) {
        const QString name = v.isNull() ? QString() : v.toString();
        // Letter case does not matter, but the name must otherwise match in full. Null, empty and
        // unknown names such as "Purata Gred" match no branch and are passed over.
        auto is = [&](const char* criterion) {
            return name.compare(QLatin1String(criterion), Qt::CaseInsensitive) == 0;
        };
        if (is("Gred Purata")) {
            list << [](const TableRow& a, const TableRow& b) {
                // The lower average is placed first, but 0 means that there is none. Turning it
                // into infinity puts such rows last instead of ahead of a perfect 1.0.
                auto key = [](const TableRow& r) {
                    const double gp = r.get("GP").toDouble();
                    return gp == 0.0 ? std::numeric_limits<double>::infinity() : gp;
                };
                return -descendingD(key(a), key(b));
            };
        } else if (is("Peratus Markah")) {
            list << [](const TableRow& a, const TableRow& b) {
                return descendingD(a.get("Peratus").toDouble(), b.get("Peratus").toDouble());
            };
        } else if (is("Taburan Gred")) {
            list << [](const TableRow& a, const TableRow& b) {
                // The counts are compared in turn and the first difference decides: more A's win
                // whatever the B's are, then more B's, and so on. Absences are not looked at here.
                for (const char* c : {"BilA", "BilB", "BilC", "BilD", "BilE"})
                    if (const int d = descending(a.number(c), b.number(c)))
                        return d;
                return 0;
            };
        } else if (is("Jumlah Mata Pelajaran")) {
            list << [](const TableRow& a, const TableRow& b) {
                return descending(a.number("JumlahMP"), b.number("JumlahMP"));
            };
        } else if (is("Hadir Peperiksaan")) {
            list << [](const TableRow& a, const TableRow& b) {
                // Negated, so the row with fewer absences is placed first.
                return -descending(a.number("BilT"), b.number("BilT"));
            };
        }
    }
    return list;
}

// Gives KedKelas and KedTingkatan to the rows of pupils in the register, from the rows' own
// result columns; rows of pupils who left keep theirs.
void rank(QList<TableRow>& rows, const QHash<int, Pupil>& pupils, const QVariantList& stored)
{
    const QList<Criterion> criteria = criteriaOf(stored);
    // Holds positions in rows, not copies, so sorting leaves the rows in the order of their ID,
    // which compare() relies on.
    QList<int> ranked;
    for (int i = 0; i < rows.size(); ++i) {
        const auto p = pupils.constFind(int(rows.at(i).number("IDMurid")));
        if (p != pupils.constEnd() && p->inRegister)
            ranked << i;
    }
    // The order is criteria, then name, then ID. The ID is unique, so no two rows are equal and
    // the result does not depend on how std::sort treats ties.
    auto before = [&](int x, int y) {
        const TableRow& a = rows.at(x);
        const TableRow& b = rows.at(y);
        for (const Criterion& c : criteria)
            if (const int d = c(a, b))
                return d < 0;
        const Pupil& pa = pupils.value(int(a.number("IDMurid")));
        const Pupil& pb = pupils.value(int(b.number("IDMurid")));
        if (const int d = QString::compare(pa.name, pb.name, Qt::CaseSensitive))
            return d < 0;
        return pa.id < pb.id;
    };
    std::sort(ranked.begin(), ranked.end(), before);
    QHash<QString, int> inClass, inDarjah;
    // One pass over the sorted rows numbers both rankings. Each counter starts at 0 and is raised
    // before use, so places run 1, 2, 3 without being shared. Classes 4A, 4B and 4C have counters
    // of their own but one together for Darjah "4".
    for (int i : ranked) {
        const Pupil& p = pupils.value(int(rows.at(i).number("IDMurid")));
        rows[i].values[QStringLiteral("kedkelas")] = ++inClass[p.kelas];
        rows[i].values[QStringLiteral("kedtingkatan")] = ++inDarjah[p.kelas.left(1)];
    }
}

} // namespace

class TestProcessCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void generatedSchools_data();
    void generatedSchools();
    void storedTextsAsTheyStand_data();
    void storedTextsAsTheyStand();

private:
    void exec(const QString& sql, const QVariantList& values = {});
    void build(quint32 seed, int examLevel);
    QList<TableRow> readTable(QStringList* columns = nullptr);
    void setScenario(const Scenario& s);
    // Sets the scenario, runs "process" and compares the table with the computation here.
    void processStep(const Scenario& scenario, int examLevel, bool fails, const QString& label);
    // Compares every column of every row; false after the first differing row is reported.
    bool compare(const QList<TableRow>& expected, const QList<TableRow>& actual,
                 const QList<TableRow>& before, const QString& step);

    std::unique_ptr<TestDatabase> m_db;
    // Path of the configuration that leads the separately started program to this test's database.
    QString m_config;
    QString m_test;
    // Also keeps the pupils deleted from murid$, marked by inRegister, because their rows are
    // still in the test table.
    QHash<int, Pupil> m_pupils;
    // The subject register as the program will find it when it runs, without the deleted subject.
    Register m_register;
};

void TestProcessCheck::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(kAdmin, kAdminPassword), qPrintable(m_db->error()));
    m_config = m_db->writeConfigIni();
    Result<void> inserted;
    // The result is assigned inside the check so that the failure text can give the store's own
    // error.
    QVERIFY2((inserted = AccountStore::insert(m_db->data(), {kTeacher,
                                                             PasswordHash::hash(kTeacherPassword),
                                                             QStringLiteral("GURU KELAS 4B"),
                                                             2,
                                                             QStringLiteral("4B"),
                                                             {}}))
                 .ok(),
             qPrintable(inserted.error().detail));
}

// The pupils and the register belong to one data row. Left in place, the next school would be
// checked against a mixture of two.
void TestProcessCheck::cleanup()
{
    m_db.reset();
    m_pupils.clear();
    m_register.clear();
}

// A failing QVERIFY2 returns from this helper only, not from its caller, so generatedSchools()
// asks currentTestFailed() after build().
void TestProcessCheck::exec(const QString& sql, const QVariantList& values)
{
    const SqlResult r = SqlStatement::exec(m_db->data(), sql, values);
    QVERIFY2(r.ok, qPrintable(r.error + QStringLiteral(": ") + sql));
}

void TestProcessCheck::build(quint32 seed, int examLevel)
{
    Tdata& data = m_db->data();
    // The level is part of the seed, so the two examinations of one seed get different schools.
    // Each draw depends on those before it: adding or moving one changes the data generated after
    // it.
    Random rnd(seed * 7919u + quint32(examLevel));
    m_test =
        examLevel == 1 ? QStringLiteral("UJIAN%1").arg(seed) : QStringLiteral("UPSR%1").arg(seed);

    const QStringList classes = {"4A", "4B", "4C", "5A", "5B", "6A"};
    for (const QString& k : classes)
        exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {k, k + " KELAS"});
    for (const SubjectRow& s : subjects())
        exec(QStringLiteral("insert into matapelajaran$ (Kod, Ringkas, MataPelajaran, AmbilKira, "
                            "LowerBound1, LowerBound2, LowerBound3, LowerBound4) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?)"),
             {s.code, "MP" + s.code, "MATA PELAJARAN " + s.code, s.ambilKira, s.bounds.at(0),
              s.bounds.at(1), s.bounds.at(2), s.bounds.at(3)});
    // Subject 09 is left out here because it is deleted from the table at the end of build().
    for (const SubjectRow& s : subjects())
        if (s.keptInRegister)
            m_register.insert(s.code, s.ambilKira);

    // Subject columns in a mixed order, the deleted subject among them.
    QStringList codes;
    for (const SubjectRow& s : subjects())
        codes << s.code;
    if (examLevel == 2)
        codes = QStringList{"01", "02", "03", "04", "05", "09", "10"};
    // Shuffles by swapping each place, from the last down, with one at or before it. Code that
    // expected the subjects in order of their codes would then go wrong.
    for (int i = int(codes.size()) - 1; i > 0; --i)
        codes.swapItemsAt(i, rnd.below(i + 1));
    test::RecordingMessenger messenger;
    QVERIFY2(TestFileStore(data, messenger)
                 .create(m_test,
                         TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions(codes),
                         QStringLiteral("UJIAN JANAAN"), test::levelOf(examLevel)),
             qPrintable(messenger.describe()));

    // Names that tie, that differ only in letter case, and one that a collation would put
    // among the A's but code units put after Z.
    const QList<QString> names = {"AHMAD BIN ALI", "Ahmad bin Ali", "ahmad bin ali", "SITI AISYAH",
                                  "SITI AISYAH",   "TAN WEI MING",  "KAVITHA",       "ZAINAB",
                                  "\u00C4ISYAH",   "LIM MEI LING",  "NUR IMAN",      "ali",
                                  "ALI",           "Ali",           "MUTHU",         "AZLAN",
                                  "AZLAN",         "WONG",          "BALQIS",        "HAZIQ"};
    // Between 260 and 339 pupils.
    const int count = 260 + rnd.below(80);
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        Pupil p;
        // Each pupil has three numbers to choose from, 1000 to 1002 for the first and 1003 to 1005
        // for the second, so the IDs are unique, rising and have gaps.
        p.id = 1000 + i * 3 + rnd.below(3);
        p.name = rnd.pick(names);
        p.kelas = rnd.pick(classes);
        p.inRegister = !rnd.chance(5);
        // A pupil who will be deleted always gets a test row, since a row without its pupil is the
        // case wanted. Of the others, about 3 in 100 have none.
        p.hasTestRow = p.inRegister ? !rnd.chance(3) : true;
        m_pupils.insert(p.id, p);
        ids << p.id;
    }

    const QList<QVariant> gradePool = {"A", "B", "C", "D", "E", "T", "R", "", QVariant(), "a"};
    const QList<QVariant> oddMarks = {"",    "8.5", "abc", "085", "t",   "999", "0",
                                      "100", "00",  " T",  "T ",  "1e2", "5.",  "x1"};
    // Takes the first bound the mark reaches. For 62 in subject 01 these are 80, 65 and 50, which
    // gives C. A blank bound counts as reached, so in subject 10 any mark under 45 is a D and
    // never an E.
    auto gradeFor = [&](const QString& code, int mark) -> QVariant {
        const QList<QVariant>& b = subject(code)->bounds;
        const QString letters = QStringLiteral("ABCD");
        for (int i = 0; i < 4; ++i)
            if (b.at(i).isNull() || mark >= b.at(i).toInt())
                return QString(letters.at(i));
        return QStringLiteral("E");
    };

    // The rows and both deletions are committed together, before the separate program is started
    // on the same database.
    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    QHash<QString, QVariant> previous;
    int rowNumber = 0;
    for (int id : ids) {
        const Pupil& p = m_pupils.value(id);
        exec(QStringLiteral("insert into murid$ (ID, NamaMurid, NoSijilLahir, Kelas) "
                            "values (?, ?, ?, ?)"),
             {p.id, p.name, QStringLiteral("SL%1").arg(p.id), p.kelas});
        if (!p.hasTestRow)
            continue;
        QHash<QString, QVariant> cells;
        const int kind = rnd.below(100);
        // The very first row has nothing to copy, so it goes to the other branch, where so low a
        // number means that no marks are entered.
        if (kind < 8 && !previous.isEmpty()) {
            cells = previous; // the same marks and grades as the pupil before: ties
        } else {
            for (const QString& code : codes) {
                QVariant mark, grade;
                const int r = rnd.below(100);
                if (kind < 11) {
                    mark = QVariant(); // nothing entered at all
                } else if (kind < 13) {
                    mark = QStringLiteral("T");
                } else if (examLevel == 2) {
                    // For the real examination marks are present now and then although only grades
                    // matter, to show that they change nothing.
                    mark = rnd.chance(15) ? QVariant(QString::number(rnd.below(101))) : QVariant();
                } else if (r < 55) {
                    mark = QString::number(rnd.below(101));
                } else if (r < 65) {
                    mark = QStringLiteral("T");
                } else if (r < 77) {
                    mark = QVariant();
                } else {
                    mark = rnd.pick(oddMarks);
                }
                if (examLevel == 2) {
                    grade = rnd.chance(60) ? rnd.pick(QList<QVariant>{"A", "B", "C", "D"})
                                           : rnd.pick(gradePool);
                } else if (mark.isNull()) {
                    // Mostly no grade without a mark, but 15 in 100 draw from the pool, which may
                    // give a grade that a school test has to ignore.
                    grade = rnd.chance(85) ? QVariant() : rnd.pick(gradePool);
                } else if (mark.toString() == QLatin1String("T")) {
                    grade = rnd.chance(85) ? QVariant(QStringLiteral("T")) : rnd.pick(gradePool);
                } else if (const auto v = wholeNumber(mark.toString()); v && *v <= 100) {
                    // Numbers up to 100, "085" and "00" among them, mostly get the grade that
                    // fits. "999" is a whole number too but falls through to an arbitrary grade.
                    grade = rnd.chance(75) ? gradeFor(code, int(*v)) : rnd.pick(gradePool);
                } else {
                    grade = rnd.pick(gradePool);
                }
                cells.insert(QStringLiteral("m") + code, mark);
                cells.insert(QStringLiteral("g") + code, grade);
            }
        }
        previous = cells;
        // Values left by some earlier processing, which the run must overwrite or keep.
        QStringList columns = {"IDMurid"};
        QVariantList values = {p.id};
        for (const QString& c : kCounters) {
            columns << c;
            // Old positions are drawn from 0 to 299 and the other counters from 0 to 5, so values
            // left over look plausible and a column that was not rewritten is likely to differ.
            values << rnd.below(c.startsWith(QLatin1String("Ked")) ? 300 : 6);
        }
        columns << "MPGagalSatu"
                << "Peratus"
                << "GP";
        // Eighths from 0 to 100 and these averages are exact in binary, so a value that must be
        // kept can be compared without rounding.
        values << (rnd.chance(70) ? QVariant(rnd.pick(codes)) : QVariant())
               << double(rnd.below(801)) / 8.0 << rnd.pick(QList<double>{0.0, 1.25, 2.5, 3.0});
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            columns << it.key();
            values << it.value();
        }
        ++rowNumber;
        exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(*SqlNames::testTable(data.dialect(), m_test), columns.join(", "),
                      QStringList(int(columns.size()), QStringLiteral("?")).join(", ")),
             values);
    }
    // Deleted only now, after the test rows were made, which leaves rows whose IDMurid is no
    // longer in murid$.
    for (const Pupil& p : std::as_const(m_pupils))
        if (!p.inRegister)
            exec(QStringLiteral("delete from murid$ where ID = ?"), {p.id});
    exec(QStringLiteral("delete from matapelajaran$ where Kod = ?"), {QStringLiteral("09")});
    QVERIFY(tx.commit());
    QVERIFY(rowNumber > 200);
}

// Rows are read in the order of ID, so the tables from before and after a run can be compared by
// position. A failed query gives an empty list, which the callers notice as missing rows.
QList<TableRow> TestProcessCheck::readTable(QStringList* columns)
{
    Tdata& data = m_db->data();
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select * from ") + *SqlNames::testTable(data.dialect(), m_test) +
                  QStringLiteral(" order by ID"));
    if (!r.ok) {
        qWarning("%s", qPrintable(r.error));
        return {};
    }
    // The names keep the table's own spelling and order, which expectedResults() needs to find the
    // subject columns; only the keys of the rows are lowered.
    if (columns)
        *columns = r.rows.fieldNames();
    QList<TableRow> rows;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        TableRow row;
        for (int c = 0; c < r.rows.fieldCount(); ++c)
            row.values.insert(r.rows.fieldNames().at(c).toLower(), r.rows.value(i, c));
        rows << row;
    }
    return rows;
}

void TestProcessCheck::setScenario(const Scenario& s)
{
    QVariantList values = s.criteria;
    // The statement has five places for criteria, so a shorter list is filled up with blanks
    // before the compulsory subject takes the sixth.
    while (values.size() < 5)
        values << QString();
    values << s.compulsory;
    exec(QStringLiteral("update kedudukan$ set Medan1 = ?, Medan2 = ?, Medan3 = ?, Medan4 = ?, "
                        "Medan5 = ?, WajibLulusPMR = ?"),
         values);
}

bool TestProcessCheck::compare(const QList<TableRow>& expected, const QList<TableRow>& actual,
                               const QList<TableRow>& before, const QString& step)
{
    if (expected.size() != actual.size()) {
        qWarning("%s: %lld rows expected, %lld read", qPrintable(step), qint64(expected.size()),
                 qint64(actual.size()));
        return false;
    }
    int differing = 0;
    for (int i = 0; i < expected.size(); ++i) {
        QStringList diffs;
        for (auto it = expected.at(i).values.cbegin(); it != expected.at(i).values.cend(); ++it) {
            const QVariant want = it.value();
            const QVariant got = actual.at(i).values.value(it.key());
            bool same = false;
            // A null is not accepted for a number, even where 0 is expected.
            if (kDoubles.contains(it.key(), Qt::CaseInsensitive))
                same = !got.isNull() && got.toDouble() == want.toDouble();
            else if (kCounters.contains(it.key(), Qt::CaseInsensitive) ||
                     it.key() == QLatin1String("id") || it.key() == QLatin1String("idmurid"))
                same = !got.isNull() && got.toLongLong() == want.toLongLong();
            else
                same = got.isNull() == want.isNull() && got.toString() == want.toString();
            if (!same)
                diffs << QStringLiteral("%1 expected %2, got %3")
                             .arg(it.key(), show(want), show(got));
        }
        if (diffs.isEmpty())
            continue;
        // Up to five differing rows are printed in full with their inputs; the rest are only
        // counted, and the total is given at the end.
        if (++differing > 5)
            continue;
        const TableRow& in = before.at(i);
        QStringList inputs;
        QStringList keys = in.values.keys();
        keys.sort();
        for (const QString& k : keys)
            inputs << k + QLatin1Char('=') + show(in.values.value(k));
        const Pupil p = m_pupils.value(int(in.number("IDMurid")));
        qWarning("%s: row ID %lld (pupil %d \"%s\" %s%s): %s\n  before the run: %s",
                 qPrintable(step), in.number("ID"), p.id, qPrintable(p.name), qPrintable(p.kelas),
                 p.inRegister ? "" : ", not in murid$",
                 qPrintable(diffs.join(QStringLiteral("; "))),
                 qPrintable(inputs.join(QLatin1Char(' '))));
    }
    if (differing)
        qWarning("%s: %d rows differ", qPrintable(step), differing);
    return differing == 0;
}

void TestProcessCheck::generatedSchools_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("examLevel");
    for (quint32 seed : {3u, 17u, 2026u}) {
        QTest::addRow("school test, seed %u", seed) << seed << 1;
        QTest::addRow("real examination, seed %u", seed) << seed << 2;
    }
}

// Each step sets the ranking settings and the compulsory subject with SQL, runs the command,
// and compares the whole table with the oracle's table computed from the rows as they were.
void TestProcessCheck::generatedSchools()
{
    QFETCH(quint32, seed);
    QFETCH(int, examLevel);
    build(seed, examLevel);
    // The checks inside build() end only that method, so without this the runs would go on with an
    // incomplete school.
    if (QTest::currentTestFailed())
        return;

    struct Step
    {
        const char* label;
        Scenario scenario;
        bool fails; // the compulsory subject has no column in the test
    };
    // The order matters: each step starts from the table the previous one left. Subject 04 does
    // not count and 09 is no longer registered, yet both have columns whose grade decides
    // WajibLulus; 99 has no column, so that run fails.
    const QList<Step> steps = {
        {"average then percentage, compulsory subject counted",
         {{"Gred Purata", "Peratus Markah"}, "01"},
         false},
        {"mixed case, an unknown name, compulsory subject not counted",
         {{"taburan GRED", "HADIR PEPERIKSAAN", "Bukan Kriteria", "jumlah mata pelajaran",
           "GRED PURATA"},
          "04"},
         false},
        {"no criterion, no compulsory subject, run by a class teacher",
         {{QVariant(), "", QVariant(), "", QVariant()}, QVariant(), kTeacher},
         false},
        {"compulsory subject without a column",
         {{"Peratus Markah", "Purata Gred", "Taburan Gred", "", "Hadir Peperiksaan"}, "99"},
         true},
        {"subjects, then average, compulsory subject deleted from the register",
         {{"Jumlah Mata Pelajaran", "Gred Purata", "Gred Purata"}, "09"},
         false},
        {"every criterion, compulsory subject with a blank bound",
         {{"Peratus Markah", "Gred Purata", "Taburan Gred", "Jumlah Mata Pelajaran",
           "Hadir Peperiksaan"},
          "10"},
         false},
    };

    for (const Step& step : steps) {
        processStep(step.scenario, examLevel, step.fails, QString::fromLatin1(step.label));
        if (QTest::currentTestFailed())
            return;
    }

    // Once more with the last setting: the same table again.
    const QList<TableRow> first = readTable();
    // The settings have not changed, so a second run must reproduce the table. A result that added
    // to its old value instead of replacing it would show here.
    const test::CliRun again = runCli({"--config", m_config, "--login", kAdmin, "process", m_test},
                                      kAdminPassword.toUtf8() + "\n");
    QVERIFY2(again.status == 0, qPrintable(again.out + again.err));
    QVERIFY(compare(first, readTable(), first, QStringLiteral("second run")));
}

void TestProcessCheck::processStep(const Scenario& scenario, int examLevel, bool fails,
                                   const QString& label)
{
    setScenario(scenario);
    QStringList columns;
    // Read after the settings are written and just before the run, so it holds exactly what the
    // run starts from, earlier steps' results included.
    const QList<TableRow> before = readTable(&columns);
    QVERIFY(!before.isEmpty());
    QVERIFY(columns.contains(QStringLiteral("JumlahMP"), Qt::CaseInsensitive));

    QList<TableRow> expected = before;
    // When the run fails, the results are expected to stay as they were in every row.
    if (!fails)
        for (TableRow& row : expected)
            row = expectedResults(row, columns, examLevel, scenario.compulsory, m_register);
    // Positions belong to the school test only; for the real examination the old ones must stay.
    // They are also expected after a failing run, worked out from the unchanged results by the new
    // criteria.
    if (examLevel == 1)
        rank(expected, m_pupils, scenario.criteria);

    const QString password = scenario.login == kAdmin ? kAdminPassword : kTeacherPassword;
    // The password goes to the program's standard input, ended by a newline, and not among its
    // arguments.
    const test::CliRun run =
        runCli({"--config", m_config, "--login", scenario.login, "process", m_test},
               password.toUtf8() + "\n");
    const QString output = run.out + run.err;
    if (fails) {
        // A failure has to show twice: in a status other than 0 and in the message.
        QVERIFY2(run.status != 0, qPrintable(label + ": " + output));
        QVERIFY2(output.contains(QStringLiteral("Transaksi gagal")),
                 qPrintable(label + ": " + output));
    } else {
        QVERIFY2(run.status == 0, qPrintable(label + ": " + output));
        QVERIFY2(run.out.contains(QStringLiteral("Tamat memproses fail ") + m_test),
                 qPrintable(label + ": " + output));
    }

    const QList<TableRow> after = readTable();
    QVERIFY2(compare(expected, after, before, label), qPrintable(label));
}

void TestProcessCheck::storedTextsAsTheyStand_data()
{
    QTest::addColumn<QVariant>("mark");
    QTest::addColumn<QVariant>("ambilKira");
    QTest::addColumn<QVariant>("criterion");
    const QVariant mark = QStringLiteral("85");
    const QVariant ya = QStringLiteral("YA");
    const QVariant average = QStringLiteral("Gred Purata");
    // The control row. AMIN has A and C, an average of (1 + 3) / 2 = 2, and BADRUL has B and A, (2
    // + 1) / 2 = 1.5, so BADRUL is placed first.
    QTest::newRow("plain texts, read alike") << mark << ya << average;
    // The mark is no number, so AMIN's grades are divided by one mark, 4 / 1 = 4, and his total is
    // 50 instead of 135.
    QTest::newRow("mark with a leading blank") << QVariant(" 85") << ya << average;
    QTest::newRow("mark with a trailing blank") << QVariant("85 ") << ya << average;
    QTest::newRow("mark with a plus sign") << QVariant("+5") << ya << average;
    QTest::newRow("mark with a minus sign") << QVariant("-3") << ya << average;
    // Subject 01 stops counting, which leaves C for AMIN and A for BADRUL: averages of 3 and 1.
    QTest::newRow("AmbilKira with a trailing blank") << mark << QVariant("YA ") << average;
    // The name is unknown, so no criterion separates the two and AMIN comes first by name.
    QTest::newRow("criterion with a trailing blank") << mark << ya << QVariant("Gred Purata ");
}

// Stored texts are read as they stand: a mark with blanks around it or a sign is not a
// decimal whole number, and AmbilKira or a criterion name with a trailing blank is not "YA"
// or one of the five names.
void TestProcessCheck::storedTextsAsTheyStand()
{
    QFETCH(QVariant, mark);
    QFETCH(QVariant, ambilKira);
    QFETCH(QVariant, criterion);
    m_test = QStringLiteral("UJIANX");
    exec(QStringLiteral("insert into kelas$ (Kod, Nama) values ('4A', '4 AMAN')"));
    // The insert below takes AmbilKira from this map, so the database and the computation here
    // start from the same text.
    m_register = {{"01", ambilKira}, {"02", "YA"}};
    for (const QString& code : {QStringLiteral("01"), QStringLiteral("02")})
        exec(QStringLiteral("insert into matapelajaran$ (Kod, Ringkas, MataPelajaran, AmbilKira, "
                            "LowerBound1, LowerBound2, LowerBound3, LowerBound4) "
                            "values (?, ?, ?, ?, 80, 65, 50, 40)"),
             {code, "MP" + code, "MATA PELAJARAN " + code, m_register.value(code)});
    test::RecordingMessenger messenger;
    QVERIFY2(TestFileStore(m_db->data(), messenger)
                 .create(m_test,
                         TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions({"01", "02"}),
                         QStringLiteral("UJIAN"), ExamLevel::SchoolTest),
             qPrintable(messenger.describe()));
    // AMIN comes first by name, BADRUL by a lower average.
    const QList<QVariantList> pupils = {{1, "AMIN", mark, "A", "50", "C"},
                                        {2, "BADRUL", "60", "B", "70", "A"}};
    for (const QVariantList& p : pupils) {
        exec(QStringLiteral("insert into murid$ (ID, NamaMurid, NoSijilLahir, Kelas) "
                            "values (?, ?, ?, '4A')"),
             {p[0], p[1], QStringLiteral("SL%1").arg(p[0].toInt())});
        // The result columns are not named, so here the run starts from whatever the table gives
        // them and not from generated old values.
        exec(QStringLiteral("insert into %1 (IDMurid, m01, g01, m02, g02) values (?, ?, ?, ?, ?)")
                 .arg(*SqlNames::testTable(m_db->data().dialect(), m_test)),
             {p[0], p[2], p[3], p[4], p[5]});
        m_pupils.insert(p[0].toInt(), Pupil{p[0].toInt(), p[1].toString(), "4A"});
    }
    // One criterion and no compulsory subject, so nothing else can decide the places before the
    // name does.
    processStep({{criterion}, QVariant()}, 1, false, QString::fromLatin1(QTest::currentDataTag()));
}

// No window is opened here, so the test runs under a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestProcessCheck)
#include "tst_processcheck.moc"
