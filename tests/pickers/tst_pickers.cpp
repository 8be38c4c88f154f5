// The pickers of tests, exam levels, classes, subjects and the pupils' sort order: what each
// offers (narrowed by access level), its messages, the items it remembers, and what the
// program's pickers write into the login context.
#include "core/LoginContext.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ResultStateStore.h"
#include "pickers/ClassChoices.h"
#include "pickers/PickerRules.h"
#include "pickers/SortOrderChoices.h"
#include "pickers/SubjectChoices.h"
#include "pickers/TestChoices.h"
#include "pickers/widgets/ProgramPickers.h"
#include "pickers/widgets/TfrmPilihKelas.h"
#include "pickers/widgets/TfrmPilihKelasEx.h"
#include "pickers/widgets/TfrmPilihKelasGroup.h"
#include "pickers/widgets/TfrmPilihKelasKelas.h"
#include "pickers/widgets/TfrmPilihMataPelajaran.h"
#include "pickers/widgets/TfrmPilihMPelEx.h"
#include "pickers/widgets/TfrmPilihPeringkat.h"
#include "pickers/widgets/TfrmPilihSatuMataPelajaran.h"
#include "pickers/widgets/TfrmPilihSusunanLimited.h"
#include "pickers/widgets/TfrmPilihUjian.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "testfiles/TestTableDdl.h"

#include <functional>
#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;
using Steps = QList<QPair<int, QString>>;

// QVariant must know these types before a table of cases can carry them through addColumn() and
// QFETCH. One step is a pair of list number, counted from 0, and the text chosen in that list.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(markora::SortKey)

namespace {

// Texts exactly as the pickers show them: code, " - ", name. initTestCase() splits the same
// constants to fill the tables, so expected and installed data cannot drift apart. The first digit
// of the code is what a Darjah narrows by: Darjah 4 leaves 4A, 4B and 4C.
const QString c3A = QStringLiteral("3A - 3 AMANAH");
const QString c4A = QStringLiteral("4A - 4 AMANAH");
const QString c4B = QStringLiteral("4B - 4 BESTARI");
const QString c4C = QStringLiteral("4C - 4 CEMERLANG");
const QString c5A = QStringLiteral("5A - 5 AMANAH");
const QString c6A = QStringLiteral("6A - 6 AMANAH");
// Subject codes have two digits, so the name begins at position 5. initTestCase() depends on that
// when it cuts these texts with mid(5).
const QString s01 = QStringLiteral("01 - BAHASA MELAYU");
const QString s02 = QStringLiteral("02 - BAHASA INGGERIS");
const QString s03 = QStringLiteral("03 - SAINS");
const QString s05 = QStringLiteral("05 - MATEMATIK");

// The four sort texts, declared in the order the first list offers them. sortListsCascade()
// compares against that order.
const QString kelas = QStringLiteral("Kelas");
const QString lelaki = QStringLiteral("Jantina (L dahulu)");
const QString perempuan = QStringLiteral("Jantina (P dahulu)");
const QString nama = QStringLiteral("Nama");

// The class matters for level 2, which is narrowed to its own class, and the Darjah for level 3.
// The tables below also pass them with other levels to show that they are ignored there.
LoginContext user(int level, const QString& userClass = {}, const QString& darjah = {})
{
    LoginContext c;
    c.loginName = QStringLiteral("guru");
    c.accessLevel = accessLevelFrom(level);
    c.userClass = userClass;
    c.userDarjah = darjah;
    return c;
}

// Every field, so that a comparison shows which one changed.
QStringList fieldsOf(const LoginContext& c)
{
    // A missing exam level is written as 0, which differs from the numbers 1 and 2 used by the
    // tests, so setting or clearing the level shows up as a changed text.
    return {c.loginName,
            QString::number(toInt(c.accessLevel)),
            c.userClass,
            c.userDarjah,
            c.chosenClass,
            c.currentTest,
            c.currentTestDescription,
            QString::number(c.examLevel ? examLevelNumber(*c.examLevel) : 0),
            c.chosenSubject};
}

// A context with something in every field, to see which ones a picker writes.
LoginContext filledContext()
{
    // Class 9Z and subject 99 are not installed and LAMA is not the description of PAT2024, so a
    // picker that wrote its choice here would leave a visible change. The test itself is a real
    // one, because the pickers of a test's classes and subjects need a table to read from.
    LoginContext c = user(5);
    c.chosenClass = QStringLiteral("9Z");
    c.currentTest = QStringLiteral("PAT2024");
    c.currentTestDescription = QStringLiteral("LAMA");
    c.examLevel = ExamLevel::SchoolTest;
    c.chosenSubject = QStringLiteral("99");
    return c;
}

// Gives null when the dialog has no button of that name. singleSubjectWindow() and
// cancelChangesNothing() use this to tell that a window has no "Batal".
QPushButton* button(QDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

QListWidget* checkList(QDialog& dialog)
{
    return dialog.findChild<QListWidget*>(QStringLiteral("lstPilihan"));
}

// Items are found by the code kept in their user role and not by their text. A code that is not in
// the list ticks nothing and raises no error, which confirmedPickersReturn() uses to press OK on
// an unticked list.
void tick(QDialog& dialog, const QString& code, bool ticked = true)
{
    QListWidget* list = checkList(dialog);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == code)
            list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// The items the expected texts of a table of cases stand for: the code is written first,
// before " - ".
QList<ChoiceItem> expectedItems(const QStringList& texts)
{
    // The part before the first " - " becomes the code and the whole text is kept: "07 - " gives
    // code 07 with the text unchanged.
    QList<ChoiceItem> out;
    for (const QString& text : texts)
        out << ChoiceItem{text.section(QStringLiteral(" - "), 0, 0), text};
    return out;
}

} // namespace

// The database is built once and shared by the tests, so a test that deletes rows must do it
// inside a ScopedTransaction that it leaves uncommitted. Pickers, windows and contexts are created
// afresh in each test, and the messenger is emptied in between.
class PickerTests : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the first test; if it fails, the tests do not run.
    void initTestCase();
    // Qt Test runs this before each test function, and again before each row of its table of
    // cases.
    void init();

    // Rules without windows.
    void itemCode_data();
    void itemCode();
    void tickedCodes_data();
    void tickedCodes();
    void initialRow_data();
    void initialRow();
    void testRegistry();
    void testInfoText_data();
    void testInfoText();
    void classChoices_data();
    void classChoices();
    void subjectChoices_data();
    void subjectChoices();
    void sortOrder_data();
    void sortOrder();
    void sortListsCascade();

    // The windows.
    void emptyLists_data();
    void emptyLists();
    void testPickerPreselects_data();
    void testPickerPreselects();
    void testPickerFollowsSelection();
    void examLevelPicker_data();
    void examLevelPicker();
    void classPickerPreselects_data();
    void classPickerPreselects();
    void checkListAllBox();
    void nothingTicked_data();
    void nothingTicked();
    void subjectListFromTicks();
    void singleSubjectWindow();
    void sortWindow();

    // The program's pickers.
    void rememberedIndexes_data();
    void rememberedIndexes();
    void classBeyondNarrowedList();
    void confirmedPickersReturn();
    void cancelChangesNothing_data();
    void cancelChangesNothing();

private:
    // Builds a window directly, without ProgramPickers, so that a test can see which behaviour
    // belongs to the window and which to the picker around it.
    std::unique_ptr<QDialog> window(const QString& name, const LoginContext& context);
    bool exec(const QString& sql, const QVariantList& values = {});

    // Created in initTestCase(), because a failure to set it up can be reported there, which a
    // constructor could not do.
    std::unique_ptr<TestDatabase> m_db;
    RecordingMessenger m_messenger;
};

// Logs the statement with the database's error and gives false, so that a QVERIFY around the call
// stops the test with the cause already in the log.
bool PickerTests::exec(const QString& sql, const QVariantList& values)
{
    const SqlResult r = SqlStatement::exec(m_db->data(), sql, values);
    if (!r)
        qWarning("%s: %s", qPrintable(sql), qPrintable(r.error));
    return r.ok;
}

