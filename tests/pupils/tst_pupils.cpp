// Classes, pupils and class changes: the store rules of the class and pupil tables, the
// pupil rights, the search, the delete by classes, and the two class changes, through the
// table objects and the headless flows with scripted windows, on both engines.
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "pupils/ClassTable.h"
#include "pupils/GroupClassChange.h"
#include "pupils/IndividualClassChange.h"
#include "pupils/PupilActions.h"
#include "pupils/PupilChoices.h"
#include "pupils/PupilSearch.h"
#include "pupils/PupilTable.h"
#include "support/PupilSchool.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedPupilDialogs.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace markora;
using markora::test::PupilSchool;
using markora::test::RecordingMessenger;
using markora::test::ScriptedPickers;
using markora::test::ScriptedPupilDialogs;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;
using State = RecordTable::State;

namespace {
// The break in this text is \r\n, while the pupil texts below use a bare \r. Messages are compared
// character for character, so the two forms must not be brought into line with each other.
const QString kClassWriteRefused =
    QStringLiteral("Gagal menulis ke fail. Sila pastikan bahawa \r\nkod kelas yang ditaipkan belum "
                   "ada dalam database.");
// The pupil table asks this before it checks the user's rights, so a user without rights sees this
// question first and the refusal second. pupilRights() expects exactly that order.
const QString kDeleteRecord = QStringLiteral("Hapus rekod ini?");

// Two places give this same text: the pupil table shows it as an error box, the action gate as an
// information box. The tests tell them apart by the kind of entry, so the constant alone does not
// say who refused.
const QString kRefusal = QStringLiteral(
    "Anda tidak mempunyai hak untuk\rproses berkenaan. Sila hubungi\radmin untuk bantuan.");
const QString kDeleteQuestion = QStringLiteral("Profil murid bagi kelas-kelas yang dipilih\rakan "
                                               "dihapuskan daripada database. Adakah\randa pasti?");
const QString kGroupQuestion =
    QStringLiteral("Pasti anda ingin mengubah kelas murid\rtersebut ke kelas baru?");

// Records the busy cursor's depth at every message, so that a test sees whether the normal
// cursor was back when the box came up.
class CursorMessenger : public RecordingMessenger
{
public:
    // Keeps a reference, so the cursor control has to exist before the messenger and outlive it.
    // In the test class that follows from the order in which the two members are declared.
    explicit CursorMessenger(CursorControl& cursor) : m_cursor(cursor) {}
    void show(MessageKind kind, const QString& text) override
    {
        // The depth is read before the message is passed on, so it is the state at the moment the
        // box would appear. 0 means the normal cursor was back, 1 means one busy level was still
        // held. Tests read it with depths.last(), straight after the call whose last message they
        // care about.
        depths << m_cursor.depth();
        RecordingMessenger::show(kind, text);
    }
    // The base class knows nothing of this list, so clear() leaves it alone and init() empties it
    // separately. After a clear() in the middle of a test, positions here no longer match
    // positions in entries().
    QList<int> depths;

private:
    CursorControl& m_cursor;
};

// A progress window that keeps, after it has been released, what it was shown and how many
// pupils had been written at each part.
struct ProgressLog
{
    QStringList statuses;
    // Starts at -1 so that a total which was never set differs from a total of 0.
    int totalParts = -1;
    int parts = 0;
    int steps = 0;
    // One number for each addPart() call: the size of the update log at that moment. Six pupils,
    // each written after its part is counted, give 0, 1, 2, 3, 4, 5; writing before counting would
    // give 1 to 6.
    QList<int> writtenAtPart;
    int created = 0;
    // Compared with `created` to show that each window made was also destroyed, including when the
    // change stops halfway.
    int released = 0;
};

// Writes into a log it does not own. The code being tested destroys the progress object when it is
// done, so anything kept in the object itself would be gone before the test could look at it.
class LoggingProgress : public Progress
{
public:
    LoggingProgress(ProgressLog& log, Tdata& data) : m_log(log), m_data(data) {}
    // Destruction is the release: the object is held by a unique_ptr, so this counter rises when
    // the owner lets go of it, on the failing path as well as the good one.
    ~LoggingProgress() override { ++m_log.released; }
    void setStatus(const QString& text) override { m_log.statuses << text; }
    void setTotalParts(int total) override { m_log.totalParts = total; }
    void addPart() override
    {
        ++m_log.parts;
        // Queries the database in the middle of the run instead of counting calls, so the number
        // reflects updates that have really been carried out. The tests that use this class call
        // PupilSchool::logUpdates() first, so that there is a log to read.
        m_log.writtenAtPart << int(PupilSchool::updateLog(m_data).size());
    }
    // Ignored on purpose of the log: the individual change is checked through its parts and steps,
    // and a percentage would not be recorded anywhere.
    void setPercent(int) override {}
    void step() override { ++m_log.steps; }

private:
    ProgressLog& m_log;
    Tdata& m_data;
};

class LoggingProgressFactory : public ProgressFactory
{
public:
    // The same Tdata is handed to each window made, so the log is read over the connection on
    // which the pupils are written.
    explicit LoggingProgressFactory(Tdata& data) : m_data(data) {}
    std::unique_ptr<Progress> create() override
    {
        ++log.created;
        // The window gets a reference to this factory's log. The factory must therefore outlive
        // the windows it makes; the tests do this by declaring it before the IndividualClassChange
        // that uses it.
        return std::make_unique<LoggingProgress>(log, m_data);
    }
    ProgressLog log;

private:
    Tdata& m_data;
};

} // namespace

// Qt Test calls each private slot as a test, and pairs a slot with the one of the same name ending
// in _data, running it once for each row. init() and cleanup() go around each of those runs, so a
// row starts from a newly filled school and cannot see what an earlier row changed. The one test
// object lives through the whole run, however, so members that init() does not reset carry over.
class TestPupils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void classRules_data();
    void classRules();
    void classCodeChangeLeavesPupils();
    void secondClassWithSameCode();

    void pupilRights_data();
    void pupilRights();
    void supervisorReachesOwnDarjahOnly();
    void pupilRules_data();
    void pupilRules();
    void pupilsWithoutBirthCertificate();
    void tableShowsChosenClassOnly();
    void closingStoresPendingPupil();
    void fixedLists();

    void search_data();
    void search();
    void searchRemembersText();

    void deleteProfile_data();
    void deleteProfile();
    void deleteProfileRefusedBelowLevel3();

    void groupChange5Ato6A();
    void groupChangeFailures_data();
    void groupChangeFailures();
    void groupChangeStates();
    void groupChangeLists_data();
    void groupChangeLists();
    void mappingLines();

    void individualLoad_data();
    void individualLoad();
    void individualWritesEveryPupil();
    void individualStopsAtFailedUpdate();
    void individualFlowOkAndBatal();

    void editProfileFlow();
    void classSettingFlow();

private:
    // Valid only between init() and cleanup(), since it dereferences m_db. The _data slots run
    // before init() and so must not use it; they build their rows from constants.
    Tdata& data() { return m_db->data(); }
    void login(int level, const QString& userClass = {}, const QString& userDarjah = {});
    // Bundles the fixture's own members for PupilActions. The flow reaches the same context and
    // messenger as the test: editProfileFlow() reads the chosen class back from m_context after
    // the action has run. Callers keep the result in a local variable that outlives the
    // PupilActions built on it.
    AppServices services()
    {
        return AppServices{data(), m_context, m_messenger, m_cursor, m_progress};
    }
    int rowOfName(const RecordTable& table, const QString& name) const;

    std::unique_ptr<TestDatabase> m_db;
    LoginContext m_context;
    CursorControl m_cursor;
    // Must stay below m_cursor: members are constructed in the order of declaration, and this one
    // takes a reference to the cursor control.
    CursorMessenger m_messenger{m_cursor};
    // Not reset by init(), so its count runs on through the whole test object.
    // individualFlowOkAndBatal() expects 0 and then 1, so another test that needs a window of its
    // own should bring its own factory, as the LoggingProgressFactory tests do.
    RecordingProgressFactory m_progress;
};

void TestPupils::init()
{
    m_messenger.clear();
    m_messenger.depths.clear();
    // A fresh context also drops the chosen class of the test before. login() does not touch that
    // field, so without this line it would leak from one row to the next.
    m_context = LoginContext();
    m_db = std::make_unique<TestDatabase>();
    // The QVERIFY2 macros return from init() on failure, and Qt Test then skips the test body. The
    // tests can therefore take a created and filled database for granted.
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    QString error;
    QVERIFY2(PupilSchool::fill(data(), &error), qPrintable(error));
    // Level 4 is the starting point because it may change pupils of any class. Tests about rights
    // log in again with a lower level.
    login(4);
}

void TestPupils::cleanup()
{
    QCOMPARE(m_cursor.depth(), 0); // the busy cursor is restored on every path
    QVERIFY(!Progress::running());
    m_db.reset();
}

// Sets who is logged in and nothing more. With the defaults both the class and the Darjah are
// empty, which is what levels 4 and 5 need; level 2 depends on userClass and level 3 on
// userDarjah. The chosen class is left as it is, so a test sets it separately before it opens a
// PupilTable.
void TestPupils::login(int level, const QString& userClass, const QString& userDarjah)
{
    m_context.loginName = QStringLiteral("guru1");
    m_context.accessLevel = accessLevelFrom(level);
    m_context.userClass = userClass;
    m_context.userDarjah = userDarjah;
}

// Scans the rows the table currently holds, which are those of the chosen class, and returns the
// first match. It reads stored values, so a name typed but not yet posted is not found.
int TestPupils::rowOfName(const RecordTable& table, const QString& name) const
{
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.storedValue(row, QStringLiteral("NamaMurid")).toString() == name)
            return row;
    // No such pupil among the rows shown. Callers hand the result directly to goTo() inside a
    // QVERIFY.
    return -1;
}

// ---- classes ------------------------------------------------------------------------------

