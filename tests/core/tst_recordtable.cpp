// The shared record-editing table, its grid model, navigator and field bindings, on kelas$
// of an installed database.
#include "core/RecordTable.h"
#include "core/SqlStatement.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "ui/FieldBinding.h"
#include "ui/RecordNavigator.h"
#include "ui/RecordTableModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;
using State = RecordTable::State;

namespace {

// kelas$ keyed by its code, with every hook noted and each refusal switchable.
class ClassTable : public RecordTable
{
public:
    // Only settings are made here and nothing is read until open(), so a test can still set a
    // filter before the first read.
    ClassTable(Tdata& data, Messenger& messenger)
        : RecordTable(data, messenger, QStringLiteral("kelas$"))
    {
        // The key is a code the user types, so a test can change the key itself and check that the
        // row is still found.
        setKeyColumns({QStringLiteral("Kod")});
        // The engine numbers ID, so setValue refuses it and an edit never writes it.
        setReadOnlyColumns({QStringLiteral("ID")});
        // The row numbers in the tests rest on this order: with the four classes of openTable(),
        // 1A is row 0, 1B row 1, 2A row 2 and 3C row 3.
        setOrder({QStringLiteral("Kod")});
    }

    // Hooks in the order they were called. A hook notes itself before it answers, so one that
    // refuses is in the log too.
    QStringList log;
    // Filled by onPostError alone, so it stays empty when beforePost stops a post before the
    // engine sees it.
    QString engineError;
    // The switches are read when a hook runs, so a test may turn them on and off between two steps
    // on the same table.
    bool refuseInsert = false;
    bool refuseEdit = false;
    bool refusePost = false;
    bool refuseDelete = false;
    bool upperCaseOnPost = false;

protected:
    bool beforeInsert() override { return note("beforeInsert", refuseInsert); }
    // Setting the default here calls no beforeEdit and does not count as the user's change: the
    // script "i f" in hooksInOrder_data drops such a row without a post.
    void onNewRecord() override
    {
        log << QStringLiteral("onNewRecord");
        setValue(QStringLiteral("Nama"), QStringLiteral("BARU")); // a default for new rows
    }
    bool beforeEdit() override { return note("beforeEdit", refuseEdit); }
    bool beforePost() override
    {
        if (upperCaseOnPost)
            setValue(QStringLiteral("Nama"), text(QStringLiteral("Nama")).toUpper());
        return note("beforePost", refusePost);
    }
    bool beforeDelete() override { return note("beforeDelete", refuseDelete); }
    void afterPost() override { log << QStringLiteral("afterPost"); }
    // Keeps the engine's own words for the test, then lets the base class do its usual handling.
    // The user is expected to see just the general "Gagal menyimpan data.", not the text kept
    // here.
    void onPostError(const QString& error) override
    {
        log << QStringLiteral("onPostError");
        engineError = error;
        RecordTable::onPostError(error);
    }

private:
    // Answers true to let the step go on. The hook that refuses also tells the user why, as the
    // tests expect no other message: a refused post gives the one entry "Ditolak: beforePost".
    bool note(const char* hook, bool refuse)
    {
        log << QString::fromLatin1(hook);
        if (refuse)
            messenger().error(QStringLiteral("Ditolak: ") + QString::fromLatin1(hook));
        return !refuse;
    }
};

// The code as the table shows it now: while a row is edited this is what was typed, not what is
// stored. storedCodes() gives the other side.
QString kod(const RecordTable& t)
{
    return t.text(QStringLiteral("Kod"));
}

} // namespace

// The tests compare two views of the same rows: what the table or a widget shows, and what the
// database holds, read by the stored...() helpers with their own statements. Messages and
// questions go to a recording messenger, which also gives the answers set beforehand.
class TestRecordTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensInKeyOrder();
    void insertAndPost();
    void typingStartsEditingAndPostWritesIt();
    void cancelRestores_data();
    void cancelRestores();
    void movingWhileEditingPosts_data();
    void movingWhileEditingPosts();
    void refusedPostKeepsEditing_data();
    void refusedPostKeepsEditing();
    void changedKeyUpdatedByOriginalKey();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void refreshKeepsPosition();
    void filterWithBoundValue();
    void filterHoldsForWrites();
    void hooksInOrder_data();
    void hooksInOrder();
    void readOnlyAndBufferFields();
    void autoNumberedKeyFoundAfterInsert();
    void unusableSettingsRefused_data();
    void unusableSettingsRefused();

    void navigatorButtons_data();
    void navigatorButtons();
    void navigatorDeleteAsks();
    void gridShowsBufferAndEditsThroughTable();
    void gridSelectionFollowsCurrentRow();
    void bindingsShowAndStartEditing();

private:
    std::unique_ptr<ClassTable> openTable(bool withRows = true);
    void addClass(const QString& code, const QString& name);
    QStringList storedCodes();
    QString storedName(const QString& code);
    QVariant storedId(const QString& code);

    std::unique_ptr<TestDatabase> m_db;
    // Every table is given a reference to this one messenger. Being a member, it outlives the
    // tables, which are locals of the tests.
    RecordingMessenger m_messenger;
};

// Qt Test calls this before every test and again before every data row, so each case starts with
// an empty message list and a database of its own. Rows written by one case can't disturb the row
// numbers of the next.
void TestRecordTable::init()
{
    m_messenger.clear();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
}

// Runs after the test function has returned. Its tables, which work on this database, are
// destroyed by then.
void TestRecordTable::cleanup()
{
    m_db.reset();
}