void PickerTests::initTestCase()
{
    // The rows below go in out of order on purpose: classes start with 5A, subjects with 05 and
    // tests with UPSR2024. The sorted lists expected later therefore cannot come from insertion
    // order.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    Tdata& data = m_db->data();

    // Classes 3A and 4C have no pupils; only pupils of 4A and 5A sit the test PAT2024.
    for (const QString& item : {c5A, c3A, c4B, c6A, c4A, c4C})
        QVERIFY(exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                     {PickerRules::codeOf(item), item.section(QStringLiteral(" - "), 1)}));
    // Name, class code and gender. 4A has two pupils, so a list of classes with pupils must still
    // show it once.
    const QList<QStringList> pupils = {
        {"ALI BIN ABU", "4A", "LELAKI"}, {"SITI AMINAH", "4A", "PEREMPUAN"},
        {"CHONG WEI", "4B", "LELAKI"},   {"DEVI A/P RAJU", "5A", "PEREMPUAN"},
        {"AHMAD FAUZI", "6A", "LELAKI"},
    };
    // Numbers the birth certificates SIJIL1 to SIJIL5, so that no two pupils share one.
    int n = 0;
    for (const QStringList& p : pupils)
        QVERIFY(exec(
            QStringLiteral(
                "insert into murid$ (NamaMurid, NoSijilLahir, Kelas, Jantina) values (?, ?, ?, ?)"),
            {p[0], QStringLiteral("SIJIL%1").arg(++n), p[1], p[2]}));
    // For "05 - MATEMATIK" the short name becomes MAT, three characters from position 5, and the
    // full name MATEMATIK.
    for (const QString& item : {s05, s01, s03, s02})
        QVERIFY(
            exec(QStringLiteral("insert into matapelajaran$ (Kod, Ringkas, MataPelajaran, "
                                "AmbilKira) values (?, ?, ?, ?)"),
                 {PickerRules::codeOf(item), item.mid(5, 3), item.mid(5), QStringLiteral("Ya")}));
    // Level 2 is the real examination and level 1 the school test, as testInfoText() reads them
    // back.
    QVERIFY(exec(
        QStringLiteral("insert into ujian$ (NamaUjian, Keterangan, Peringkat) values (?, ?, ?)"),
        {QStringLiteral("UPSR2024"), QStringLiteral("UPSR SEBENAR 2024"), 2}));
    QVERIFY(exec(
        QStringLiteral("insert into ujian$ (NamaUjian, Keterangan, Peringkat) values (?, ?, ?)"),
        {QStringLiteral("PAT2024"), QStringLiteral("PEPERIKSAAN AKHIR TAHUN"), 1}));
    // The description is a typed null and not an empty text. The test picker must turn it into an
    // empty description.
    QVERIFY(exec(
        QStringLiteral("insert into ujian$ (NamaUjian, Keterangan, Peringkat) values (?, ?, ?)"),
        {QStringLiteral("PERCUBAAN"), QVariant(QMetaType(QMetaType::QString)), 1}));

    // PAT2024: subjects 05, 01 and 07 (07 is no longer a subject), rows for 4A and 5A pupils.
    // UPSR2024: subjects 02 and 01, no rows yet. PERCUBAAN has no table.
    const TestTableDdl sql(data.dialect());
    // The subjects are given as 05, 01, 07, so the pickers have to sort what they read from the
    // table's columns. 07 has no row among the subjects, which separates the list of known
    // subjects from the list of every subject of the test.
    const auto pat = sql.createTable(
        QStringLiteral("PAT2024"), TestTableDdl::resultColumnDefinitions() +
                                       TestTableDdl::subjectColumnDefinitions({"05", "01", "07"}));
    const auto upsr = sql.createTable(QStringLiteral("UPSR2024"),
                                      TestTableDdl::resultColumnDefinitions() +
                                          TestTableDdl::subjectColumnDefinitions({"02", "01"}));
    // Either statement may come back empty, so both are checked before they are dereferenced.
    QVERIFY(pat && upsr);
    QVERIFY(exec(*pat));
    QVERIFY(exec(*upsr));
    // ALI is in 4A and DEVI in 5A. These two rows are the reason why the classes in PAT2024 are 4A
    // and 5A, and why 4B and 6A are missing although they have pupils.
    for (const char* pupil : {"ALI BIN ABU", "DEVI A/P RAJU"}) {
        const SqlResult id =
            SqlStatement::select(data, QStringLiteral("select ID from murid$ where NamaMurid = ?"),
                                 {QString::fromLatin1(pupil)});
        // The name must match exactly one pupil, since the ID of that row links the result to the
        // pupil.
        QVERIFY(id && id.rows.rowCount() == 1);
        // A table name cannot be bound as a value, so it is built by SqlNames::testTable() and
        // joined to the text. The values themselves are bound.
        QVERIFY(exec(
            QStringLiteral("insert into ") +
                *SqlNames::testTable(data.dialect(), QStringLiteral("PAT2024")) +
                QStringLiteral(" (IDMurid, m05, g05) values (?, ?, ?)"),
            {id.rows.value(0, QStringLiteral("ID")), QStringLiteral("75"), QStringLiteral("A")}));
    }
    // The results' states: PAT2024 processed, UPSR2024 not yet, PERCUBAAN none (no table).
    QVERIFY(ResultStateStore::markProcessed(data, QStringLiteral("PAT2024"),
                                            QDateTime(QDate(2027, 1, 4), QTime(10, 15))));
    // The three states give three endings of the info text: PAT2024 shows when it was processed,
    // UPSR2024 shows "Belum diproses", and PERCUBAAN has no "Keputusan" line.
    QVERIFY(ResultStateStore::create(data, QStringLiteral("UPSR2024")));
}

// The tests compare the full list of messages, so one left over from an earlier row would make the
// next row fail.
void PickerTests::init()
{
    m_messenger.clear();
}

// Takes the window's object name, the same text the tables of cases use for the picker. Loading
// here mirrors the choice of list by access level or by current test.
std::unique_ptr<QDialog> PickerTests::window(const QString& name, const LoginContext& context)
{
    // Each window over what its picker loads for it.
    Tdata& data = m_db->data();
    // The 0 is the remembered row. The check lists below have no such argument and take the
    // messenger instead, since they may have something to say when OK is pressed with nothing
    // ticked.
    if (name == QLatin1String("TfrmPilihUjian"))
        return std::make_unique<TfrmPilihUjian>(TestChoices(data), 0);
    if (name == QLatin1String("TfrmPilihKelas"))
        return std::make_unique<TfrmPilihKelas>(ClassChoices::all(data), 0);
    if (name == QLatin1String("TfrmPilihKelasEx"))
        return std::make_unique<TfrmPilihKelasEx>(ClassChoices::forMarks(data, context), 0);
    if (name == QLatin1String("TfrmPilihKelasGroup"))
        return std::make_unique<TfrmPilihKelasGroup>(ClassChoices::withPupils(data, context),
                                                     m_messenger);
    if (name == QLatin1String("TfrmPilihKelasKelas"))
        return std::make_unique<TfrmPilihKelasKelas>(
            ClassChoices::inTest(data, context.currentTest), m_messenger);
    if (name == QLatin1String("TfrmPilihMataPelajaran"))
        return std::make_unique<TfrmPilihMataPelajaran>(SubjectChoices::all(data), m_messenger);
    if (name == QLatin1String("TfrmPilihMPelEx"))
        return std::make_unique<TfrmPilihMPelEx>(
            SubjectChoices::everyOfTest(data, context.currentTest), m_messenger);
    // An unknown name gives null. The windows for exam level, single subject and sort order are
    // not built here.
    return nullptr;
}

// ---- Rules without windows ----

void PickerTests::tickedCodes_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("codes");
    // The codes follow the order of the ticked texts and not that of the items: 5A before 4A stays
    // that way.
    QTest::newRow("in the window's order") << QStringList{c4A, c5A} << QStringList{"4A", "5A"};
    QTest::newRow("in the order handed back") << QStringList{c5A, c4A} << QStringList{"5A", "4A"};
    QTest::newRow("nothing") << QStringList{} << QStringList{};
    // A text that is no item's, even one that begins with an item's code, gives no code.
    QTest::newRow("not an item") << QStringList{"4A", "4A - LAIN", c4B} << QStringList{"4B"};
}