void TestPupils::classRules_data()
{
    // `existing`: the code of the class edited, empty for a new class. An invalid QVariant is
    // a field nothing was typed into.
    QTest::addColumn<QString>("existing");
    // QVariant instead of QString, because "not typed" and "typed but empty" are different cases
    // here: the first leaves the field untouched, the second sets it to empty text.
    QTest::addColumn<QVariant>("kod");
    QTest::addColumn<QVariant>("nama");
    QTest::addColumn<QString>("message"); // empty: stored
    QTest::addColumn<QString>("storedKod");

    const QVariant none;
    // Turns a literal into a valid QVariant even when the text is empty, so v("") still reaches
    // setValue() while `none` does not.
    auto v = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    // The four messages stand in the order in which the rules are applied: blank inside, first
    // digit, size, name. Rows that break several rules at once depend on that order.
    const QString space = QStringLiteral("Kod kelas tidak boleh ada space.");
    const QString digit = QStringLiteral("Kod kelas bermula dengan angka 1-6.");
    const QString size = QStringLiteral("Saiz minima kod kelas ialah 2.");
    const QString name = QStringLiteral("Sila taipkan nama kelas.");

    // Blanks at both ends are removed before any rule looks at the code, so " 3B " counts as two
    // characters without a blank.
    QTest::newRow("3B with blanks around it") << "" << v(" 3B ") << v("3 BESTARI") << ""
                                              << "3B";
    QTest::newRow("3B as typed") << "" << v("3B") << v("3 BESTARI") << ""
                                 << "3B";
    QTest::newRow("blank inside") << "" << v("3 B") << v("3 BESTARI") << space << "";
    // Trimming leaves "3 B". The inner blank survives and the blank rule fires, although the same
    // text would also be too long.
    QTest::newRow("blank inside, blanks around")
        << "" << v("  3 B ") << v("3 BESTARI") << space << "";
    // Just above the allowed range of 1 to 6; the next row takes 0, just below it.
    QTest::newRow("7A") << "" << v("7A") << v("7 AMANAH") << digit << "";
    QTest::newRow("0A") << "" << v("0A") << v("KOSONG") << digit << "";
    QTest::newRow("letter first") << "" << v("A3") << v("3 AMANAH") << digit << "";
    // The digit is right, so the check gets as far as the size: one character where two are
    // needed.
    QTest::newRow("one character 3") << "" << v("3") << v("3 BESTARI") << size << "";
    // Three characters as typed, one after trimming. The size is that of the trimmed code.
    QTest::newRow("3 in blanks") << "" << v(" 3 ") << v("3 BESTARI") << size << "";
    // Kod holds two characters: a longer code is refused, never cut to two.
    QTest::newRow("3DD") << "" << v("3DD") << v("3 DAMAI") << size << "";
    QTest::newRow("3DD in blanks") << "" << v(" 3DD ") << v("3 DAMAI") << size << "";
    // The same limit on an existing class. The name is not typed, so the refusal comes from the
    // code alone.
    QTest::newRow("existing code lengthened") << "2B" << v("2BB") << none << size << "";
    QTest::newRow("3B with a blank name") << "" << v("3B") << v("   ") << name << "";
    QTest::newRow("3B with an empty name") << "" << v("3B") << v("") << name << "";
    // Here the name was never set at all, whereas the row above sets it to empty text. Both must
    // give the same message.
    QTest::newRow("3B with no name typed") << "" << v("3B") << none << name << "";
    QTest::newRow("empty code") << "" << v("") << v("3 BESTARI") << digit << "";
    // Trimming turns the blanks into an empty code. Nothing is left for the blank rule to object
    // to, and the missing first digit is what gets reported.
    QTest::newRow("code of blanks") << "" << v("   ") << v("3 BESTARI") << digit << "";
    QTest::newRow("no code typed") << "" << none << v("3 BESTARI") << digit << "";
    // The first rule broken is the one shown.
    QTest::newRow("blank inside before 7") << "" << v("7 A") << none << space << "";
    // "7" breaks three rules: the wrong digit, only one character, and no name. Only the digit is
    // reported.
    QTest::newRow("7 before the size") << "" << v("7") << none << digit << "";
    QTest::newRow("size before the name") << "" << v("3") << none << size << "";
    // Existing classes.
    QTest::newRow("existing renamed") << "2B" << none << v("2 BIJAK") << ""
                                      << "2B";
    // The name is not typed, so the stored row has to become 3B with its old name: a change of
    // code must not clear the other field.
    QTest::newRow("existing code changed") << "2B" << v(" 3B") << none << ""
                                           << "3B";
    QTest::newRow("existing code emptied") << "2B" << v("") << none << digit << "";
    QTest::newRow("existing name emptied") << "2B" << none << v(" ") << name << "";
    // The engine refuses a code another class has.
    QTest::newRow("new with a taken code")
        << "" << v("3C") << v("3 CERDIK") << kClassWriteRefused << "";
    // " 1A " differs from "1A" as typed and collides only after trimming. The row shows that the
    // trimmed code is what reaches the engine.
    QTest::newRow("taken code with blanks")
        << "" << v(" 1A ") << v("1 AMAL") << kClassWriteRefused << "";
    // Unlike the two rows above, this is an update and not an insert, so the engine's refusal has
    // to be reported on that path too.
    QTest::newRow("changed to a taken code") << "2B" << v("2A") << none << kClassWriteRefused << "";
}

void TestPupils::classRules()
{
    QFETCH(QString, existing);
    QFETCH(QVariant, kod);
    QFETCH(QVariant, nama);
    QFETCH(QString, message);
    QFETCH(QString, storedKod);
    // The duplicate message as the window shows it.
    QCOMPARE(ClassTable::postFailedMessage(),
             QStringLiteral("Gagal menulis ke fail. Sila pastikan bahawa \r\nkod kelas yang "
                            "ditaipkan belum ada dalam database."));

    ClassTable table(data(), m_messenger);
    QVERIFY(table.open());
    // Taken before anything is typed, to compare with after a refusal.
    const QStringList before = PupilSchool::classes(data());
    if (existing.isEmpty()) {
        QVERIFY(table.insert());
    } else {
        // Stays -1 if the row names a class the school does not have; the lookup uses the stored
        // code, as the table is only being browsed at this point.
        int row = -1;
        for (int i = 0; i < table.rowCount(); ++i)
            if (table.storedValue(i, QStringLiteral("Kod")).toString() == existing)
                row = i;
        QVERIFY(table.goTo(row));
        QVERIFY(table.edit());
    }
    // An invalid value skips setValue() completely. That is the "nothing typed" case, and for an
    // existing class it leaves the stored value in place.
    if (kod.isValid())
        QVERIFY(table.setValue(QStringLiteral("Kod"), kod));
    if (nama.isValid())
        QVERIFY(table.setValue(QStringLiteral("Nama"), nama));
    // Insert for a new class, Edit for an existing one. Remembered so that a refused post can be
    // shown to leave exactly the same state.
    const State editing = table.state();

    const bool ok = table.post();
    if (!message.isEmpty()) {
        QVERIFY(!ok);
        QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(message)}));
        QCOMPARE(table.state(), editing); // the row stays in editing
        if (kod.isValid())
            QCOMPARE(table.value(QStringLiteral("Kod")).toString(),
                     kod.toString().trimmed()); // rule 1 has run
        // The name is compared untrimmed: a refused "   " is still the three blanks the user
        // typed.
        if (nama.isValid())
            QCOMPARE(table.value(QStringLiteral("Nama")).toString(), nama.toString());
        // A refusal must leave the database as it was, whether one of the rules or the engine gave
        // it.
        QCOMPARE(PupilSchool::classes(data()), before);
        return;
    }
    QVERIFY2(ok, qPrintable(m_messenger.describe()));
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    QCOMPARE(table.state(), State::Browse);
    // Changing or adding a code can move the row to another place in the list. The current row has
    // to follow the class just stored and not stay at the old position.
    QCOMPARE(table.text(QStringLiteral("Kod")), storedKod); // the stored class is current
    const QStringList after = PupilSchool::classes(data());
    // A name that was not typed is expected to be the one the school was filled with, "KELAS " and
    // the old code. For 2B changed to 3B the entry looked for is "3B|KELAS 2B".
    const QString storedNama =
        nama.isValid() ? nama.toString() : QStringLiteral("KELAS ") + existing;
    QVERIFY2(after.contains(storedKod + QLatin1Char('|') + storedNama),
             qPrintable(after.join(QLatin1Char(' '))));
    // One more class after an insert and the same number after an edit, so a change of code cannot
    // have left the old class behind as a second row.
    QCOMPARE(after.size(), before.size() + (existing.isEmpty() ? 1 : 0));
    // Listed in code order.
    QStringList codes;
    // Reads the order from the open table and not from the database: the list must be sorted again
    // without being reopened.
    for (int i = 0; i < table.rowCount(); ++i)
        codes << table.storedValue(i, QStringLiteral("Kod")).toString();
    QStringList sorted = codes;
    sorted.sort();
    QCOMPARE(codes, sorted);
}

void TestPupils::classCodeChangeLeavesPupils()
{
    // The pupil rows hold the class code as plain data. This test pins down that neither a new
    // code nor a delete in the class table reaches into them; moving pupils is the work of the two
    // class changes.
    ClassTable table(data(), m_messenger);
    QVERIFY(table.open());
    int row = -1;
    for (int i = 0; i < table.rowCount(); ++i)
        if (table.storedValue(i, QStringLiteral("Kod")).toString() == QLatin1String("4A"))
            row = i;
    QVERIFY(table.goTo(row));
    // No edit() beforehand: setting a field on a row being browsed starts the editing by itself.
    QVERIFY(table.setValue(QStringLiteral("Kod"), QStringLiteral("4C")));
    QVERIFY(table.post());
    // All three pupils keep 4A, a code no class has any more, and none turns up under 4C.
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("4A")), 3);
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("4C")), 0);
    // Deleting a class leaves its pupils too; the stored class is the current row.
    QCOMPARE(table.text(QStringLiteral("Kod")), QStringLiteral("4C"));
    // The answer is queued first, because remove() asks its question during the call.
    m_messenger.setNextAnswer(Answer::Ok);
    QVERIFY(table.remove());
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("4A")), 3);
    // The entry still carries the name KELAS 4A, since only the code was changed above. Looking
    // for "4C|4C" or the like would pass without proving the delete.
    QVERIFY(!PupilSchool::classes(data()).contains(QStringLiteral("4C|KELAS 4A")));
}

