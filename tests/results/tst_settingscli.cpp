// markora-cli's settings commands as the examination secretary runs them: the ranking
// setting (shown, stored through the settings window's rules, shown again the same way) and
// the grade descriptions (listed, changed for the school test in one transaction).
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"
#include "data/RankingStore.h"
#include "data/SubjectStore.h"
#include "support/CliProcess.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace markora;
using markora::test::runCli;
using markora::test::TestDatabase;
using Run = markora::test::CliRun;

namespace {

// Runs markora-cli as a separate command for each step and checks its exit status, its output and
// what the database holds afterwards. Each test function or data row starts from a new installed
// database that init() builds and cleanup() destroys. Commands go through cli(), while setting()
// and descriptions() read the stored values straight from the database, so a wrong store cannot
// hide behind a matching printout. Within rankingSettings() and gradeDescriptions() the steps
// share one database and run in order, so what a step leaves is the starting point of the next.
const QString kPassword = QStringLiteral("Sulit99");
// The whole standard output of a successful ranking change. It is compared with ==, so the breaks
// inside the sentence and the final newline count too.
const QString kReminder =
    QStringLiteral("PERHATIAN: Jika anda membuat perubahan setting\nkaedah mencari kedudukan, "
                   "anda perlu memproses\nsemula keputusan murid untuk mengemaskini kedudukan.\n");
// An empty position prints as "Medan3:" with no space after the colon. rankingRoundTrip() relies
// on that, because it looks for ": " to find a value.
const QString kInstalled = QStringLiteral("Medan1: Gred Purata\nMedan2: Peratus Markah\n"
                                          "Medan3:\nMedan4:\nMedan5:\n"
                                          "Mata pelajaran wajib lulus: (Tiada)\n");

// The grade descriptions as the installation leaves them, as grade-descriptions lists them.
const QStringList kListed = {
    "PERINGKAT       GRED  PAPARAN  KETERANGAN",
    "1 UPSR          A     A        CEMERLANG",
    "1 UPSR          B     B        BAIK",
    "1 UPSR          C     C        MEMUASKAN",
    "1 UPSR          D     D        MENCAPAI TAHAP MINIMUM",
    "1 UPSR          E     E        BELUM MENCAPAI TAHAP MINIMUM",
    "1 UPSR          T     T        TIDAK HADIR",
    "2 UPSR SEBENAR  A     A        CEMERLANG",
    "2 UPSR SEBENAR  B     B        BAIK",
    "2 UPSR SEBENAR  C     C        MEMUASKAN",
    "2 UPSR SEBENAR  D     D        MENCAPAI TAHAP MINIMUM",
    "2 UPSR SEBENAR  E     E        BELUM MENCAPAI TAHAP MINIMUM",
    "2 UPSR SEBENAR  R     R        KEPUTUSAN DITAHAN",
    "2 UPSR SEBENAR  T     T        TIDAK HADIR",
};

// Splits output into lines and drops the one empty piece that a final newline leaves: "a\nb\n"
// gives {"a", "b"}. A blank line before that newline stays, so extra blank output still fails a
// comparison, and empty text gives an empty list.
QStringList lines(const QString& text)
{
    QStringList out = text.split(QLatin1Char('\n'));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

class TestSettingsCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void rankingSettings();
    void rankingRoundTrip_data();
    void rankingRoundTrip();
    void gradeDescriptions();
    void refusedBelowLevelFour_data();
    void refusedBelowLevelFour();

private:
    // Both accounts share kPassword, so choosing another login needs no other change. The default
    // account is the one createInstalled() sets up in init().
    Run cli(const QStringList& args, const QString& login = QStringLiteral("rosnah"));
    // The stored setting as "Medan1|...|Medan5|code" ("-" for no compulsory subject).
    QString setting();
    // Every row of keterangangred$ as "Peringkat Gred Keterangan", by level and grade.
    QStringList descriptions();

    // Owned for one test function or data row only. setting() and descriptions() dereference it,
    // so they may be called only between init() and cleanup().
    std::unique_ptr<TestDatabase> m_db;
    // Passed as --config to each command. It comes from the current m_db, so init() has to set it
    // anew after creating the database.
    QString m_config;
};

void TestSettingsCli::init()
{
    m_db = std::make_unique<TestDatabase>();
    // A failure here leaves init() at once, and QtTest then skips the test function instead of
    // running it against a half-built database.
    QVERIFY2(m_db->createInstalled(QStringLiteral("rosnah"), kPassword), qPrintable(m_db->error()));
    m_config = m_db->writeConfigIni();
    Tdata& data = m_db->data();
    // Subjects 01 and 03 are the ones the ranking tests name as compulsory. Codes 07 and 99 must
    // stay out of this list, since rankingSettings() expects them to be reported as missing.
    for (const Subject& s : {Subject{"01", "BM", "BAHASA MELAYU", "YA", {80, 65, 50, 40}},
                             Subject{"03", "SN", "SAINS", "YA", {80, 65, 50, 40}}}) {
        const SqlResult r = SubjectStore::insert(data, s);
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    Result<void> inserted;
    // The level 3 account that refusedBelowLevelFour() logs in with. It gets a hash of the same
    // kPassword because cli() sends that password for either login; with another one the login
    // would fail before the right to the command was looked at.
    QVERIFY2((inserted = AccountStore::insert(
                  data, {QStringLiteral("penyelia"), PasswordHash::hash(kPassword),
                         QStringLiteral("PENYELIA"), 3, QString(), QStringLiteral("5")}))
                 .ok(),
             qPrintable(inserted.error().detail));
}

void TestSettingsCli::cleanup()
{
    // Destroying the database here, before the next init(), keeps one data row's changes from
    // reaching the next.
    m_db.reset();
}

Run TestSettingsCli::cli(const QStringList& args, const QString& login)
{
    // The connection options come before the command's own arguments. The password is not among
    // the arguments but is handed to runCli() as one UTF-8 line ended by a newline.
    return runCli(QStringList{"--config", m_config, "--login", login} + args,
                  kPassword.toUtf8() + '\n');
}

QString TestSettingsCli::setting()
{
    // When no setting can be read, the text returned equals none of the expected settings, so the
    // calling step fails with that text in its message.
    const std::optional<RankingSetting> s = RankingStore::read(m_db->data());
    if (!s)
        return QStringLiteral("<tidak dibaca>");
    // The criteria positions come first, empty ones included, then the subject. Two criteria and
    // no subject give "Gred Purata|Peratus Markah||||-": five positions and the dash.
    QStringList parts(s->criteria.begin(), s->criteria.end());
    parts << s->compulsorySubject.value_or(QStringLiteral("-"));
    return parts.join(QLatin1Char('|'));
}

QStringList TestSettingsCli::descriptions()
{
    // The order has to be fixed, because gradeDescriptions() compares two of these lists index by
    // index. Level 1 comes first with its six grades, then level 2 with its seven.
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select Peringkat, Gred, Keterangan from keterangangred$ "
                                     "order by Peringkat, Gred"));
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        out << r.rows.text(i, QStringLiteral("Peringkat")) + QLatin1Char(' ') +
                   r.rows.text(i, QStringLiteral("Gred")) + QLatin1Char(' ') +
                   r.rows.text(i, QStringLiteral("Keterangan"));
    return out;
}