// The codes of what a check list hands back ticked come from its items, never from the texts.
void PickerTests::tickedCodes()
{
    // The third case hands over "4A" and "4A - LAIN", which both begin with a real code. Neither
    // equals an item's whole text, so both are dropped and 4B alone remains.
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, codes);
    const QList<ChoiceItem> items = {
        PickerRules::item(QStringLiteral("4A"), QStringLiteral("4 AMANAH")),
        PickerRules::item(QStringLiteral("4B"), QStringLiteral("4 BESTARI")),
        PickerRules::item(QStringLiteral("5A"), QStringLiteral("5 AMANAH"))};
    // Also proves that item() joins code and name into the very texts the constants hold;
    // otherwise the lookup below would match nothing.
    QCOMPARE(PickerRules::textsOf(items), (QStringList{c4A, c4B, c5A}));
    QCOMPARE(choiceCodesOfTexts(items, ticked), codes);
}

void PickerTests::itemCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("class") << c4A << "4A";
    QTest::newRow("subject") << s02 << "02";
    // A subject that is no longer installed is offered with its code and an empty name, and the
    // code must still come out of that text.
    QTest::newRow("subject without name") << "07 - "
                                          << "07";
    // The single subject window lets the user type, so a bare code without any blank has to count
    // as a whole.
    QTest::newRow("typed, no blank") << "05"
                                     << "05";
    QTest::newRow("empty") << ""
                           << "";
    // The code ends at the first blank. With a blank in front nothing comes before it, so the
    // result is empty and not 05.
    QTest::newRow("leading blank") << " 05 - X"
                                   << "";
}

void PickerTests::itemCode()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(PickerRules::codeOf(text), code);
}

void PickerTests::initialRow_data()
{
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("firstWhenOutside");
    QTest::addColumn<int>("row");
    // Rows count from 0, so with three items 2 is the last valid row and 3 the first one outside.
    // The test picker falls back to the first item; the class pickers select nothing.
    QTest::newRow("start, test") << 0 << 3 << true << 0;
    QTest::newRow("inside, test") << 2 << 3 << true << 2;
    QTest::newRow("just beyond, test") << 3 << 3 << true << 0;
    // Falling back to the first item needs a first item. An empty list gives -1 under either
    // fallback, even for row 0.
    QTest::newRow("empty list, test") << 0 << 0 << true << -1;
    QTest::newRow("inside, class") << 1 << 3 << false << 1;
    QTest::newRow("just beyond, class") << 3 << 3 << false << -1;
    // -1 is what a class picker holds after OK with nothing selected, and it must stay "nothing"
    // the next time.
    QTest::newRow("none chosen last, class") << -1 << 3 << false << -1;
    QTest::newRow("empty list, class") << 0 << 0 << false << -1;
}

void PickerTests::initialRow()
{
    QFETCH(int, remembered);
    QFETCH(int, count);
    QFETCH(bool, firstWhenOutside);
    QFETCH(int, row);
    QCOMPARE(PickerRules::initialRow(remembered, count,
                                     firstWhenOutside ? PickerRules::Fallback::First
                                                      : PickerRules::Fallback::None),
             row);
}

void PickerTests::testRegistry()
{
    TestChoices choices(m_db->data());
    // Sorted by name, although UPSR2024 was inserted first. The row numbers 0, 1 and 2 used
    // throughout these tests rest on this order.
    QCOMPARE(choices.names(), (QStringList{"PAT2024", "PERCUBAAN", "UPSR2024"}));
    // Loading selects nothing: until select() is called there is no row and the info text is
    // empty.
    QCOMPARE(choices.selected(), -1);
    QCOMPARE(choices.infoText(), QString());

    // An emptied registry offers nothing.
    ScopedTransaction tx(m_db->data());
    // Never committed, so the delete is undone when tx goes out of scope and later tests find the
    // three tests again.
    QVERIFY(tx.begin());
    QVERIFY(exec(QStringLiteral("delete from ujian$")));
    // A new object is needed, because choices read its names before the delete.
    QVERIFY(TestChoices(m_db->data()).isEmpty());
}

void PickerTests::testInfoText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("info");
    // Lines are separated by a carriage return and nothing follows the colon of "Keterangan:". The
    // window turns the separators into line feeds for its label, as testPickerFollowsSelection()
    // shows.
    QTest::newRow("school test") << 0 << "PAT2024" << 1 << "PEPERIKSAAN AKHIR TAHUN"
                                 << "Peringkat: UPSR\rKeterangan:PEPERIKSAAN AKHIR "
                                    "TAHUN\rKeputusan: Diproses 04/01/2027 10:15";
    // PERCUBAAN has neither a description nor a result state. The "Keterangan:" line stays, with
    // nothing behind it, while the "Keputusan" line is left out altogether.
    QTest::newRow("no description") << 1 << "PERCUBAAN" << 1 << ""
                                    << "Peringkat: UPSR\rKeterangan:";
    QTest::newRow("real examination") << 2 << "UPSR2024" << 2 << "UPSR SEBENAR 2024"
                                      << "Peringkat: UPSR SEBENAR\rKeterangan:UPSR SEBENAR "
                                         "2024\rKeputusan: Belum diproses";
}

void PickerTests::testInfoText()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, level);
    QFETCH(QString, description);
    QFETCH(QString, info);
    TestChoices choices(m_db->data());
    choices.select(row);
    QCOMPARE(choices.selectedName(), name);
    // Both sides are optional levels, so a selected test without a level would differ from 1 and 2
    // and fail here.
    QCOMPARE(choices.selectedExamLevel(), examLevelFromNumber(level));
    QCOMPARE(choices.selectedDescription(), description);
    QCOMPARE(choices.infoText(), info);
}

void PickerTests::classChoices_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("userClass");
    QTest::addColumn<QString>("darjah");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QStringList>("items");

    // What is offered without narrowing, by code. The second list drops 3A and 4C, the two classes
    // without pupils.
    const QStringList every{c3A, c4A, c4B, c4C, c5A, c6A};
    const QStringList withPupils{c4A, c4B, c5A, c6A};
    QTest::newRow("any class, level 1") << "any" << 1 << ""
                                        << ""
                                        << "" << every;
    // ClassChoices::all() is not given the user at all, so a level 3 supervisor of Darjah 4 still
    // gets the six classes.
    QTest::newRow("any class, level 3 not narrowed") << "any" << 3 << ""
                                                     << "4"
                                                     << "" << every;
    // 4C is offered although it has no pupils: the list for marks looks at the classes, the one
    // for groups below at classes with pupils, where 4C disappears.
    QTest::newRow("marks, level 3 Darjah 4") << "marks" << 3 << ""
                                             << "4"
                                             << "" << QStringList{c4A, c4B, c4C};
    QTest::newRow("marks, level 3 Darjah 2") << "marks" << 3 << ""
                                             << "2"
                                             << "" << QStringList{};
    // Joined into the SQL text, this Darjah would turn the condition into one that holds for any
    // class and list all six. Bound as a value it is just a Darjah that no class has, so the list
    // is empty.
    QTest::newRow("marks, level 3 Darjah bound as text") << "marks" << 3 << ""
                                                         << "4' or '1'='1"
                                                         << "" << QStringList{};
    // From level 4 on the Darjah no longer narrows, even when the user has one.
    QTest::newRow("marks, level 4") << "marks" << 4 << ""
                                    << "4"
                                    << "" << every;
    QTest::newRow("marks, level 5") << "marks" << 5 << ""
                                    << ""
                                    << "" << every;
    QTest::newRow("group, level 1") << "group" << 1 << ""
                                    << ""
                                    << "" << withPupils;
    // Level 2 sees its own class and nothing else. The next row uses 3A, which exists but has no
    // pupils, so the same rule leaves an empty list.
    QTest::newRow("group, level 2 own class") << "group" << 2 << "4B"
                                              << ""
                                              << "" << QStringList{c4B};
    QTest::newRow("group, level 2 class without pupils") << "group" << 2 << "3A"
                                                         << ""
                                                         << "" << QStringList{};
    QTest::newRow("group, level 3 Darjah 4") << "group" << 3 << ""
                                             << "4"
                                             << "" << QStringList{c4A, c4B};
    QTest::newRow("group, level 3 Darjah 3") << "group" << 3 << ""
                                             << "3"
                                             << "" << QStringList{};
    // Both a class and a Darjah are set here and neither has an effect at level 4.
    QTest::newRow("group, level 4") << "group" << 4 << "5A"
                                    << "5"
                                    << "" << withPupils;
    QTest::newRow("group, level 5") << "group" << 5 << ""
                                    << ""
                                    << "" << withPupils;
    // The classes in a test depend on the test's rows alone: a level 2 user of 4B is offered 4A
    // and 5A, and not his own class.
    QTest::newRow("in test, level 2") << "inTest" << 2 << "4B"
                                      << ""
                                      << "PAT2024" << QStringList{c4A, c5A};
    QTest::newRow("in test, level 5") << "inTest" << 5 << ""
                                      << ""
                                      << "PAT2024" << QStringList{c4A, c5A};
    QTest::newRow("in test without rows") << "inTest" << 5 << ""
                                          << ""
                                          << "UPSR2024" << QStringList{};
    // A name that is not allowed as a test's name gives an empty list, the same result as a test
    // without rows.
    QTest::newRow("in test, name breaks the rule") << "inTest" << 5 << ""
                                                   << ""
                                                   << "PAT2024; drop" << QStringList{};
}