void TestPupils::secondClassWithSameCode()
{
    // Both classes are entered through the same open table, so the clash is with a row stored a
    // moment ago and not with one of the prepared school.
    ClassTable table(data(), m_messenger);
    QVERIFY(table.open());
    QVERIFY(table.insert());
    QVERIFY(table.setValue(QStringLiteral("Kod"), QStringLiteral("3B")));
    QVERIFY(table.setValue(QStringLiteral("Nama"), QStringLiteral("3 BESTARI")));
    QVERIFY(table.post());
    QVERIFY(table.insert());
    QVERIFY(table.setValue(QStringLiteral("Kod"), QStringLiteral("3B")));
    QVERIFY(table.setValue(QStringLiteral("Nama"), QStringLiteral("3 BIJAK")));
    QVERIFY(!table.post());
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(kClassWriteRefused)}));
    // The row is still an unsaved insert with its text intact, and that is what lets the user
    // correct the code and post again without retyping the name.
    QCOMPARE(table.state(), State::Insert);
    QCOMPARE(table.text(QStringLiteral("Nama")), QStringLiteral("3 BIJAK"));
    // Corrected, it is stored.
    QVERIFY(table.setValue(QStringLiteral("Kod"), QStringLiteral("3D")));
    QVERIFY(table.post());
    QVERIFY(PupilSchool::classes(data()).contains(QStringLiteral("3D|3 BIJAK")));
}

// ---- pupils -------------------------------------------------------------------------------

void TestPupils::pupilRights_data()
{
    // The rows cover three ways of deciding: level 2 is tied to one exact class, level 3 to the
    // classes of one Darjah, levels 4 and 5 to nothing. Level 1 may change no pupils.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("userClass");
    QTest::addColumn<QString>("userDarjah");
    QTest::addColumn<QString>("chosenClass");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("Semua Orang (level 1)") << 1 << ""
                                           << ""
                                           << "4A" << false;
    // Having a class and a Darjah recorded gives level 1 nothing: the level is decisive, not the
    // fields.
    QTest::newRow("level 1 with a class of its own") << 1 << "4A"
                                                     << "4"
                                                     << "4A" << false;
    QTest::newRow("class teacher of 4B in 4A") << 2 << "4B"
                                               << ""
                                               << "4A" << false;
    QTest::newRow("class teacher of 4B in 4B") << 2 << "4B"
                                               << ""
                                               << "4B" << true;
    // Neither the class 4B nor the Darjah 4 matches 5A.
    QTest::newRow("class teacher of 4B in 5A") << 2 << "4B"
                                               << "4"
                                               << "5A" << false;
    QTest::newRow("supervisor of Darjah 5 in 5A") << 3 << ""
                                                  << "5"
                                                  << "5A" << true;
    QTest::newRow("supervisor of Darjah 5 in 5B") << 3 << ""
                                                  << "5"
                                                  << "5B" << true;
    QTest::newRow("supervisor of Darjah 5 in 4A") << 3 << ""
                                                  << "5"
                                                  << "4A" << false;
    QTest::newRow("supervisor of Darjah 5 in 6A") << 3 << ""
                                                  << "5"
                                                  << "6A" << false;
    // The mirror case: at level 3 the recorded class 4B does not count, only Darjah 5 does, so 4B
    // is refused.
    QTest::newRow("supervisor with a class teacher's class") << 3 << "4B"
                                                             << "5"
                                                             << "4B" << false;
    QTest::newRow("SU Peperiksaan (level 4) in 4A") << 4 << ""
                                                    << ""
                                                    << "4A" << true;
    QTest::newRow("Administrator in 6A") << 5 << ""
                                         << ""
                                         << "6A" << true;
}

// Checks the same right four times: through mayChange() directly, then through a change, an insert
// and a delete on the table. The table is opened and filled in all cases, since only changing is
// restricted.
void TestPupils::pupilRights()
{
    QFETCH(int, level);
    QFETCH(QString, userClass);
    QFETCH(QString, userDarjah);
    QFETCH(QString, chosenClass);
    QFETCH(bool, allowed);
    login(level, userClass, userDarjah);
    // Has to be set before openForChosenClass(), which takes the class from the context.
    m_context.chosenClass = chosenClass;
    QCOMPARE(PupilTable::mayChange(m_context, chosenClass), allowed);

    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    QVERIFY(table.rowCount() > 0); // every user may browse any class
    const QStringList before = PupilSchool::pupils(data());
    const int rows = table.rowCount();
    const QString firstName = table.text(QStringLiteral("NamaMurid"));

    // A change: typing into a field starts editing.
    const bool changed = table.setValue(QStringLiteral("NamaWaris"), QStringLiteral("ENCIK WARIS"));
    // The refusal comes when the first field is set, not at post(), so a user without rights never
    // gets to type something that would be lost later.
    QCOMPARE(changed, allowed);
    if (allowed) {
        QVERIFY(table.post());
    } else {
        QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(kRefusal)}));
        QCOMPARE(table.state(), State::Browse);
        QCOMPARE(table.text(QStringLiteral("NamaWaris")), QString());
        // Asking for editing directly is refused as well. Whatever this shows is cleared before
        // the insert is checked.
        QVERIFY(!table.edit());
    }
    // An insert.
    m_messenger.clear();
    QCOMPARE(table.insert(), allowed);
    if (allowed) {
        // The name is enough for a new pupil; the class is filled in from the one shown.
        QVERIFY(table.setValue(QStringLiteral("NamaMurid"), QStringLiteral("MURID BAHARU")));
        QVERIFY(table.post());
        QCOMPARE(table.rowCount(), rows + 1);
    } else {
        QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(kRefusal)}));
        QCOMPARE(table.state(), State::Browse);
        QCOMPARE(table.rowCount(), rows);
        // A refused insert must not move the user to another row either.
        QCOMPARE(table.text(QStringLiteral("NamaMurid")), firstName);
    }
    // A delete, after the usual question.
    m_messenger.clear();
    // Queued in both cases, because the question is asked before the rights are checked. Without
    // an answer the refused case would not get as far as the refusal.
    m_messenger.setNextAnswer(Answer::Ok);
    QCOMPARE(table.remove(), allowed);
    if (allowed) {
        // Back to the starting number: the insert above made it rows + 1 and this delete took one
        // away.
        QCOMPARE(table.rowCount(), rows);
        QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::okCancel(kDeleteRecord)}));
    } else {
        QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::okCancel(kDeleteRecord),
                                               RecordingMessenger::error(kRefusal)}));
        QCOMPARE(table.rowCount(), rows);
        QCOMPARE(PupilSchool::pupils(data()), before); // nothing changed at all
    }
}

void TestPupils::supervisorReachesOwnDarjahOnly()
{
    // Level 3 with Darjah 5. Where pupilRights() picks single classes, this test goes through all
    // classes with pupils and collects those that let a change through.
    login(3, {}, QStringLiteral("5"));
    QStringList reached;
    for (const auto& [kelas, n] : PupilSchool::pupilCounts()) {
        // A class without pupils has no row to type into, so it could not show whether the right
        // exists.
        if (n == 0)
            continue;
        m_context.chosenClass = kelas;
        PupilTable table(data(), m_messenger, m_context);
        QVERIFY(table.openForChosenClass());
        QCOMPARE(table.rowCount(), n);
        m_messenger.clear();
        // post() is tried only if setValue() was allowed to start editing. A class counts as
        // reached when both succeed; otherwise the refusal must be the single message, which is
        // why the list is cleared just before.
        if (table.setValue(QStringLiteral("Telefon"), QStringLiteral("03-1234567")) && table.post())
            reached << kelas;
        else
            QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(kRefusal)}));
    }
    QCOMPARE(reached, QStringList({"5A", "5B"}));
}

void TestPupils::pupilRules_data()
{
    // `pupil`: the name of the pupil of 3C changed, empty for a new pupil. The values are set
    // in the order given; `stored` lists the columns expected afterwards (<null>: NULL).
    QTest::addColumn<QString>("pupil");
    // Each entry is split at its first "=", so "NoSijilLahir=" means the field is set to empty
    // text, which differs from leaving the entry out.
    QTest::addColumn<QStringList>("typed"); // "field=value"
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("stored");

    const QString nameMissing = QStringLiteral("Nama mesti diisi.");
    // Shown when the engine refuses the write. The test provokes it with AB1001, which it first
    // gives to a pupil of class 1A.
    const QString taken = QStringLiteral("Gagal menulis ke fail.\rSila semak no sijil lahir.");
    const QString first = QStringLiteral("MURID 3C 01");

    // Kelas is typed as 1A but 3C must be stored: the class shown wins over the class typed.
    QTest::newRow("new pupil joins the class shown")
        << "" << QStringList{"NamaMurid=ZURAINI BINTI HASSAN", "Kelas=1A", "Jantina=PEREMPUAN"}
        << ""
        << QStringList{"NamaMurid=ZURAINI BINTI HASSAN", "Kelas=3C", "NoSijilLahir=<null>",
                       "Jantina=PEREMPUAN"};
    QTest::newRow("new pupil, Kelas not typed") << "" << QStringList{"NamaMurid=LIM AH KOW"} << ""
                                                << QStringList{"Kelas=3C", "NoSijilLahir=<null>"};
    QTest::newRow("new pupil with a number")
        << "" << QStringList{"NamaMurid=LIM AH KOW", "NoSijilLahir=BX123456"} << ""
        << QStringList{"NoSijilLahir=BX123456"};
    // Empty text must arrive as NULL. pupilsWithoutBirthCertificate() shows what depends on it.
    QTest::newRow("new pupil with an empty number")
        << "" << QStringList{"NamaMurid=LIM AH KOW", "NoSijilLahir="} << ""
        << QStringList{"NoSijilLahir=<null>"};
    QTest::newRow("new pupil without a name")
        << "" << QStringList{"Kelas=3C", "Agama=ISLAM"} << nameMissing << QStringList{};
    QTest::newRow("new pupil named with blanks")
        << "" << QStringList{"NamaMurid=   "} << nameMissing << QStringList{};
    QTest::newRow("new pupil with a taken number")
        << "" << QStringList{"NamaMurid=LIM AH KOW", "NoSijilLahir=AB1001"} << taken
        << QStringList{};
    QTest::newRow("changed pupil keeps the class shown")
        << first << QStringList{"Kelas=6A", "Bandar=IPOH"} << ""
        << QStringList{"Kelas=3C", "Bandar=IPOH"};
    QTest::newRow("name emptied") << first << QStringList{"NamaMurid="} << nameMissing
                                  << QStringList{};
    QTest::newRow("name blanked") << first << QStringList{"NamaMurid= "} << nameMissing
                                  << QStringList{};
    // The pupil starts with the number OLD777, set by the test, so NULL afterwards proves that the
    // old number was removed and not that it was never there.
    QTest::newRow("number emptied is NULL")
        << first << QStringList{"NoSijilLahir="} << "" << QStringList{"NoSijilLahir=<null>"};
    // Two blanks are treated like no number at all, not stored as text.
    QTest::newRow("number of blanks is NULL")
        << first << QStringList{"NoSijilLahir=  "} << "" << QStringList{"NoSijilLahir=<null>"};
    QTest::newRow("number given") << first << QStringList{"NoSijilLahir=CD2002"} << ""
                                  << QStringList{"NoSijilLahir=CD2002"};
    QTest::newRow("number another pupil has")
        << first << QStringList{"NoSijilLahir=AB1001"} << taken << QStringList{};
}

