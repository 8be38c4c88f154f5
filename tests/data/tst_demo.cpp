// The sample school: what it writes, what it refuses, and that a failure writes nothing.
#include "core/SqlStatement.h"
#include "data/DemoNames.h"
#include "data/DemoSchool.h"
#include "data/PasswordHash.h"
#include "data/TestRegistry.h"
#include "results/DemoMarks.h"
#include "results/GradingScheme.h"
#include "results/MarkToGrade.h"
#include "support/CliProcess.h"
#include "support/ExamLevels.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace markora;
using markora::test::CliRun;
using markora::test::RecordingMessenger;
using markora::test::runCli;
using markora::test::TestDatabase;

namespace {

// Serves twice: as the column list of a select, and split on ", " by
// pupilRecordsAreCompleteAndUnique into field names. Keep exactly one comma and one space between
// names, also where two literals join. ID is left out, so rows of two separately made schools can
// be compared whole.
const QString pupilColumns =
    QStringLiteral("NamaMurid, NoSijilLahir, AngkaGiliran, Kelas, Jantina, Ras, Agama, NamaWaris, "
                   "Alamat1, Alamat2, Poskod, "
                   "Bandar, Negeri, Telefon");

// A failed query only logs a warning and hands back the rows of the failed result, so a caller has
// to check the row count or the values before it trusts a loop over them.
DataSet selectRows(Tdata& data, const QString& sql)
{
    const SqlResult r = SqlStatement::select(data, sql);
    if (!r)
        qWarning() << sql << r.error;
    return r.rows;
}

// Rows of the four tables the sample school writes, for "nothing was written" checks.
QList<int> tableCounts(Tdata& data)
{
    // Four scalar subqueries give one row. The order of the list is part of the contract: index 1
    // is read elsewhere as the pupils and index 3 as the accounts.
    const DataSet r = selectRows(
        data,
        QStringLiteral("select (select count(*) from kelas$), (select count(*) from murid$), "
                       "(select count(*) from matapelajaran$), (select count(*) from pengguna$)"));
    // On a failed query the list is empty. value(1) then reads as 0, but at(3) needs the full
    // list.
    if (r.rowCount() != 1)
        return {};
    return {r.value(0, 0).toInt(), r.value(0, 1).toInt(), r.value(0, 2).toInt(),
            r.value(0, 3).toInt()};
}

// Digits, spaces and the empty string pass as well, so callers that need some text test isEmpty
// separately.
bool isUpper(const QString& s)
{
    return s == s.toUpper();
}

// The gender word of a Malay or Indian name, or empty for a name that does not show it.
QString genderInName(const QString& name)
{
    // The words carry their spaces, so " BIN " matches neither BINTI nor the end of a name such as
    // ROBIN. The female words are tried first: in "X BINTI Y BIN Z" the second word belongs to the
    // father, and the answer must be PEREMPUAN.
    if (name.contains(QLatin1String(" BINTI ")) || name.contains(QLatin1String(" A/P ")))
        return QStringLiteral("PEREMPUAN");
    if (name.contains(QLatin1String(" BIN ")) || name.contains(QLatin1String(" A/L ")))
        return QStringLiteral("LELAKI");
    return {};
}

// The rows of a test with the class of each pupil, by IDMurid: Kelas, GP, then the mark and
// the grade of each code.
DataSet testRowsWithClass(Tdata& data, const QString& test, const QStringList& codes)
{
    // The fixed columns get aliases because callers read them by name. Each code then adds a pair:
    // for 01 and 02 the list ends in ", t.m01, t.g01, t.m02, t.g02".
    QString sql = QStringLiteral("select murid$.Kelas as Kelas, t.GP as GP, t.KedKelas as "
                                 "KedKelas, t.KedTingkatan as KedTingkatan");
    for (const QString& code : codes)
        sql += QStringLiteral(", t.m%1, t.g%1").arg(code);
    // A table name cannot be a bound value, so it is joined into the text. The inner join drops a
    // test row whose pupil is not in murid$, and callers catch that by the row count. The fixed
    // order lets storedMarks compare two schools line by line.
    sql += QStringLiteral(" from ") + test +
           QStringLiteral(" t inner join murid$ on murid$.ID = t.IDMurid order by t.IDMurid");
    return selectRows(data, sql);
}

// Both ends are included and each number is padded to two digits: codesFrom(1, 6) gives 01 to 06.
// A last below first gives an empty list.
QStringList codesFrom(int first, int last)
{
    QStringList codes;
    for (int c = first; c <= last; ++c)
        codes << QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
    return codes;
}

// The number of rows and of distinct pupils of a test table, and of pupils in murid$ whose
// class starts with `darjah` (every pupil when empty).
QList<int> rowCounts(Tdata& data, const QString& test, const QString& darjah)
{
    // The first two counts are equal only when no pupil has two rows; the third says how many
    // pupils there should be. The percent sign left after %2 is the SQL wildcard: "6" gives like
    // '6%', and an empty darjah gives like '%', which matches any Kelas that is not null.
    const DataSet r = selectRows(
        data, QStringLiteral("select (select count(*) from %1), (select count(distinct IDMurid) "
                             "from %1), (select count(*) from murid$ where Kelas like '%2%')")
                  .arg(test, darjah));
    if (r.rowCount() != 1)
        return {};
    return {r.value(0, 0).toInt(), r.value(0, 1).toInt(), r.value(0, 2).toInt()};
}

// The school's test and the real examination, as the demo command makes them, each with its
// marks, in the school's transaction.
bool createDemoTests(Tdata& data, Messenger& messenger, quint32 seed)
{
    // Meant to run as the last argument of DemoSchool::fill, while its transaction is open.
    // Nothing is cleaned up here on failure: returning false makes fill roll back the school
    // together with any test already made.
    TestFileStore store(data, messenger);
    const struct
    {
        const char* name;
        int examLevel;
        // The codes decide which mark and grade columns each table is made with. Readers ask for
        // the same ranges, 01 to 15 for PPT2026 and 01 to 06 for UPSR2026, so a change here has to
        // be made there too.
        QStringList codes;
    } tests[] = {{"PPT2026", 1, codesFrom(1, 15)}, {"UPSR2026", 2, codesFrom(1, 6)}};
    for (const auto& t : tests) {
        const QString name = QLatin1String(t.name);
        if (!store.createInTransaction(name,
                                       TestTableDdl::resultColumnDefinitions() +
                                           TestTableDdl::subjectColumnDefinitions(t.codes),
                                       name, test::levelOf(t.examLevel)))
            return false;
        QString error;
        // The table has to exist before it can be filled. fill gives its reason in a string, so it
        // is passed on to the messenger here; the store was handed the messenger itself.
        if (!DemoMarks::fill(data, name, seed, &error)) {
            messenger.error(error);
            return false;
        }
    }
    return true;
}

// Anchored at both ends, so a longer number or one with spaces around it does not pass.
const QRegularExpression postcodePattern(QStringLiteral("^\\d{5}$"));
// Land lines (03 with eight digits, other two-digit codes with seven, 08x with six) and mobiles.
const QRegularExpression telephonePattern(
    QStringLiteral("^(03-[2-9]\\d{3} \\d{4}|0[4-79]-[2-9]\\d{2} \\d{4}|08\\d-[2-9]\\d{2} "
                   "\\d{3}|011-[1-9]\\d{3} \\d{4}|01[02-9]-[1-9]\\d{2} \\d{4})$"));
// Group 1 is the six-digit birth date, group 2 the state, group 3 the last digit; the three digits
// before the last are not captured. For 150304-10-1235 the groups are 150304, 10 and 5.
// pupilGenderMatchesNameAndIdentity reads them by number, so a new group would shift them.
const QRegularExpression identityPattern(QStringLiteral("^(\\d{6})-(\\d{2})-\\d{3}(\\d)$"));

} // namespace