// Writes past the record table, with no hook called and no open table told. That makes it fit both
// for the starting rows and for playing another workstation. A failed check here returns only from
// this helper: the test is marked as failed but runs on.
void TestRecordTable::addClass(const QString& code, const QString& name)
{
    const SqlResult r = SqlStatement::exec(
        m_db->data(), QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {code, name});
    QVERIFY2(r.ok, qPrintable(r.error));
}

// The rows go in out of order, so that a table showing 1A, 1B, 2A, 3C proves its sorting. QVERIFY
// can't be used in a function that returns a value, so a failed open is only warned about and
// shows up in the caller's checks.
std::unique_ptr<ClassTable> TestRecordTable::openTable(bool withRows)
{
    if (withRows) {
        addClass(QStringLiteral("2A"), QStringLiteral("DUA AMANAH"));
        addClass(QStringLiteral("1A"), QStringLiteral("SATU AMANAH"));
        addClass(QStringLiteral("3C"), QStringLiteral("TIGA CERDAS"));
        addClass(QStringLiteral("1B"), QStringLiteral("SATU BESTARI"));
    }
    auto t = std::make_unique<ClassTable>(m_db->data(), m_messenger);
    if (!t->open())
        qWarning("open failed: %s", qPrintable(t->lastError()));
    return t;
}

// Reads the database directly, so a row that is still being typed is not in the list.
QStringList TestRecordTable::storedCodes()
{
    const SqlResult r =
        SqlStatement::select(m_db->data(), QStringLiteral("select Kod from kelas$ order by Kod"));
    QStringList codes;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        codes << r.rows.text(i, QStringLiteral("Kod"));
    return codes;
}

// The marker "<tiada>" tells a missing row from a row whose name is empty.
QString TestRecordTable::storedName(const QString& code)
{
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select Nama from kelas$ where Kod = ?"), {code});
    return r.rows.isEmpty() ? QStringLiteral("<tiada>") : r.rows.text(0, QStringLiteral("Nama"));
}

// The engine picks the number, so the tests can't know it beforehand; they read it here and
// compare it with what the table shows.
QVariant TestRecordTable::storedId(const QString& code)
{
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID from kelas$ where Kod = ?"), {code});
    return r.rows.value(0, QStringLiteral("ID"));
}

void TestRecordTable::opensInKeyOrder()
{
    auto t = openTable();
    QCOMPARE(t->state(), State::Browse);
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(t->currentRow(), 0);
    QStringList seen;
    // The row is noted before moving, since the table opens on row 0. next() answers false on the
    // last row and stays there, which ends the loop after four codes.
    do
        seen << kod(*t);
    while (t->next());
    QCOMPARE(seen, QStringList({"1A", "1B", "2A", "3C"}));
    QVERIFY(t->isLast());
    QVERIFY(!t->next());
    QVERIFY(t->prior());
    QCOMPARE(kod(*t), QStringLiteral("2A"));
    QVERIFY(t->first());
    QVERIFY(!t->prior());
    QVERIFY(t->last());
    QCOMPARE(kod(*t), QStringLiteral("3C"));
    QVERIFY(t->goTo(1));
    QCOMPARE(kod(*t), QStringLiteral("1B"));
    // Four rows make 0 to 3 the valid range. A row outside it is refused without a message, and
    // the current row stays 1.
    QVERIFY(!t->goTo(4));
    QVERIFY(!t->goTo(-1));
    QCOMPARE(t->currentRow(), 1);
    QVERIFY(m_messenger.entries().isEmpty());
}

void TestRecordTable::insertAndPost()
{
    auto t = openTable();
    QVERIFY(t->goTo(1));
    QVERIFY(t->insert());
    QCOMPARE(t->state(), State::Insert);
    QCOMPARE(t->currentRow(), 4); // after the stored rows
    QCOMPARE(t->text(QStringLiteral("Kod")), QString());
    QCOMPARE(t->text(QStringLiteral("Nama")), QStringLiteral("BARU")); // from onNewRecord
    QVERIFY(t->setValue(QStringLiteral("Kod"), QStringLiteral("2B")));
    QVERIFY(t->setValue(QStringLiteral("Nama"), QStringLiteral("DUA BESTARI")));
    QVERIFY(!storedCodes().contains(QStringLiteral("2B"))); // nothing written before the post
    QVERIFY(t->post());
    QCOMPARE(t->state(), State::Browse);
    QCOMPARE(storedCodes(), QStringList({"1A", "1B", "2A", "2B", "3C"}));
    QCOMPARE(storedName(QStringLiteral("2B")), QStringLiteral("DUA BESTARI"));
    QVERIFY(!storedId(QStringLiteral("2B")).isNull()); // numbered by the engine
    // The new row is current, in its place in the order, with what the engine stored.
    QCOMPARE(t->rowCount(), 5);
    // While typed, the row was number 4, after the stored rows. Once posted and read in order, 2B
    // falls between 2A (row 2) and 3C, so it is row 3 and the table has followed it there.
    QCOMPARE(t->currentRow(), 3);
    QCOMPARE(kod(*t), QStringLiteral("2B"));
    // Compared as text, so only the number counts and not the type each read returns it in.
    QCOMPARE(t->value(QStringLiteral("ID")).toString(), storedId(QStringLiteral("2B")).toString());
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
}