void PickerTests::classChoices()
{
    QFETCH(QString, picker);
    QFETCH(int, level);
    QFETCH(QString, userClass);
    QFETCH(QString, darjah);
    QFETCH(QString, test);
    QFETCH(QStringList, items);
    Tdata& data = m_db->data();
    const LoginContext context = user(level, userClass, darjah);
    QList<ChoiceItem> offered;
    if (picker == QLatin1String("any"))
        offered = ClassChoices::all(data);
    else if (picker == QLatin1String("marks"))
        offered = ClassChoices::forMarks(data, context);
    else if (picker == QLatin1String("group"))
        offered = ClassChoices::withPupils(data, context);
    else
        offered = ClassChoices::inTest(data, test);
    // Texts and codes are compared separately, because an item carries both and a right text could
    // hide a wrong code. The code is what the pickers return.
    QCOMPARE(PickerRules::textsOf(offered), items);
    QCOMPARE(PickerRules::codesOf(offered), PickerRules::codesOf(expectedItems(items)));
}

void PickerTests::subjectChoices_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("every subject, by code") << "all"
                                            << "" << QStringList{s01, s02, s03, s05};
    // The table has 05, 01 and 07. 07 drops out because no installed subject has that code, and
    // the rest is sorted.
    QTest::newRow("one of test: known codes, sorted") << "known"
                                                      << "PAT2024" << QStringList{s01, s05};
    QTest::newRow("one of test: 02 and 01, sorted") << "known"
                                                    << "UPSR2024" << QStringList{s01, s02};
    // PERCUBAAN is registered but its table was never created. That must read as a test without
    // subjects and not as an error.
    QTest::newRow("one of test: no table") << "known"
                                           << "PERCUBAAN" << QStringList{};
    QTest::newRow("one of test: name breaks the rule") << "known"
                                                       << "x y" << QStringList{};
    // Here 07 is kept so that its column can still be chosen, with an empty name after the dash.
    QTest::newRow("all of test: unknown code kept") << "every"
                                                    << "PAT2024" << QStringList{s01, s05, "07 - "};
    QTest::newRow("all of test: 02 and 01") << "every"
                                            << "UPSR2024" << QStringList{s01, s02};
    QTest::newRow("all of test: no table") << "every"
                                           << "PERCUBAAN" << QStringList{};
}

void PickerTests::subjectChoices()
{
    QFETCH(QString, picker);
    QFETCH(QString, test);
    QFETCH(QStringList, items);
    Tdata& data = m_db->data();
    QList<ChoiceItem> offered;
    if (picker == QLatin1String("all"))
        offered = SubjectChoices::all(data);
    else if (picker == QLatin1String("known"))
        offered = SubjectChoices::knownOfTest(data, test);
    else
        offered = SubjectChoices::everyOfTest(data, test);
    QCOMPARE(PickerRules::textsOf(offered), items);
    QCOMPARE(PickerRules::codesOf(offered), PickerRules::codesOf(expectedItems(items)));
}

void PickerTests::sortOrder_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<SortOrder>("order");
    // Making no choice is valid and gives an empty order.
    QTest::newRow("nothing chosen") << Steps{} << SortOrder{};
    QTest::newRow("Kelas") << Steps{{0, kelas}} << SortOrder{SortKey::Class};
    QTest::newRow("Nama then Kelas")
        << Steps{{0, nama}, {1, kelas}} << SortOrder{SortKey::Name, SortKey::Class};
    QTest::newRow("Kelas then Nama")
        << Steps{{0, kelas}, {1, nama}} << SortOrder{SortKey::Class, SortKey::Name};
    // Just the text already chosen is barred from the later lists, so both gender orders may
    // follow each other.
    QTest::newRow("L dahulu then P dahulu")
        << Steps{{0, lelaki}, {1, perempuan}}
        << SortOrder{SortKey::GenderMaleFirst, SortKey::GenderFemaleFirst};
    QTest::newRow("three priorities")
        << Steps{{0, kelas}, {1, perempuan}, {2, nama}}
        << SortOrder{SortKey::Class, SortKey::GenderFemaleFirst, SortKey::Name};
    // Choosing again in a list throws away what was chosen after it. Nama in the second list is
    // gone, which leaves one key and not two.
    QTest::newRow("first changed after second")
        << Steps{{0, kelas}, {1, nama}, {0, lelaki}} << SortOrder{SortKey::GenderMaleFirst};
    // An empty text clears the first list and with it the second, so nothing is left of the order.
    QTest::newRow("first cleared") << Steps{{0, kelas}, {1, nama}, {0, ""}} << SortOrder{};
    // The change in the second list keeps the first choice and drops the third: Kelas, then P
    // dahulu.
    QTest::newRow("second changed after third")
        << Steps{{0, kelas}, {1, nama}, {2, lelaki}, {1, perempuan}}
        << SortOrder{SortKey::Class, SortKey::GenderFemaleFirst};
}

void PickerTests::sortOrder()
{
    QFETCH(Steps, steps);
    QFETCH(SortOrder, order);
    SortOrderChoices choices;
    // choose() gives false when it refuses a choice. Checking each step keeps a refused one from
    // passing unnoticed as a shorter order.
    for (const auto& [list, choice] : steps)
        QVERIFY2(choices.choose(list, choice),
                 qPrintable(QStringLiteral("%1 in list %2").arg(choice).arg(list)));
    QCOMPARE(choices.sortOrder(), order);
}

void PickerTests::sortListsCascade()
{
    SortOrderChoices choices;
    QCOMPARE(choices.items(0), (QStringList{kelas, lelaki, perempuan, nama}));
    // A list appears once the one before it has a choice, so at the start just the first is shown.
    QVERIFY(choices.isShown(0) && !choices.isShown(1) && !choices.isShown(2));
    QVERIFY(!choices.choose(1, kelas)); // a hidden list takes no choice

    QVERIFY(choices.choose(0, nama));
    // The texts that remain keep their order, and the one chosen before is taken out.
    QCOMPARE(choices.items(1), (QStringList{kelas, lelaki, perempuan}));
    QVERIFY(choices.isShown(1) && !choices.isShown(2));
    QVERIFY(!choices.choose(1, nama)); // no text is chosen twice

    QVERIFY(choices.choose(1, kelas));
    QCOMPARE(choices.items(2), (QStringList{lelaki, perempuan}));
    QVERIFY(choices.isShown(2));
    QVERIFY(choices.choose(2, perempuan));

    // Changing the first choice clears the second and hides the third.
    QVERIFY(choices.choose(0, lelaki));
    // Three things follow from one change: the second list loses its choice, its texts are made
    // anew, and the third list is hidden and emptied. Nama, free again, is back in the second list
    // while the male-first text has left it.
    QCOMPARE(choices.chosen(1), QString());
    QCOMPARE(choices.items(1), (QStringList{kelas, perempuan, nama}));
    QVERIFY(choices.isShown(1));
    QCOMPARE(choices.chosen(2), QString());
    QVERIFY(!choices.isShown(2));
    QCOMPARE(choices.sortOrder(), SortOrder{SortKey::GenderMaleFirst});
}