// Qt Test calls the private slots in the order they are declared, with initTestCase first; if that
// fails, the others are not run. The slots up to passwordsStoredOnlyAsHashes only read the school
// kept in the members. Those after it make their own database, or only a name generator, so they
// do not depend on each other.
class TestDemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void classesOneAToSixC();
    void aboutThirtyPupilsInEveryClass();
    void pupilRecordsAreCompleteAndUnique();
    void pupilGenderMatchesNameAndIdentity();
    void pupilsLiveMostlyInTheSchoolTown();
    void subjects();
    void oneAccountForEachLevel();
    void passwordsStoredOnlyAsHashes();

    // A slot ending in _data is not a test. Qt Test calls it to get the rows for the slot of the
    // same name without the ending, so the two must be renamed together.
    void pupilCountSpreadEvenly_data();
    void pupilCountSpreadEvenly();
    void refusedWhenDataExists_data();
    void refusedWhenDataExists();
    void refusedWhenNotInstalled();
    void refusedPupilCount_data();
    void refusedPupilCount();
    void sameSeedSameSchool();
    void failureWritesNothing();
    void laterWorkFailingWritesNothing();
    void duplicateExplainedInMalay_data();
    void duplicateExplainedInMalay();
    void loginsAvoidExistingAccounts();

    void namesMatchGenderRaceAndFather_data();
    void namesMatchGenderRaceAndFather();
    void addressesAroundTheSchool_data();
    void addressesAroundTheSchool();

    void toolFillsTheDemoTests();
    void sameSeedSameMarks();
    void marksOfAMissingTestWriteNothing();

private:
    // The default school, read back once.
    DemoSchool::Summary m_summary;
    // Sorted by Kod, so the row number alone gives the class: row 0 is 1A and row 17 is 6C.
    DataSet m_classes;
    // Holds the columns of pupilColumns, in the order of ID.
    DataSet m_pupils;
    // Sorted by Kod, so row i should hold code i + 1.
    DataSet m_subjects;
    // Holds the accounts below level 5, sorted by level, so row i belongs to the same account as
    // m_summary.accounts.at(i).
    DataSet m_accounts;
};

// The database is a local object, so the tests that follow cannot query it. Whatever they need has
// to be read into the members before this function returns.
void TestDemo::initTestCase()
{
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    Tdata& data = db.data();
    RecordingMessenger messenger;
    QVERIFY2(DemoSchool::fill(data, {}, messenger, &m_summary), qPrintable(messenger.describe()));
    // Success has to be silent: a message shown along with a true result is a failure too.
    QVERIFY2(messenger.entries().isEmpty(), qPrintable(messenger.describe()));
    m_classes = selectRows(data, QStringLiteral("select Kod, Nama from kelas$ order by Kod"));
    m_pupils = selectRows(data, QStringLiteral("select ") + pupilColumns +
                                    QStringLiteral(" from murid$ order by ID"));
    m_subjects = selectRows(
        data,
        QStringLiteral("select Kod, Ringkas, MataPelajaran, AmbilKira, LowerBound1, LowerBound2, "
                       "LowerBound3, LowerBound4 from matapelajaran$ order by Kod"));
    // The limit leaves out the Administrator, which an installed database already has at level 5.
    m_accounts = selectRows(
        data,
        QStringLiteral("select namalogin, katalaluan, nama, level, kelas, tingkatan from pengguna$ "
                       "where level < 5 order by level"));
    // selectRows only warns when a query fails. Without this count an empty read would let the
    // later loops over pupils run zero times and pass.
    QCOMPARE(m_pupils.rowCount(), m_summary.pupils);
}

void TestDemo::classesOneAToSixC()
{
    QCOMPARE(m_summary.classes, 18);
    QCOMPARE(m_classes.rowCount(), 18);
    for (int i = 0; i < m_classes.rowCount(); ++i) {
        // Three classes to a Darjah: the quotient gives the digit and the remainder the letter.
        // Row 4 gives 4 / 3 + 1 = 2 and A + 1 = B, so 2B; row 17 gives 6C.
        const QString darjah = QString::number(i / 3 + 1);
        const QString code = darjah + QChar(u'A' + i % 3);
        const QString name = m_classes.text(i, QStringLiteral("Nama"));
        QCOMPARE(m_classes.text(i, QStringLiteral("Kod")), code);
        // The digit and the space fill positions 0 and 1, which makes position 2 the first letter
        // of the name proper. The limit of 15 characters counts the digit and the space.
        QVERIFY2(name.startsWith(darjah + QLatin1Char(' ')) && name.size() <= 15 && isUpper(name),
                 qPrintable(name));
        // The class letter starts its name: 1A is 1 A..., 1B is 1 B...
        QCOMPARE(name.at(2), code.at(1));
    }
}

// Tests the default school, whose class sizes have to vary. A school of a requested size follows
// another rule, see pupilCountSpreadEvenly.
void TestDemo::aboutThirtyPupilsInEveryClass()
{
    QMap<QString, int> perClass;
    for (int i = 0; i < m_pupils.rowCount(); ++i)
        ++perClass[m_pupils.text(i, QStringLiteral("Kelas"))];
    // Together with the loop below this proves that no pupil is in an unknown class: there are 18
    // keys, and each of the 18 class codes must be found among them with at least 27 pupils.
    QCOMPARE(perClass.size(), 18);
    QSet<int> sizes;
    for (int i = 0; i < m_classes.rowCount(); ++i) {
        const QString code = m_classes.text(i, QStringLiteral("Kod"));
        // value() gives 0 for a class without pupils, which then fails the range; operator[] would
        // add the class to the map instead.
        const int n = perClass.value(code);
        QVERIFY2(n >= 27 && n <= 33, qPrintable(QStringLiteral("%1: %2 pupils").arg(code).arg(n)));
        sizes.insert(n);
    }
    QVERIFY2(sizes.size() > 1, "every class has the same size");
}

// Values meant to be unique are gathered in sets. A duplicate does not make a set grow, so at the
// end a set smaller than the row count shows one.
void TestDemo::pupilRecordsAreCompleteAndUnique()
{
    QSet<QString> identities;
    QSet<QString> indexNumbers;
    const QStringList states = DemoNames::states();
    // The names come from the select list itself, so a column added to pupilColumns is checked
    // here without further work.
    const QStringList fields = pupilColumns.split(QStringLiteral(", "));
    for (int i = 0; i < m_pupils.rowCount(); ++i) {
        for (const QString& field : fields) {
            const QString value = m_pupils.text(i, field);
            QVERIFY2(!value.isEmpty() && isUpper(value),
                     qPrintable(QStringLiteral("row %1 %2 '%3'").arg(i).arg(field, value)));
        }
        identities.insert(m_pupils.text(i, QStringLiteral("NoSijilLahir")));
        indexNumbers.insert(m_pupils.text(i, QStringLiteral("AngkaGiliran")));
        const QString race = m_pupils.text(i, QStringLiteral("Ras"));
        const QString religion = m_pupils.text(i, QStringLiteral("Agama"));
        QVERIFY2(DemoNames::races().contains(race), qPrintable(race));
        QVERIFY2(DemoNames::religions().contains(religion), qPrintable(religion));
        // The rule runs one way only: a Malay pupil must be ISLAM, while another race with that
        // religion is not refused here.
        if (race == QLatin1String("MELAYU"))
            QCOMPARE(religion, QStringLiteral("ISLAM"));
        QVERIFY2(states.contains(m_pupils.text(i, QStringLiteral("Negeri"))),
                 qPrintable(m_pupils.text(i, QStringLiteral("Negeri"))));
        QVERIFY2(postcodePattern.match(m_pupils.text(i, QStringLiteral("Poskod"))).hasMatch(),
                 qPrintable(m_pupils.text(i, QStringLiteral("Poskod"))));
        QVERIFY2(telephonePattern.match(m_pupils.text(i, QStringLiteral("Telefon"))).hasMatch(),
                 qPrintable(m_pupils.text(i, QStringLiteral("Telefon"))));
    }
    QCOMPARE(identities.size(), m_pupils.rowCount());
    QCOMPARE(indexNumbers.size(), m_pupils.rowCount());
}

