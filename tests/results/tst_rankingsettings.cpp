// Storing the ranking setting as the settings window's OK does: one transaction, the reminder
// in every case, on both engines.
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlStatement.h"
#include "data/RankingStore.h"
#include "data/SubjectStore.h"
#include "results/RankingSettingEditor.h"
#include "results/ResultsActions.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedResultsDialogs.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::ScriptedPickers;
using markora::test::ScriptedResultsDialogs;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;

// Qt Test keeps table cells as meta-type values, so a column of QList<Entry> works once the type
// is known to the meta-type system. The macro has to stand outside every namespace and ahead of
// the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(QList<markora::test::RecordingMessenger::Entry>)

namespace {
// Messages are compared as whole strings, so the two \r line breaks count as much as the words.
const QString kReminder =
    QStringLiteral("PERHATIAN: Jika anda membuat perubahan setting\rkaedah mencari kedudukan, "
                   "anda perlu memproses\rsemula keputusan murid untuk mengemaskini kedudukan.");
// Expected both when a column is missing and when the whole table is missing: the text does not
// depend on which write failed.
const QString kStoreFailed = QStringLiteral("Cannot commit transaction.");

// The position in the array is the rank of the criterion, and an unused place holds an empty
// string. A subject of nullopt stands for no compulsory subject, which the table stores as null.
RankingSetting settingOf(const std::array<QString, 5>& criteria, std::optional<QString> subject)
{
    RankingSetting setting;
    setting.criteria = criteria;
    setting.compulsorySubject = std::move(subject);
    return setting;
}
} // namespace

// Three layers are checked here: the editor's store and load against the kedudukan$ table, the
// full action with a scripted dialog in place of the window, and the choosing rules on an editor
// built in memory. Qt Test runs init() and cleanup() around each data row, so a test may drop or
// alter kedudukan$ without disturbing the next one. A freshly installed database starts from "Gred
// Purata", "Peratus Markah" and no compulsory subject, and the expected values below build on
// that.
class TestRankingSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void storesCriteriaAndCompulsorySubject();
    void failedStoreKeepsTheOldSetting();
    void opensOverTheStoredSetting();
    void opensWithHeadingsOnlyWhenUnreadable();
    void modifyPositionSetting_data();
    void modifyPositionSetting();
    void chooseByName_data();
    void chooseByName();
    void chooseCompulsoryCode_data();
    void chooseCompulsoryCode();

private:
    std::unique_ptr<TestDatabase> m_db;
};

// When a check fails inside init(), Qt Test skips the test function, so no test runs on a
// half-built database.
void TestRankingSettings::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
}

// Stores twice and reads back through RankingStore. The second store is the stricter one: it has
// to overwrite "Taburan Gred", "Hadir Peperiksaan" and "01" with blanks and null, so a store that
// skipped empty places would leave the first setting behind.
void TestRankingSettings::storesCriteriaAndCompulsorySubject()
{
    Tdata& data = m_db->data();
    RecordingMessenger messenger;
    const std::array<QString, 5> chosen{"Taburan Gred", "Hadir Peperiksaan", "", "", ""};
    // No subject has been inserted at this point, so the store is expected to write "01" without
    // looking it up among the subjects.
    QVERIFY(RankingSettingEditor::store(data, settingOf(chosen, "01"), messenger));
    QCOMPARE(messenger.entries(), (QList<Entry>{{Entry::Type::Information, kReminder}}));
    std::optional<RankingSetting> s = RankingStore::read(data);
    QVERIFY(s);
    QCOMPARE(s->criteria, chosen);
    QCOMPARE(s->compulsorySubject, std::optional<QString>("01"));

    // "(Tiada)" stores no subject.
    messenger.clear();
    QVERIFY(RankingSettingEditor::store(data, settingOf({}, std::nullopt), messenger));
    s = RankingStore::read(data);
    QVERIFY(s);
    QCOMPARE(s->criteria, (std::array<QString, 5>{}));
    QVERIFY(!s->compulsorySubject);
    QCOMPARE(messenger.texts(), QStringList{kReminder});
}

