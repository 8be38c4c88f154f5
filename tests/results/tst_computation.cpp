/*
 * Feeds lists of subjects, with their marks and grades, to the school test and real exam
 * computations and compares the result columns with hand-worked ones. Each table row carries the
 * exam level, the subjects, the values held before the computation and the expected columns; one
 * test function picks the computation by level and checks the fields in turn. The earlier values
 * matter because some columns are carried over instead of computed: MPGagalSatu unless exactly one
 * subject failed, and Jumlah and Peratus in the real exam. In the expected GP the grades A to E
 * weigh 1 to 5.
 */
#include "results/ResultComputation.h"

#include <QTest>

using namespace markora;

// QTest::addColumn and QFETCH handle column values through Qt's meta-type system, so the types
// used as columns are declared to it. The macro belongs outside any namespace, hence the full
// names.
Q_DECLARE_METATYPE(QList<markora::SubjectValue>)
Q_DECLARE_METATYPE(markora::EarlierResults)
Q_DECLARE_METATYPE(markora::ResultColumns)

namespace {

// Keeps a null value apart from an empty one: nullptr gives a default StoredText, "" one built
// from zero bytes. The rows use both, since a database column can hold either.
StoredText text(const char* value)
{
    return value ? StoredText(QByteArrayView(value)) : StoredText();
}

// A subject of the row: nullptr for a null mark, grade or AmbilKira.
SubjectValue subject(const char* code, const char* mark, const char* grade,
                     const char* ambilKira = "YA", bool compulsory = false)
{
    // The same distinction for AmbilKira: nullptr becomes a null QString, "" an empty one that is
    // not null.
    return SubjectValue{QString::fromLatin1(code), text(mark), text(grade),
                        ambilKira ? QString::fromLatin1(ambilKira) : QString(), compulsory};
}

// AmbilKira is fixed at YA here; a compulsory subject with another value is built through
// subject() with its last argument true.
SubjectValue compulsory(const char* code, const char* mark, const char* grade)
{
    return subject(code, mark, grade, "YA", true);
}

// What the rows held before, as a run of the program leaves them.
const EarlierResults earlierRun{QVariant(QStringLiteral("05")), QVariant(77), QVariant(12.5)};
const EarlierResults defaults{QVariant(), QVariant(0), QVariant(0.0)};

} // namespace

class TstComputation : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this by the _data suffix, runs it first and then calls computeRow once for
    // each row added.
    void computeRow_data();
    void computeRow();
};