// Ties three things together for each pupil: the word in the name, the gender column, and the
// identity number, whose date must also fit the class.
void TestDemo::pupilGenderMatchesNameAndIdentity()
{
    // The expected birth years are counted from today's date, so the school made in initTestCase
    // and this check have to fall in the same calendar year.
    const int year = QDate::currentDate().year();
    int shownByName = 0;
    for (int i = 0; i < m_pupils.rowCount(); ++i) {
        const QString name = m_pupils.text(i, QStringLiteral("NamaMurid"));
        const QString gender = m_pupils.text(i, QStringLiteral("Jantina"));
        QVERIFY2(gender == QLatin1String("LELAKI") || gender == QLatin1String("PEREMPUAN"),
                 qPrintable(gender));
        const QString expected = genderInName(name);
        // A name without such a word proves nothing about the gender, so it is passed over here;
        // the last digit of its identity number is still checked below.
        if (!expected.isEmpty()) {
            ++shownByName;
            QVERIFY2(gender == expected, qPrintable(name + QStringLiteral(": ") + gender));
        }
        // MyKid: born in the year the pupil's Darjah gives, state 01-16, last digit odd for boys.
        const QString identity = m_pupils.text(i, QStringLiteral("NoSijilLahir"));
        const auto m = identityPattern.match(identity);
        QVERIFY2(m.hasMatch(), qPrintable(identity));
        const int darjah = m_pupils.text(i, QStringLiteral("Kelas")).left(1).toInt();
        // The identity number has only two digits for the year, so the century comes from the
        // expected year. In 2026 a pupil of Darjah 5 is born in 2015: 2015 / 100 = 20, and "20"
        // with "150304" reads as 4 March 2015. A date that does not exist, such as 31 February,
        // gives an invalid QDate.
        const QDate born = QDate::fromString(
            QString::number((year - 6 - darjah) / 100) + m.captured(1), QStringLiteral("yyyyMMdd"));
        QVERIFY2(born.isValid() && born.year() == year - 6 - darjah, qPrintable(identity));
        QVERIFY2(m.captured(2).toInt() >= 1 && m.captured(2).toInt() <= 16, qPrintable(identity));
        // Comparing two truth values tests both directions: an odd digit needs a boy and an even
        // one a girl.
        QCOMPARE(m.captured(3).toInt() % 2 == 1, gender == QLatin1String("LELAKI"));
    }
    // Without this the name check could be skipped for every pupil and the test would still pass.
    QVERIFY(shownByName > 0);
}

// The summary is not asked for the school's town, so the town with the most pupils stands for it.
// The key joins town and state, which keeps towns of the same name in different states apart.
void TestDemo::pupilsLiveMostlyInTheSchoolTown()
{
    QMap<QString, int> perTown;
    for (int i = 0; i < m_pupils.rowCount(); ++i)
        ++perTown[m_pupils.text(i, QStringLiteral("Bandar")) + QLatin1Char('/') +
                  m_pupils.text(i, QStringLiteral("Negeri"))];
    int most = 0;
    for (int n : std::as_const(perTown))
        most = std::max(most, n);
    // Whole numbers on both sides avoid rounding: for 540 pupils the right side is 45900, so at
    // least 459 must live in that town.
    QVERIFY2(most * 100 >= m_pupils.rowCount() * 85,
             qPrintable(QStringList(perTown.keys()).join(QLatin1Char(','))));
}

