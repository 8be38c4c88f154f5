// Storing the ranking setting as the settings window's OK does: one transaction, the reminder
// in every case, on both engines.
#include "core/SqlStatement.h"
#include "data/RankingStore.h"
#include "data/SubjectStore.h"
#include "results/RankingSettingEditor.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;

namespace {
// Compared word for word, including the \r characters that break the lines of the message.
const QString kReminder =
    QStringLiteral("PERHATIAN: Jika anda membuat perubahan setting\rkaedah mencari kedudukan, "
                   "anda perlu memproses\rsemula keputusan murid untuk mengemaskini kedudukan.");
const QString kStoreFailed = QStringLiteral("Cannot commit transaction.");

// Builds a setting in one expression. An empty optional means that no subject is compulsory, which
// is not the same as an empty code.
RankingSetting settingOf(const std::array<QString, 5>& criteria, std::optional<QString> subject)
{
    RankingSetting setting;
    setting.criteria = criteria;
    setting.compulsorySubject = std::move(subject);
    return setting;
}
} // namespace

class TestRankingSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    // QtTest calls this after each test function, failed ones too. The old database object is thus
    // gone before init() builds the next; the assignment in init() alone would build the new one
    // first.
    void cleanup() { m_db.reset(); }
    void storesCriteriaAndCompulsorySubject();
    void failedStoreKeepsTheOldSetting();
    void opensOverTheStoredSetting();
    void opensWithHeadingsOnlyWhenUnreadable();

private:
    std::unique_ptr<TestDatabase> m_db;
};

// The tests alter and drop tables, so each one needs a newly installed database of its own.
void TestRankingSettings::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
}

void TestRankingSettings::storesCriteriaAndCompulsorySubject()
{
    Tdata& data = m_db->data();
    RecordingMessenger messenger;
    // There are five fixed places; unused ones are empty strings and must come back as such.
    const std::array<QString, 5> chosen{"Taburan Gred", "Hadir Peperiksaan", "", "", ""};
    QVERIFY(RankingSettingEditor::store(data, settingOf(chosen, "01"), messenger));
    // The reminder is the only message after a successful store.
    QCOMPARE(messenger.entries(), (QList<Entry>{{Entry::Type::Information, kReminder}}));
    std::optional<RankingSetting> s = RankingStore::read(data);
    QVERIFY(s);
    QCOMPARE(s->criteria, chosen);
    QCOMPARE(s->compulsorySubject, std::optional<QString>("01"));

    // "(Tiada)" stores no subject.
    messenger.clear();
    // {} gives five empty criteria, so this store must overwrite both the criteria and the subject
    // "01" written above.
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
    // A known old value, different from the "01" stored below, so that the last check can tell
    // whether it survived.
    QVERIFY(SqlStatement::exec(data, QStringLiteral("update kedudukan$ set WajibLulusPMR = '02'")));
    // With the column renamed, the write of the subject fails while the table and its criteria
    // columns still work. The failure therefore comes after the first write, where only a rollback
    // can restore the criteria.
    QVERIFY(SqlStatement::exec(
        data, QStringLiteral("alter table kedudukan$ rename column WajibLulusPMR to Lain")));
    RecordingMessenger messenger;
    QVERIFY(!RankingSettingEditor::store(
        data, settingOf({"Hadir Peperiksaan", "", "", "", ""}, "01"), messenger));
    // The order counts: first the error, then the reminder, which appears even though nothing was
    // stored.
    QCOMPARE(messenger.entries(), (QList<Entry>{{Entry::Type::Error, kStoreFailed},
                                                {Entry::Type::Information, kReminder}}));
    // The subject has to be read under its new column name.
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select Medan1, Medan2, Lain from kedudukan$"));
    QVERIFY2(r, qPrintable(r.error));
    // These are the criteria of a new installation. "Hadir Peperiksaan" here would mean that the
    // first write had stayed.
    QCOMPARE(r.rows.text(0, QStringLiteral("Medan1")), QStringLiteral("Gred Purata"));
    QCOMPARE(r.rows.text(0, QStringLiteral("Medan2")), QStringLiteral("Peratus Markah"));
    QCOMPARE(r.rows.text(0, QStringLiteral("Lain")), QStringLiteral("02"));
}

void TestRankingSettings::opensOverTheStoredSetting()
{
    Tdata& data = m_db->data();
    // The choices for the compulsory subject are built from the stored subjects, so "02" must
    // exist for the editor to find its place in the list.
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
    // The first entry of each list is a heading, so the criteria begin at index 1.
    QCOMPARE(editor.chosen(),
             (QStringList{"//Setting utk kedudukan:", "Gred Purata", "Peratus Markah"}));
    // Criteria already chosen are left out of this list; together the two lists hold five.
    QCOMPARE(editor.available(), (QStringList{"//Pilih dpd berikut:", "Taburan Gred",
                                              "Jumlah Mata Pelajaran", "Hadir Peperiksaan"}));
    QCOMPARE(editor.compulsoryChoices(),
             (QStringList{"(Tiada)", "01 - BAHASA MELAYU", "02 - BAHASA INGGERIS"}));
    // "(Tiada)" takes index 0 and "01" index 1, so the stored "02" is at 2.
    QCOMPARE(editor.compulsoryIndex(), 2);
}

void TestRankingSettings::opensWithHeadingsOnlyWhenUnreadable()
{
    Tdata& data = m_db->data();
    // Without the table the setting can't be read at all, unlike the renamed column above, which
    // spoils one write only.
    QVERIFY(SqlStatement::exec(data, QStringLiteral("drop table kedudukan$")));
    RecordingMessenger messenger;
    const RankingSettingEditor editor = RankingSettingEditor::load(data, messenger);
    // Loading reports the error alone; the reminder belongs to storing.
    QCOMPARE(messenger.entries(),
             (QList<Entry>{{Entry::Type::Error, QStringLiteral("Gagal membuka fail.")}}));
    // The editor still opens, but offers no criteria: each list keeps just its heading.
    QCOMPARE(editor.available(), QStringList{"//Pilih dpd berikut:"});
    QCOMPARE(editor.chosen(), QStringList{"//Setting utk kedudukan:"});
}

// The editor is tested without its window, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestRankingSettings)
#include "tst_rankingsettings.moc"