void TstComputation::computeRow_data()
{
    // The names must match those in QFETCH, and each row must stream its values in this order and
    // with these exact types.
    QTest::addColumn<int>("examLevel");
    QTest::addColumn<QList<SubjectValue>>("subjects");
    QTest::addColumn<EarlierResults>("earlier");
    // Fields a row does not name keep the defaults of ResultColumns and are compared as well, so
    // leaving one out is also an expectation. Designated initializers must follow the order in
    // which the struct declares its members.
    QTest::addColumn<ResultColumns>("expected");

    // Equal to the first value of earlierRun: rows that expect it state that MPGagalSatu was left
    // alone.
    const QVariant kept05(QStringLiteral("05"));

    // Jumlah 85 + 90 + 70 + 55 = 300, Peratus 300 / 4 = 75, GP (1 + 1 + 2 + 3) / 4 = 1.75.
    QTest::newRow("marks 85 90 70 55")
        << 1
        << QList<SubjectValue>{subject("01", "85", "A"), subject("02", "90", "A"),
                               subject("03", "70", "B"), subject("04", "55", "C")}
        << defaults
        << ResultColumns{.bilA = 2,
                         .bilB = 1,
                         .bilC = 1,
                         .semuaLulus = 1,
                         .jumlah = 300,
                         .peratus = 75.0,
                         .gp = 1.75,
                         .jumlahMP = 4};
    // Two divisors are at work: Peratus is 140 / 3 with the absence included, GP is (1 + 3) / 2 =
    // 2.0 without it. The absence also keeps SemuaLulus unset, though both grades pass.
    QTest::newRow("marks 80 T 60: the absence counts in JumlahMP, not in GP")
        << 1
        << QList<SubjectValue>{subject("01", "80", "A"), subject("02", "T", "T"),
                               subject("03", "60", "C")}
        << defaults
        << ResultColumns{.bilA = 1,
                         .bilC = 1,
                         .bilT = 1,
                         .jumlah = 140,
                         .peratus = 140.0 / 3,
                         .gp = 2.0,
                         .jumlahMP = 3};
    // T is no failure, so D is the single one and its code 02 replaces the earlier 05. Peratus is
    // 105 / 3 = 35, GP (2 + 4) / 2 = 3.0.
    QTest::newRow("B D T: the D subject failed alone")
        << 1
        << QList<SubjectValue>{subject("01", "65", "B"), subject("02", "40", "D"),
                               subject("03", "T", "T")}
        << earlierRun
        << ResultColumns{.bilB = 1,
                         .bilD = 1,
                         .bilT = 1,
                         .gagalSatu = 1,
                         .mpGagalSatu = QStringLiteral("02"),
                         .jumlah = 105,
                         .peratus = 35.0,
                         .gp = 3.0,
                         .jumlahMP = 3};
    // The same grades without marks: Jumlah and Peratus stay at 77 and 12.5, and JumlahMP is 2
    // because the real exam leaves the absence out, where the school test gives 3.
    QTest::newRow("real exam B D T")
        << 2
        << QList<SubjectValue>{subject("01", nullptr, "B"), subject("02", nullptr, "D"),
                               subject("03", nullptr, "T")}
        << earlierRun
        << ResultColumns{.bilB = 1,
                         .bilD = 1,
                         .bilT = 1,
                         .gagalSatu = 1,
                         .mpGagalSatu = QStringLiteral("02"),
                         .jumlah = 77,
                         .peratus = 12.5,
                         .gp = 3.0,
                         .jumlahMP = 2};
    // GagalSatu is for exactly one failure, so with two it stays unset and the earlier 05
    // survives. Jumlah is 45 + 20 = 65, Peratus 65 / 2 = 32.5, GP (4 + 5) / 2 = 4.5.
    QTest::newRow("D and E: two failures keep MPGagalSatu")
        << 1 << QList<SubjectValue>{subject("01", "45", "D"), subject("02", "20", "E")}
        << earlierRun
        << ResultColumns{.bilD = 1,
                         .bilE = 1,
                         .mpGagalSatu = kept05,
                         .jumlah = 65,
                         .peratus = 32.5,
                         .gp = 4.5,
                         .jumlahMP = 2};
    // Failures are counted as in the school test; only Jumlah and Peratus differ, being carried
    // over.
    QTest::newRow("real exam D and E")
        << 2 << QList<SubjectValue>{subject("01", nullptr, "D"), subject("02", nullptr, "E")}
        << earlierRun
        << ResultColumns{.bilD = 1,
                         .bilE = 1,
                         .mpGagalSatu = kept05,
                         .jumlah = 77,
                         .peratus = 12.5,
                         .gp = 4.5,
                         .jumlahMP = 2};
    // A single A sets both SemuaA and SemuaLulus. Nothing failed, so there is no code to write and
    // 05 remains.
    QTest::newRow("no failure keeps MPGagalSatu")
        << 1 << QList<SubjectValue>{subject("01", "85", "A")} << earlierRun
        << ResultColumns{.bilA = 1,
                         .semuaA = 1,
                         .semuaLulus = 1,
                         .mpGagalSatu = kept05,
                         .jumlah = 85,
                         .peratus = 85.0,
                         .gp = 1.0,
                         .jumlahMP = 1};

    // TIDAK, a lower-case ya, empty, and a subject no longer in matapelajaran$.
    const QList<SubjectValue> ambilKira{subject("01", "80", "A"), subject("02", "30", "E", "TIDAK"),
                                        subject("03", "40", "D", "ya"), subject("04", "T", "T", ""),
                                        subject("05", "50", "C", nullptr)};
    // Only subject 01 has exactly YA. The others vanish from the grade counts too, even the T, so
    // SemuaA is judged on that one A and Peratus is 80 / 1.
    QTest::newRow("AmbilKira other than YA not counted in a school test")
        << 1 << ambilKira << earlierRun
        << ResultColumns{.bilA = 1,
                         .semuaA = 1,
                         .semuaLulus = 1,
                         .mpGagalSatu = kept05,
                         .jumlah = 80,
                         .peratus = 80.0,
                         .gp = 1.0,
                         .jumlahMP = 1};
    // All five subjects count now: GP is (1 + 5 + 4 + 3) / 4 = 3.25, with the T outside both the
    // sum and the divisor. D and E make two failures, so 05 is kept.
    QTest::newRow("AmbilKira plays no part in the real exam")
        << 2 << ambilKira << earlierRun
        << ResultColumns{.bilA = 1,
                         .bilC = 1,
                         .bilD = 1,
                         .bilE = 1,
                         .bilT = 1,
                         .mpGagalSatu = kept05,
                         .jumlah = 77,
                         .peratus = 12.5,
                         .gp = 13.0 / 4,
                         .jumlahMP = 4};

    // Null marks are skipped even with a grade; an empty mark counts in nothing.
    QTest::newRow("no marks at all")
        << 1
        << QList<SubjectValue>{subject("01", nullptr, nullptr), subject("02", nullptr, "A"),
                               subject("03", "", "")}
        << earlierRun
        << ResultColumns{
               .mpGagalSatu = kept05, .jumlah = 0, .peratus = 0.0, .gp = 0.0, .jumlahMP = 0};
    // An empty list still overwrites 77 and 12.5 with zeros in a school test, and with nothing to
    // divide by Peratus must come out as 0.0.
    QTest::newRow("no subjects") << 1 << QList<SubjectValue>{} << earlierRun
                                 << ResultColumns{
                                        .mpGagalSatu = kept05, .jumlah = 0, .peratus = 0.0};
    // A null and an empty grade both count as no grade: GP is 0.0 and JumlahMP stays at its
    // default, while the earlier Jumlah and Peratus remain.
    QTest::newRow("real exam without grades")
        << 2 << QList<SubjectValue>{subject("01", nullptr, nullptr), subject("02", nullptr, "")}
        << earlierRun
        << ResultColumns{.mpGagalSatu = kept05, .jumlah = 77, .peratus = 12.5, .gp = 0.0};
    // The A of the unreadable mark enters the grade sum but not the divisor, which counts
    // whole-number marks: GP is (1 + 3) / 1 = 4.0, and Peratus is 60 / 1.
    QTest::newRow("a mark that is not a number: its grade only")
        << 1 << QList<SubjectValue>{subject("01", "8a", "A"), subject("02", "60", "C")} << defaults
        << ResultColumns{.bilA = 1,
                         .bilC = 1,
                         .semuaLulus = 1,
                         .jumlah = 60,
                         .peratus = 60.0,
                         .gp = 4.0,
                         .jumlahMP = 1};
    // Only a text that is, as a whole, a decimal whole number adds to Jumlah; blanks or a sign
    // leave the mark out (the grade still counts), leading zeros read as the number.
    QTest::newRow("marks with blanks, signs and leading zeros")
        << 1 << QList<SubjectValue>{subject("01", " 85", "A"), subject("02", "85 ", "A"),
                                    subject("03", "+5", "E"),  subject("04", "-3", "E"),
                                    subject("05", "085", "A"), subject("06", "T ", "T")}
        << defaults
        << ResultColumns{.bilA = 3,
                         .bilE = 2,
                         .bilT = 1,
                         .jumlah = 85,
                         .peratus = 85.0,
                         .gp = 13.0, // every counted grade, over the one whole number
                         .jumlahMP = 1};
    // R enters no grade count, nor GP or JumlahMP: (1 + 2) / 2 = 1.5 over two subjects. SemuaLulus
    // stays unset although A and B pass.
    QTest::newRow("real exam A B R T")
        << 2
        << QList<SubjectValue>{subject("01", nullptr, "A"), subject("02", nullptr, "B"),
                               subject("03", nullptr, "R"), subject("04", nullptr, "T")}
        << earlierRun
        << ResultColumns{.bilA = 1,
                         .bilB = 1,
                         .bilT = 1,
                         .mpGagalSatu = kept05,
                         .jumlah = 77,
                         .peratus = 12.5,
                         .gp = 1.5,
                         .jumlahMP = 2};

    // The compulsory subject: A to C passes a school test, A to D the real exam.
    QTest::newRow("compulsory D in a school test")
        << 1 << QList<SubjectValue>{compulsory("01", "45", "D"), subject("02", "80", "A")}
        << defaults
        << ResultColumns{.bilA = 1,
                         .bilD = 1,
                         .gagalSatu = 1,
                         .mpGagalSatu = QStringLiteral("01"),
                         .jumlah = 125,
                         .peratus = 62.5,
                         .gp = 2.5,
                         .wajibLulus = 0,
                         .jumlahMP = 2};
    // Two ideas of passing meet here: D satisfies the compulsory subject, so WajibLulus is 1, yet
    // it is still a failure for GagalSatu and MPGagalSatu. Jumlah 0 is the carried-over default.
    QTest::newRow("compulsory D in the real exam")
        << 2 << QList<SubjectValue>{compulsory("01", nullptr, "D"), subject("02", nullptr, "A")}
        << defaults
        << ResultColumns{.bilA = 1,
                         .bilD = 1,
                         .gagalSatu = 1,
                         .mpGagalSatu = QStringLiteral("01"),
                         .jumlah = 0,
                         .peratus = 0.0,
                         .gp = 2.5,
                         .wajibLulus = 1,
                         .jumlahMP = 2};
    // The compulsory subject stands second, so its place in the list must not matter. Peratus is
    // 135 / 2 = 67.5, GP (1 + 3) / 2 = 2.0.
    QTest::newRow("compulsory C in a school test")
        << 1 << QList<SubjectValue>{subject("01", "80", "A"), compulsory("02", "55", "C")}
        << defaults
        << ResultColumns{.bilA = 1,
                         .bilC = 1,
                         .semuaLulus = 1,
                         .jumlah = 135,
                         .peratus = 67.5,
                         .gp = 2.0,
                         .wajibLulus = 1,
                         .jumlahMP = 2};
    // E lies outside A to D, so WajibLulus is 0, and as the only failure it also fills
    // MPGagalSatu.
    QTest::newRow("compulsory E in the real exam")
        << 2 << QList<SubjectValue>{compulsory("01", nullptr, "E")} << defaults
        << ResultColumns{.bilE = 1,
                         .gagalSatu = 1,
                         .mpGagalSatu = QStringLiteral("01"),
                         .jumlah = 0,
                         .peratus = 0.0,
                         .gp = 5.0,
                         .wajibLulus = 0,
                         .jumlahMP = 1};
    // An absence is neither a pass nor a failure: apart from BilT nothing is counted, and no code
    // is written to MPGagalSatu.
    QTest::newRow("compulsory T in the real exam")
        << 2 << QList<SubjectValue>{compulsory("01", nullptr, "T")} << defaults
        << ResultColumns{.bilT = 1, .jumlah = 0, .peratus = 0.0};
    // WajibLulus is judged apart from AmbilKira: the TIDAK subject adds nothing to BilA or Jumlah,
    // but its A still passes.
    QTest::newRow("compulsory not counted still passes")
        << 1 << QList<SubjectValue>{subject("01", "80", "A", "TIDAK", true)} << defaults
        << ResultColumns{.jumlah = 0, .peratus = 0.0, .wajibLulus = 1};
    // Null, here and in the next rows empty, is no passing grade, so WajibLulus must be 0.
    QTest::newRow("compulsory without a grade")
        << 1 << QList<SubjectValue>{compulsory("01", nullptr, nullptr)} << defaults
        << ResultColumns{.jumlah = 0, .peratus = 0.0, .wajibLulus = 0};
    QTest::newRow("compulsory with an empty grade")
        << 1 << QList<SubjectValue>{compulsory("01", "", "")} << defaults
        << ResultColumns{.jumlah = 0, .peratus = 0.0, .wajibLulus = 0};
    QTest::newRow("real exam compulsory empty")
        << 2 << QList<SubjectValue>{compulsory("01", nullptr, "")} << defaults
        << ResultColumns{.jumlah = 0, .peratus = 0.0, .wajibLulus = 0};
    // Passing everything is not enough: without a subject marked compulsory WajibLulus stays 0.
    QTest::newRow("no compulsory subject: school test")
        << 1 << QList<SubjectValue>{subject("01", "85", "A")} << defaults
        << ResultColumns{.bilA = 1,
                         .semuaA = 1,
                         .semuaLulus = 1,
                         .jumlah = 85,
                         .peratus = 85.0,
                         .gp = 1.0,
                         .wajibLulus = 0,
                         .jumlahMP = 1};
    QTest::newRow("no compulsory subject: real exam")
        << 2 << QList<SubjectValue>{subject("01", nullptr, "A")} << defaults
        << ResultColumns{.bilA = 1,
                         .semuaA = 1,
                         .semuaLulus = 1,
                         .jumlah = 0,
                         .peratus = 0.0,
                         .gp = 1.0,
                         .wajibLulus = 0,
                         .jumlahMP = 1};
}