void TestRecordTable::typingStartsEditingAndPostWritesIt()
{
    auto t = openTable();
    QVERIFY(t->goTo(1));
    // No edit() comes first: setting a value on a row that is only shown asks beforeEdit and opens
    // the edit by itself.
    QVERIFY(t->setValue(QStringLiteral("Nama"), QStringLiteral("SATU BIJAK")));
    QCOMPARE(t->state(), State::Edit);
    QCOMPARE(t->log, QStringList({"beforeEdit"}));
    QCOMPARE(t->text(QStringLiteral("Nama")), QStringLiteral("SATU BIJAK"));
    // Three places are told apart here: text() gives the typed value, storedValue() the row as
    // last read, and storedName() the database. Only the first has changed before the post.
    QCOMPARE(t->storedValue(1, QStringLiteral("Nama")).toString(), QStringLiteral("SATU BESTARI"));
    QCOMPARE(storedName(QStringLiteral("1B")), QStringLiteral("SATU BESTARI"));
    QVERIFY(t->post());
    QCOMPARE(t->state(), State::Browse);
    QCOMPARE(storedName(QStringLiteral("1B")), QStringLiteral("SATU BIJAK"));
    QCOMPARE(storedName(QStringLiteral("1A")), QStringLiteral("SATU AMANAH")); // only that row
    QCOMPARE(t->currentRow(), 1);
    QCOMPARE(t->text(QStringLiteral("Nama")), QStringLiteral("SATU BIJAK"));
}

void TestRecordTable::cancelRestores_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::newRow("edit") << false;
    QTest::newRow("insert") << true;
}

// Both cases start on row 2. The insert moves to a fifth row, so cancel() must drop that row and
// also return to row 2, while the edit only has to give up its typed values.
void TestRecordTable::cancelRestores()
{
    QFETCH(bool, inserting);
    auto t = openTable();
    QVERIFY(t->goTo(2));
    if (inserting)
        QVERIFY(t->insert());
    QVERIFY(t->setValue(QStringLiteral("Kod"), QStringLiteral("9Z")));
    QVERIFY(t->setValue(QStringLiteral("Nama"), QStringLiteral("BATAL")));
    t->cancel();
    QCOMPARE(t->state(), State::Browse);
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(t->currentRow(), 2);
    QCOMPARE(kod(*t), QStringLiteral("2A"));
    QCOMPARE(t->text(QStringLiteral("Nama")), QStringLiteral("DUA AMANAH"));
    QCOMPARE(storedCodes(), QStringList({"1A", "1B", "2A", "3C"}));
    QCOMPARE(storedName(QStringLiteral("2A")), QStringLiteral("DUA AMANAH"));
}

// The codes to land on are counted from 1B, row 1, where the edit is made. A refresh stays on that
// row, and an insert ends on a new row, whose code is still empty.
void TestRecordTable::movingWhileEditingPosts_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("landsOn");
    QTest::newRow("next") << "next"
                          << "2A";
    QTest::newRow("prior") << "prior"
                           << "1A";
    QTest::newRow("first") << "first"
                           << "1A";
    QTest::newRow("last") << "last"
                          << "3C";
    QTest::newRow("goTo") << "goTo3"
                          << "3C";
    QTest::newRow("insert") << "insert"
                            << "";
    QTest::newRow("refresh") << "refresh"
                             << "1B";
}

void TestRecordTable::movingWhileEditingPosts()
{
    QFETCH(QString, move);
    QFETCH(QString, landsOn);
    auto t = openTable();
    QVERIFY(t->goTo(1));
    QVERIFY(t->setValue(QStringLiteral("Nama"), QStringLiteral("DIUBAH")));
    bool moved = false;
    if (move == QLatin1String("next"))
        moved = t->next();
    else if (move == QLatin1String("prior"))
        moved = t->prior();
    else if (move == QLatin1String("first"))
        moved = t->first();
    else if (move == QLatin1String("last"))
        moved = t->last();
    else if (move == QLatin1String("goTo3"))
        moved = t->goTo(3);
    else if (move == QLatin1String("insert"))
        moved = t->insert();
    else
        moved = t->refresh();
    QVERIFY(moved);
    QCOMPARE(storedName(QStringLiteral("1B")), QStringLiteral("DIUBAH"));
    // Only the first three hooks are compared, because an insert adds beforeInsert and onNewRecord
    // after them. Their place shows that the open edit is posted before the new row begins.
    QCOMPARE(t->log.mid(0, 3), QStringList({"beforeEdit", "beforePost", "afterPost"}));
    QCOMPARE(kod(*t), landsOn);
    QCOMPARE(t->state(), move == QLatin1String("insert") ? State::Insert : State::Browse);
}

void TestRecordTable::refusedPostKeepsEditing_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("byHook");
    QTest::addColumn<QString>("code");
    // The codes keep the two kinds of refusal apart. "1C" and "4D" are free, so only the hook can
    // stop them; "1A" and "3C" are taken by other rows, so the post passes the hook and fails in
    // the engine.
    QTest::addColumn<QString>("message");
    // kelas$ has a unique index on Kod: a code that is taken is refused by the engine.
    QTest::newRow("hook, edit") << false << true << "1C"
                                << "Ditolak: beforePost";
    QTest::newRow("hook, insert") << true << true << "4D"
                                  << "Ditolak: beforePost";
    QTest::newRow("engine, edit") << false << false << "1A"
                                  << "Gagal menyimpan data.";
    QTest::newRow("engine, insert") << true << false << "3C"
                                    << "Gagal menyimpan data.";
}