void TestPupils::pupilRules()
{
    QFETCH(QString, pupil);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);
    // A pupil of another class holds the number AB1001.
    QVERIFY(SqlStatement::exec(
                data(), QStringLiteral("update murid$ set NoSijilLahir = ? where NamaMurid = ?"),
                {QStringLiteral("AB1001"), QStringLiteral("MURID 1A 01")})
                .ok);
    // Gives the pupil being changed a number of its own, so that the rows which empty the number
    // have something to remove.
    QVERIFY(SqlStatement::exec(
                data(), QStringLiteral("update murid$ set NoSijilLahir = ? where NamaMurid = ?"),
                {QStringLiteral("OLD777"), QStringLiteral("MURID 3C 01")})
                .ok);
    m_context.chosenClass = QStringLiteral("3C");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    // Taken after the two preparing updates, so that they do not show up as differences later.
    const QStringList before = PupilSchool::pupils(data());
    if (pupil.isEmpty())
        QVERIFY(table.insert());
    else
        QVERIFY(table.goTo(rowOfName(table, pupil)));
    // The fields are set in the order of the row, and for an existing pupil the first of them
    // starts the editing.
    for (const QString& t : typed) {
        // An emptied field gives empty text, not a null one (a null one would go in as NULL
        // anyway).
        const QString value = t.section(QLatin1Char('='), 1);
        // section(…, 0, 0) is the part before the first "=", the field name. The value is
        // everything after it, so a value could itself contain "=".
        QVERIFY(table.setValue(t.section(QLatin1Char('='), 0, 0),
                               value.isEmpty() ? QStringLiteral("") : value));
    }
    const State editing = table.state();

    const bool ok = table.post();
    if (!message.isEmpty()) {
        QVERIFY(!ok);
        QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(message)}));
        QCOMPARE(table.state(), editing); // still editing, with what was typed
        // Kelas is left out of the comparison, because the store rule may already have put the
        // class shown in place of the typed one when the post failed.
        for (const QString& t : typed)
            if (!t.startsWith(QLatin1String("Kelas=")))
                QCOMPARE(table.value(t.section(QLatin1Char('='), 0, 0)).toString(),
                         t.section(QLatin1Char('='), 1));
        QCOMPARE(PupilSchool::pupils(data()), before);
        return;
    }
    QVERIFY2(ok, qPrintable(m_messenger.describe()));
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    QCOMPARE(table.state(), State::Browse);
    // After a successful post the current row has to carry its key, for a new pupil too. The row
    // is then read by that key and not by name, since new pupils can share a name.
    const QVariant id = table.value(QStringLiteral("ID"));
    QVERIFY(id.isValid());
    const SqlResult r =
        SqlStatement::select(data(), QStringLiteral("select * from murid$ where ID = ?"), {id});
    QCOMPARE(r.rows.rowCount(), 1);
    // Reads the pupil again from the database and writes NULL as <null>, so that a stored empty
    // text and a real NULL do not look alike.
    for (const QString& s : stored) {
        const QString field = s.section(QLatin1Char('='), 0, 0);
        const QString expected = s.section(QLatin1Char('='), 1);
        const QVariant v = r.rows.value(0, field);
        QCOMPARE(v.isNull() ? QStringLiteral("<null>") : v.toString(), expected);
    }
    QCOMPARE(PupilSchool::pupils(data()).size(), before.size() + (pupil.isEmpty() ? 1 : 0));
}

void TestPupils::pupilsWithoutBirthCertificate()
{
    // 6B is a class without pupils, so the count at the end is exactly what this test adds.
    m_context.chosenClass = QStringLiteral("6B");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    QVERIFY(table.isEmpty());
    // Three pupils and not one: the number has to be unique, so if empty text were stored as it
    // stands, the second pupil would be refused as a duplicate. NULLs do not clash with each
    // other.
    for (const char* name : {"ALIA", "BADRUL", "CHEAH"}) {
        QVERIFY(table.insert());
        QVERIFY(table.setValue(QStringLiteral("NamaMurid"), QString::fromLatin1(name)));
        QVERIFY(table.setValue(QStringLiteral("NoSijilLahir"), QStringLiteral("")));
        QVERIFY2(table.post(), qPrintable(m_messenger.describe()));
    }
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("6B")), 3);
    const SqlResult r = SqlStatement::select(
        data(),
        QStringLiteral("select count(*) as n from murid$ where Kelas = ? and NoSijilLahir is null"),
        {QStringLiteral("6B")});
    // Counts NULLs in the query itself, which excludes numbers stored as empty text.
    QCOMPARE(r.rows.value(0, QStringLiteral("n")).toInt(), 3);
}

void TestPupils::tableShowsChosenClassOnly()
{
    m_context.chosenClass = QStringLiteral("4B");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    QStringList names;
    for (int row = 0; row < table.rowCount(); ++row) {
        names << table.storedValue(row, QStringLiteral("NamaMurid")).toString();
        QCOMPARE(table.storedValue(row, QStringLiteral("Kelas")).toString(), QStringLiteral("4B"));
    }
    // Checks the set and the order at once: these four pupils, sorted by name. The search tests
    // rely on that order to say which match comes first.
    QCOMPARE(names, QStringList({"ABU BAKAR BIN SALLEH", "AHMAD FAUZI BIN OMAR", "FARAH AHMAD",
                                 "SITI AMINAH"}));
    QCOMPARE(table.fieldNames().size(), PupilTable::columns().size());
}

void TestPupils::closingStoresPendingPupil()
{
    m_context.chosenClass = QStringLiteral("4B");
    {
        PupilTable table(data(), m_messenger, m_context);
        QVERIFY(table.openForChosenClass());
        QVERIFY(table.goTo(rowOfName(table, QStringLiteral("FARAH AHMAD"))));
        QVERIFY(table.setValue(QStringLiteral("Poskod"), QStringLiteral("30450")));
        // Closing does the work of post() for a row still being edited, which is why no post()
        // appears above.
        QVERIFY(table.unfilterAndClose());
        QVERIFY(!table.isOpen());
        // The table is closed by now, so the value comes from the database and not from a row
        // still held in memory.
        const SqlResult r = SqlStatement::select(
            data(), QStringLiteral("select Poskod from murid$ where NamaMurid = ?"),
            {QStringLiteral("FARAH AHMAD")});
        QCOMPARE(r.rows.text(0, QStringLiteral("Poskod")), QStringLiteral("30450"));
    }
    {
        // A pending pupil the rules refuse keeps the table open, in editing.
        PupilTable table(data(), m_messenger, m_context);
        QVERIFY(table.openForChosenClass());
        // A single blank breaks the name rule, so this pending change cannot be stored and closing
        // must fail instead of dropping it.
        QVERIFY(table.setValue(QStringLiteral("NamaMurid"), QStringLiteral(" ")));
        QVERIFY(!table.unfilterAndClose());
        QCOMPARE(m_messenger.entries(),
                 QList({RecordingMessenger::error(QStringLiteral("Nama mesti diisi."))}));
        QVERIFY(table.isOpen());
        QCOMPARE(table.state(), State::Edit);
        // Giving up the change is the way out: once cancelled, nothing is pending and the same
        // table closes.
        table.cancel();
        QVERIFY(table.unfilterAndClose());
    }
    {
        // A new pupil nothing was typed into is dropped without a word.
        m_messenger.clear();
        // The second block's error was cleared first, so the empty list below speaks for this
        // table alone.
        PupilTable table(data(), m_messenger, m_context);
        QVERIFY(table.openForChosenClass());
        QVERIFY(table.insert());
        // Contrast with the block above: the name is missing here too, yet closing succeeds,
        // because nothing was typed and there is nothing to lose. The count of 4 shows no empty
        // pupil was stored.
        QVERIFY(table.unfilterAndClose());
        QVERIFY(m_messenger.entries().isEmpty());
        QCOMPARE(PupilSchool::count(data(), QStringLiteral("4B")), 4);
    }
}

void TestPupils::fixedLists()
{
    // The lists are compared as a whole, so a changed order fails as well as a changed spelling.
    // These texts are what ends up in the pupil rows.
    QCOMPARE(PupilChoices::genders(), QStringList({"LELAKI", "PEREMPUAN"}));
    QCOMPARE(PupilChoices::races(), QStringList({"MELAYU", "CINA", "INDIA", "LAIN-LAIN"}));
    QCOMPARE(PupilChoices::religions(), QStringList({"ISLAM", "BUDDHA", "HINDU", "LAIN-LAIN"}));
    QCOMPARE(PupilChoices::states(),
             QStringList({"JOHOR", "KEDAH", "KELANTAN", "MELAKA", "N SEMBILAN", "P PINANG",
                          "PAHANG", "PERAK", "PERLIS", "SABAH", "SARAWAK", "SELANGOR", "TERENGGANU",
                          "WP K LUMPUR", "WP LABUAN"}));
}