// ---- The windows ----

void PickerTests::emptyLists_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("emptied"); // a table deleted inside a rolled-back transaction
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("userClass");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("message"); // empty: none, and OK stays enabled

    // Deleting the table's rows is the way to an empty list here. Rows with an empty second column
    // get theirs from narrowing or from the test and leave the database alone.
    QTest::newRow("no tests") << "TfrmPilihUjian"
                              << "ujian$" << 5 << ""
                              << ""
                              << "Tiada fail ujian. Sila bina terlebih dahulu.";
    QTest::newRow("no classes") << "TfrmPilihKelas"
                                << "kelas$" << 5 << ""
                                << ""
                                << "Tiada kelas.";
    QTest::newRow("no classes of the Darjah") << "TfrmPilihKelasEx"
                                              << "" << 3 << ""
                                              << ""
                                              << "Tiada kelas.";
    // Class 3A is installed but has no pupils, so a level 2 user of that class has nothing to
    // choose from.
    QTest::newRow("own class has no pupils") << "TfrmPilihKelasGroup"
                                             << "" << 2 << "3A"
                                             << ""
                                             << "Tiada kelas berkenaan.";
    QTest::newRow("no pupils") << "TfrmPilihKelasGroup"
                               << "murid$" << 5 << ""
                               << ""
                               << "Tiada kelas berkenaan.";
    QTest::newRow("no subjects") << "TfrmPilihMataPelajaran"
                                 << "matapelajaran$" << 5 << ""
                                 << ""
                                 << "Tiada mata pelajaran.";
    // The two pickers that read a test's own table stay silent on an empty list and leave OK
    // enabled, unlike the six cases above.
    QTest::newRow("no rows in test") << "TfrmPilihKelasKelas"
                                     << "" << 5 << ""
                                     << "UPSR2024"
                                     << "";
    QTest::newRow("test without table") << "TfrmPilihMPelEx"
                                        << "" << 5 << ""
                                        << "PERCUBAAN"
                                        << "";
}

void PickerTests::emptyLists()
{
    QFETCH(QString, picker);
    QFETCH(QString, emptied);
    QFETCH(int, level);
    QFETCH(QString, userClass);
    QFETCH(QString, test);
    QFETCH(QString, message);
    // Darjah 2 has no class. It takes effect in the level 3 case; the other rows use level 2 or 5,
    // which do not look at it.
    LoginContext context = user(level, userClass, QStringLiteral("2"));
    context.currentTest = test;

    // Begun only when a table is to be emptied. The deletion has to be in place before the picker
    // loads its list, and is undone at the end of the row.
    ScopedTransaction tx(m_db->data());
    if (!emptied.isEmpty()) {
        QVERIFY(tx.begin());
        QVERIFY(exec(QStringLiteral("delete from ") + emptied));
    }
    const QList<Entry> expected =
        message.isEmpty() ? QList<Entry>{} : QList<Entry>{RecordingMessenger::error(message)};

    // The picker says so before its window opens; the window then leaves only "Batal".
    int shown = 0;
    // The last argument runs the dialog in place of its own event loop: it is handed the finished
    // window and returns the result code. No user is needed, and the test can look at the window
    // exactly when it would have opened.
    ProgramPickers pickers(m_db->data(), m_messenger, nullptr, [&](QDialog& dialog) {
        ++shown;
        // QCOMPARE and QVERIFY leave the function with a plain return when they fail, which a
        // lambda returning int does not allow. The inner lambda returns nothing, so a failed check
        // ends it and the dialog is still rejected.
        [&] {
            QCOMPARE(dialog.objectName(), picker);
            QVERIFY2(m_messenger.entries() == expected, qPrintable(m_messenger.describe()));
            QCOMPARE(button(dialog, "btnOk")->isEnabled(), message.isEmpty());
            QVERIFY(button(dialog, "btnBatal")->isEnabled());
        }();
        // Rejected stands for "Batal", so each call below must return an empty optional.
        return int(QDialog::Rejected);
    });
    if (picker == QLatin1String("TfrmPilihUjian"))
        QVERIFY(!pickers.pickTest());
    else if (picker == QLatin1String("TfrmPilihKelas"))
        QVERIFY(!pickers.pickAnyClass());
    else if (picker == QLatin1String("TfrmPilihKelasEx"))
        QVERIFY(!pickers.pickClass(context));
    else if (picker == QLatin1String("TfrmPilihKelasGroup"))
        QVERIFY(!pickers.pickClassGroup(context));
    else if (picker == QLatin1String("TfrmPilihMataPelajaran"))
        QVERIFY(!pickers.pickSubjects());
    else if (picker == QLatin1String("TfrmPilihKelasKelas"))
        QVERIFY(!pickers.pickClassesInTest(context));
    else
        QVERIFY(!pickers.pickSubjectsOfTest(context));
    // The window opens once even when its list is empty; the message does not replace it.
    QCOMPARE(shown, 1);
    QVERIFY2(m_messenger.entries() == expected, qPrintable(m_messenger.describe()));

    // The window itself, built over the empty list, shows nothing.
    m_messenger.clear();
    // Built without ProgramPickers, the same window over the same empty list disables OK in the
    // same way but adds no message. The message is the picker's and the disabled button the
    // window's.
    const auto dialog = window(picker, context);
    QVERIFY(dialog);
    QCOMPARE(button(*dialog, "btnOk")->isEnabled(), message.isEmpty());
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
}

void PickerTests::testPickerPreselects_data()
{
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("name");
    QTest::newRow("first time") << 0 << 0 << "PAT2024";
    QTest::newRow("last of three") << 2 << 2 << "UPSR2024";
    // The list has rows 0 to 2, so a remembered 3 opens on the first test. The class pickers would
    // select nothing in this case.
    QTest::newRow("beyond the list") << 3 << 0 << "PAT2024";
}

void PickerTests::testPickerPreselects()
{
    QFETCH(int, remembered);
    QFETCH(int, selected);
    QFETCH(QString, name);
    TfrmPilihUjian dialog(TestChoices(m_db->data()), remembered);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih Ujian"));
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("cbUjian"));
    // Not editable, so the name can only be one of the list's tests.
    QVERIFY(list && !list->isEditable());
    QCOMPARE(list->count(), 3);
    QCOMPARE(dialog.selectedIndex(), selected);
    QCOMPARE(dialog.testName(), name);
    QVERIFY(button(dialog, "btnOk")->isEnabled());
    QVERIFY(m_messenger.entries().isEmpty());
}

void PickerTests::testPickerFollowsSelection()
{
    TfrmPilihUjian dialog(TestChoices(m_db->data()), 0);
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("cbUjian"));
    auto* info = dialog.findChild<QLabel*>(QStringLiteral("lblMaklumat"));
    // The label has line feeds where infoText() keeps carriage returns, since the label needs real
    // line breaks.
    QCOMPARE(info->text(), QStringLiteral("Peringkat: UPSR\nKeterangan:PEPERIKSAAN AKHIR "
                                          "TAHUN\nKeputusan: Diproses 04/01/2027 10:15"));
    // Moving the combo box is enough to bring the label, the exam level and the description up to
    // date; nothing else is called in between.
    list->setCurrentIndex(2);
    QCOMPARE(info->text(), QStringLiteral("Peringkat: UPSR SEBENAR\nKeterangan:UPSR SEBENAR "
                                          "2024\nKeputusan: Belum diproses"));
    QCOMPARE(dialog.infoText(), QStringLiteral("Peringkat: UPSR SEBENAR\rKeterangan:UPSR SEBENAR "
                                               "2024\rKeputusan: Belum diproses"));
    QCOMPARE(dialog.examLevel(), std::optional(ExamLevel::RealExamination));
    QCOMPARE(dialog.description(), QStringLiteral("UPSR SEBENAR 2024"));
    list->setCurrentIndex(1);
    // The third line of the test shown before must not linger: PERCUBAAN has no result state, so
    // the label shrinks to two lines.
    QCOMPARE(info->text(), QStringLiteral("Peringkat: UPSR\nKeterangan:"));
    QCOMPARE(dialog.examLevel(), std::optional(ExamLevel::SchoolTest));
    QCOMPARE(dialog.description(), QString());
}