void TestRecordTable::refusedPostKeepsEditing()
{
    QFETCH(bool, inserting);
    QFETCH(bool, byHook);
    QFETCH(QString, code);
    QFETCH(QString, message);
    auto t = openTable();
    QVERIFY(t->goTo(1));
    t->refusePost = byHook;
    if (inserting)
        QVERIFY(t->insert());
    QVERIFY(t->setValue(QStringLiteral("Kod"), code));
    QVERIFY(t->setValue(QStringLiteral("Nama"), QStringLiteral("DITAIP")));
    // Kept for the checks after the refusal: Edit on row 1, or Insert on row 4. A refused post may
    // change neither.
    const State editing = t->state();
    const int row = t->currentRow();

    QVERIFY(!t->post());
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(message)}));
    // onPostError belongs to failures of the engine. When beforePost refuses, nothing is sent, so
    // that hook is not called.
    QCOMPARE(t->log.contains(QStringLiteral("onPostError")), !byHook);
    QCOMPARE(t->engineError.isEmpty(), byHook); // the engine's words reach the hook
    // Still editing, with what was typed; nothing stored.
    QCOMPARE(t->state(), editing);
    QCOMPARE(t->currentRow(), row);
    QCOMPARE(kod(*t), code);
    QCOMPARE(t->text(QStringLiteral("Nama")), QStringLiteral("DITAIP"));
    QCOMPARE(storedCodes(), QStringList({"1A", "1B", "2A", "3C"}));
    QCOMPARE(storedName(QStringLiteral("1B")), QStringLiteral("SATU BESTARI"));

    // Moving away tries the post again and stays put when it is refused.
    m_messenger.clear();
    QVERIFY(!t->first());
    QVERIFY(!t->goTo(3));
    // Each of the two moves tried the post once and gave one message. The list was cleared before
    // them, so the message of the first post isn't counted.
    QCOMPARE(m_messenger.entries().size(), 2);
    QCOMPARE(t->state(), editing);
    QCOMPARE(t->currentRow(), row);
    QCOMPARE(kod(*t), code);

    // Once corrected, the same buffer is stored.
    t->refusePost = false;
    QVERIFY(t->setValue(QStringLiteral("Kod"), QStringLiteral("5E")));
    QVERIFY(t->post());
    QCOMPARE(storedName(QStringLiteral("5E")), QStringLiteral("DITAIP"));
    // An insert adds 5E and leaves 1B alone. An edit turns 1B into 5E, so the old code is gone.
    QCOMPARE(storedCodes().contains(QStringLiteral("1B")), inserting);
}

// The row must be looked up by the code it was read with. Looking for the typed "4B" would find no
// row, as the database still has it as "1B".
void TestRecordTable::changedKeyUpdatedByOriginalKey()
{
    auto t = openTable();
    const QVariant id = storedId(QStringLiteral("1B"));
    QVERIFY(t->goTo(1));
    QVERIFY(t->setValue(QStringLiteral("Kod"), QStringLiteral("4B")));
    QVERIFY(t->post());
    QCOMPARE(storedCodes(), QStringList({"1A", "2A", "3C", "4B"}));
    QCOMPARE(storedId(QStringLiteral("4B")), id); // the same row, not a new one
    QCOMPARE(storedName(QStringLiteral("4B")), QStringLiteral("SATU BESTARI"));
    QCOMPARE(kod(*t), QStringLiteral("4B")); // followed to its new place
    // The codes are now 1A, 2A, 3C, 4B: the row has moved from place 1 to place 3 and is still
    // current.
    QCOMPARE(t->currentRow(), 3);
}

void TestRecordTable::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("hookRefuses");
    QTest::addColumn<bool>("removed");
    QTest::newRow("cancelled") << int(Answer::Cancel) << false << false;
    QTest::newRow("confirmed") << int(Answer::Ok) << false << true;
    QTest::newRow("confirmed, hook refuses") << int(Answer::Ok) << true << false;
}

// Checks the order question, hook, delete. "Cancel" ends it before the hook is called, and a
// refusing hook ends it after the user has agreed; in both cases the row stays and stays current.
void TestRecordTable::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, hookRefuses);
    QFETCH(bool, removed);
    auto t = openTable();
    QVERIFY(t->goTo(1));
    t->refuseDelete = hookRefuses;
    m_messenger.setNextAnswer(Answer(answer));
    QCOMPARE(t->remove(), removed);
    // Only the first entry is compared, as a refusing hook adds its own message after the
    // question.
    QCOMPARE(m_messenger.entries().value(0),
             RecordingMessenger::okCancel(QStringLiteral("Hapus rekod ini?")));
    QCOMPARE(t->log.contains(QStringLiteral("beforeDelete")),
             answer == int(Answer::Ok)); // asked before the hook
    QCOMPARE(storedCodes().contains(QStringLiteral("1B")), !removed);
    // When 1B at row 1 is removed, 2A moves up from row 2 to row 1 and becomes current.
    QCOMPARE(t->rowCount(), removed ? 3 : 4);
    QCOMPARE(kod(*t),
             removed ? QStringLiteral("2A") : QStringLiteral("1B")); // the next row follows
}

void TestRecordTable::refreshKeepsPosition()
{
    auto t = openTable();
    QVERIFY(t->goTo(2));
    QCOMPARE(kod(*t), QStringLiteral("2A"));
    addClass(QStringLiteral("1C"), QStringLiteral("STESEN LAIN")); // another workstation
    QVERIFY(t->refresh());
    QCOMPARE(t->rowCount(), 5);
    QCOMPARE(kod(*t), QStringLiteral("2A"));
    // The position is kept by key, not by number: with 1C added the order is 1A, 1B, 1C, 2A, 3C,
    // so 2A went from row 2 to row 3.
    QCOMPARE(t->currentRow(), 3);
    // When the current row is gone, the row now at its place is current.
    QVERIFY(SqlStatement::exec(m_db->data(), QStringLiteral("delete from kelas$ where Kod = ?"),
                               {QStringLiteral("2A")})
                .ok);
    QVERIFY(t->refresh());
    // Without 2A the order is 1A, 1B, 1C, 3C. Row 3 still exists and now holds 3C.
    QCOMPARE(t->currentRow(), 3);
    QCOMPARE(kod(*t), QStringLiteral("3C"));
}