// Runs one sequence of commands on one database. Status 2 marks arguments that are wrong in
// themselves, such as an unknown criterion or the code "7"; status 1 marks well-formed codes that
// the database does not have, such as 07. Refused steps expect the setting the step before them
// left, which shows that nothing was stored.
void TestSettingsCli::rankingSettings()
{
    struct Step
    {
        QStringList args;
        int status;
        QString out;     // the whole standard output
        QString err;     // a part of the error output
        QString setting; // as stored afterwards
    };
    const QString installed = QStringLiteral("Gred Purata|Peratus Markah||||-");
    const QString chosen = QStringLiteral("Taburan Gred|Hadir Peperiksaan||||03");
    // The order matters: the first change stores the value of chosen, and the refusals after it
    // must leave exactly that. The last three steps build on each other, first removing the
    // subject, then replacing the criteria, then emptying them.
    const QList<Step> steps = {
        {{"ranking-settings"}, 0, kInstalled, "", installed},
        // Names in any case are stored as the window lists them.
        {{"ranking-settings", "--set", "taburan gred, Hadir Peperiksaan", "--compulsory", "03"},
         0,
         kReminder,
         "",
         chosen},
        {{"ranking-settings"},
         0,
         "Medan1: Taburan Gred\nMedan2: Hadir Peperiksaan\nMedan3:\nMedan4:\nMedan5:\n"
         "Mata pelajaran wajib lulus: 03 - SAINS\n",
         "",
         chosen},
        {{"ranking-settings", "--set", "Gred Purata,Kedudukan Kelas"},
         2,
         "",
         "Kaedah kedudukan tidak dikenali: Kedudukan Kelas (pilihan: Gred Purata, Peratus "
         "Markah, Taburan Gred, Jumlah Mata Pelajaran, Hadir Peperiksaan).\n",
         chosen},
        {{"ranking-settings", "--set", "Gred Purata,gred purata"},
         2,
         "",
         "Kaedah kedudukan Gred Purata dipilih lebih daripada sekali.\n",
         chosen},
        {{"ranking-settings", "--set",
          "Gred Purata,Peratus Markah,Taburan Gred,Jumlah Mata Pelajaran,Hadir Peperiksaan,"
          "Gred Purata"},
         2,
         "",
         "Paling banyak 5 kaedah kedudukan boleh dipilih.\n",
         chosen},
        {{"ranking-settings", "--compulsory", "07"},
         1,
         "",
         "Mata pelajaran 07 tiada dalam database.\n",
         chosen},
        // Nothing of a refused command is stored, not even its other half.
        {{"ranking-settings", "--set", "Gred Purata", "--compulsory", "99"},
         1,
         "",
         "Mata pelajaran 99 tiada dalam database.\n",
         chosen},
        {{"ranking-settings", "--compulsory", "7"},
         2,
         "",
         "Kod mata pelajaran tidak sah: 7\n",
         chosen},
        {{"ranking-settings", "--compulsory", "0'"},
         2,
         "",
         "Kod mata pelajaran tidak sah: 0'\n",
         chosen},
        {{"ranking-settings", "--set", "Gred Purata", "--set", "Peratus Markah"},
         2,
         "",
         "--set diberi lebih daripada sekali.\n",
         chosen},
        {{"ranking-settings", "Gred Purata"}, 2, "", "Cuba: markora-cli help\n", chosen},
        {{"ranking-settings", "--medan", "1"}, 2, "", "Pilihan tidak dikenali: --medan\n", chosen},
        // Only the part given changes.
        {{"ranking-settings", "--compulsory", "none"},
         0,
         kReminder,
         "",
         "Taburan Gred|Hadir Peperiksaan||||-"},
        {{"ranking-settings", "--set", "Jumlah Mata Pelajaran"},
         0,
         kReminder,
         "",
         "Jumlah Mata Pelajaran|||||-"},
        // No criterion at all: every position empty.
        {{"ranking-settings", "--set", ""}, 0, kReminder, "", "|||||-"},
    };
    for (const Step& step : steps) {
        const Run r = cli(step.args);
        // One function covers the whole list, so the command and its error output go into each
        // message to tell which step failed.
        const QString what = step.args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err;
        QVERIFY2(r.status == step.status, qPrintable(what));
        QVERIFY2(r.out == step.out, qPrintable(what + QStringLiteral(" | out: ") + r.out));
        // The expected error is looked for as a part of the output. An empty expectation is
        // contained in any text, so the successful steps place no demand on the error output.
        QVERIFY2(r.err.contains(step.err), qPrintable(what));
        QVERIFY2(setting() == step.setting, qPrintable(what + QStringLiteral(" | ") + setting()));
    }
}