void PickerTests::examLevelPicker_data()
{
    // A remembered row and, in the next column, the row to choose, where -1 means leaving the
    // window as it opened. Row 0 is level 1 and row 1 is level 2.
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("choose");
    QTest::addColumn<int>("level");
    QTest::newRow("first time UPSR") << 0 << -1 << 1;
    QTest::newRow("remembered UPSR SEBENAR") << 1 << -1 << 2;
    QTest::newRow("UPSR SEBENAR chosen") << 0 << 1 << 2;
    QTest::newRow("UPSR chosen") << 1 << 0 << 1;
}

void PickerTests::examLevelPicker()
{
    QFETCH(int, remembered);
    QFETCH(int, choose);
    QFETCH(int, level);
    TfrmPilihPeringkat dialog(remembered);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih Peringkat"));
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("cbPeringkat"));
    QCOMPARE(list->itemText(0), QStringLiteral("UPSR"));
    QCOMPARE(list->itemText(1), QStringLiteral("UPSR SEBENAR"));
    QCOMPARE(list->currentIndex(), remembered);
    if (choose >= 0)
        list->setCurrentIndex(choose);
    // The level follows from the selected row, whether it was remembered or has just been chosen.
    QCOMPARE(dialog.examLevel(), examLevelFromNumber(level));
}

void PickerTests::classPickerPreselects_data()
{
    QTest::addColumn<bool>("ex");
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("code");
    QTest::newRow("first time") << false << 0 << 0 << "3A";
    QTest::newRow("remembered 4B") << false << 2 << 2 << "4B";
    // Six classes have rows 0 to 5, so 6 lies outside. Nothing is selected and the code is empty,
    // which keeps a user from confirming a class that was never chosen.
    QTest::newRow("beyond: nothing selected") << false << 6 << -1 << "";
    // Row 2 means 4C here and 4B in the full list above: a remembered row is a position in the
    // list offered and not a class.
    QTest::newRow("Darjah 4, remembered 4C") << true << 2 << 2 << "4C";
    QTest::newRow("Darjah 4, beyond") << true << 3 << -1 << "";
}

void PickerTests::classPickerPreselects()
{
    QFETCH(bool, ex);
    QFETCH(int, remembered);
    QFETCH(int, selected);
    QFETCH(QString, code);
    const LoginContext context = user(3, {}, QStringLiteral("4"));
    // TfrmPilihKelasEx is a TfrmPilihKelas, so the same checks can run on either through the base
    // class. The object name below tells which one was built.
    std::unique_ptr<TfrmPilihKelas> dialog =
        ex ? std::make_unique<TfrmPilihKelasEx>(ClassChoices::forMarks(m_db->data(), context),
                                                remembered)
           : std::make_unique<TfrmPilihKelas>(ClassChoices::all(m_db->data()), remembered);
    QCOMPARE(dialog->objectName(),
             ex ? QStringLiteral("TfrmPilihKelasEx") : QStringLiteral("TfrmPilihKelas"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Pilih Kelas"));
    QCOMPARE(dialog->items(),
             PickerRules::textsOf(ex ? ClassChoices::forMarks(m_db->data(), context)
                                     : ClassChoices::all(m_db->data())));
    QCOMPARE(dialog->selectedIndex(), selected);
    QCOMPARE(dialog->chosenCode(), code);
}

void PickerTests::checkListAllBox()
{
    // Level 1 is not narrowed here, which gives the four classes with pupils.
    TfrmPilihKelasGroup dialog(ClassChoices::withPupils(m_db->data(), user(1)), m_messenger);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih Kelas"));
    auto* all = dialog.findChild<QCheckBox*>(QStringLiteral("chkSemua"));
    QVERIFY(all && !all->isChecked());
    QCOMPARE(dialog.items(), (QStringList{c4A, c4B, c5A, c6A}));
    QVERIFY(dialog.tickedItems().isEmpty());

    // "chkSemua" works in both directions: setting it ticks the whole list and clearing it unticks
    // the whole list.
    all->setChecked(true);
    QCOMPARE(dialog.tickedItems(), dialog.items());
    all->setChecked(false);
    QVERIFY(dialog.tickedItems().isEmpty());

    all->setChecked(true);
    // Single items can still be changed after the box has ticked them, and the result follows the
    // items and not the box.
    tick(dialog, QStringLiteral("4B"), false);
    button(dialog, "btnOk")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenCodes(), (QStringList{"4A", "5A", "6A"}));
    QCOMPARE(dialog.tickedCount(), 3);
    QVERIFY(m_messenger.entries().isEmpty());
}

void PickerTests::nothingTicked_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("message");
    // This message ends with a full stop and the one for the classes in a test does not. The
    // comparison is exact, so the two must not be made alike.
    QTest::newRow("class group") << "TfrmPilihKelasGroup"
                                 << "Sila pilih kelas.";
    QTest::newRow("classes in test") << "TfrmPilihKelasKelas"
                                     << "Sila pilih kelas";
    // For subjects an empty choice is accepted without a word.
    QTest::newRow("every subject") << "TfrmPilihMataPelajaran"
                                   << "";
    QTest::newRow("subjects of test") << "TfrmPilihMPelEx"
                                      << "";
}

void PickerTests::nothingTicked()
{
    QFETCH(QString, picker);
    QFETCH(QString, message);
    LoginContext context = user(5);
    context.currentTest = QStringLiteral("PAT2024");
    const auto dialog = window(picker, context);
    // The cast is unchecked, so the table may name just those windows that are check lists.
    auto* list = static_cast<CheckListPicker*>(dialog.get());
    // A list without items would make the rest of the test meaningless, since nothing could be
    // ticked in the first place.
    QVERIFY(!list->items().isEmpty());
    // Ticking and unticking again leaves nothing ticked.
    list->findChild<QCheckBox*>(QStringLiteral("chkSemua"))->setChecked(true);
    list->findChild<QCheckBox*>(QStringLiteral("chkSemua"))->setChecked(false);
    button(*dialog, "btnOk")->click();
    // The message does not keep the window open: OK still accepts, and the caller receives an
    // empty list of codes.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(list->chosenCodes().isEmpty());
    const QList<Entry> expected =
        message.isEmpty() ? QList<Entry>{} : QList<Entry>{RecordingMessenger::error(message)};
    QVERIFY2(m_messenger.entries() == expected, qPrintable(m_messenger.describe()));
}

void PickerTests::subjectListFromTicks()
{
    TfrmPilihMataPelajaran dialog(SubjectChoices::all(m_db->data()), m_messenger);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih Mata Pelajaran"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblTajuk"))->text(),
             QStringLiteral("Sila pilih mata pelajaran daripada di bawah"));
    // 05 is ticked before 02, but the codes come back in the list's order, as 02, 05.
    tick(dialog, QStringLiteral("05"));
    tick(dialog, QStringLiteral("02"));
    button(dialog, "btnOk")->click();
    QCOMPARE(dialog.chosenCodes(), (QStringList{"02", "05"}));

    LoginContext context = user(4);
    context.currentTest = QStringLiteral("PAT2024");
    TfrmPilihMPelEx ofTest(SubjectChoices::everyOfTest(m_db->data(), context.currentTest),
                           m_messenger);
    QCOMPARE(ofTest.items(), (QStringList{s01, s05, "07 - "}));
    // A code without a subject can be ticked and returned like the others.
    tick(ofTest, QStringLiteral("07"));
    button(ofTest, "btnOk")->click();
    QCOMPARE(ofTest.chosenCodes(), QStringList{"07"});
    QVERIFY(m_messenger.entries().isEmpty());
}