// The codes must run from 01 without a gap, since the test tables are made from such a running
// range of codes.
void TestDemo::subjects()
{
    QCOMPARE(m_subjects.rowCount(), m_summary.subjects);
    QVERIFY(m_subjects.rowCount() >= 9);
    const QRegularExpression shortName(QStringLiteral("^[A-Z0-9]{1,10}$"));
    QSet<QString> shortNames;
    int counted = 0;
    for (int i = 0; i < m_subjects.rowCount(); ++i) {
        QCOMPARE(m_subjects.text(i, QStringLiteral("Kod")),
                 QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        const QString ringkas = m_subjects.text(i, QStringLiteral("Ringkas"));
        const QString name = m_subjects.text(i, QStringLiteral("MataPelajaran"));
        QVERIFY2(shortName.match(ringkas).hasMatch(), qPrintable(ringkas));
        shortNames.insert(ringkas);
        QVERIFY2(!name.isEmpty() && name.size() <= 30 && isUpper(name), qPrintable(name));
        const QString ambilKira = m_subjects.text(i, QStringLiteral("AmbilKira"));
        QVERIFY2(ambilKira == QLatin1String("YA") || ambilKira == QLatin1String("TIDAK"),
                 qPrintable(ambilKira));
        counted += ambilKira == QLatin1String("YA") ? 1 : 0;
        // The usual bounds in every subject.
        const int usual[] = {80, 65, 50, 40};
        // The column names count from 1 and the array from 0, so LowerBound3 is compared with
        // usual[2], which is 50. A null bound reads as 0 and fails.
        for (int b = 1; b <= 4; ++b) {
            const QVariant bound = m_subjects.value(i, QStringLiteral("LowerBound%1").arg(b));
            QVERIFY2(
                bound.toInt() == usual[b - 1],
                qPrintable(
                    QStringLiteral("%1 LowerBound%2 = %3").arg(name).arg(b).arg(bound.toString())));
        }
    }
    // The pattern above lets only capitals and digits through, so two short names cannot differ by
    // case alone.
    QCOMPARE(shortNames.size(), m_subjects.rowCount());
    // Both kinds must be present: at least one subject with YA and at least one with TIDAK.
    QVERIFY(counted > 0 && counted < m_subjects.rowCount());
    QCOMPARE(m_subjects.text(0, QStringLiteral("MataPelajaran")),
             QStringLiteral("BAHASA MELAYU PEMAHAMAN"));
}

// Compares what the summary reports with what the table holds. Both are in order of level, so
// index i stands for level i + 1 in each; a change of order on one side breaks every comparison
// here.
void TestDemo::oneAccountForEachLevel()
{
    QCOMPARE(m_summary.accounts.size(), 4);
    QCOMPARE(m_accounts.rowCount(), 4);
    QStringList classCodes;
    for (int i = 0; i < m_classes.rowCount(); ++i)
        classCodes << m_classes.text(i, QStringLiteral("Kod"));
    for (int i = 0; i < 4; ++i) {
        const DemoSchool::Account& a = m_summary.accounts.at(i);
        QCOMPARE(a.level, i + 1);
        QCOMPARE(m_accounts.value(i, QStringLiteral("level")).toInt(), i + 1);
        QCOMPARE(m_accounts.text(i, QStringLiteral("namalogin")), a.login);
        QCOMPARE(m_accounts.text(i, QStringLiteral("nama")), a.name);
        QCOMPARE(m_accounts.text(i, QStringLiteral("kelas")), a.kelas);
        QCOMPARE(m_accounts.text(i, QStringLiteral("tingkatan")), a.tingkatan);
        QVERIFY2(a.login.size() >= 5 && a.login.size() <= 8 && !a.login.contains(QLatin1Char(' ')),
                 qPrintable(a.login));
        QVERIFY2(!a.name.isEmpty() && isUpper(a.name), qPrintable(a.name));
        // Only the class teacher has a class and only the supervisor a Darjah.
        QCOMPARE(a.kelas.isEmpty(), a.level != 2);
        QCOMPARE(a.tingkatan.isEmpty(), a.level != 3);
    }
    // Index 1 is the account of level 2. Its class must be one that was really made, not just some
    // text.
    QVERIFY2(classCodes.contains(m_summary.accounts.at(1).kelas),
             qPrintable(m_summary.accounts.at(1).kelas));
    // toInt gives 0 for empty text or text that is no number, and 0 falls outside the range.
    const int darjah = m_summary.accounts.at(2).tingkatan.toInt();
    QVERIFY2(darjah >= 1 && darjah <= 6, qPrintable(m_summary.accounts.at(2).tingkatan));
}

// The plain password is found in the summary only; the table must hold something that verifies
// against it without containing it.
void TestDemo::passwordsStoredOnlyAsHashes()
{
    // Eight letters and digits, none that look alike (I, O, l, o, 0, 1).
    const QRegularExpression unambiguous(QStringLiteral("^[A-HJ-NP-Za-km-np-z2-9]{8}$"));
    QSet<QString> passwords;
    for (int i = 0; i < m_summary.accounts.size(); ++i) {
        const QString password = m_summary.accounts.at(i).password;
        const QString stored = m_accounts.text(i, QStringLiteral("katalaluan"));
        // The failure text leaves the password itself out of the test log.
        QVERIFY2(unambiguous.match(password).hasMatch(), "password breaks the alphabet");
        QVERIFY(!stored.contains(password));
        QVERIFY(PasswordHash::verify(password, stored));
        // The wrong password is the right one with its case changed. If it is already all lower
        // case, toLower would give the same text back, so "abc23456" is tried as "ABC23456" and
        // "Abc23456" as "abc23456".
        QVERIFY(!PasswordHash::verify(
            password.toLower() == password ? password.toUpper() : password.toLower(), stored));
        passwords.insert(password);
    }
    QCOMPARE(passwords.size(), m_summary.accounts.size());
}

// The counts lie around the 18 classes: 1 and 17 leave some classes empty, 19 puts a second pupil
// in just one class, and 3000 does not divide evenly.
void TestDemo::pupilCountSpreadEvenly_data()
{
    QTest::addColumn<int>("pupils");
    QTest::newRow("one") << 1;
    QTest::newRow("fewer than classes") << 17;
    QTest::newRow("one more than classes") << 19;
    QTest::newRow("3000") << 3000;
}

void TestDemo::pupilCountSpreadEvenly()
{
    QFETCH(int, pupils);
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    RecordingMessenger messenger;
    DemoSchool::Summary summary;
    QVERIFY2(DemoSchool::fill(db.data(), {pupils, 11}, messenger, &summary),
             qPrintable(messenger.describe()));
    QCOMPARE(summary.pupils, pupils);
    // The left join keeps a class without pupils. count(m.ID) skips the null of such a row and
    // gives 0, where count(*) would give 1 and hide the empty class.
    const DataSet perClass = selectRows(
        db.data(), QStringLiteral("select k.Kod, count(m.ID) from kelas$ k left join murid$ m "
                                  "on m.Kelas = k.Kod group by k.Kod"));
    QCOMPARE(perClass.rowCount(), 18);
    // least starts at the whole school, which no class can exceed, and most at 0, so the first
    // class sets both.
    int total = 0, least = pupils, most = 0;
    for (int i = 0; i < perClass.rowCount(); ++i) {
        const int n = perClass.value(i, 1).toInt();
        total += n;
        least = std::min(least, n);
        most = std::max(most, n);
    }
    QCOMPARE(total, pupils);
    // For 19 pupils one class has 2 and seventeen have 1; for 3000 each class has 166 or 167. A
    // difference of 2 means that a pupil could have been placed better.
    QVERIFY2(most - least <= 1,
             qPrintable(QStringLiteral("%1 to %2 per class").arg(least).arg(most)));
    // Checked at each size, because the chance of drawing the same number twice grows with the
    // number of pupils.
    const DataSet distinct = selectRows(
        db.data(),
        QStringLiteral(
            "select count(distinct NoSijilLahir), count(distinct AngkaGiliran) from murid$"));
    QCOMPARE(distinct.value(0, 0).toInt(), pupils);
    QCOMPARE(distinct.value(0, 1).toInt(), pupils);
}

// One row in a single one of the three tables must be enough to refuse the school.
void TestDemo::refusedWhenDataExists_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("a class") << QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)")
                             << QVariantList{QStringLiteral("1A"), QStringLiteral("1 MELUR")};
    QTest::newRow("a pupil")
        << QStringLiteral("insert into murid$ (NamaMurid, NoSijilLahir, Kelas) values (?, ?, ?)")
        << QVariantList{QStringLiteral("ALI BIN ABU"), QStringLiteral("AB123456"),
                        QStringLiteral("1A")};
    QTest::newRow("a subject")
        << QStringLiteral(
               "insert into matapelajaran$ (Kod, Ringkas, MataPelajaran) values (?, ?, ?)")
        << QVariantList{QStringLiteral("01"), QStringLiteral("BM"),
                        QStringLiteral("BAHASA MELAYU")};
    // The empty statement is a mark: refusedWhenDataExists then makes a whole school first instead
    // of running SQL.
    QTest::newRow("an earlier sample school") << QString() << QVariantList{};
}

void TestDemo::refusedWhenDataExists()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    Tdata& data = db.data();
    RecordingMessenger messenger;
    if (sql.isEmpty()) {
        QVERIFY2(DemoSchool::fill(data, {}, messenger, nullptr), qPrintable(messenger.describe()));
    } else {
        const SqlResult r = SqlStatement::exec(data, sql, values);
        QVERIFY2(r, qPrintable(r.error));
    }
    const QList<int> before = tableCounts(data);
    const DataSet pupilsBefore = selectRows(data, QStringLiteral("select ") + pupilColumns +
                                                      QStringLiteral(" from murid$ order by ID"));
    // Only the messages of the second call are to be compared below.
    messenger.clear();
    DemoSchool::Summary summary;
    QVERIFY(!DemoSchool::fill(data, {}, messenger, &summary));
    // Compares the whole list, so a second message fails as much as a different text. The \r is
    // part of the message.
    QCOMPARE(messenger.entries(),
             QList<RecordingMessenger::Entry>{RecordingMessenger::error(QStringLiteral(
                 "Database ini sudah mempunyai data (kelas, murid atau mata pelajaran).\rData "
                 "contoh hanya boleh dimasukkan ke dalam database yang baru dipasang."))});
    // Equal counts do not show a row that was changed in place, so the pupils are also compared
    // one by one. The counts in turn cover rows that were added, which the loop over the earlier
    // pupils would not see.
    QCOMPARE(tableCounts(data), before);
    const DataSet pupilsAfter = selectRows(data, QStringLiteral("select ") + pupilColumns +
                                                     QStringLiteral(" from murid$ order by ID"));
    for (int i = 0; i < pupilsBefore.rowCount(); ++i)
        QCOMPARE(pupilsAfter.row(i), pupilsBefore.row(i));
    // The caller must not be left holding logins and passwords of accounts that were not made.
    QVERIFY(summary.accounts.isEmpty());
}

// Two different states: an open database without tables, and a Tdata that was not opened at all.
// Each must give false and exactly one error.
void TestDemo::refusedWhenNotInstalled()
{
    TestDatabase db;
    QVERIFY2(db.createEmpty(), qPrintable(db.error()));
    RecordingMessenger messenger;
    QVERIFY(!DemoSchool::fill(db.data(), {}, messenger, nullptr));
    QCOMPARE(messenger.entries().size(), 1);
    QCOMPARE(messenger.entries().first().type, RecordingMessenger::Entry::Type::Error);
    // The refusal must not have created tables on the way.
    QVERIFY2(db.data().tables().isEmpty(), qPrintable(db.data().tables().join(QLatin1Char(','))));

    Tdata closed;
    messenger.clear();
    QVERIFY(!DemoSchool::fill(closed, {}, messenger, nullptr));
    QCOMPARE(messenger.entries().size(), 1);
    QCOMPARE(messenger.entries().first().type, RecordingMessenger::Entry::Type::Error);
}

// Zero is not among the refused counts: sameSeedSameSchool passes it and expects pupils.
void TestDemo::refusedPupilCount_data()
{
    QTest::addColumn<int>("pupils");
    QTest::newRow("negative") << -5;
    // One above the limit, taken from the constant, so the case follows when the limit changes.
    QTest::newRow("too many") << DemoSchool::maxPupils + 1;
}