// ---- search -------------------------------------------------------------------------------

void TestPupils::search_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("current"); // the pupil current afterwards
    // For the rows that find nothing this is the starting pupil, which means the search must not
    // move at all.
    QTest::addColumn<bool>("notFound");

    const QString start = QStringLiteral("SITI AMINAH"); // current before the search
    // ABU BAKAR does not begin with "ah", so the first match in name order is the second row.
    QTest::newRow("ah finds AHMAD") << "ah"
                                    << "AHMAD FAUZI BIN OMAR" << false;
    QTest::newRow("AH finds AHMAD") << "AH"
                                    << "AHMAD FAUZI BIN OMAR" << false;
    // The blank inside the text is compared like any other character; upper and lower case do not
    // matter.
    QTest::newRow("mixed case") << "aHmAd f"
                                << "AHMAD FAUZI BIN OMAR" << false;
    // All names beginning with A qualify; the first in the sorted table is taken, not the one
    // nearest the current row.
    QTest::newRow("a finds the first in order") << "a"
                                                << "ABU BAKAR BIN SALLEH" << false;
    QTest::newRow("farah") << "farah"
                           << "FARAH AHMAD" << false;
    QTest::newRow("whole name") << "siti aminah"
                                << "SITI AMINAH" << false;
    // The text does occur in SITI AMINAH, but only as the second word. The search compares from
    // the start of the name.
    QTest::newRow("contained further on is not found") << "aminah" << start << true;
    QTest::newRow("only the class shown is searched") << "ahad" << start << true;
    QTest::newRow("leading blank is part of the text") << " ahmad" << start << true;
    QTest::newRow("empty answer does nothing") << "" << start << false;
}

void TestPupils::search()
{
    QFETCH(QString, answer);
    QFETCH(QString, current);
    QFETCH(bool, notFound);
    m_context.chosenClass = QStringLiteral("4B");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    // Starts on the last row. The matches for "ah" and "a" lie above it, so a search that only
    // went forward from the current pupil would miss them.
    QVERIFY(table.goTo(rowOfName(table, QStringLiteral("SITI AMINAH"))));

    PupilSearch search;
    QStringList asked;
    // The input box is passed in as a function taking title, prompt and proposed text and
    // returning the answer, which lets the test reply without a window.
    const auto outcome =
        search.run(table, m_messenger,
                   [&](const QString& title, const QString& prompt, const QString& proposed) {
                       asked << title << prompt << proposed;
                       return answer;
                   });
    // Three entries mean the question was put exactly once. The proposal is empty because this
    // PupilSearch has not been used before.
    QCOMPARE(asked, QStringList({"Cari Murid", "Nama murid: ", ""}));
    QCOMPARE(table.text(QStringLiteral("NamaMurid")), current);
    if (answer.isEmpty()) {
        QCOMPARE(outcome, PupilSearch::Outcome::NoAnswer);
        QVERIFY(m_messenger.entries().isEmpty());
        QCOMPARE(search.remembered(), QString());
    } else if (notFound) {
        QCOMPARE(outcome, PupilSearch::Outcome::NotFound);
        QCOMPARE(m_messenger.entries(),
                 QList({RecordingMessenger::error(QStringLiteral("Tiada rekod."))}));
        // A text that found nothing is remembered too, so the user can correct it next time
        // instead of typing it again.
        QCOMPARE(search.remembered(), answer);
    } else {
        QCOMPARE(outcome, PupilSearch::Outcome::Found);
        QVERIFY(m_messenger.entries().isEmpty());
        QCOMPARE(search.remembered(), answer);
    }
}

void TestPupils::searchRemembersText()
{
    m_context.chosenClass = QStringLiteral("4B");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    PupilSearch search;
    QStringList proposals;
    // Builds a reply function for one search. It notes the proposal it was given and returns
    // either the typed text or, for a cancelled box, the proposal itself. `typed` and `cancelled`
    // are captured by value, since the reply is used after this lambda has returned; `proposals`
    // is captured by reference to collect across all searches.
    auto answer = [&](const QString& typed, bool cancelled) {
        return [&proposals, typed, cancelled](const QString&, const QString&,
                                              const QString& proposed) {
            proposals << proposed;
            return cancelled ? proposed : typed;
        };
    };
    QCOMPARE(search.run(table, m_messenger, answer(QStringLiteral("far"), false)),
             PupilSearch::Outcome::Found);
    QCOMPARE(table.text(QStringLiteral("NamaMurid")), QStringLiteral("FARAH AHMAD"));
    // Moves away from FARAH AHMAD, so that finding her again proves the second search really ran.
    QVERIFY(table.first());
    // The box proposes the last text; cancelling it gives that text back, so it is searched again.
    QCOMPARE(search.run(table, m_messenger, answer(QString(), true)), PupilSearch::Outcome::Found);
    QCOMPARE(table.text(QStringLiteral("NamaMurid")), QStringLiteral("FARAH AHMAD"));
    // An empty answer leaves the remembered text as it was.
    QCOMPARE(search.run(table, m_messenger, answer(QString(), false)),
             PupilSearch::Outcome::NoAnswer);
    QCOMPARE(search.run(table, m_messenger, answer(QStringLiteral("sit"), false)),
             PupilSearch::Outcome::Found);
    // One proposal for each search: empty at first, then "far" three times. The third search got
    // an empty answer and did not overwrite it, and "sit" would be proposed only in a fifth.
    QCOMPARE(proposals, QStringList({"", "far", "far", "far"}));
    QCOMPARE(search.remembered(), QStringLiteral("sit"));
    QVERIFY(m_messenger.entries().isEmpty());

    // A pending change is stored (through the rules) before the search moves away from it.
    QVERIFY(table.setValue(QStringLiteral("Bandar"), QStringLiteral("KLANG")));
    // The search before left SITI AMINAH current, so the Bandar typed above belongs to her while
    // this search moves to ABU BAKAR.
    QCOMPARE(search.run(table, m_messenger, answer(QStringLiteral("abu"), false)),
             PupilSearch::Outcome::Found);
    QCOMPARE(table.state(), State::Browse);
    // Looks up the pupil that was left, not the one found: the change must be in her row.
    const SqlResult r = SqlStatement::select(
        data(), QStringLiteral("select Bandar from murid$ where NamaMurid = ?"),
        {QStringLiteral("SITI AMINAH")});
    QCOMPARE(r.rows.text(0, QStringLiteral("Bandar")), QStringLiteral("KLANG"));
}

// ---- delete by classes --------------------------------------------------------------------

void TestPupils::deleteProfile_data()
{
    QTest::addColumn<bool>("picked");         // false: the picker is cancelled
    QTest::addColumn<QStringList>("classes"); // what the picker gives
    // An int, so that -1 can stand for "no question expected" beside the real answers.
    QTest::addColumn<int>("confirm");         // Answer of the confirmation; -1: not asked
    // Names the point at which the delete is made to fail: starting the transaction, running the
    // statement, or committing.
    QTest::addColumn<QString>("obstacle");    // "", "commit", "statement", "begin"
    QTest::addColumn<QList<Entry>>("expected");
    QTest::addColumn<int>("deleted");

    const Entry question = RecordingMessenger::okCancel(kDeleteQuestion);
    const int ok = int(Answer::Ok);
    const int cancel = int(Answer::Cancel);
    const QStringList twoClasses{"1A", "1B"};

    QTest::newRow("1A and 1B, 31 pupils")
        << true << twoClasses << ok << ""
        << QList<Entry>{question, RecordingMessenger::information("31 rekod dihapuskan.")} << 31;
    QTest::newRow("one class") << true << QStringList{"5A"} << ok << ""
                               << QList<Entry>{question, RecordingMessenger::information(
                                                             "35 rekod dihapuskan.")}
                               << 35;
    // Zero deleted pupils is a success with its own count box, not a failure and not a silent
    // return.
    QTest::newRow("a class without pupils")
        << true << QStringList{"6B"} << ok << ""
        << QList<Entry>{question, RecordingMessenger::information("0 rekod dihapuskan.")} << 0;
    QTest::newRow("Cancel in the confirmation")
        << true << twoClasses << cancel << "" << QList<Entry>{question} << 0;
    QTest::newRow("picker cancelled") << false << QStringList{} << -1 << "" << QList<Entry>{} << 0;
    // Confirming the picker with nothing ticked ends like cancelling it: no question and no
    // message.
    QTest::newRow("no class ticked") << true << QStringList{} << -1 << "" << QList<Entry>{} << 0;
    QTest::newRow("commit refused")
        << true << twoClasses << ok << "commit"
        << QList<Entry>{question, RecordingMessenger::error("Transaksi gagal")} << 0;
    QTest::newRow("delete statement refused")
        << true << twoClasses << ok << "statement"
        << QList<Entry>{question, RecordingMessenger::error("Transaksi gagal")} << 0;
    // The text ends in a full stop here and has none in the two rows above. A transaction that
    // cannot start is thus told apart from one that failed later.
    QTest::newRow("transaction cannot start")
        << true << twoClasses << ok << "begin"
        << QList<Entry>{question, RecordingMessenger::error("Transaksi gagal.")} << 0;
}