void TestRecordTable::filterWithBoundValue()
{
    addClass(QStringLiteral("1A"), QStringLiteral("SATU AMANAH"));
    addClass(QStringLiteral("2A"), QStringLiteral("DUA AMANAH"));
    // The name is shaped like SQL: pasted between quotes, it would end the text early and add a
    // condition that is true for every row. Bound, it matches this one row.
    addClass(QStringLiteral("1B"), QStringLiteral("SATU' OR 1=1 --"));
    ClassTable t(m_db->data(), m_messenger);
    t.setFilter(QStringLiteral("Kod like ?"), {QStringLiteral("1%")});
    QVERIFY(t.open());
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(kod(t), QStringLiteral("1A"));
    QVERIFY(t.next());
    QCOMPARE(kod(t), QStringLiteral("1B"));
    // A value is bound, never pasted: a quote in it is just text.
    t.setFilter(QStringLiteral("Nama = ?"), {QStringLiteral("SATU' OR 1=1 --")});
    QVERIFY(t.refresh());
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(kod(t), QStringLiteral("1B"));
}

// The filter counts for writing as well as for reading, so a row that another workstation has
// moved out of it can't be changed or deleted through this table, even while it is still shown.
void TestRecordTable::filterHoldsForWrites()
{
    auto t = openTable(true);
    t->setFilter(QStringLiteral("Nama <> ?"), {QStringLiteral("DITUTUP")});
    QVERIFY(t->refresh());
    QCOMPARE(t->rowCount(), 4);
    // Another workstation moves 1A outside the filter; this table still shows it.
    QVERIFY(SqlStatement::exec(m_db->data(),
                               QStringLiteral("update kelas$ set Nama = ? where Kod = ?"),
                               {QStringLiteral("DITUTUP"), QStringLiteral("1A")})
                .ok);
    // The current row is 1A, the first one. The table has not read it again since the other
    // workstation's update, so the edit starts normally and only the post finds no row to change.
    QVERIFY(t->setValue(QStringLiteral("Nama"), QStringLiteral("DIBUKA SEMULA")));
    QVERIFY(!t->post());
    QCOMPARE(m_messenger.entries(),
             QList({RecordingMessenger::error(QStringLiteral("Gagal menyimpan data."))}));
    QCOMPARE(storedName(QStringLiteral("1A")), QStringLiteral("DITUTUP"));
    // The refused post left the edit open, so it is dropped before the delete is tried.
    t->cancel();
    m_messenger.setNextAnswer(Answer::Ok);
    QVERIFY(t->remove()); // the delete finds no row inside the filter: nothing goes
    QVERIFY(storedCodes().contains(QStringLiteral("1A")));
    // A post that finds no row is reported as an error, but a delete that finds none succeeds. 1A
    // leaves the table's view, which goes from 4 rows to 3, and stays in the database.
    QCOMPARE(t->rowCount(), 3);
}

void TestRecordTable::hooksInOrder_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("hooks");
    // The state travels as an int, which a data column takes without a type being registered for
    // it.
    QTest::addColumn<int>("endState");
    // Steps: i = insert, e = edit, k:X = set Kod, n:X = set Nama, p = post, c = cancel,
    // f / l = first / last row, d = delete (answered OK), x = refuse the hooks of the next step.
    QTest::newRow("insert, post") << "i k:4D p"
                                  << QStringList{"beforeInsert", "onNewRecord", "beforePost",
                                                 "afterPost"}
                                  << int(State::Browse);
    QTest::newRow("typing, post") << "n:X p" << QStringList{"beforeEdit", "beforePost", "afterPost"}
                                  << int(State::Browse);
    // An explicit post runs its hooks even when nothing was typed. Only moving away, as in "e l"
    // below, drops an untouched edit without them.
    QTest::newRow("edit, post unchanged")
        << "e p" << QStringList{"beforeEdit", "beforePost", "afterPost"} << int(State::Browse);
    QTest::newRow("insert refused") << "x i" << QStringList{"beforeInsert"} << int(State::Browse);
    QTest::newRow("edit refused") << "x e" << QStringList{"beforeEdit"} << int(State::Browse);
    QTest::newRow("typing refused") << "x n:X" << QStringList{"beforeEdit"} << int(State::Browse);
    QTest::newRow("post refused by engine")
        << "i k:1A p" << QStringList{"beforeInsert", "onNewRecord", "beforePost", "onPostError"}
        << int(State::Insert);
    QTest::newRow("delete") << "d" << QStringList{"beforeDelete"} << int(State::Browse);
    QTest::newRow("cancel calls nothing")
        << "n:X c" << QStringList{"beforeEdit"} << int(State::Browse);
    QTest::newRow("untouched new row dropped on moving")
        << "i f" << QStringList{"beforeInsert", "onNewRecord"} << int(State::Browse);
    QTest::newRow("untouched edit dropped on moving")
        << "e l" << QStringList{"beforeEdit"} << int(State::Browse);
    // The typed name makes the edit worth keeping, so the insert first posts it. Its hooks come
    // after the whole set for the edit.
    QTest::newRow("insert while editing posts first")
        << "n:X i"
        << QStringList{"beforeEdit", "beforePost", "afterPost", "beforeInsert", "onNewRecord"}
        << int(State::Insert);
}