void PickerTests::singleSubjectWindow()
{
    // The list holds 01 and 05, so the remembered row 1 opens on 05, and row 2 further down is the
    // first one outside.
    const QList<ChoiceItem> ofPat =
        SubjectChoices::knownOfTest(m_db->data(), QStringLiteral("PAT2024"));
    TfrmPilihSatuMataPelajaran dialog(ofPat, 1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih Mata Pelajaran"));
    QCOMPARE(dialog.items(), (QStringList{s01, s05}));
    QCOMPARE(dialog.text(), s05);
    QCOMPARE(dialog.chosenCode(), QStringLiteral("05"));
    QVERIFY(button(dialog, "btnOk"));
    // This window has no "Batal", so closing it is the way to cancel, as the end of this test
    // checks.
    QVERIFY(!button(dialog, "btnBatal"));
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cbMataPelajaran"));
    QVERIFY(combo->isEditable());
    // "01" is typed and equals no item's text, yet the code is taken from the text itself and
    // comes out as 01. The typed text is not added to the list.
    combo->setEditText(QStringLiteral("01"));
    QCOMPARE(dialog.text(), QStringLiteral("01"));
    QCOMPARE(dialog.chosenCode(), QStringLiteral("01"));
    QCOMPARE(dialog.items(), (QStringList{s01, s05}));

    // Beyond the list nothing is selected; the close box is the cancel.
    TfrmPilihSatuMataPelajaran other(ofPat, 2);
    QCOMPARE(other.selectedIndex(), -1);
    QCOMPARE(other.text(), QString());
    QCOMPARE(other.chosenCode(), QString());
    // The spy must exist before the window closes, or the signal would be missed. The window also
    // has to be on screen first, because a QDialog that is not visible is not rejected by close().
    QSignalSpy rejected(&other, &QDialog::rejected);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.close();
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(other.result(), int(QDialog::Rejected));
}

void PickerTests::sortWindow()
{
    TfrmPilihSusunanLimited dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih susunan"));
    // The boxes are named 1 to 3 but indexed 0 to 2 here, like the lists of SortOrderChoices.
    QComboBox* lists[3];
    for (int i = 0; i < 3; ++i) {
        lists[i] = dialog.findChild<QComboBox*>(QStringLiteral("cbKeutamaan%1").arg(i + 1));
        QVERIFY(lists[i] && !lists[i]->isEditable());
    }
    QCOMPARE(lists[0]->count(), 4);
    // Nothing is chosen to begin with, unlike the test and exam level windows, which open on their
    // first item.
    QCOMPARE(lists[0]->currentIndex(), -1);
    // The dialog is never shown, so isVisible() would be false for all three. isVisibleTo() tells
    // whether a box would be seen if the dialog were.
    QVERIFY(lists[0]->isVisibleTo(&dialog) && !lists[1]->isVisibleTo(&dialog) &&
            !lists[2]->isVisibleTo(&dialog));

    lists[0]->setCurrentIndex(lists[0]->findText(nama));
    QVERIFY(lists[1]->isVisibleTo(&dialog) && !lists[2]->isVisibleTo(&dialog));
    QCOMPARE(lists[1]->count(), 3);
    // The name chosen in the first box is missing from the second, which leaves three texts; after
    // the second choice the third box has two.
    QCOMPARE(lists[1]->findText(nama), -1);
    QCOMPARE(lists[1]->currentIndex(), -1);
    lists[1]->setCurrentIndex(lists[1]->findText(kelas));
    QVERIFY(lists[2]->isVisibleTo(&dialog));
    QCOMPARE(lists[2]->count(), 2);
    QCOMPARE(lists[2]->currentIndex(), -1);

    // Changing the first choice clears the second and hides the third.
    lists[0]->setCurrentIndex(lists[0]->findText(kelas));
    // The second box is filled anew and must not select its first item by itself, or an order
    // nobody chose would come back.
    QCOMPARE(lists[1]->currentIndex(), -1);
    QCOMPARE(lists[1]->findText(kelas), -1);
    QVERIFY(!lists[2]->isVisibleTo(&dialog));
    // Makes a second choice again, so that the result has two keys and shows that Nama, chosen
    // first and then replaced, is free for the second box.
    lists[1]->setCurrentIndex(lists[1]->findText(nama));

    QCOMPARE(dialog.sortOrder(), SortOrder{}); // set by OK only
    button(dialog, "btnOk")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Kelas and Nama are the choices standing when OK is pressed. The earlier pair, Nama then
    // Kelas, leaves no trace.
    QCOMPARE(dialog.sortOrder(), (SortOrder{SortKey::Class, SortKey::Name}));
}

// ---- The program's pickers ----

void PickerTests::rememberedIndexes_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("row");
    // Each row differs from 0, the position a fresh picker opens on, and fits the list offered to
    // a level 5 user in PAT2024. The single subject list has two items, so 1 is its last row.
    QTest::newRow("test") << "TfrmPilihUjian" << 2;
    QTest::newRow("exam level") << "TfrmPilihPeringkat" << 1;
    QTest::newRow("any class") << "TfrmPilihKelas" << 3;
    QTest::newRow("class for marks") << "TfrmPilihKelasEx" << 4;
    QTest::newRow("one subject") << "TfrmPilihSatuMataPelajaran" << 1;
}

void PickerTests::rememberedIndexes()
{
    QFETCH(QString, picker);
    QFETCH(int, row);
    const QStringList all{"TfrmPilihUjian", "TfrmPilihPeringkat", "TfrmPilihKelas",
                          "TfrmPilihKelasEx", "TfrmPilihSatuMataPelajaran"};
    QHash<QString, int> opened; // the row each window showed selected when it opened
    // -1 means pressing OK on the window as it opened.
    int choose = -1;
    // These windows have one combo box each, so it can be found without a name. Its row is noted
    // before any change, since that is what the picker remembered.
    ProgramPickers pickers(m_db->data(), m_messenger, nullptr, [&](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>();
        opened[dialog.objectName()] = combo->currentIndex();
        if (choose >= 0)
            combo->setCurrentIndex(choose);
        button(dialog, "btnOk")->click();
        // Pressing OK sets the result although the dialog was never executed, so result() serves
        // as the return code.
        return dialog.result();
    });
    LoginContext context = user(5);
    context.currentTest = QStringLiteral("PAT2024");
    auto open = [&](const QString& name) {
        if (name == QLatin1String("TfrmPilihUjian"))
            pickers.pickTest();
        else if (name == QLatin1String("TfrmPilihPeringkat"))
            pickers.pickExamLevel();
        else if (name == QLatin1String("TfrmPilihKelas"))
            pickers.pickAnyClass();
        else if (name == QLatin1String("TfrmPilihKelasEx"))
            pickers.pickClass(context);
        else
            pickers.pickOneSubject(context);
    };

    // The first opening must show row 0 and is confirmed with the new row; the second must show
    // that row. Both go through the same ProgramPickers, which is what holds the memory.
    choose = row;
    open(picker);
    QCOMPARE(opened.value(picker), 0);
    choose = -1;
    open(picker);
    QCOMPARE(opened.value(picker), row);
    // Every other picker remembers its own choice, still the first item.
    for (const QString& other : all) {
        // Its own row is no longer 0, so it has to be skipped.
        if (other == picker)
            continue;
        // Confirmed without a change, so opening one window cannot disturb the check of the next.
        // A memory shared between two pickers, say for the two class windows, would show up here
        // as a row other than 0.
        open(other);
        QCOMPARE(opened.value(other), 0);
    }
}

void PickerTests::classBeyondNarrowedList()
{
    int choose = -1;
    // A combo box without selection reports -1, so -2 can only mean that no window has opened yet.
    int opened = -2;
    ProgramPickers pickers(m_db->data(), m_messenger, nullptr, [&](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cbKelas"));
        opened = combo->currentIndex();
        if (choose >= 0)
            combo->setCurrentIndex(choose);
        button(dialog, "btnOk")->click();
        return dialog.result();
    });
    LoginContext secretary = user(4);
    choose = 5;
    // Level 4 is offered the six classes; row 5 is 6A, and that row is now remembered.
    QCOMPARE(pickers.pickClass(secretary), std::optional<QString>(QStringLiteral("6A")));

    // A Darjah 4 supervisor is offered three classes: the remembered sixth is not there.
    LoginContext supervisor = user(3, {}, QStringLiteral("4"));
    // 4A is among the classes offered to the supervisor, but it is not used to preselect: the
    // remembered row alone decides, and row 5 is outside a list of three.
    supervisor.chosenClass = QStringLiteral("4A");
    choose = -1;
    // An empty code inside a filled optional: the window was confirmed with nothing selected. A
    // cancelled window would give no value at all, so callers have to tell the two apart.
    QCOMPARE(pickers.pickClass(supervisor), std::optional<QString>(QString()));
    QCOMPARE(opened, -1);
    QVERIFY(m_messenger.entries().isEmpty());
}