void TestPupils::deleteProfile()
{
    QFETCH(bool, picked);
    QFETCH(QStringList, classes);
    QFETCH(int, confirm);
    QFETCH(QString, obstacle);
    QFETCH(QList<Entry>, expected);
    QFETCH(int, deleted);

    QString error;
    // The delete itself succeeds in this case and only the commit fails, so the pupils must come
    // back through the rollback.
    if (obstacle == QLatin1String("commit"))
        QVERIFY2(PupilSchool::refuseCommitAfter(data(), QStringLiteral("delete"), &error),
                 qPrintable(error));
    if (obstacle == QLatin1String("statement"))
        QVERIFY2(PupilSchool::refuseStatement(data(), QStringLiteral("delete"), {}, &error),
                 qPrintable(error));
    // Another transaction holds the connection: no new one can start.
    ScopedTransaction other(data());
    if (obstacle == QLatin1String("begin"))
        QVERIFY(other.begin());

    // Read after the obstacle is in place, so that it is the state the delete really starts from.
    const QStringList before = PupilSchool::pupils(data());
    ScriptedPickers pickers;
    ScriptedPupilDialogs dialogs;
    // With nothing queued the scripted picker acts as cancelled. The call is still recorded, which
    // is why the expected calls are the same for all rows.
    if (picked)
        pickers.nextList(QStringLiteral("classGroup"), classes);
    if (confirm >= 0)
        m_messenger.setNextAnswer(Answer(confirm));
    // Level 3 is the lowest that the gate lets through to this action. PupilActions is called
    // directly here, so the gate itself is tested separately below.
    login(3, {}, QStringLiteral("1"));
    AppServices s = services();
    PupilActions actions(s, pickers, dialogs);

    const int result = actions.deleteProfile();
    // Ends the foreign transaction before the state is examined; otherwise the connection would
    // still count as being in a transaction. In the other rows it was never begun and there is
    // nothing to undo.
    other.rollback();
    QCOMPARE(pickers.calls, QStringList({"classGroup"}));
    QCOMPARE(m_messenger.entries(), expected);
    // Guards the -1 rows: a question nobody expected would be counted here.
    QCOMPARE(m_messenger.unansweredQuestions(), 0);
    QVERIFY(!data().inTransaction());
    const QStringList after = PupilSchool::pupils(data());
    QCOMPARE(after.size(), before.size() - deleted);
    // The action returns the number of deleted pupils when it went through, and -1 when it was
    // cancelled or failed. So 6B, with no pupils, gives 0, whereas Cancel gives -1, although
    // nothing is deleted in either case.
    QCOMPARE(result, expected.size() == 2 && expected.last().type == Entry::Type::Information
                         ? deleted
                         : -1);
    if (deleted > 0) {
        // Checked from both sides: the chosen classes are empty, and no remaining row has one of
        // them in its second field, which holds the class.
        for (const QString& code : classes)
            QCOMPARE(PupilSchool::count(data(), code), 0);
        for (const QString& row : after)
            QVERIFY(!classes.contains(row.section(QLatin1Char('|'), 1, 1)));
    } else {
        QCOMPARE(after, before);
    }
    // The count box comes with the normal cursor; a failure is shown before it is restored.
    if (expected.size() == 2)
        QCOMPARE(m_messenger.depths.last(),
                 expected.last().type == Entry::Type::Information ? 0 : 1);
    // No transaction stays open on the engine either: a new one starts and ends.
    ScopedTransaction next(data());
    QVERIFY(next.begin());
    // Being able to commit here also shows that the failed delete left the connection usable.
    QVERIFY(next.commit());
}

void TestPupils::deleteProfileRefusedBelowLevel3()
{
    // The refusal below level 3 is the gate's, and it is an information box.
    ScriptedPickers pickers;
    // Both levels have a class of their own, 1A, which does not help them: the action is bound to
    // the level.
    for (int level : {1, 2}) {
        login(level, QStringLiteral("1A"));
        m_messenger.clear();
        ActionGate gate(data(), m_context, m_messenger, pickers);
        QCOMPARE(gate.run(*ActionTable::find(QStringLiteral("acDeleteProfile"))),
                 ActionGate::Outcome::Refused);
        QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::information(kRefusal)}));
    }
    login(3, {}, QStringLiteral("1"));
    m_messenger.clear();
    ActionGate gate(data(), m_context, m_messenger, pickers);
    // Pass means only that the action may go ahead. The gate does not carry it out, so no picker
    // has been called and all 88 pupils are still there.
    QCOMPARE(gate.run(*ActionTable::find(QStringLiteral("acDeleteProfile"))),
             ActionGate::Outcome::Pass);
    QVERIFY(pickers.calls.isEmpty());
    QCOMPARE(PupilSchool::pupils(data()).size(), 88);
}

// ---- group change -------------------------------------------------------------------------

void TestPupils::groupChange5Ato6A()
{
    // Works without any window. The calls follow the buttons: create() fills the lists, map()
    // notes a pair, apply() asks and writes, refresh() starts over.
    GroupClassChange change(data(), m_context, m_messenger, m_cursor);
    change.create();
    // A pupil who is in 6A already. The class receives pupils here, and those who were there must
    // remain.
    const QVariant inSixA = PupilSchool::idOf(data(), QStringLiteral("MURID 6A 01"));
    QVERIFY(change.map(QStringLiteral("5A"), QStringLiteral("6A")));
    QCOMPARE(change.mappings(), QStringList({"//Mapping Kelas", "5A <-------> 6A"}));
    m_messenger.setNextAnswer(Answer::Ok);
    QCOMPARE(change.apply(), GroupClassChange::Outcome::Changed);
    // The same 35 that the message reports, kept so that a caller can read the total without
    // taking the text apart.
    QCOMPARE(change.lastTotal(), 35);
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::okCancel(kGroupQuestion),
                                           RecordingMessenger::information(QStringLiteral(
                                               "Seramai 35 murid telah diubah kelas."))}));
    QCOMPARE(m_messenger.depths.last(), 0); // the count comes with the normal cursor
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("5A")), 0);
    // 3 pupils who were there before and 35 from 5A.
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("6A")), 38);
    QCOMPARE(PupilSchool::classOf(data(), inSixA), QStringLiteral("6A"));
    // Afterwards: lists enabled, mapping emptied, 5A not back in the old list until Refresh.
    QVERIFY(change.listsEnabled());
    QCOMPARE(change.mappings(), QStringList({"//Mapping Kelas"}));
    QVERIFY(!change.oldClasses().contains(QStringLiteral("5A")));
    change.refresh();
    QVERIFY(!change.oldClasses().contains(QStringLiteral("5A"))); // no pupil is in 5A any more
    QVERIFY(!data().inTransaction());
}

void TestPupils::groupChangeFailures_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("message");
    QTest::newRow("commit refused") << "commit"
                                    << "Transaksi gagal";
    QTest::newRow("update refused") << "statement"
                                    << "Transaksi gagal";
    QTest::newRow("transaction cannot start") << "begin"
                                              << "Transaksi gagal.";
}

void TestPupils::groupChangeFailures()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, message);
    QString error;
    // The update goes through and the commit is refused, so all 35 pupils must be put back by the
    // rollback. The next obstacle fails earlier, at the update itself.
    if (obstacle == QLatin1String("commit"))
        QVERIFY2(PupilSchool::refuseCommitAfter(data(), QStringLiteral("update"), &error),
                 qPrintable(error));
    if (obstacle == QLatin1String("statement"))
        QVERIFY2(PupilSchool::refuseStatement(data(), QStringLiteral("update"), {}, &error),
                 qPrintable(error));
    ScopedTransaction other(data());
    if (obstacle == QLatin1String("begin"))
        QVERIFY(other.begin());

    const QStringList before = PupilSchool::pupils(data());
    GroupClassChange change(data(), m_context, m_messenger, m_cursor);
    change.create();
    QVERIFY(change.map(QStringLiteral("5A"), QStringLiteral("6A")));
    m_messenger.setNextAnswer(Answer::Ok);
    QCOMPARE(change.apply(), GroupClassChange::Outcome::Failed);
    // Must come before the checks below: while this transaction is open, inTransaction() would be
    // true because of the test and not because of the change.
    other.rollback();
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::okCancel(kGroupQuestion),
                                           RecordingMessenger::error(message)}));
    // Every pupil where it was; no count; no transaction left open.
    QCOMPARE(PupilSchool::pupils(data()), before);
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("5A")), 35);
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("6A")), 3);
    QVERIFY(!data().inTransaction());
    // Asks the engine as well as the Tdata object: a transaction left hanging would keep a new one
    // from starting.
    ScopedTransaction next(data());
    QVERIFY(next.begin());
    next.rollback();
    // As after any carried-out "Ubah": lists enabled, mapping emptied, 5A not refilled.
    QVERIFY(change.listsEnabled());
    // A failure does not return to the mapped state, unlike Cancel. To try again the user has to
    // refresh and map anew.
    QCOMPARE(change.mappings(), QStringList({"//Mapping Kelas"}));
    QVERIFY(!change.oldClasses().contains(QStringLiteral("5A")));
}

void TestPupils::groupChangeStates()
{
    GroupClassChange change(data(), m_context, m_messenger, m_cursor);
    change.create();
    QVERIFY(change.listsEnabled());

    // "Ubah" in the ready state asks nothing.
    QCOMPARE(change.apply(), GroupClassChange::Outcome::NoChange);
    // No answer was queued for this call: with no mapping there is nothing to confirm, only this
    // notice.
    QCOMPARE(m_messenger.entries(),
             QList({RecordingMessenger::information(QStringLiteral("Tiada perubahan"))}));
    m_messenger.clear();

    // "Map Kelas" needs two items, neither a heading.
    QVERIFY(!change.map(QString(), QStringLiteral("6A")));
    // Heading lines begin with "//" and sit in the same lists as the codes, so they can be
    // selected and have to be turned away like a missing selection.
    QVERIFY(!change.map(QStringLiteral("5A"), QString()));
    QVERIFY(!change.map(QStringLiteral("//Kelas Asal"), QStringLiteral("6A")));
    QVERIFY(!change.map(QStringLiteral("5A"), QStringLiteral("//Kelas Baru")));
    QVERIFY(change.listsEnabled());
    QCOMPARE(change.mappings(), QStringList({"//Mapping Kelas"}));

    QVERIFY(change.map(QStringLiteral("2B"), QStringLiteral("3C")));
    // One mapping locks the lists. The state has three stages: ready with lists enabled, mapped
    // with lists disabled, and ready again after apply() or refresh().
    QVERIFY(!change.listsEnabled());
    // The old class leaves its list once mapped, while the new class stays in the other one.
    QVERIFY(!change.oldClasses().contains(QStringLiteral("2B")));
    QVERIFY(change.newClasses().contains(QStringLiteral("3C")));
    // Disabled lists: a second mapping cannot be made.
    QVERIFY(!change.map(QStringLiteral("2A"), QStringLiteral("3C")));
    // The heading and the one mapping; the refused second pair left no trace.
    QCOMPARE(change.mappings().size(), 2);

    // Cancel in the confirmation keeps the mapped state and changes nothing.
    m_messenger.setNextAnswer(Answer::Cancel);
    QCOMPARE(change.apply(), GroupClassChange::Outcome::Cancelled);
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::okCancel(kGroupQuestion)}));
    QVERIFY(!change.listsEnabled());
    QCOMPARE(change.mappings(), QStringList({"//Mapping Kelas", "2B <-------> 3C"}));
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("2B")), 2);

    // "Refresh" empties the mappings and enables the lists again.
    change.refresh();
    QVERIFY(change.listsEnabled());
    QCOMPARE(change.mappings(), QStringList({"//Mapping Kelas"}));
    QVERIFY(change.oldClasses().contains(QStringLiteral("2B")));
    // Still the two pupils it had: neither the mapping, nor the cancelled question, nor the
    // refresh wrote anything.
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("3C")), 2);
}