void TestDemo::refusedPupilCount()
{
    QFETCH(int, pupils);
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    // The counts include the accounts, so an account added before the refusal would show as well.
    const QList<int> before = tableCounts(db.data());
    RecordingMessenger messenger;
    QVERIFY(!DemoSchool::fill(db.data(), {pupils, 1}, messenger, nullptr));
    QCOMPARE(messenger.entries().size(), 1);
    QCOMPARE(messenger.entries().first().type, RecordingMessenger::Entry::Type::Error);
    QCOMPARE(tableCounts(db.data()), before);
}

void TestDemo::sameSeedSameSchool()
{
    // The fixture's databases share one server database, so the schools are made in turn.
    auto school = [](quint32 seed, DataSet* pupils, DataSet* classes,
                     DemoSchool::Summary* summary) {
        // The database ends with the lambda, so the rows are copied out through the pointers
        // before it returns. That also frees the server database for the next call.
        TestDatabase db;
        if (!db.createInstalled())
            return false;
        RecordingMessenger messenger;
        if (!DemoSchool::fill(db.data(), {0, seed}, messenger, summary)) {
            qWarning() << messenger.describe();
            return false;
        }
        *pupils = selectRows(db.data(), QStringLiteral("select ") + pupilColumns +
                                            QStringLiteral(" from murid$ order by ID"));
        *classes =
            selectRows(db.data(), QStringLiteral("select Kod, Nama from kelas$ order by Kod"));
        return true;
    };
    DataSet first, again, other, firstClasses, againClasses, otherClasses;
    DemoSchool::Summary firstSummary, againSummary, otherSummary;
    // Two schools from one seed and one from another: the first pair must agree, and the third
    // must differ from the first.
    QVERIFY(school(20240611, &first, &firstClasses, &firstSummary));
    QVERIFY(school(20240611, &again, &againClasses, &againSummary));
    QVERIFY(school(77, &other, &otherClasses, &otherSummary));

    QVERIFY(first.rowCount() > 0);
    QCOMPARE(again.rowCount(), first.rowCount());
    for (int i = 0; i < first.rowCount(); ++i)
        QCOMPARE(again.row(i), first.row(i));
    for (int i = 0; i < firstClasses.rowCount(); ++i)
        QCOMPARE(againClasses.row(i), firstClasses.row(i));
    for (int i = 0; i < firstSummary.accounts.size(); ++i) {
        QCOMPARE(againSummary.accounts.at(i).name, firstSummary.accounts.at(i).name);
        // Passwords never follow the seed.
        QVERIFY(againSummary.accounts.at(i).password != firstSummary.accounts.at(i).password);
    }

    // Rows are compared whole, so pupils of different seeds may share a town or a class. Only a
    // pupil equal in every column counts, and not one is allowed.
    int same = 0;
    for (int i = 0; i < std::min(first.rowCount(), other.rowCount()); ++i)
        same += first.row(i) == other.row(i) ? 1 : 0;
    QCOMPARE(same, 0);
}

// Puts an obstacle in the database that lets most of the work succeed, then checks that the whole
// school was taken back and that nothing is left open.
void TestDemo::failureWritesNothing()
{
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    Tdata& data = db.data();
    // The pupils of the last class are refused by the engine, after everything else went in.
    const QString refuse =
        TestDatabase::isPostgres()
            ? QStringLiteral("alter table murid$ add constraint tolak6c check (Kelas <> '6C')")
            : QStringLiteral("create trigger tolak6c before insert on murid$ when new.Kelas = '6C' "
                             "begin select raise(abort, 'tolak6c'); end");
    const SqlResult r = SqlStatement::exec(data, refuse);
    QVERIFY2(r, qPrintable(r.error));
    // Taken after the obstacle is in place and before the school, so it holds just what the
    // installation wrote.
    const QList<int> before = tableCounts(data);

    RecordingMessenger messenger;
    DemoSchool::Summary summary;
    // With 40 pupils in 18 classes each class gets at least two, so 6C is certain to receive one
    // and set off the refusal.
    QVERIFY(!DemoSchool::fill(data, {40, 5}, messenger, &summary));
    QCOMPARE(messenger.entries().size(), 1);
    QCOMPARE(messenger.entries().first().type, RecordingMessenger::Entry::Type::Error);
    // The reason given by the engine has to reach the user: the name of the constraint or trigger
    // must appear in the message.
    QVERIFY2(messenger.entries().first().text.contains(QLatin1String("tolak6c")),
             qPrintable(messenger.describe()));
    QCOMPARE(tableCounts(data), before);
    // A transaction left open would make the counts above look right on this connection only until
    // the next commit or rollback.
    QVERIFY(!data.inTransaction());

    // The database is still usable: without the obstacle the school goes in.
    const SqlResult undo =
        SqlStatement::exec(data, TestDatabase::isPostgres()
                                     ? QStringLiteral("alter table murid$ drop constraint tolak6c")
                                     : QStringLiteral("drop trigger tolak6c"));
    QVERIFY2(undo, qPrintable(undo.error));
    messenger.clear();
    QVERIFY2(DemoSchool::fill(data, {40, 5}, messenger, &summary),
             qPrintable(messenger.describe()));
    // 18 classes, the 40 pupils asked for, the subjects as reported, and four accounts on top of
    // those that were there before.
    QCOMPARE(tableCounts(data), (QList<int>{18, 40, summary.subjects, before.at(3) + 4}));
}

// What the caller adds to the school's transaction (its test files) fails: the school goes
// too, the table made inside the transaction as well, and the school can be made again.
void TestDemo::laterWorkFailingWritesNothing()
{
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    Tdata& data = db.data();
    const QList<int> before = tableCounts(data);
    RecordingMessenger messenger;
    DemoSchool::Summary summary;
    // Shows that the callback was called. Without it a fill that failed earlier, for another
    // reason, would also return false and leave nothing behind.
    bool ran = false;
    QVERIFY(!DemoSchool::fill(data, {40, 5}, messenger, &summary, [&] {
        ran = true;
        // The callback must find the transaction open and the 40 pupils already visible in it. If
        // not, it returns without a message, and the comparison of the messages below fails.
        if (!data.inTransaction() || tableCounts(data).value(1) != 40)
            return false;
        // SQLite and PostgreSQL both take back a create table on rollback, so the table must be
        // gone afterwards like the rows.
        const SqlResult made = SqlStatement::exec(
            data, QStringLiteral("create table jadualcontoh (ID integer, Nama varchar(10))"));
        if (!made) {
            qWarning() << made.error;
            return false;
        }
        Messenger& shown = messenger; // the failure as a test file's creation reports it
        shown.error(QStringLiteral("Gagal membina fail ujian."));
        return false;
    }));
    QVERIFY(ran);
    // The order counts: first the reason shown by the callback, then the closing message of fill,
    // which says that nothing was changed.
    QCOMPARE(messenger.entries(),
             (QList<RecordingMessenger::Entry>{
                 RecordingMessenger::error(QStringLiteral("Gagal membina fail ujian.")),
                 RecordingMessenger::error(
                     QStringLiteral("Data contoh tidak dimasukkan; tiada perubahan dibuat."))}));
    QCOMPARE(tableCounts(data), before);
    QVERIFY(!data.tableExists(QStringLiteral("jadualcontoh")));
    QVERIFY(!data.inTransaction());
    QVERIFY(summary.accounts.isEmpty());

    messenger.clear();
    // A callback that returns true lets the school be committed. This also proves the clean state,
    // because fill refuses a database that already has classes, pupils or subjects.
    QVERIFY2(DemoSchool::fill(data, {40, 5}, messenger, &summary, [] { return true; }),
             qPrintable(messenger.describe()));
    QCOMPARE(tableCounts(data), (QList<int>{18, 40, summary.subjects, before.at(3) + 4}));
}