void TestRecordTable::hooksInOrder()
{
    QFETCH(QString, script);
    QFETCH(QStringList, hooks);
    QFETCH(int, endState);
    auto t = openTable();
    bool refuseNext = false;
    for (const QString& step : script.split(QLatin1Char(' '))) {
        // All switches are set anew for each step, so an "x" lasts for one step only. In "x i" the
        // first step leaves them off and sets refuseNext; the second turns them on and clears it
        // again, and the insert is refused.
        t->refuseInsert = t->refuseEdit = t->refusePost = t->refuseDelete = refuseNext;
        refuseNext = false;
        if (step == QLatin1String("x"))
            refuseNext = true;
        else if (step == QLatin1String("i"))
            t->insert();
        else if (step == QLatin1String("e"))
            t->edit();
        else if (step == QLatin1String("p"))
            t->post();
        else if (step == QLatin1String("c"))
            t->cancel();
        else if (step == QLatin1String("f"))
            t->first();
        else if (step == QLatin1String("l"))
            t->last();
        else if (step == QLatin1String("d")) {
            m_messenger.setNextAnswer(Answer::Ok);
            t->remove();
        } else if (step.startsWith(QLatin1String("k:")))
            t->setValue(QStringLiteral("Kod"), step.mid(2));
        else if (step.startsWith(QLatin1String("n:")))
            t->setValue(QStringLiteral("Nama"), step.mid(2));
    }
    QCOMPARE(t->log, hooks);
    QCOMPARE(int(t->state()), endState);
    // Just the codes are compared. "n:X i" has neither letter, yet the insert posts the new name;
    // the four codes stay as they were.
    if (!script.contains(QLatin1Char('p')) && !script.contains(QLatin1Char('d')))
        QCOMPARE(storedCodes(), QStringList({"1A", "1B", "2A", "3C"})); // nothing was written
}

// A buffer field lives in the table's edit buffer only. It can be set and read like a column and
// opens an edit, but it has no place in the list of columns or in the database.
void TestRecordTable::readOnlyAndBufferFields()
{
    auto t = openTable();
    t->addBufferField(QStringLiteral("Catatan"));
    QVERIFY(t->refresh());
    const QVariant id = storedId(QStringLiteral("1A"));
    // The refusal comes before an edit is opened, so the table is still in Browse afterwards. The
    // same goes for a name the table doesn't know.
    QVERIFY(!t->setValue(QStringLiteral("ID"), 999)); // never written
    QCOMPARE(t->state(), State::Browse);
    QVERIFY(!t->setValue(QStringLiteral("TiadaMedan"), 1));
    QVERIFY(t->setValue(QStringLiteral("Catatan"), QStringLiteral("nota")));
    QCOMPARE(t->state(), State::Edit);
    QCOMPARE(t->text(QStringLiteral("Catatan")), QStringLiteral("nota"));
    QVERIFY(!t->fieldNames().contains(QStringLiteral("Catatan"), Qt::CaseInsensitive));
    QVERIFY(t->setValue(QStringLiteral("Nama"), QStringLiteral("SATU AMAN")));
    QVERIFY(t->next()); // posts: the buffer field is not a column, so it is not written
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    QCOMPARE(storedName(QStringLiteral("1A")), QStringLiteral("SATU AMAN"));
    QCOMPARE(storedId(QStringLiteral("1A")), id);
    QVERIFY(t->prior());
    QCOMPARE(t->value(QStringLiteral("Catatan")), QVariant()); // empty whenever a row is shown
    QVERIFY(t->isHidden(QStringLiteral("Catatan")) == false);
}

// With ID as key, a new row has no key until the engine gives it one. To find the row again after
// the post, the table must learn that number, as neither the user nor the test can supply it.
void TestRecordTable::autoNumberedKeyFoundAfterInsert()
{
    addClass(QStringLiteral("1A"), QStringLiteral("SATU AMANAH"));
    RecordTable t(m_db->data(), m_messenger, QStringLiteral("kelas$"));
    t.setKeyColumns({QStringLiteral("ID")});
    t.setReadOnlyColumns({QStringLiteral("ID")});
    t.setOrder({QStringLiteral("ID")});
    QVERIFY(t.open());
    QVERIFY(t.insert());
    QVERIFY(t.setValue(QStringLiteral("Kod"), QStringLiteral("0Z")));
    QVERIFY2(t.post(), qPrintable(t.lastError()));
    QCOMPARE(t.rowCount(), 2);
    // Sorted by number the new row comes second, although the code "0Z" would sort before "1A". It
    // is current all the same.
    QCOMPARE(kod(t), QStringLiteral("0Z"));
    QCOMPARE(t.value(QStringLiteral("ID")).toString(), storedId(QStringLiteral("0Z")).toString());
    // An update of a row whose key is the number.
    QVERIFY(t.setValue(QStringLiteral("Nama"), QStringLiteral("SIFAR")));
    // Moving to the first row posts the name typed in 0Z. The checks below make sure it went to
    // that row and not to 1A, where the table now stands.
    QVERIFY(t.first());
    QCOMPARE(storedName(QStringLiteral("0Z")), QStringLiteral("SIFAR"));
    QCOMPARE(storedName(QStringLiteral("1A")), QStringLiteral("SATU AMANAH"));
}

void TestRecordTable::unusableSettingsRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("columns");
    // The name carries a second statement. The table must refuse it whole, and the test checks at
    // the end that murid$ is still there.
    QTest::newRow("not a fixed table")
        << "kelas$; drop table murid$" << QStringList{"Kod"} << QStringList{};
    QTest::newRow("no key") << "kelas$" << QStringList{} << QStringList{};
    QTest::newRow("column that is no name")
        << "kelas$" << QStringList{"Kod"} << QStringList{"Kod", "1 as x"};
    // ID is the key but not among the columns read, so the table could not tell which row to
    // update or delete.
    QTest::newRow("key not read") << "kelas$" << QStringList{"ID"} << QStringList{"Kod", "Nama"};
}