void TestPupils::groupChangeLists_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("darjah");
    // Separate columns for create and refresh, because the old list is not built the same way both
    // times for levels 4 and 5.
    QTest::addColumn<QStringList>("oldOnCreate");
    QTest::addColumn<QStringList>("oldOnRefresh");
    QTest::addColumn<QStringList>("newClasses");

    // The headings come first because "/" sorts before the digits, so sorting the whole list keeps
    // them at the top.
    const QString oldH = QStringLiteral("//Kelas Asal");
    const QString newH = QStringLiteral("//Kelas Baru");
    QTest::newRow("level 4: all, 9Z only until Refresh")
        << 4 << ""
        << QStringList{oldH, "1A", "1B", "2A", "2B", "3C", "4A", "4B", "5A", "5B", "6A", "9Z"}
        << QStringList{oldH, "1A", "1B", "2A", "2B", "3C", "4A", "4B", "5A", "5B", "6A"}
        << QStringList{newH, "1A", "1B", "2A", "2B", "3C", "4A", "4B", "5A", "5B", "6A", "6B"};
    QTest::newRow("Administrator")
        << 5 << ""
        << QStringList{oldH, "1A", "1B", "2A", "2B", "3C", "4A", "4B", "5A", "5B", "6A", "9Z"}
        << QStringList{oldH, "1A", "1B", "2A", "2B", "3C", "4A", "4B", "5A", "5B", "6A"}
        << QStringList{newH, "1A", "1B", "2A", "2B", "3C", "4A", "4B", "5A", "5B", "6A", "6B"};
    // Both lists are narrowed to the supervisor's own Darjah, so pupils cannot be moved from 5 to
    // 6 at this level.
    QTest::newRow("supervisor of Darjah 5")
        << 3 << "5" << QStringList{oldH, "5A", "5B"} << QStringList{oldH, "5A", "5B"}
        << QStringList{newH, "5A", "5B"};
    // 9Z has pupils but is not among the new classes, so the supervisor sees it as an old class
    // and has nowhere to move it: the new list is the heading alone. It also survives the refresh
    // here, which it does not at level 4.
    QTest::newRow("supervisor of Darjah 9")
        << 3 << "9" << QStringList{oldH, "9Z"} << QStringList{oldH, "9Z"} << QStringList{newH};
    // 6B has no pupils, so it can receive some but is not offered as an old class.
    QTest::newRow("supervisor of Darjah 6")
        << 3 << "6" << QStringList{oldH, "6A"} << QStringList{oldH, "6A"}
        << QStringList{newH, "6A", "6B"};
}

void TestPupils::groupChangeLists()
{
    QFETCH(int, level);
    QFETCH(QString, darjah);
    QFETCH(QStringList, oldOnCreate);
    QFETCH(QStringList, oldOnRefresh);
    QFETCH(QStringList, newClasses);
    login(level, {}, darjah);
    // Listed in code order whatever order they were stored in.
    QVERIFY(PupilSchool::addPupil(data(), QStringLiteral("MURID LEWAT"), QStringLiteral("1A"))
                .isValid());
    // Made after the late pupil is added, as create() reads the classes once and does not follow
    // later changes.
    GroupClassChange change(data(), m_context, m_messenger, m_cursor);
    change.create();
    QCOMPARE(change.oldClasses(), oldOnCreate);
    QCOMPARE(change.mappings(), QStringList({"//Mapping Kelas"}));
    QCOMPARE(change.newClasses(), newClasses);
    change.refresh();
    QCOMPARE(change.oldClasses(), oldOnRefresh);
    QCOMPARE(change.newClasses(), newClasses);
    // Filling and refreshing the lists is silent, also when a list holds only its heading.
    QVERIFY(m_messenger.entries().isEmpty());
}

void TestPupils::mappingLines()
{
    // The line shown in the list is also where the two codes are read from again, so mappingLine()
    // and the two functions below have to agree on its form.
    const QString line = GroupClassChange::mappingLine(QStringLiteral("1A"), QStringLiteral("2A"));
    QCOMPARE(line, QStringLiteral("1A <-------> 2A"));
    QCOMPARE(GroupClassChange::oldCodeOf(line), QStringLiteral("1A"));
    QCOMPARE(GroupClassChange::newCodeOf(line), QStringLiteral("2A"));
    // Sorted as text, not as numbers: "10" comes before "1A" because "0" sorts before the letters,
    // and before "6A" because the first characters decide.
    QStringList list{"6A", "//Kelas Asal", "1b", "1A", "10"};
    GroupClassChange::sortList(list);
    QCOMPARE(list, QStringList({"//Kelas Asal", "10", "1A", "1b", "6A"}));
}

// ---- individual change --------------------------------------------------------------------

void TestPupils::individualLoad_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("darjah");
    QTest::addColumn<int>("pupils");
    QTest::addColumn<QStringList>("codes");

    // The pick list at levels 4 and 5. It comes from a function that needs no database, as none is
    // open while the rows are being built.
    const QStringList all = PupilSchool::classCodes();
    QTest::newRow("supervisor of Darjah 2") << 3 << "2" << 6 << QStringList{"2A", "2B"};
    // 37 are the 35 pupils of 5A and the 2 of 5B.
    QTest::newRow("supervisor of Darjah 5") << 3 << "5" << 37 << QStringList{"5A", "5B"};
    // Darjah 2 is set here and must be ignored: from level 4 on all 88 pupils are listed.
    QTest::newRow("SU Peperiksaan") << 4 << "2" << 88 << all;
    QTest::newRow("Administrator") << 5 << "" << 88 << all;
}

void TestPupils::individualLoad()
{
    QFETCH(int, level);
    QFETCH(QString, darjah);
    QFETCH(int, pupils);
    QFETCH(QStringList, codes);
    login(level, {}, darjah);
    IndividualClassChange change(data(), m_context, m_messenger, m_cursor, m_progress);
    QVERIFY(change.load());
    QCOMPARE(change.rowCount(), pupils);
    QCOMPARE(change.pickList(), codes);
    // In the order Kelas, NamaMurid.
    for (int i = 1; i < change.rowCount(); ++i) {
        const auto& a = change.rows().at(i - 1);
        const auto& b = change.rows().at(i);
        // Compares neighbours by class first and by name within a class. Equal names are allowed,
        // since two pupils may share one.
        QVERIFY(a.kelas < b.kelas || (a.kelas == b.kelas && a.name <= b.name));
    }
    if (level == 3)
        for (const auto& row : change.rows())
            QVERIFY(row.kelas.startsWith(darjah));
    // A class is set only to a code of the pick list.
    QVERIFY(!change.setClass(0, QStringLiteral("9Z")));
    QVERIFY(!change.setClass(0, QStringLiteral("6C")));
    // 1A is a real class, but is accepted only if this user's pick list has it: refused for the
    // supervisors, allowed for levels 4 and 5.
    QCOMPARE(change.setClass(0, QStringLiteral("1A")), codes.contains(QStringLiteral("1A")));
    QVERIFY(change.setClass(0, codes.last()));
    QCOMPARE(change.rows().first().kelas, codes.last());
    // The first index past the end is refused even though the class is a valid choice.
    QVERIFY(!change.setClass(change.rowCount(), codes.last()));
    QCOMPARE(m_cursor.depth(), 0);
    // setClass() reports a refusal through its result alone, without a message box.
    QVERIFY(m_messenger.entries().isEmpty());
}

void TestPupils::individualWritesEveryPupil()
{
    QString error;
    QVERIFY2(PupilSchool::logUpdates(data(), &error), qPrintable(error));
    login(3, {}, QStringLiteral("2"));
    // Used instead of m_progress because this test needs the number of written pupils at each
    // part, and counters that start from zero.
    LoggingProgressFactory progress(data());
    IndividualClassChange change(data(), m_context, m_messenger, m_cursor, progress);
    QVERIFY(change.load());
    QCOMPARE(change.rowCount(), 6);
    // The keys in list order. The update log is compared with them below, so the order of writing
    // is checked and not just the number.
    QList<qlonglong> ids;
    for (const auto& row : change.rows())
        ids << row.id.toLongLong();

    // Unchanged: every listed pupil is still written once, and nothing changes.
    const QStringList before = PupilSchool::pupils(data());
    auto result = change.apply();
    QVERIFY(result.ok);
    // All six are counted, although no class was changed: the change writes its whole list and
    // does not look for differences.
    QCOMPARE(result.written, 6);
    QCOMPARE(PupilSchool::updateLog(data()), ids);
    QCOMPARE(PupilSchool::pupils(data()), before);
    QCOMPARE(progress.log.created, 1);
    QCOMPARE(progress.log.released, 1);
    QCOMPARE(progress.log.statuses, QStringList({"Sila tunggu.."}));
    QCOMPARE(progress.log.totalParts, 6);
    QCOMPARE(progress.log.parts, 6);
    QCOMPARE(progress.log.steps, 6); // the window may repaint before each pupil
    // The bar moves one part before each pupil is written.
    QCOMPARE(progress.log.writtenAtPart, QList<int>({0, 1, 2, 3, 4, 5}));
    QVERIFY(m_messenger.entries().isEmpty()); // no summary

    // Two pupils moved.
    QVERIFY(change.setClass(0, QStringLiteral("2B")));
    // The same object is applied a second time, so it can go on being used after a successful run.
    QVERIFY(change.setClass(5, QStringLiteral("2A")));
    const QVariant first = change.rows().at(0).id;
    const QVariant last = change.rows().at(5).id;
    const QString lastWas = change.rows().at(5).kelas;
    QVERIFY(lastWas == QLatin1String("2A") || lastWas == QLatin1String("2B"));
    result = change.apply();
    QVERIFY(result.ok);
    QCOMPARE(PupilSchool::classOf(data(), first), QStringLiteral("2B"));
    QCOMPARE(PupilSchool::classOf(data(), last), QStringLiteral("2A"));
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("2A")) +
                 PupilSchool::count(data(), QStringLiteral("2B")),
             6);
    // Six from the first run and six from the second, though only two pupils were given a class in
    // between.
    QCOMPARE(PupilSchool::updateLog(data()).size(), 12);
}