// The criteria are written first; when the compulsory subject's write then fails, the
// criteria go back too.
void TestRankingSettings::failedStoreKeepsTheOldSetting()
{
    Tdata& data = m_db->data();
    // The installed value is null, which would look the same whether or not it had been touched. A
    // known "02" makes the comparison at the end meaningful.
    QVERIFY(SqlStatement::exec(data, QStringLiteral("update kedudukan$ set WajibLulusPMR = '02'")));
    // With the column renamed, the Medan columns can still be written but the write of
    // WajibLulusPMR fails. That puts the failure in the middle of the store, after the criteria
    // have changed inside the transaction.
    QVERIFY(SqlStatement::exec(
        data, QStringLiteral("alter table kedudukan$ rename column WajibLulusPMR to Lain")));
    RecordingMessenger messenger;
    QVERIFY(!RankingSettingEditor::store(
        data, settingOf({"Hadir Peperiksaan", "", "", "", ""}, "01"), messenger));
    QCOMPARE(messenger.entries(), (QList<Entry>{{Entry::Type::Error, kStoreFailed},
                                                {Entry::Type::Information, kReminder}}));
    // Selects the columns directly, because the subject's value now sits under the name Lain.
    // Medan1 must read "Gred Purata" again and not the "Hadir Peperiksaan" that was written before
    // the failure.
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select Medan1, Medan2, Lain from kedudukan$"));
    QVERIFY2(r, qPrintable(r.error));
    QCOMPARE(r.rows.text(0, QStringLiteral("Medan1")), QStringLiteral("Gred Purata"));
    QCOMPARE(r.rows.text(0, QStringLiteral("Medan2")), QStringLiteral("Peratus Markah"));
    QCOMPARE(r.rows.text(0, QStringLiteral("Lain")), QStringLiteral("02"));
}

// The stored setting splits the five criteria over two lists: two chosen in their stored order,
// three still available in the fixed order of the criteria. Each list has its heading at row 0, so
// real entries begin at row 1.
void TestRankingSettings::opensOverTheStoredSetting()
{
    Tdata& data = m_db->data();
    QVERIFY(SubjectStore::insert(data, {QStringLiteral("01"),
                                        QStringLiteral("BM"),
                                        QStringLiteral("BAHASA MELAYU"),
                                        QStringLiteral("YA"),
                                        {}}));
    QVERIFY(SubjectStore::insert(data, {QStringLiteral("02"),
                                        QStringLiteral("BI"),
                                        QStringLiteral("BAHASA INGGERIS"),
                                        QStringLiteral("YA"),
                                        {}}));
    QVERIFY(SqlStatement::exec(data, QStringLiteral("update kedudukan$ set WajibLulusPMR = '02'")));
    RecordingMessenger messenger;
    const RankingSettingEditor editor = RankingSettingEditor::load(data, messenger);
    QVERIFY(messenger.entries().isEmpty());
    QCOMPARE(editor.chosen(),
             (QStringList{"//Setting utk kedudukan:", "Gred Purata", "Peratus Markah"}));
    QCOMPARE(editor.available(), (QStringList{"//Pilih dpd berikut:", "Taburan Gred",
                                              "Jumlah Mata Pelajaran", "Hadir Peperiksaan"}));
    QCOMPARE(editor.compulsoryChoices(),
             (QStringList{"(Tiada)", "01 - BAHASA MELAYU", "02 - BAHASA INGGERIS"}));
    // Index 0 is "(Tiada)", 1 is "01" and 2 is "02", so the stored code "02" opens at 2.
    QCOMPARE(editor.compulsoryIndex(), 2);
}

// load() still returns an editor when the setting cannot be read. The caller gets one error
// message and two lists holding just their headings, with no criteria to choose from.
void TestRankingSettings::opensWithHeadingsOnlyWhenUnreadable()
{
    Tdata& data = m_db->data();
    QVERIFY(SqlStatement::exec(data, QStringLiteral("drop table kedudukan$")));
    RecordingMessenger messenger;
    const RankingSettingEditor editor = RankingSettingEditor::load(data, messenger);
    QCOMPARE(messenger.entries(),
             (QList<Entry>{{Entry::Type::Error, QStringLiteral("Gagal membuka fail.")}}));
    QCOMPARE(editor.available(), QStringList{"//Pilih dpd berikut:"});
    QCOMPARE(editor.chosen(), QStringList{"//Setting utk kedudukan:"});
}