void TestRecordTable::unusableSettingsRefused()
{
    QFETCH(QString, table);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, columns);
    RecordTable t(m_db->data(), m_messenger, table);
    t.setKeyColumns(keys);
    t.setColumns(columns);
    QVERIFY(!t.open());
    QVERIFY(!t.isOpen());
    QVERIFY(!t.lastError().isEmpty());
    // The user sees one general message; the reason is left to lastError().
    QCOMPARE(m_messenger.entries(),
             QList({RecordingMessenger::error(QStringLiteral("Gagal membaca data."))}));
    QVERIFY(!t.insert());
    QVERIFY(m_db->data().tableExists(QStringLiteral("murid$")));
}

// ---- the widgets -----------------------------------------------------------------------

void TestRecordTable::navigatorButtons_data()
{
    // Buttons in order: first, prior, next, last, insert, delete, edit, post, cancel, refresh.
    QTest::addColumn<QString>("situation");
    // One digit for each button in the order above, 1 for enabled. "0011111001" on the first row
    // means: no first or prior; next, last, insert, delete and edit on; no post or cancel; refresh
    // on.
    QTest::addColumn<QString>("enabled");
    QTest::newRow("first row") << "first"
                               << "0011111001";
    QTest::newRow("middle row") << "middle"
                                << "1111111001";
    QTest::newRow("last row") << "last"
                              << "1100111001";
    // Moving and inserting stay on during an edit, as they post it first. Delete, edit and refresh
    // are off, and post and cancel are on.
    QTest::newRow("editing") << "editing"
                             << "1111100110";
    // The new row stands after the stored ones, so only first and prior lead anywhere. A second
    // insert is off as well.
    QTest::newRow("inserting") << "inserting"
                               << "1100000110";
    QTest::newRow("empty table") << "empty"
                                 << "0000100001";
    QTest::newRow("not open") << "closed"
                              << "0000000000";
}

void TestRecordTable::navigatorButtons()
{
    QFETCH(QString, situation);
    QFETCH(QString, enabled);
    auto t = openTable(situation != QLatin1String("empty"));
    // The navigator is made before the table is brought into the situation, so its buttons have to
    // follow the table's changes by themselves.
    RecordNavigator nav(*t);
    if (situation == QLatin1String("middle")) {
        t->goTo(1);
    } else if (situation == QLatin1String("last")) {
        t->last();
    } else if (situation == QLatin1String("editing")) {
        t->goTo(1);
        t->setValue(QStringLiteral("Nama"), QStringLiteral("X"));
    } else if (situation == QLatin1String("inserting")) {
        t->insert();
    } else if (situation == QLatin1String("closed")) {
        t->close();
    }
    // Gathering all states in one string lets a failure show the whole row of buttons at once.
    QString seen;
    for (int i = 0; i < RecordNavigator::buttonCount; ++i)
        seen += nav.button(RecordNavigator::Button(i))->isEnabled() ? QLatin1Char('1')
                                                                    : QLatin1Char('0');
    QCOMPARE(seen, enabled);

    const QStringList tips{"Pertama", "Sebelum", "Seterusnya", "Akhir", "Tambah",
                           "Hapus",   "Ubah",    "Simpan",     "Batal", "Muat semula"};
    for (int i = 0; i < RecordNavigator::buttonCount; ++i)
        QCOMPARE(nav.button(RecordNavigator::Button(i))->toolTip(), tips.at(i));
}

void TestRecordTable::navigatorDeleteAsks()
{
    auto t = openTable();
    RecordNavigator nav(*t);
    QToolButton* del = nav.button(RecordNavigator::Button::Delete);
    // An answer is set before each click, because the delete asks during the click and the code
    // goes on with what it gets.
    m_messenger.setNextAnswer(Answer::Cancel);
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(m_messenger.entries(),
             QList({RecordingMessenger::okCancel(QStringLiteral("Hapus rekod ini?"))}));
    QCOMPARE(storedCodes().size(), 4);
    m_messenger.setNextAnswer(Answer::Ok);
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(storedCodes(), QStringList({"1B", "2A", "3C"}));

    // Insert, then post through the buttons.
    QTest::mouseClick(nav.button(RecordNavigator::Button::Insert), Qt::LeftButton);
    QCOMPARE(t->state(), State::Insert);
    QVERIFY(nav.button(RecordNavigator::Button::Post)->isEnabled());
    t->setValue(QStringLiteral("Kod"), QStringLiteral("6F"));
    QTest::mouseClick(nav.button(RecordNavigator::Button::Post), Qt::LeftButton);
    QCOMPARE(t->state(), State::Browse);
    QVERIFY(storedCodes().contains(QStringLiteral("6F")));
    QVERIFY(!nav.button(RecordNavigator::Button::Post)->isEnabled());
}