void TestDemo::duplicateExplainedInMalay_data()
{
    QTest::addColumn<QString>("index"); // a unique index the school cannot meet
    // The second class's name starts with the same digit: a statement with bound values.
    QTest::newRow("classes") << "create unique index tolakkelas on kelas$ (substr(Nama, 1, 1))";
    // The second pupil of a class: the prepared insert of the pupils.
    QTest::newRow("pupils") << "create unique index tolakmurid on murid$ (Kelas)";
}

namespace {
// A Qt message handler is a plain function without a place for an object, so what it collects has
// to be kept in a variable outside the test.
QStringList g_warnings;
// Keeps messages of every type, not only warnings, and prints none of them.
void keepWarning(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_warnings << text;
}
} // namespace

// A row the engine refuses as a duplicate (what a second workstation writing the same school
// at the same moment meets) is reported in Malay, and the driver leaves no English behind.
void TestDemo::duplicateExplainedInMalay()
{
    QFETCH(QString, index);
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    Tdata& data = db.data();
    const SqlResult made = SqlStatement::exec(data, index);
    QVERIFY2(made, qPrintable(made.error));
    const QList<int> before = tableCounts(data);
    RecordingMessenger messenger;
    // The list outlives a test row, so the messages of the row before must be removed first.
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    // 40 pupils put at least two in each class, so the unique index on Kelas is sure to be hit.
    const bool filled = DemoSchool::fill(data, {40, 5}, messenger, nullptr);
    // Restored before the first check, because a failing QVERIFY returns at once and would leave
    // the collecting handler in place for the tests that follow.
    qInstallMessageHandler(previous);
    QVERIFY(!filled);
    QCOMPARE(messenger.entries(),
             QList<RecordingMessenger::Entry>{RecordingMessenger::error(QStringLiteral(
                 "Data contoh tidak dimasukkan; tiada perubahan dibuat.\rRekod yang sama sudah "
                 "wujud dalam database; mungkin pengguna lain sedang memasukkan data yang sama "
                 "pada masa ini."))});
    // Not a single line may have been logged while the school was being made.
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    QCOMPARE(tableCounts(data), before);
    QVERIFY(!data.inTransaction());
}

// The sample teacher must get another login, and the Administrator's own row must come through
// unchanged.
void TestDemo::loginsAvoidExistingAccounts()
{
    TestDatabase db;
    // The Administrator already has the login the sample teacher would get.
    QVERIFY2(db.createInstalled(QStringLiteral("guru1"), QStringLiteral("Rahsia1")),
             qPrintable(db.error()));
    Tdata& data = db.data();
    // Read before the school is made, when the Administrator's is the only account, so row 0 is
    // the right one.
    const QString adminHash = selectRows(data, QStringLiteral("select katalaluan from pengguna$"))
                                  .text(0, QStringLiteral("katalaluan"));
    RecordingMessenger messenger;
    DemoSchool::Summary summary;
    QVERIFY2(DemoSchool::fill(data, {}, messenger, &summary), qPrintable(messenger.describe()));
    const DataSet accounts = selectRows(
        data, QStringLiteral("select namalogin, katalaluan, level from pengguna$ order by level"));
    // Four sample accounts and the Administrator. Sorting by level puts the Administrator, level
    // 5, last at row 4.
    QCOMPARE(accounts.rowCount(), 5);
    QCOMPARE(accounts.text(4, QStringLiteral("namalogin")), QStringLiteral("guru1"));
    QCOMPARE(accounts.value(4, QStringLiteral("level")).toInt(), 5);
    QCOMPARE(accounts.text(4, QStringLiteral("katalaluan")), adminHash);
    QSet<QString> logins;
    // Logins are compared in lower case, so two that differ only by case count as the same.
    for (int i = 0; i < accounts.rowCount(); ++i)
        logins.insert(accounts.text(i, QStringLiteral("namalogin")).toLower());
    QCOMPARE(logins.size(), 5);
    // A login chosen to avoid a clash must still keep to 5 to 8 characters.
    for (const DemoSchool::Account& a : summary.accounts)
        QVERIFY2(a.login.size() >= 5 && a.login.size() <= 8, qPrintable(a.login));
}

// The seeds are fixed, and std::mt19937 gives the same numbers for a seed on every platform. The
// seed is part of the row's name, so a failing one can be run alone.
void TestDemo::namesMatchGenderRaceAndFather_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Draws 2000 pupils and checks each person against itself: the word in the name against race and
// gender, the religion against the race, and the guardian against the name. No database is needed.
void TestDemo::namesMatchGenderRaceAndFather()
{
    QFETCH(quint32, seed);
    std::mt19937 random(seed);
    DemoNames names(random);
    QMap<QString, int> races;
    int buddhistChinese = 0;
    for (int i = 0; i < 2000; ++i) {
        const DemoNames::Person p = names.pupil();
        const QString what = p.name + QStringLiteral(" / ") + p.guardian + QStringLiteral(" / ") +
                             p.race + QStringLiteral(" / ") + p.religion;
        QVERIFY2(isUpper(p.name) && isUpper(p.guardian) && p.name.size() <= 80 &&
                     p.guardian.size() <= 80,
                 qPrintable(what));
        ++races[p.race];
        // The word between a child's name and the father's: BIN/BINTI (Malay), A/L, A/P (Indian),
        // ANAK.
        QString word;
        // The first word found in the order of this list is kept. BINTI stands before BIN so that
        // a girl's own word wins, as in genderInName.
        for (const char* w : {" BINTI ", " BIN ", " A/P ", " A/L ", " ANAK "})
            if (word.isEmpty() && p.name.contains(QLatin1String(w)))
                word = QString::fromLatin1(w);
        if (p.race == QLatin1String("MELAYU")) {
            QVERIFY2(word == (p.female ? QLatin1String(" BINTI ") : QLatin1String(" BIN ")),
                     qPrintable(what));
            QCOMPARE(p.religion, QStringLiteral("ISLAM"));
        } else if (p.race == QLatin1String("INDIA")) {
            QVERIFY2(word == (p.female ? QLatin1String(" A/P ") : QLatin1String(" A/L ")),
                     qPrintable(what));
            QVERIFY2(p.religion == QLatin1String("HINDU") ||
                         p.religion == QLatin1String("LAIN-LAIN"),
                     qPrintable(what));
        } else if (p.race == QLatin1String("CINA")) {
            // Without a word the check of the father further down is skipped, so the surname has
            // to link child and guardian instead.
            QVERIFY2(word.isEmpty(), qPrintable(what));
            // A Chinese child carries the father's surname.
            QCOMPARE(p.guardian.section(QLatin1Char(' '), 0, 0),
                     p.name.section(QLatin1Char(' '), 0, 0));
            QVERIFY2(p.religion == QLatin1String("BUDDHA") ||
                         p.religion == QLatin1String("LAIN-LAIN"),
                     qPrintable(what));
            buddhistChinese += p.religion == QLatin1String("BUDDHA") ? 1 : 0;
        } else {
            // Any race other than the three above must be LAIN-LAIN. Its word is ANAK for boys and
            // girls alike.
            QCOMPARE(p.race, QStringLiteral("LAIN-LAIN"));
            QCOMPARE(word, QStringLiteral(" ANAK "));
        }
        if (!word.isEmpty()) {
            // The guardian is the father named after the word, with his own father's name.
            const QString father = p.name.section(word, 1);
            // The guardian is a man, so his name takes the male word whatever the child's is:
            // BINTI becomes BIN and A/P becomes A/L, while ANAK stays.
            const QString fathersWord = word == QLatin1String(" ANAK ") ? word
                                        : p.race == QLatin1String("MELAYU")
                                            ? QStringLiteral(" BIN ")
                                            : QStringLiteral(" A/L ");
            // For ALI BIN ABU the father is ABU, so the guardian has to begin with "ABU BIN ".
            QVERIFY2(p.guardian.startsWith(father + fathersWord), qPrintable(what));
            // What follows the father's word is the grandfather, who must not have the father's
            // name: ABU BIN ABU is refused.
            QVERIFY2(p.guardian.section(fathersWord, 1) != father, qPrintable(what));
        }
    }
    QVERIFY2(races.value(QStringLiteral("MELAYU")) > 0, "no Malay pupils");
    // The share is judged only when there are at least 40 Chinese pupils, since a handful could
    // miss it by chance. Of 100 at least 70 must be BUDDHA.
    if (races.value(QStringLiteral("CINA")) >= 40)
        QVERIFY(buddhistChinese * 100 >= races.value(QStringLiteral("CINA")) * 70);
    // An adult's name may show no gender, as a Chinese name does; if it shows one, it must be the
    // one asked for.
    for (bool female : {false, true}) {
        const QString adult = names.adult(female);
        const QString shown = genderInName(adult);
        QVERIFY2(isUpper(adult) && !adult.isEmpty() && adult.size() <= 60, qPrintable(adult));
        QVERIFY2(shown.isEmpty() || shown == DemoNames::genderWord(female), qPrintable(adult));
    }
}