// Each row scripts what the user does in the window, whether it is left with OK, and what the
// action must then show and store. The last row leaves "stored" and "compulsory" empty because the
// test returns before comparing them: there is no table left to read.
void TestRankingSettings::modifyPositionSetting_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QStringList>("steps"); // "tambah N", "reset", "wajib N"
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("opened"); // the chosen list as the window opened
    QTest::addColumn<QList<Entry>>("messages");
    QTest::addColumn<QStringList>("stored"); // Medan1 .. Medan5 afterwards
    QTest::addColumn<QString>("compulsory"); // WajibLulusPMR afterwards, "-" for null

    const QStringList installed{"//Setting utk kedudukan:", "Gred Purata", "Peratus Markah"};
    const Entry reminder{Entry::Type::Information, kReminder};
    // "tambah 1" takes row 1 of the available list, "Taburan Gred", into the third place. "wajib
    // 2" counts "(Tiada)" as 0 and "01" as 1, and so arrives at "03".
    QTest::newRow("OK stores the added criterion and the subject")
        << false << QStringList{"tambah 1", "wajib 2"} << true << installed
        << QList<Entry>{reminder}
        << QStringList{"Gred Purata", "Peratus Markah", "Taburan Gred", "", ""}
        << QStringLiteral("03");
    QTest::newRow("Reset then OK: every criterion empty")
        << false << QStringList{"reset"} << true << installed << QList<Entry>{reminder}
        << QStringList{"", "", "", "", ""} << QStringLiteral("-");
    // The steps do change the editor in memory; since the dialog is not accepted, neither a write
    // nor the reminder may follow.
    QTest::newRow("closed without OK stores nothing")
        << false << QStringList{"reset", "wajib 1"} << false << installed << QList<Entry>{}
        << QStringList{"Gred Purata", "Peratus Markah", "", "", ""} << QStringLiteral("-");
    QTest::newRow("unreadable setting: headings only, the store fails, the reminder follows")
        << true << QStringList{} << true << QStringList{"//Setting utk kedudukan:"}
        << QList<Entry>{{Entry::Type::Error, QStringLiteral("Gagal membuka fail.")},
                        {Entry::Type::Error, kStoreFailed},
                        reminder}
        << QStringList{} << QString();
}

// Runs the action from start to end. The scripted dialog applies the steps to the editor the
// action loaded, and the database is read back afterwards to see what reached it.
void TestRankingSettings::modifyPositionSetting()
{
    QFETCH(bool, unreadable);
    QFETCH(QStringList, steps);
    QFETCH(bool, ok);
    QFETCH(QStringList, opened);
    QFETCH(QList<Entry>, messages);
    QFETCH(QStringList, stored);
    QFETCH(QString, compulsory);

    Tdata& data = m_db->data();
    // Code "02" is left out on purpose for the check: index 2 then means subject "03", so a mix-up
    // of list index and code would show.
    for (const auto& [kod, nama] : {std::pair{"01", "BAHASA MELAYU"}, std::pair{"03", "SAINS"}})
        QVERIFY(SubjectStore::insert(data, {QString::fromLatin1(kod),
                                            QStringLiteral("X"),
                                            QString::fromLatin1(nama),
                                            QStringLiteral("YA"),
                                            {}}));
    if (unreadable)
        QVERIFY(SqlStatement::exec(data, QStringLiteral("drop table kedudukan$")));

    RecordingMessenger messenger;
    LoginContext context;
    CursorControl cursor;
    RecordingProgressFactory progress;
    AppServices services{data, context, messenger, cursor, progress};
    ScriptedPickers pickers;
    ScriptedResultsDialogs dialogs;
    // The script must be set before the action runs. It captures the fetched columns by reference,
    // which holds because the action calls it within this function.
    dialogs.nextRankingSetting(
        [&](RankingSettingEditor& editor, Messenger&) {
            for (const QString& step : steps) {
                const QStringList parts = step.split(QLatin1Char(' '));
                if (parts[0] == QLatin1String("tambah")) {
                    int row = parts[1].toInt();
                    // A failed QCOMPARE returns from the lambda alone. The test is marked as
                    // failed, but the action and the checks after it still run.
                    QCOMPARE(editor.add(row), RankingSettingEditor::AddOutcome::Added);
                } else if (parts[0] == QLatin1String("wajib")) {
                    editor.setCompulsoryIndex(parts[1].toInt());
                } else {
                    editor.reset();
                }
            }
        },
        ok);
    ResultsActions actions(services, pickers, dialogs);
    // True needs both an accepted dialog and a successful store. In the unreadable row the dialog
    // is accepted and the store fails, so the result is false.
    QCOMPARE(actions.modifyPositionSetting(), ok && !unreadable);
    QCOMPARE(dialogs.calls, QStringList{"ranking setting"});
    QCOMPARE(dialogs.rankingChosen, opened);
    QCOMPARE(messenger.entries(), messages);
    QCOMPARE(cursor.depth(), 0);
    if (unreadable)
        return;
    const std::optional<RankingSetting> s = RankingStore::read(data);
    QVERIFY(s);
    QCOMPARE(QStringList(s->criteria.begin(), s->criteria.end()), stored);
    QCOMPARE(s->compulsorySubject.value_or(QStringLiteral("-")), compulsory);
}