// QCOMPARE leaves the function at the first mismatch, so a failing row reports one column only;
// the remaining rows still run.
void TstComputation::computeRow()
{
    QFETCH(int, examLevel);
    QFETCH(QList<SubjectValue>, subjects);
    QFETCH(EarlierResults, earlier);
    QFETCH(ResultColumns, expected);

    // Level 1 is the school test; any other value goes to the real exam, so a new level in the
    // table would need its own branch.
    const ResultColumns r =
        examLevel == 1 ? computeSchoolTest(subjects, earlier) : computeRealExam(subjects, earlier);
    QCOMPARE(r.bilA, expected.bilA);
    QCOMPARE(r.bilB, expected.bilB);
    QCOMPARE(r.bilC, expected.bilC);
    QCOMPARE(r.bilD, expected.bilD);
    QCOMPARE(r.bilE, expected.bilE);
    QCOMPARE(r.bilT, expected.bilT);
    QCOMPARE(r.semuaA, expected.semuaA);
    QCOMPARE(r.semuaLulus, expected.semuaLulus);
    QCOMPARE(r.gagalSatu, expected.gagalSatu);
    // Nullness is compared separately because a null variant and an empty string both give "" from
    // toString().
    QCOMPARE(r.mpGagalSatu.isNull(), expected.mpGagalSatu.isNull());
    QCOMPARE(r.mpGagalSatu.toString(), expected.mpGagalSatu.toString());
    // Converted to plain numbers first, so the type held in the variant does not decide the
    // outcome.
    QCOMPARE(r.jumlah.toLongLong(), expected.jumlah.toLongLong());
    // For doubles QCOMPARE allows a tiny relative difference, which quotients such as 140.0 / 3
    // need; an expected 0.0 still has to be met exactly.
    QCOMPARE(r.peratus.toDouble(), expected.peratus.toDouble());
    QCOMPARE(r.gp, expected.gp);
    QCOMPARE(r.wajibLulus, expected.wajibLulus);
    QCOMPARE(r.jumlahMP, expected.jumlahMP);
}

// No application object is created, so code tested here must not depend on one or on an event
// loop.
QTEST_APPLESS_MAIN(TstComputation)
#include "tst_computation.moc"