void TestPupils::individualStopsAtFailedUpdate()
{
    QString error;
    QVERIFY2(PupilSchool::logUpdates(data(), &error), qPrintable(error));
    login(3, {}, QStringLiteral("2"));
    LoggingProgressFactory progress(data());
    IndividualClassChange change(data(), m_context, m_messenger, m_cursor, progress);
    QVERIFY(change.load());
    // Gives all six the same target, so that the counts at the end tell the written rows from the
    // unwritten ones.
    for (int i = 0; i < change.rowCount(); ++i)
        QVERIFY(change.setClass(i, QStringLiteral("2B")));
    // The third pupil's update is refused.
    QVERIFY2(PupilSchool::refuseStatement(data(), QStringLiteral("update"), change.rows().at(2).id,
                                          &error),
             qPrintable(error));
    const auto result = change.apply();
    QVERIFY(!result.ok);
    // Rows 0 and 1 went through before the refusal. Unlike the group change there is no rollback
    // here, so the result has to say how far it got.
    QCOMPARE(result.written, 2);
    // The pupil who was refused counts among those not written: 6 - 2 = 4.
    QCOMPARE(m_messenger.entries(),
             QList({RecordingMessenger::error(
                 QStringLiteral("Gagal menulis kelas murid ke database.\rUbah kelas dihentikan: 2 "
                                "daripada 6 murid telah ditulis,\r4 murid lagi tidak ditulis."))}));
    // The first two stay written; the rest are not written.
    QCOMPARE(PupilSchool::updateLog(data()),
             QList<qlonglong>(
                 {change.rows().at(0).id.toLongLong(), change.rows().at(1).id.toLongLong()}));
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("2A")), 2); // rows 0 and 1 were in 2A
    // The two pupils who were in 2B already and the two just moved there. The failed row and those
    // after it keep the class they had.
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("2B")), 4);
    // One more than the number written, since the part for the third pupil is counted before the
    // write that fails.
    QCOMPARE(progress.log.parts, 3);
    QCOMPARE(progress.log.released, 1); // released before the message, on this path too
    QVERIFY(!Progress::running());
}

void TestPupils::individualFlowOkAndBatal()
{
    QString error;
    QVERIFY2(PupilSchool::logUpdates(data(), &error), qPrintable(error));
    // Darjah 6, where only 6A has pupils: the window gets three rows and two classes to choose
    // from.
    login(3, {}, QStringLiteral("6"));
    ScriptedPickers pickers;
    ScriptedPupilDialogs dialogs;
    AppServices s = services();
    PupilActions actions(s, pickers, dialogs);
    // Second in name order, so this is row 1, the row that the OK case below moves.
    const QVariant id = PupilSchool::idOf(data(), QStringLiteral("MURID 6A 02"));

    // Batal: nothing written.
    dialogs.nextIndividual([](IndividualClassChange& change) {
        change.setClass(0, QStringLiteral("6B"));
        // The result of the function stands for the button: false is Batal, true is OK.
        return false;
    });
    actions.changeClassIndividual();
    QVERIFY(PupilSchool::updateLog(data()).isEmpty());
    // The progress window belongs to the writing. A cancelled change must not even create one.
    QCOMPARE(m_progress.created, 0);

    // OK: the copy the window was given is written.
    int shown = -1;
    QStringList pickList;
    dialogs.nextIndividual([&](IndividualClassChange& change) {
        shown = change.rowCount();
        pickList = change.pickList();
        // Returns the result of setClass() as the button, so a refused class would act as Batal
        // and the checks below would fail.
        return change.setClass(1, QStringLiteral("6B"));
    });
    actions.changeClassIndividual();
    QCOMPARE(dialogs.calls, QStringList({"individual", "individual"}));
    QCOMPARE(shown, 3);
    QCOMPARE(pickList, QStringList({"6A", "6B"}));
    QCOMPARE(PupilSchool::classOf(data(), id), QStringLiteral("6B"));
    // Three writes for one moved pupil: the whole list is written through this flow as well.
    QCOMPARE(PupilSchool::updateLog(data()).size(), 3);
    QCOMPARE(m_progress.created, 1);
    QVERIFY(m_messenger.entries().isEmpty());
    QVERIFY(pickers.calls.isEmpty());
}

// ---- the other flows ----------------------------------------------------------------------

void TestPupils::editProfileFlow()
{
    ScriptedPickers pickers;
    ScriptedPupilDialogs dialogs;
    // A class teacher of 4B: the same login may change pupils in the first class opened below and
    // only look at them in the second.
    login(2, QStringLiteral("4B"));
    AppServices s = services();
    PupilActions actions(s, pickers, dialogs);

    // The class picker cancelled: no window.
    actions.editProfile();
    QCOMPARE(pickers.calls, QStringList({"anyClass"}));
    // Without a chosen class the flow ends right after the picker.
    QVERIFY(dialogs.calls.isEmpty());

    // 4B: the window shows its pupils; a change left pending is stored when it closes.
    pickers.nextClass(QStringLiteral("4B"));
    QStringList shown;
    dialogs.nextProfiles([&](PupilTable& table, PupilSearch& search) {
        for (int row = 0; row < table.rowCount(); ++row)
            shown << table.storedValue(row, QStringLiteral("NamaMurid")).toString();
        // Goes through the search the flow supplies, so its text can be carried into the next
        // window. It also makes SITI AMINAH the current pupil for the line after.
        search.run(table, m_messenger, [](const QString&, const QString&, const QString&) {
            return QStringLiteral("sit");
        });
        // Left unposted on purpose; storing it is up to the flow when the window closes.
        table.setValue(QStringLiteral("Alamat1"), QStringLiteral("NO 5 JALAN MAWAR"));
    });
    actions.editProfile();
    // The picked class is written into the login context, from which the pupil table takes its
    // filter and its rights.
    QCOMPARE(m_context.chosenClass, QStringLiteral("4B"));
    QCOMPARE(shown, QStringList({"ABU BAKAR BIN SALLEH", "AHMAD FAUZI BIN OMAR", "FARAH AHMAD",
                                 "SITI AMINAH"}));
    SqlResult r = SqlStatement::select(
        data(), QStringLiteral("select Alamat1 from murid$ where NamaMurid = ?"),
        {QStringLiteral("SITI AMINAH")});
    QCOMPARE(r.rows.text(0, QStringLiteral("Alamat1")), QStringLiteral("NO 5 JALAN MAWAR"));
    QCOMPARE(actions.search().remembered(), QStringLiteral("sit")); // kept for the next window
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));

    // 4A: browsing is allowed, changes are refused.
    pickers.nextClass(QStringLiteral("4A"));
    int rows = -1;
    QString proposed;
    dialogs.nextProfiles([&](PupilTable& table, PupilSearch& search) {
        rows = table.rowCount();
        // Answers with empty text, so this search neither moves nor forgets; it is here to catch
        // the proposal, which must be the text from the 4B window.
        search.run(table, m_messenger, [&](const QString&, const QString&, const QString& p) {
            proposed = p;
            return QString();
        });
        // Refused at the first field, so no editing starts.
        table.setValue(QStringLiteral("Alamat1"), QStringLiteral("NO 9"));
    });
    actions.editProfile();
    QCOMPARE(rows, 3);
    QCOMPARE(proposed, QStringLiteral("sit"));
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(kRefusal)}));
    // With nothing pending there is nothing that could keep the window from closing.
    QCOMPARE(dialogs.closeRefusals, 0);
}

void TestPupils::classSettingFlow()
{
    ScriptedPickers pickers;
    ScriptedPupilDialogs dialogs;
    AppServices s = services();
    PupilActions actions(s, pickers, dialogs);
    // The function plays the user of the class window. Its calls are not checked one by one; what
    // ends up in the class table decides.
    dialogs.nextClasses([](ClassTable& table) {
        table.insert();
        table.setValue(QStringLiteral("Kod"), QStringLiteral(" 3A"));
        table.setValue(QStringLiteral("Nama"), QStringLiteral("3 AMANAH"));
        table.post();
        // A second row left unstored when the window closes is dropped.
        table.insert();
        table.setValue(QStringLiteral("Kod"), QStringLiteral("3D"));
        // Code and name would both pass the rules, so the missing 3D below shows a dropped row and
        // not a refused one. The pupil table does the opposite and stores its pending row on
        // closing.
        table.setValue(QStringLiteral("Nama"), QStringLiteral("3 DEDIKASI"));
    });
    actions.classSetting();
    QCOMPARE(dialogs.calls, QStringList({"classes"}));
    const QStringList classes = PupilSchool::classes(data());
    QVERIFY(classes.contains(QStringLiteral("3A|3 AMANAH")));
    QVERIFY(!classes.contains(QStringLiteral("3D|3 DEDIKASI")));
    // The row is dropped without a question or a warning.
    QVERIFY(m_messenger.entries().isEmpty());
}

// Supplies main() and the Qt application object, then runs the slots of TestPupils. The moc
// include below is needed because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(TestPupils)
#include "tst_pupils.moc"