void PickerTests::confirmedPickersReturn()
{
    // Captured by reference, so assigning a new function changes how the next window is answered
    // while the same pickers go on.
    std::function<void(QDialog&)> answer;
    ProgramPickers pickers(m_db->data(), m_messenger, nullptr, [&](QDialog& dialog) {
        answer(dialog);
        return dialog.result();
    });
    auto pressOk = [](QDialog& d) { button(d, "btnOk")->click(); };
    LoginContext context = filledContext();
    const QStringList before = fieldsOf(context);

    // The test picker hands back the test, its exam level and description.
    answer = [&](QDialog& d) {
        // Row 2 of the sorted names is UPSR2024, row 1 further down is PERCUBAAN.
        d.findChild<QComboBox*>()->setCurrentIndex(2);
        pressOk(d);
    };
    std::optional<ChosenTest> test = pickers.pickTest();
    QVERIFY(test);
    QCOMPARE(test->name, QStringLiteral("UPSR2024"));
    QCOMPARE(test->examLevel, std::optional(ExamLevel::RealExamination));
    QCOMPARE(test->description, QStringLiteral("UPSR SEBENAR 2024"));

    // A test without description gives an empty description.
    answer = [&](QDialog& d) {
        d.findChild<QComboBox*>()->setCurrentIndex(1);
        pressOk(d);
    };
    test = pickers.pickTest();
    QVERIFY(test);
    QCOMPARE(test->name, QStringLiteral("PERCUBAAN"));
    QCOMPARE(test->examLevel, std::optional(ExamLevel::SchoolTest));
    // The null description in the table comes back as an empty text, and the rest of the choice is
    // still filled in.
    QCOMPARE(test->description, QString());

    answer = [&](QDialog& d) {
        d.findChild<QComboBox*>()->setCurrentIndex(1);
        pressOk(d);
    };
    QCOMPARE(pickers.pickExamLevel(), std::optional(ExamLevel::RealExamination));

    answer = [&](QDialog& d) {
        d.findChild<QComboBox*>()->setCurrentIndex(3);
        pressOk(d);
    };
    // Row 3 of 3A, 4A, 4B, 4C, 5A, 6A is 4C.
    QCOMPARE(pickers.pickAnyClass(), std::optional<QString>(QStringLiteral("4C")));
    // The choices came back as return values; the context still has its old test, level and class.
    QCOMPARE(fieldsOf(context), before);

    // The lists and texts go back to the caller.
    context.currentTest = QStringLiteral("PAT2024");
    answer = [&](QDialog& d) {
        tick(d, QStringLiteral("5A"));
        pressOk(d);
    };
    QCOMPARE(pickers.pickClassesInTest(context), std::optional<QStringList>(QStringList{"5A"}));
    // The answer still ticks 5A, which is no subject's code, so nothing is ticked. The result is
    // an empty list and not a missing one, since OK was pressed.
    QCOMPARE(pickers.pickSubjectsOfTest(context), std::optional<QStringList>(QStringList{}));
    answer = [&](QDialog& d) {
        tick(d, QStringLiteral("03"));
        tick(d, QStringLiteral("01"));
        pressOk(d);
    };
    // Ticked as 03, 01 and returned in the list's order.
    QCOMPARE(pickers.pickSubjects(), std::optional<QStringList>(QStringList{"01", "03"}));
    answer = [&](QDialog& d) {
        d.findChild<QComboBox*>()->setCurrentIndex(1);
        pressOk(d);
    };
    // Row 1 of the known subjects of PAT2024, 01 and 05; the current test was set in the context
    // above.
    QCOMPARE(pickers.pickOneSubject(context), std::optional<QString>(QStringLiteral("05")));
    answer = [&](QDialog& d) {
        // This window has three combo boxes, so the first has to be named. Its row 0 is Kelas.
        d.findChild<QComboBox*>(QStringLiteral("cbKeutamaan1"))->setCurrentIndex(0);
        pressOk(d);
    };
    QCOMPARE(pickers.pickSortOrder(), std::optional<SortOrder>(SortOrder{SortKey::Class}));
    answer = pressOk;
    // The sort window does not reopen with Kelas chosen: OK without a choice gives an empty order,
    // which is still a confirmed answer.
    QCOMPARE(pickers.pickSortOrder(), std::optional<SortOrder>(SortOrder{}));
    // Nothing ticked: OK with an empty list, after the picker's message.
    QCOMPARE(pickers.pickClassGroup(user(2, QStringLiteral("4A"))),
             std::optional<QStringList>(QStringList{}));
    // The whole list is compared, so this is the one message of the entire test. Confirming the
    // subjects of a test with nothing ticked was therefore silent.
    QVERIFY2(m_messenger.entries() ==
                 QList<Entry>{RecordingMessenger::error(QStringLiteral("Sila pilih kelas."))},
             qPrintable(m_messenger.describe()));
}

void PickerTests::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("picker");
    // Short names of the ten pickers, which the test maps to calls; a name it does not list would
    // end up at the sort order.
    for (const char* name : {"test", "level", "class", "anyClass", "classGroup", "classesInTest",
                             "subjects", "oneSubject", "subjectsOfTest", "sortOrder"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void PickerTests::cancelChangesNothing()
{
    QFETCH(QString, picker);
    QString seen;
    // The user changes the choice, then cancels ("Batal", or the close box where there is none).
    ProgramPickers pickers(m_db->data(), m_messenger, nullptr, [&](QDialog& dialog) {
        seen = dialog.objectName();
        // The first combo box found is enough, because any change will do. The windows with check
        // lists are changed through "chkSemua" instead.
        if (auto* combo = dialog.findChild<QComboBox*>())
            combo->setCurrentIndex(1);
        if (auto* list = dialog.findChild<QCheckBox*>(QStringLiteral("chkSemua")))
            list->setChecked(true);
        // Without a "Batal" button, as in the single subject window, reject() does what the close
        // box leads to.
        if (QPushButton* cancel = button(dialog, "btnBatal"))
            cancel->click();
        else
            dialog.reject();
        return dialog.result();
    });
    // Level 5 is not narrowed, so the lists hold items and the change before the cancel has
    // something to act on.
    LoginContext context = filledContext();
    const QStringList before = fieldsOf(context);
    bool cancelled = false;
    if (picker == QLatin1String("test"))
        cancelled = !pickers.pickTest();
    else if (picker == QLatin1String("level"))
        cancelled = !pickers.pickExamLevel();
    else if (picker == QLatin1String("class"))
        cancelled = !pickers.pickClass(context);
    else if (picker == QLatin1String("anyClass"))
        cancelled = !pickers.pickAnyClass();
    else if (picker == QLatin1String("classGroup"))
        cancelled = !pickers.pickClassGroup(context);
    else if (picker == QLatin1String("classesInTest"))
        cancelled = !pickers.pickClassesInTest(context);
    else if (picker == QLatin1String("subjects"))
        cancelled = !pickers.pickSubjects();
    else if (picker == QLatin1String("oneSubject"))
        cancelled = !pickers.pickOneSubject(context);
    else if (picker == QLatin1String("subjectsOfTest"))
        cancelled = !pickers.pickSubjectsOfTest(context);
    else
        cancelled = !pickers.pickSortOrder();
    // Proves that a window did open. Without it, a pick that gave up before showing anything would
    // also count as cancelled.
    QVERIFY(!seen.isEmpty());
    QVERIFY(cancelled);
    QCOMPARE(fieldsOf(context), before);
    const ProgramPickers::Remembered& r = pickers.remembered();
    // The combo boxes stood on row 1 when the windows were cancelled, yet the remembered rows are
    // still 0: a row is remembered on OK and not on selection.
    QCOMPARE((QList<int>{r.test, r.examLevel, r.anyClass, r.markClass, r.oneSubject}),
             (QList<int>{0, 0, 0, 0, 0}));
    // The lists are not empty and a cancelled check list does not ask for a tick, so no message is
    // due.
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
}

// The windows are widgets, so these tests need the main function that creates a QApplication.
QTEST_MAIN(PickerTests)
#include "tst_pickers.moc"