// The criteria are written exactly as the command prints them, in its spelling and joined by
// commas without spaces, because the test compares the parsed output with these texts.
void TestSettingsCli::rankingRoundTrip_data()
{
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("compulsory");
    QTest::newRow("all five, reordered")
        << "Peratus Markah,Taburan Gred,Jumlah Mata Pelajaran,Hadir Peperiksaan,Gred Purata"
        << "01";
    QTest::newRow("one") << "Hadir Peperiksaan"
                         << "03";
    QTest::newRow("none") << ""
                          << "none";
}

// What the command prints is what it takes: printed, given back after a change, printed
// again the same.
void TestSettingsCli::rankingRoundTrip()
{
    QFETCH(QString, criteria);
    QFETCH(QString, compulsory);
    QCOMPARE(cli({"ranking-settings", "--set", criteria, "--compulsory", compulsory}).status, 0);
    const Run first = cli({"ranking-settings"});
    QCOMPARE(first.status, 0);

    QStringList names;
    QString code;
    for (const QString& line : lines(first.out)) {
        // Takes what follows the first ": ". "Medan3:" has no such separator and yields an empty
        // value, which the next test skips; "Mata pelajaran wajib lulus: 03 - SAINS" yields "03 -
        // SAINS", of which the first two characters are the code.
        const QString value = line.section(QStringLiteral(": "), 1);
        if (line.startsWith(QLatin1String("Medan")) && !value.isEmpty())
            names << value;
        else if (line.startsWith(QLatin1String("Mata pelajaran wajib lulus: ")))
            code = value == QLatin1String("(Tiada)") ? QStringLiteral("none") : value.left(2);
    }
    QCOMPARE(names.join(QLatin1Char(',')), criteria);
    QCOMPARE(code, compulsory);

    // Stores something different from each data row in between. Without it the second listing
    // could match just because the first setting was still there.
    QCOMPARE(cli({"ranking-settings", "--set", "Gred Purata", "--compulsory", "01"}).status, 0);
    QCOMPARE(cli({"ranking-settings", "--set", names.join(QLatin1Char(',')), "--compulsory", code})
                 .status,
             0);
    const Run second = cli({"ranking-settings"});
    QCOMPARE(second.status, 0);
    QCOMPARE(second.out, first.out);
}