void TestRecordTable::gridShowsBufferAndEditsThroughTable()
{
    auto t = openTable();
    RecordTableModel model(*t);
    // The third value makes a column read-only: Kod can't be edited in the grid, Nama can. The
    // table itself would accept a change of either.
    model.setColumns({{QStringLiteral("Kod"), QStringLiteral("Kod Kelas"), true},
                      {QStringLiteral("Nama"), QStringLiteral("Nama Kelas"), false}});
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nama Kelas"));
    QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("2A"));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("9Z")));
    QCOMPARE(t->state(), State::Browse);

    // A cell edit in another row moves there and starts editing through the table's hooks.
    QVERIFY(model.setData(model.index(2, 1), QStringLiteral("DUA ALIF")));
    // The table moves to the cell's row before the value is set. A grid edit thus follows the same
    // rules as typing in a field, beforeEdit included.
    QCOMPARE(t->currentRow(), 2);
    QCOMPARE(t->state(), State::Edit);
    QCOMPARE(t->log, QStringList({"beforeEdit"}));
    QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("DUA ALIF"));
    QCOMPARE(storedName(QStringLiteral("2A")), QStringLiteral("DUA AMANAH"));
    t->cancel();
    QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("DUA AMANAH"));

    // A new row shows at the end while it is typed.
    QVERIFY(t->insert());
    // The row being typed counts as a fifth row, number 4, and the grid shows its values from the
    // buffer. After the post there are still five rows, but "0A" now sorts first.
    QCOMPARE(model.rowCount(), 5);
    t->setValue(QStringLiteral("Kod"), QStringLiteral("0A"));
    QCOMPARE(model.data(model.index(4, 0)).toString(), QStringLiteral("0A"));
    QVERIFY(t->post());
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("0A"));

    // Hidden columns stay out of a grid that shows every column.
    RecordTableModel all(*t);
    // Set after the model was made, and the model follows: without ID, Kod and Nama are left.
    t->setHiddenColumns({QStringLiteral("ID")});
    QCOMPARE(all.columnCount(), 2);
    // Compared in lower case, so the test doesn't depend on how the column's name is written in
    // the database.
    QCOMPARE(all.fieldAt(0).toLower(), QStringLiteral("kod"));

    // Overrides the setting of the single columns: Nama, editable above, no longer is.
    model.setReadOnly(true);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
}

void TestRecordTable::gridSelectionFollowsCurrentRow()
{
    auto t = openTable();
    RecordTableModel model(*t);
    QTableView view;
    model.attachView(&view);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.selectionModel()->currentIndex().row(), 0);
    QVERIFY(t->last());
    QCOMPARE(view.selectionModel()->currentIndex().row(), 3);

    // Choosing a row in the grid makes it current.
    view.selectionModel()->setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    // The grid's choice may reach the table only after a turn of the event loop, so the check is
    // repeated until it holds or the time runs out.
    QTRY_COMPARE(t->currentRow(), 1);

    // While an edit is refused, the grid goes back to the edited row.
    t->refusePost = true;
    QVERIFY(t->setValue(QStringLiteral("Nama"), QStringLiteral("X")));
    // The grid has already gone to row 2 when the table tries to post row 1 and is refused. The
    // selection must then be put back, or the grid would mark another row than the one being
    // edited.
    view.selectionModel()->setCurrentIndex(model.index(2, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    QTRY_COMPARE(m_messenger.entries().size(), 1);
    QTRY_COMPARE(view.selectionModel()->currentIndex().row(), 1);
    QCOMPARE(t->currentRow(), 1);
    QCOMPARE(t->state(), State::Edit);
}

void TestRecordTable::bindingsShowAndStartEditing()
{
    auto t = openTable();
    QLineEdit edit;
    QComboBox combo;
    // The list holds every code in the table, so each stored row has an item to show.
    combo.addItems(
        {QStringLiteral("1A"), QStringLiteral("1B"), QStringLiteral("2A"), QStringLiteral("3C")});
    FieldBinding::bind(&edit, *t, QStringLiteral("Nama"));
    FieldBinding::bind(&combo, *t, QStringLiteral("Kod"));
    QCOMPARE(edit.text(), QStringLiteral("SATU AMANAH"));
    QCOMPARE(combo.currentText(), QStringLiteral("1A"));
    QVERIFY(t->next());
    QCOMPARE(edit.text(), QStringLiteral("SATU BESTARI"));
    QCOMPARE(combo.currentText(), QStringLiteral("1B"));

    // Typing starts editing; the cursor stays where it is typed.
    edit.setFocus();
    // Four is just after "SATU". The typed X must leave the cursor at 5; if the binding wrote the
    // whole text back after a key, setText would send the cursor to the end.
    edit.setCursorPosition(4);
    QTest::keyClicks(&edit, QStringLiteral("X"));
    QCOMPARE(t->state(), State::Edit);
    QCOMPARE(t->text(QStringLiteral("Nama")), QStringLiteral("SATUX BESTARI"));
    QCOMPARE(edit.cursorPosition(), 5);
    t->cancel();
    QCOMPARE(edit.text(), QStringLiteral("SATU BESTARI"));

    // A refused edit puts the stored value back.
    t->refuseEdit = true;
    // The key does reach the field first. When beforeEdit refuses, the binding has to put the text
    // back, or the field would show a value the table doesn't hold.
    QTest::keyClicks(&edit, QStringLiteral("Y"));
    QCOMPARE(t->state(), State::Browse);
    QCOMPARE(edit.text(), QStringLiteral("SATU BESTARI"));
    t->refuseEdit = false;

    // Choosing an item sets the field.
    combo.setCurrentIndex(3); // as a user's choice does it
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it by hand.
    Q_EMIT combo.activated(3);
    QCOMPARE(t->state(), State::Edit);
    QCOMPARE(kod(*t), QStringLiteral("3C"));
    t->cancel();
    QCOMPARE(combo.currentText(), QStringLiteral("1B"));
    // A new row shows empty fields.
    QVERIFY(t->insert());
    // The new row's code is empty and no item matches it, so the box shows no choice. The name
    // field shows the default from onNewRecord.
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(edit.text(), QStringLiteral("BARU"));
}

// The widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestRecordTable)
#include "tst_recordtable.moc"