void TestDemo::addressesAroundTheSchool_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {11u, 12u, 13u, 14u, 15u, 16u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Uses one generator for the school and its pupils, so the town and state it reports can be
// compared with the addresses it hands out.
void TestDemo::addressesAroundTheSchool()
{
    QFETCH(quint32, seed);
    std::mt19937 random(seed);
    DemoNames names(random);
    QVERIFY(DemoNames::states().contains(names.state()));
    QVERIFY2(
        QRegularExpression(QStringLiteral("^[A-Z]B[A-Z]$")).match(names.schoolCode()).hasMatch(),
        qPrintable(names.schoolCode()));
    const int total = 2000;
    int atHome = 0;
    QSet<QString> neighbourhoods;
    for (int i = 0; i < total; ++i) {
        const DemoNames::Address a = names.address();
        const QString what =
            QStringList{a.line1, a.line2, a.postcode, a.town, a.state, a.telephone}.join(
                QStringLiteral(" / "));
        // The limit is chosen by comparing the text with the town: 40 characters for the town and
        // 60 for the two address lines.
        for (const QString& part : {a.line1, a.line2, a.town})
            QVERIFY2(!part.isEmpty() && part.size() <= (part == a.town ? 40 : 60) && isUpper(part),
                     qPrintable(what));
        QVERIFY2(postcodePattern.match(a.postcode).hasMatch(), qPrintable(what));
        QVERIFY2(telephonePattern.match(a.telephone).hasMatch(), qPrintable(what));
        QVERIFY2(DemoNames::states().contains(a.state), qPrintable(what));
        // Town and state must both match, or a town of the same name in another state would count
        // as home.
        if (a.town == names.town() && a.state == names.state()) {
            ++atHome;
            neighbourhoods.insert(a.line2);
        }
    }
    // Of 2000 addresses at least 1700 must be in the school's town, but not all of them.
    QVERIFY2(atHome * 100 >= total * 85, qPrintable(QString::number(atHome)));
    QVERIFY2(atHome < total, "nobody lives outside the school's town");
    // Counts the second address lines within the school's town only. They must vary, yet repeat
    // often enough for pupils to be neighbours: 3 to 40 different ones for at least 1700 pupils.
    QVERIFY2(neighbourhoods.size() >= 3 && neighbourhoods.size() <= 40,
             qPrintable(QString::number(neighbourhoods.size())));
}

// The demo command end to end: the school's test with a mark in each subject a pupil takes,
// graded by the rule; the real examination with grades only, for Darjah 6; nothing processed.
void TestDemo::toolFillsTheDemoTests()
{
    TestDatabase db;
    // Only reset, not installed, because the init command below does the installation itself.
    QVERIFY2(db.reset(), qPrintable(db.error()));
    const QString config = db.writeConfigIni();
    const CliRun installed = runCli(
        {"--config", config, "init", "--admin-login", "rosnah", "--admin-name", "PUAN ROSNAH"},
        "Sulit99\n");
    QVERIFY2(installed.status == 0, qPrintable(installed.err));
    // The time is only printed; no limit is set on it.
    QElapsedTimer timer;
    timer.start();
    // 1800 pupils make 100 in each class and 300 in each Darjah, and the numbers further down rest
    // on that.
    const CliRun demo =
        runCli({"--config", config, "--login", "rosnah", "--yes", "demo", "--pupils", "1800"},
               "Sulit99\n");
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    qInfo() << "demo --pupils 1800:" << timer.elapsed() << "ms";

    // A second connection, opened after the tool has ended, sees only what the tool committed.
    Tdata data;
    data.configure(db.config());
    // open() gives a value that is true on failure, so success is the negated form.
    QVERIFY(!data.open());
    // value_or turns a missing test into a default RegisteredTest, so the comparison fails instead
    // of reading an empty optional.
    QCOMPARE(
        TestRegistry::find(data, QStringLiteral("PPT2026")).value_or(RegisteredTest()).examLevel,
        std::optional(ExamLevel::SchoolTest));
    QCOMPARE(
        TestRegistry::find(data, QStringLiteral("UPSR2026")).value_or(RegisteredTest()).examLevel,
        std::optional(ExamLevel::RealExamination));
    QString error;
    // The scheme comes from the same database, so each grade can be worked out again from its mark
    // and compared.
    const std::optional<GradingScheme> scheme = GradingScheme::load(data, &error);
    QVERIFY2(scheme, qPrintable(error));

    // The school's test: a row for every pupil, one each.
    QCOMPARE(rowCounts(data, QStringLiteral("PPT2026"), QString()), (QList<int>{1800, 1800, 1800}));
    const QStringList codes = codesFrom(1, 15);
    const DataSet school = testRowsWithClass(data, QStringLiteral("PPT2026"), codes);
    // The inner join would drop rows whose pupil is missing, so the count is checked again here.
    QCOMPARE(school.rowCount(), 1800);
    // cells counts the marks there should be, one for each pupil and subject taken. It is the base
    // for the shares of absent and blank marks.
    int cells = 0, absent = 0, blank = 0;
    QMap<QString, QMap<QString, int>> gradesBySubject;
    QMap<QString, QPair<qint64, int>> sumBySubject; // the numbers' sum and count
    // The results are processed: every row has its GP and its positions.
    QMap<QString, QList<int>> classPositions, darjahPositions;
    for (int row = 0; row < school.rowCount(); ++row) {
        const QString kelas = school.text(row, QStringLiteral("Kelas"));
        QVERIFY(!school.value(row, QStringLiteral("GP")).isNull());
        classPositions[kelas] << school.value(row, QStringLiteral("KedKelas")).toInt();
        darjahPositions[kelas.left(1)] << school.value(row, QStringLiteral("KedTingkatan")).toInt();
        // Pupils of Darjah 1 to 3 do not take subject 09, so both its cells must be null, and they
        // are left out of the count.
        const bool youngest = kelas.left(1).toInt() <= 3;
        for (const QString& code : codes) {
            const QVariant mark = school.value(row, QLatin1Char('m') + code);
            const QVariant grade = school.value(row, QLatin1Char('g') + code);
            const QString where = QStringLiteral("%1 row %2 m%3 '%4' g%3 '%5'")
                                      .arg(kelas)
                                      .arg(row)
                                      .arg(code, mark.toString(), grade.toString());
            if (youngest && code == QLatin1String("09")) {
                QVERIFY2(mark.isNull() && grade.isNull(), qPrintable(where));
                continue;
            }
            ++cells;
            // Two levels of absence: an empty optional means that the mark cannot be graded at all
            // and fails here, while a null value inside it means that the mark has no grade.
            const std::optional<QVariant> expected = markToGrade(*scheme, code, mark);
            QVERIFY2(expected, qPrintable(where));
            // Null is compared on its own because a null and an empty text both read as "".
            QVERIFY2(expected->isNull() == grade.isNull() &&
                         expected->toString() == grade.toString(),
                     qPrintable(where));
            if (mark.isNull()) {
                ++blank;
                continue;
            }
            if (mark.toString() == QLatin1String("T")) {
                ++absent;
                continue;
            }
            bool number = false;
            // Turning the number back into text catches forms that toInt accepts but that should
            // not be stored: "07" reads as 7, and "7" is not "07".
            const int value = mark.toString().toInt(&number);
            QVERIFY2(number && value >= 0 && value <= 100 &&
                         mark.toString() == QString::number(value),
                     qPrintable(where));
            // Reached by numbers only, as blank and T have been passed over, so these grades and
            // sums are not mixed with either.
            ++gradesBySubject[code][grade.toString()];
            sumBySubject[code].first += value;
            ++sumBySubject[code].second;
        }
    }
    // Positions 1..n within each class and each Darjah, none shared.
    for (auto* groups : {&classPositions, &darjahPositions}) {
        for (auto it = groups->begin(); it != groups->end(); ++it) {
            // Sorted in a copy and compared with 1 to n: three pupils must give 1, 2, 3. A shared
            // place such as 1, 1, 3 or a gap fails.
            QList<int> positions = it.value();
            std::sort(positions.begin(), positions.end());
            QList<int> expected(positions.size());
            std::iota(expected.begin(), expected.end(), 1);
            QVERIFY2(positions == expected, qPrintable(it.key()));
        }
    }
    QCOMPARE(darjahPositions.size(), 6);
    // 27000 cells less subject 09 for the 900 pupils of Darjah 1 to 3 leaves 26100.
    QCOMPARE(cells, 1800 * 15 - 900);
    // About 2% absent and 1% blank.
    QVERIFY2(absent > cells * 0.015 && absent < cells * 0.025, qPrintable(QString::number(absent)));
    // Of 26100 cells, 392 to 652 may be absent and 157 to 365 blank. The bands leave room for
    // chance around the shares aimed at.
    QVERIFY2(blank > cells * 0.006 && blank < cells * 0.014, qPrintable(QString::number(blank)));
    // Every grade in every subject, around means that differ from subject to subject.
    QList<double> means;
    for (const QString& code : codes) {
        // QMap keeps its keys sorted, so the comparison demands each of the five grades at least
        // once and no other.
        QCOMPARE(gradesBySubject.value(code).keys(), (QList<QString>{"A", "B", "C", "D", "E"}));
        means << double(sumBySubject.value(code).first) / sumBySubject.value(code).second;
    }
    // The lowest and highest subject means must lie between 45 and 80 and be more than 8 marks
    // apart, so that the subjects do not all look alike.
    const auto [low, high] = std::minmax_element(means.begin(), means.end());
    QVERIFY2(*low > 45 && *high < 80 && *high - *low > 8,
             qPrintable(QStringLiteral("%1 to %2").arg(*low).arg(*high)));

    // The real examination: the Darjah 6 pupils only, grades and no marks.
    QCOMPARE(rowCounts(data, QStringLiteral("UPSR2026"), QStringLiteral("6")),
             (QList<int>{300, 300, 300}));
    const QStringList papers = codesFrom(1, 6);
    const DataSet upsr = testRowsWithClass(data, QStringLiteral("UPSR2026"), papers);
    QCOMPARE(upsr.rowCount(), 300);
    QMap<QString, int> grades;
    for (int row = 0; row < upsr.rowCount(); ++row) {
        QVERIFY(upsr.text(row, QStringLiteral("Kelas")).startsWith(QLatin1Char('6')));
        QVERIFY(!upsr.value(row, QStringLiteral("GP")).isNull());
        // A null position reads as 0 too, so this says that no place was given, however it is
        // stored.
        QCOMPARE(upsr.value(row, QStringLiteral("KedKelas")).toInt(), 0);
        for (const QString& code : papers) {
            // Only the grade is kept for this examination, so a mark in any paper is an error.
            QVERIFY(upsr.value(row, QLatin1Char('m') + code).isNull());
            const QVariant grade = upsr.value(row, QLatin1Char('g') + code);
            QVERIFY(!grade.isNull());
            ++grades[grade.toString()];
        }
    }
    // Here R and T occur as grades beside A to E, and each of the seven must turn up at least
    // once.
    QCOMPARE(grades.keys(), (QList<QString>{"A", "B", "C", "D", "E", "R", "T"}));
    // 300 pupils with 6 papers have 1800 grades, and a twentieth of that is 90, so T and R
    // together must stay below 90.
    QVERIFY2(
        grades.value("T") + grades.value("R") < 300 * 6 / 20,
        qPrintable(QStringLiteral("T %1, R %2").arg(grades.value("T")).arg(grades.value("R"))));
}

// The marks of a test, as text, for comparing two schools.
QStringList storedMarks(Tdata& data)
{
    // One line for each pupil, in the order of IDMurid. A blank mark becomes "-", so that the
    // marks after it keep their places in the line.
    const DataSet rows = testRowsWithClass(data, QStringLiteral("PPT2026"), codesFrom(1, 15));
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QString line;
        for (int c = 1; c <= 15; ++c) {
            const QVariant mark =
                rows.value(row, QStringLiteral("m%1").arg(c, 2, 10, QLatin1Char('0')));
            line += (mark.isNull() ? QStringLiteral("-") : mark.toString()) + QLatin1Char(' ');
        }
        out << line;
    }
    return out;
}