// Checks the listing first, then applies refused changes and one accepted change. Each step is
// judged by the rows that differ from the installed ones, so the refused steps, which run first,
// must leave that difference empty.
void TestSettingsCli::gradeDescriptions()
{
    const Run listed = cli({"grade-descriptions"});
    QVERIFY2(listed.status == 0, qPrintable(listed.err));
    QCOMPARE(lines(listed.out), kListed);

    const QStringList installed = descriptions();
    // Six grades for level 1 and seven for level 2, which also has R.
    QCOMPARE(installed.size(), 13);
    struct Step
    {
        QStringList args;
        int status;
        QString err;         // a part of the error output
        QStringList changed; // the rows that differ from the installation's afterwards
    };
    // É takes two bytes in UTF-8, so these 60 characters are 120 bytes. Their acceptance below,
    // and the refusal of the same text with an X added, show that the limit counts characters.
    const QString sixty(60, QChar(0x00C9));
    // Three refused commands start with a valid A=TERBILANG, so an empty list of changes proves
    // that the valid half was not kept either. The last command shows that a lowercase grade is
    // accepted and that the text is split at its first equals sign: "T=A=B'..." stores "A=B'...".
    const QList<Step> steps = {
        // An unknown grade, or one of the real examination only: nothing changes.
        {{"grade-descriptions", "--set", "A=TERBILANG", "--set", "R=DITAHAN"},
         1,
         "Gred R tiada bagi peringkat UPSR.\n",
         {}},
        {{"grade-descriptions", "--set", "A=TERBILANG", "--set", "Z=TIADA"},
         1,
         "Gred Z tiada bagi peringkat UPSR.\n",
         {}},
        {{"grade-descriptions", "--set", "A=TERBILANG", "--set", "B=" + sixty + "X"},
         1,
         "Keterangan gred tidak boleh melebihi 60 aksara.\n",
         {}},
        {{"grade-descriptions", "--set", "B"}, 2, "--set memerlukan GRED=TEKS: B\n", {}},
        {{"grade-descriptions", "--set", "=TEKS"}, 2, "--set memerlukan GRED=TEKS: =TEKS\n", {}},
        {{"grade-descriptions", "--set", "A=X", "--set", "a=Y"},
         2,
         "Gred A diberi lebih daripada sekali.\n",
         {}},
        {{"grade-descriptions", "--set"}, 2, "--set memerlukan nilai.\n", {}},
        {{"grade-descriptions", "A=X"}, 2, "Cuba: markora-cli help\n", {}},
        // Several at once, the school test's rows only; the text is stored as given.
        {{"grade-descriptions", "--set", "a=CEMERLANG SEKALI", "--set", "T=A=B'; drop table x;--",
          "--set", "B=" + sixty},
         0,
         "",
         {"1 A CEMERLANG SEKALI", "1 B " + sixty, "1 T A=B'; drop table x;--"}},
    };
    for (const Step& step : steps) {
        const Run r = cli(step.args);
        const QString what = step.args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err;
        QVERIFY2(r.status == step.status, qPrintable(what));
        QVERIFY2(r.err.contains(step.err), qPrintable(what));
        QStringList changed;
        const QStringList now = descriptions();
        // Equal sizes are required before the loop below pairs the rows by index.
        QCOMPARE(now.size(), installed.size());
        for (int i = 0; i < now.size(); ++i)
            if (now.at(i) != installed.at(i))
                changed << now.at(i);
        QVERIFY2(changed == step.changed,
                 qPrintable(what + QStringLiteral(" | ") + changed.join(QStringLiteral(" / "))));
        if (step.status == 0) {
            // The outcome, then the rows as they now stand.
            const QStringList out = lines(r.out);
            QCOMPARE(out.value(0), QStringLiteral("3 keterangan gred telah disimpan."));
            QCOMPARE(out.mid(1).size(), kListed.size());
            QCOMPARE(out.value(2),
                     QStringLiteral("1 UPSR          A     A        CEMERLANG SEKALI"));
            QCOMPARE(out.value(8), kListed.value(7)); // the real examination's A
        } else {
            QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        }
    }
}

// Both commands appear in a showing and a storing form. The arguments are valid ones, so that only
// the account's level can be the cause of the refusal.
void TestSettingsCli::refusedBelowLevelFour_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("ranking shown") << QStringList{"ranking-settings"};
    QTest::newRow("ranking stored") << QStringList{"ranking-settings", "--set", "Taburan Gred"};
    QTest::newRow("descriptions listed") << QStringList{"grade-descriptions"};
    QTest::newRow("descriptions stored")
        << QStringList{"grade-descriptions", "--set", "A=TERBILANG"};
}

void TestSettingsCli::refusedBelowLevelFour()
{
    QFETCH(QStringList, args);
    // Read before the command, so the comparison afterwards shows that the refused storing forms
    // changed neither table.
    const QString before = setting();
    const QStringList descriptionsBefore = descriptions();
    const Run r = cli(args, QStringLiteral("penyelia"));
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Anda tidak mempunyai hak untuk\nproses berkenaan. "
                                           "Sila hubungi\nadmin untuk bantuan.")),
             qPrintable(r.err));
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    QCOMPARE(setting(), before);
    QCOMPARE(descriptions(), descriptionsBefore);
}

// Runs the tests under a core application without a GUI. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettingsCli)
#include "tst_settingscli.moc"