// The refusals apply to the whole list of names: in the unknown and the repeated case the first
// name is valid, yet the installed choice must remain.
void TestRankingSettings::chooseByName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("chosen"); // after the heading
    const QStringList installed{"Gred Purata", "Peratus Markah"};
    // Blanks around a name and its case are ignored, and the result takes the window's spelling.
    // The order given is kept, so "Hadir Peperiksaan" comes first although it is last in the fixed
    // order.
    QTest::newRow("in the window's spelling, any case")
        << QStringList{" hadir peperiksaan", "TABURAN GRED "} << ""
        << QStringList{"Hadir Peperiksaan", "Taburan Gred"};
    QTest::newRow("none") << QStringList{} << "" << QStringList{};
    QTest::newRow("unknown")
        << QStringList{"Taburan Gred", "Markah Tertinggi"}
        << "Kaedah kedudukan tidak dikenali: Markah Tertinggi (pilihan: Gred Purata, Peratus "
           "Markah, Taburan Gred, Jumlah Mata Pelajaran, Hadir Peperiksaan)."
        << installed;
    QTest::newRow("twice") << QStringList{"Taburan Gred", "taburan gred"}
                           << "Kaedah kedudukan Taburan Gred dipilih lebih daripada sekali."
                           << installed;
    // The sixth name is also unknown, so this row shows that the count is checked before the
    // names.
    QTest::newRow("six") << QStringList{"Gred Purata",       "Peratus Markah",
                                        "Taburan Gred",      "Jumlah Mata Pelajaran",
                                        "Hadir Peperiksaan", "X"}
                         << "Paling banyak 5 kaedah kedudukan boleh dipilih." << installed;
}

// The criteria chosen by name as "Reset" and "Tambah" choose them; a refusal leaves the
// lists as they were.
void TestRankingSettings::chooseByName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, refusal);
    QFETCH(QStringList, chosen);
    RankingSettingEditor editor(settingOf({"Gred Purata", "Peratus Markah", "", "", ""}, "01"), {});
    const QStringList availableBefore = editor.available();
    QCOMPARE(editor.chooseByName(names), refusal);
    QCOMPARE(editor.chosen().mid(1), chosen);
    QCOMPARE(editor.chosen().first(), QStringLiteral("//Setting utk kedudukan:"));
    if (!refusal.isEmpty())
        QCOMPARE(editor.available(), availableBefore);
    QCOMPARE(editor.available().size() + editor.chosen().size(), 7); // two headings, five criteria
}

void TestRankingSettings::chooseCompulsoryCode_data()
{
    QTest::addColumn<QString>("stored"); // the compulsory subject stored before; "-" for none
    QTest::addColumn<QString>("code");   // "-" for none
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("chosen"); // the code stored on OK, "-" for none
    QTest::newRow("a subject") << "-"
                               << "03"
                               << ""
                               << "03";
    QTest::newRow("none") << "01"
                          << "-"
                          << ""
                          << "-";
    QTest::newRow("not a subject") << "01"
                                   << "07"
                                   << "Mata pelajaran 07 tiada dalam database."
                                   << "01";
    // A code kept from the setting but no longer a subject is not chosen anew.
    QTest::newRow("kept, no longer a subject") << "09"
                                               << "09"
                                               << "Mata pelajaran 09 tiada dalam database."
                                               << "09";
}

void TestRankingSettings::chooseCompulsoryCode()
{
    QFETCH(QString, stored);
    QFETCH(QString, code);
    QFETCH(QString, refusal);
    QFETCH(QString, chosen);
    // "-" stands for no subject in the table, since a QString column cannot hold an empty
    // optional. The same conversion serves the stored code, the chosen one and the expected one.
    auto optional = [](const QString& text) {
        return text == QLatin1String("-") ? std::nullopt : std::optional<QString>(text);
    };
    Subject bm;
    bm.kod = QStringLiteral("01");
    bm.nama = QStringLiteral("BAHASA MELAYU");
    Subject sains;
    sains.kod = QStringLiteral("03");
    sains.nama = QStringLiteral("SAINS");
    // The constructor keeps a stored code that is not among the subjects: with "09" stored,
    // setting() still returns "09" after the refusal.
    RankingSettingEditor editor(settingOf({}, optional(stored)), {bm, sains});
    QCOMPARE(editor.chooseCompulsoryCode(optional(code)), refusal);
    QCOMPARE(editor.setting().compulsorySubject, optional(chosen));
}

// The dialogs are scripted, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestRankingSettings)
#include "tst_rankingsettings.moc"