void TestDemo::sameSeedSameMarks()
{
    // The school is made with seed 11 each time and only the seed of the marks changes, so any
    // difference comes from the marks. On failure the list holds just the reason, and the check
    // for 180 lines fails.
    auto marksOf = [](quint32 seed) {
        TestDatabase db;
        if (!db.createInstalled())
            return QStringList{db.error()};
        RecordingMessenger messenger;
        Tdata& data = db.data();
        if (!DemoSchool::fill(data, {180, 11}, messenger, nullptr,
                              [&] { return createDemoTests(data, messenger, seed); }))
            return QStringList{messenger.describe()};
        return storedMarks(data);
    };
    const QStringList first = marksOf(5);
    QCOMPARE(first.size(), 180);
    QCOMPARE(marksOf(5), first);
    const QStringList other = marksOf(6);
    QCOMPARE(other.size(), 180);
    // Two seeds may give a pupil the same line by chance, so fewer than 18 of the 180 lines, a
    // tenth, may agree.
    int same = 0;
    for (int i = 0; i < first.size(); ++i)
        same += first.at(i) == other.at(i) ? 1 : 0;
    QVERIFY2(same < 18, qPrintable(QString::number(same)));
}

// Marks for a test that is not there end the school: nothing is kept.
void TestDemo::marksOfAMissingTestWriteNothing()
{
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    Tdata& data = db.data();
    const QList<int> before = tableCounts(data);
    RecordingMessenger messenger;
    QString error;
    // createDemoTests goes first and succeeds, so both tests exist inside the transaction when the
    // missing one fails. If it failed itself, && would skip the second call, error would stay
    // empty and the check below would fail.
    QVERIFY(!DemoSchool::fill(data, {40, 5}, messenger, nullptr, [&] {
        return createDemoTests(data, messenger, 1) &&
               DemoMarks::fill(data, QStringLiteral("PPT2025"), 1, &error);
    }));
    QCOMPARE(error, QStringLiteral("Ujian PPT2025 tiada dalam senarai ujian."));
    QCOMPARE(tableCounts(data), before);
    // The entry in the list of tests and the table itself are separate things; both must have gone
    // with the rollback.
    QVERIFY(!TestRegistry::find(data, QStringLiteral("PPT2026")));
    QVERIFY(!data.tableExists(QStringLiteral("PPT2026")));
}

// Makes a main with QCoreApplication, so the test needs no display. The class is declared in a
// .cpp file, which is why the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
