// The class, pupil and class-change windows: what they show, how typing is treated, and that
// each passes the user's doing to its table object or state, on both engines.
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/DemoSchool.h"
#include "pupils/ClassTable.h"
#include "pupils/GroupClassChange.h"
#include "pupils/IndividualClassChange.h"
#include "pupils/PupilChoices.h"
#include "pupils/PupilSearch.h"
#include "pupils/PupilTable.h"
#include "pupils/widgets/CapitalKeys.h"
#include "pupils/widgets/HeadingItemDelegate.h"
#include "pupils/widgets/TfrmEditKelas.h"
#include "pupils/widgets/TfrmProfilMurid.h"
#include "pupils/widgets/TfrmUbahKelasMurid.h"
#include "pupils/widgets/TfrmUbahKelasMuridIndividu.h"
#include "support/PupilSchool.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "support/WidgetHelpers.h"
#include "ui/RecordNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace markora;
using markora::test::PupilSchool;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;
using State = RecordTable::State;
using markora::test::itemsOf;
using markora::test::saveShot;
using markora::test::typeText;

namespace {

// The carriage returns stand where the message breaks its lines. The tests compare recorded
// messages exactly, so a newline or a blank in their place would fail every check that uses this
// text.
const QString kRefusal = QStringLiteral(
    "Anda tidak mempunyai hak untuk\rproses berkenaan. Sila hubungi\radmin untuk bantuan.");

// Types each character as a key press carrying it, to whatever has the focus.
void typeToFocus(const QString& text)
{
    // The focus is looked up again for every character, because the first key pressed in a grid
    // can open a cell editor that takes the focus. For "4c" the grid gets the "4" and the editor
    // gets the "c".
    for (const QChar c : text) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        // The key code is 0, so a widget learns the character from the event's text alone. Code
        // that looks only at the key code sees nothing here.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        // The release goes to the widget that got the press, even when the press has moved the
        // focus elsewhere.
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// The match is exact and on the whole text, so the result is empty when no item has it. Callers
// that take first() must name an item the list really holds.
QList<QListWidgetItem*> find(QListWidget* list, const QString& text)
{
    return list->findItems(text, Qt::MatchExactly);
}

// Presses the real button with the mouse, so what is tested is the path from the navigator to the
// table, not a direct call on the table.
void click(RecordNavigator* nav, RecordNavigator::Button b)
{
    QTest::mouseClick(nav->button(b), Qt::LeftButton);
}

} // namespace

// Each test function, and each row of a data-driven one, runs between init and cleanup and so gets
// a newly installed database filled with the PupilSchool pupils. A test sets m_context if it needs
// to, builds and opens the table or change object, and then builds the window over it. Being
// declared later, the window is destroyed first, so it never outlives the object it refers to.
// Results are read from the window, from that object, from the recorded messages and from the
// database.
class TestPupilWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void capitals_data();
    void capitals();

    void classWindow();
    void classWindowTypingAndRefusal();
    void classWindowCodeSize_data();
    void classWindowCodeSize();

    void profileWindow();
    void profileWindowTabOrder();
    void profileWindowTyping();
    void profileWindowSearch();
    void profileWindowRefusesOtherClass();
    void profileWindowCloseStoresPendingPupil();

    void individualWindow();
    void groupWindow();

    void demoSchoolScreens();

private:
    // Valid only between init and cleanup, since it dereferences m_db.
    Tdata& data() { return m_db->data(); }

    std::unique_ptr<TestDatabase> m_db;
    // Tests change its fields before they build the table object that takes it. Init puts back a
    // default context, so a class or level set by one test does not reach the next.
    LoginContext m_context;
    // Keeps the messages so that tests can compare them. Most checks compare the whole list, so a
    // test that expects a second message on its own has to clear the first.
    RecordingMessenger m_messenger;
    CursorControl m_cursor;
    // Init does not reset this one, so its count carries over from test to test. The check in
    // individualWindow that created is 1 holds only while no earlier test causes a progress
    // display to be made.
    RecordingProgressFactory m_progress;
};

// Runs before every test and every data row. A failed check here keeps the test itself from
// running, so the tests can rely on an installed and filled database.
void TestPupilWindows::init()
{
    m_messenger.clear();
    m_context = LoginContext();
    // The level a test works with unless it sets another, as the tests for refused typing and for
    // the individual change do.
    m_context.accessLevel = AccessLevel::SuPeperiksaan;
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    QString error;
    QVERIFY2(PupilSchool::fill(data(), &error), qPrintable(error));
}

void TestPupilWindows::cleanup()
{
    // The windows live on the stack of the tests, so by now all of them must be gone. One left
    // over would still refer to a database that is about to be dropped.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    m_db.reset();
}

// Each row gives the typed text and what it must become under both letter rules. Only the last row
// tells the rules apart: Ascii raises a to z and leaves é, while AnyLetter raises é as well.
void TestPupilWindows::capitals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ascii");
    QTest::addColumn<QString>("anyLetter");
    QTest::newRow("4c") << "4c"
                        << "4C"
                        << "4C";
    QTest::newRow("capitals stay") << "6K"
                                   << "6K"
                                   << "6K";
    QTest::newRow("digits, blanks, signs") << "1 a-b/2"
                                           << "1 A-B/2"
                                           << "1 A-B/2";
    QTest::newRow("letters beyond a to z")
        << QString::fromUtf8("éa") << QString::fromUtf8("éA") << QString::fromUtf8("ÉA");
}

void TestPupilWindows::capitals()
{
    QFETCH(QString, typed);
    QFETCH(QString, ascii);
    QFETCH(QString, anyLetter);
    QCOMPARE(CapitalKeys::capital(typed, CapitalKeys::Letters::Ascii), ascii);
    QCOMPARE(CapitalKeys::capital(typed, CapitalKeys::Letters::AnyLetter), anyLetter);
    // Typed into an edit, key by key.
    QLineEdit edit;
    // The function was checked on whole strings above. From here the same rule has to hold when it
    // is installed on a widget and gets one key at a time.
    CapitalKeys::install(&edit, CapitalKeys::Letters::Ascii);
    typeText(&edit, typed);
    QCOMPARE(edit.text(), ascii);
    // Pasted text is left as it is.
    edit.clear();
    // insert() puts the text in without key events, as a paste does, so the installed key handling
    // never sees it and "4c" stays "4c".
    edit.insert(typed);
    QCOMPARE(edit.text(), typed);
}

// ---- classes ------------------------------------------------------------------------------

void TestPupilWindows::classWindow()
{
    ClassTable table(data(), m_messenger);
    QVERIFY(table.open());
    TfrmEditKelas w(table);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Edit Kelas"));
    QVERIFY(w.isSizeGripEnabled()); // resizable
    // A dialog of fixed size would have equal minimum and maximum sizes, so this checks the
    // resizing apart from the size grip.
    QVERIFY(w.minimumSize() != w.maximumSize());
    QAbstractItemModel* model = w.gridKelas()->model();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kod Kelas"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nama Kelas"));
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->data(model->index(row, 0)).toString();
    // Compares the order as well as the codes, so the grid must list the classes in the order that
    // classCodes gives.
    QCOMPARE(codes, PupilSchool::classCodes());
    QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("KELAS 1A"));
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    // Every value from 0 up to buttonCount must have a button. The cast relies on the button
    // values being numbered without gaps.
    for (int b = 0; b < RecordNavigator::buttonCount; ++b)
        QVERIFY(w.navKelas()->button(RecordNavigator::Button(b)));
    w.close();
}

void TestPupilWindows::classWindowTypingAndRefusal()
{
    ClassTable table(data(), m_messenger);
    QVERIFY(table.open());
    TfrmEditKelas w(table);
    w.show();
    // Waits for the active window, not only a visible one, because typeToFocus needs a focus
    // widget and there is none until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTableView* grid = w.gridKelas();

    // A new row: typing 4c into the grid gives 4C, and typing starts editing.
    click(w.navKelas(), RecordNavigator::Button::Insert);
    QCOMPARE(table.state(), State::Insert);
    // Read after the insert, since the new row is the last one and the count already includes it.
    const int newRow = grid->model()->rowCount() - 1;
    grid->setCurrentIndex(grid->model()->index(newRow, 0));
    grid->setFocus();
    typeToFocus(QStringLiteral("4c"));
    // Checked before Return is pressed, so the typed code must reach the row while the cell editor
    // is still open. That is also what lets Post be enabled at this point.
    QCOMPARE(table.text(QStringLiteral("Kod")), QStringLiteral("4C"));
    QVERIFY(w.navKelas()->button(RecordNavigator::Button::Post)->isEnabled());
    // Return goes to the cell editor, not to the grid, and ends the editing of the code before the
    // test moves to the name cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    grid->setCurrentIndex(grid->model()->index(newRow, 1));
    grid->setFocus();
    typeToFocus(QStringLiteral("cerdik 4"));
    QCOMPARE(table.text(QStringLiteral("Nama")), QStringLiteral("CERDIK 4"));
    click(w.navKelas(), RecordNavigator::Button::Post);
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    // classes() gives one "code|name" text for each stored class, so this reads the database and
    // not the grid.
    QVERIFY(PupilSchool::classes(data()).contains(QStringLiteral("4C|CERDIK 4")));

    // A refused code: the box, and the row stays in editing with what was typed.
    click(w.navKelas(), RecordNavigator::Button::Insert);
    grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
    grid->setFocus();
    typeToFocus(QStringLiteral("7a"));
    // Post is pressed with the cell editor still open, so no Return has handed over the code. "7A"
    // has the right length and fails only on its first digit.
    click(w.navKelas(), RecordNavigator::Button::Post);
    QCOMPARE(
        m_messenger.entries(),
        QList({RecordingMessenger::error(QStringLiteral("Kod kelas bermula dengan angka 1-6."))}));
    QCOMPARE(table.state(), State::Insert);
    QCOMPARE(grid->model()->data(grid->model()->index(grid->model()->rowCount() - 1, 0)).toString(),
             QStringLiteral("7A"));
    // The code cell takes more than two characters: the store rules judge the size.
    QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    typeToFocus(QStringLiteral("b "));
    QCOMPARE(editor->text(), QStringLiteral("7AB "));
    // The refused row is still being inserted, and Cancel is what brings the table back to
    // browsing before the window closes.
    click(w.navKelas(), RecordNavigator::Button::Cancel);
    QCOMPARE(table.state(), State::Browse);
    w.close();
}

// Codes of one and of three characters are both refused, with the same message, and the code of
// two is stored.
void TestPupilWindows::classWindowCodeSize_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");    // what the cell and the row hold
    QTest::addColumn<QString>("message"); // empty: stored
    // This row shows whether the code is cut. Shortened to two characters it would become "3D",
    // which the last row shows to be accepted, and the expected message would never come.
    QTest::newRow("3dd") << "3dd"
                         << "3DD"
                         << "Saiz minima kod kelas ialah 2.";
    QTest::newRow("3") << "3"
                       << "3"
                       << "Saiz minima kod kelas ialah 2.";
    QTest::newRow("3d") << "3d"
                        << "3D"
                        << "";
}

// A code typed into the grid reaches the store rules whole, never cut to the column's size.
void TestPupilWindows::classWindowCodeSize()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, message);
    ClassTable table(data(), m_messenger);
    QVERIFY(table.open());
    TfrmEditKelas w(table);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTableView* grid = w.gridKelas();
    // Taken before the insert, so that a refused code can be shown to have left the stored classes
    // as they were.
    const QStringList before = PupilSchool::classes(data());
    click(w.navKelas(), RecordNavigator::Button::Insert);
    const int newRow = grid->model()->rowCount() - 1;
    grid->setCurrentIndex(grid->model()->index(newRow, 1));
    grid->setFocus();
    // The name is filled in first, so the code is the only thing left that can be refused, and its
    // cell editor is still open when Post is pressed.
    typeToFocus(QStringLiteral("damai"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    grid->setCurrentIndex(grid->model()->index(newRow, 0));
    grid->setFocus();
    typeToFocus(typed);
    QCOMPARE(table.text(QStringLiteral("Kod")), code);
    click(w.navKelas(), RecordNavigator::Button::Post);
    if (message.isEmpty()) {
        QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
        QVERIFY(PupilSchool::classes(data()).contains(code + QStringLiteral("|DAMAI")));
    } else {
        QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(message)}));
        QCOMPARE(table.state(), State::Insert);
        // The cell must still hold the whole code after the refusal. "3DD" stays "3DD", so the
        // user can correct what was typed.
        QCOMPARE(grid->model()->data(grid->model()->index(newRow, 0)).toString(), code);
        QCOMPARE(PupilSchool::classes(data()), before);
        click(w.navKelas(), RecordNavigator::Button::Cancel);
    }
    w.close();
}

// ---- pupils -------------------------------------------------------------------------------

void TestPupilWindows::profileWindow()
{
    // The chosen class must be set before openForChosenClass, which takes the pupils of that
    // class.
    m_context.chosenClass = QStringLiteral("4B");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    PupilSearch search;
    TfrmProfilMurid w(table, search, m_messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Profil Murid"));

    // The grid: four read-only columns, the pupils of the class.
    QAbstractItemModel* model = w.gridMurid()->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, QStringList({"NamaMurid", "NoSijilLahir", "Kelas", "AngkaGiliran"}));
    // Class 4B starts with four pupils. The typing test counts on the same number when it expects
    // five after adding one.
    QCOMPARE(model->rowCount(), 4);
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    QCOMPARE(model->data(model->index(2, 0)).toString(), QStringLiteral("FARAH AHMAD"));
    // About a third of the height, above the fields.
    const QList<int> sizes = w.splitter()->sizes();
    QCOMPARE(w.splitter()->widget(0), w.gridMurid());
    // Three times the grid's height is compared with the whole height. Heights of 100 and 200 give
    // a difference of 0, and 105 and 200 give 315 against 305, or 10. The limit of 30 lets the
    // grid be just under 10 pixels off an exact third.
    QVERIFY2(qAbs(sizes.at(0) * 3 - (sizes.at(0) + sizes.at(1))) < 30,
             qPrintable(QStringLiteral("%1 %2").arg(sizes[0]).arg(sizes[1])));

    // The labels, and the fixed lists (selection only).
    QStringList labels;
    for (QLabel* l : w.findChildren<QLabel*>())
        labels << l->text();
    // Only asks that these labels are present, so the window may have further labels, and their
    // order is not checked.
    for (const char* text :
         {"Nama Murid", "Nombor Sijil Lahir", "Angka Giliran", "Jantina", "Keturunan", "Agama",
          "Nama Waris", "Alamat", "Poskod dan Bandar", "Negeri", "No Telefon"})
        QVERIFY2(labels.contains(QString::fromLatin1(text)), text);
    QCOMPARE(itemsOf(w.combo(QStringLiteral("Jantina"))), PupilChoices::genders());
    QCOMPARE(itemsOf(w.combo(QStringLiteral("Ras"))), PupilChoices::races());
    QCOMPARE(itemsOf(w.combo(QStringLiteral("Agama"))), PupilChoices::religions());
    QStringList states = itemsOf(w.combo(QStringLiteral("Negeri")));
    QStringList sorted = states;
    sorted.sort();
    // The states are compared with a sorted copy of themselves and then counted, so a state out of
    // place and a missing one both fail without the list being repeated here.
    QCOMPARE(states, sorted);
    QCOMPARE(states.size(), 15);
    for (const char* field : {"Jantina", "Ras", "Agama", "Negeri"})
        QVERIFY(!w.combo(QString::fromLatin1(field))->isEditable());
    QCOMPARE(w.btnCari()->text(), QStringLiteral("Cari"));

    // Choosing a pupil in the grid shows it in the fields.
    QCOMPARE(w.edit(QStringLiteral("NamaMurid"))->text(), QStringLiteral("ABU BAKAR BIN SALLEH"));
    w.gridMurid()->selectRow(2);
    // The fields may follow the selection only once events have been handled, so the check is
    // repeated until it holds or times out.
    QTRY_COMPARE(w.edit(QStringLiteral("NamaMurid"))->text(), QStringLiteral("FARAH AHMAD"));
    QCOMPARE(table.currentRow(), 2);
    QVERIFY(m_messenger.entries().isEmpty());
    w.close();
    // Closing the window also closes its table.
    QVERIFY(!table.isOpen());
}

void TestPupilWindows::profileWindowTabOrder()
{
    m_context.chosenClass = QStringLiteral("4B");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    PupilSearch search;
    TfrmProfilMurid w(table, search, m_messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList names;
    for (QWidget* f : w.fields())
        names << f->objectName();
    // First the list that the window gives is compared with the wanted order. The loop below then
    // checks that Tab really follows that list.
    QCOMPARE(names, QStringList({"edNamaMurid", "edNoSijilLahir", "edAngkaGiliran", "cbJantina",
                                 "cbRas", "cbAgama", "edNamaWaris", "edAlamat1", "edAlamat2",
                                 "edPoskod", "edBandar", "cbNegeri", "edTelefon"}));
    // Tab walks the fields in that order.
    const QList<QWidget*> fields = w.fields();
    fields.first()->setFocus();
    // Thirteen fields take twelve Tab presses, each sent to the widget that has the focus. A field
    // that does not pass Tab on fails at its own step.
    for (int i = 1; i < fields.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fields.at(i));
    }
    w.close();
}

void TestPupilWindows::profileWindowTyping()
{
    m_context.chosenClass = QStringLiteral("4B");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    PupilSearch search;
    TfrmProfilMurid w(table, search, m_messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Capitals in the two numbers only.
    typeText(w.edit(QStringLiteral("NoSijilLahir")), QStringLiteral("bx12ab"));
    QCOMPARE(w.edit(QStringLiteral("NoSijilLahir"))->text(), QStringLiteral("BX12AB"));
    QCOMPARE(table.state(), State::Edit); // typing starts editing
    typeText(w.edit(QStringLiteral("AngkaGiliran")), QStringLiteral("upsr0a"));
    QCOMPARE(w.edit(QStringLiteral("AngkaGiliran"))->text(), QStringLiteral("UPSR0A"));
    // The town keeps its small letters, unlike the two numbers, which shows that the capitals are
    // set up per field.
    typeText(w.edit(QStringLiteral("Bandar")), QStringLiteral("ipoh"));
    QCOMPARE(w.edit(QStringLiteral("Bandar"))->text(), QStringLiteral("ipoh"));
    QCOMPARE(table.text(QStringLiteral("AngkaGiliran")), QStringLiteral("UPSR0A"));
    // A choice from a list goes to the pupil.
    QComboBox* negeri = w.combo(QStringLiteral("Negeri"));
    const int perak = negeri->findText(QStringLiteral("PERAK"));
    // Setting the index from code does not emit activated, the signal a user's choice gives. The
    // test sends it by hand, after the index, so that the combo already shows the new choice when
    // the window handles it.
    negeri->setCurrentIndex(perak);
    Q_EMIT negeri->activated(perak);
    click(w.navMurid(), RecordNavigator::Button::Post);
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    // Reads the row back with its own query, so the check does not depend on what the window or
    // the table object still holds. The class is read too, as editing must not move the pupil out
    // of 4B.
    const SqlResult r =
        SqlStatement::select(data(),
                             QStringLiteral("select NoSijilLahir, AngkaGiliran, Bandar, Negeri, "
                                            "Kelas from murid$ where NamaMurid = ?"),
                             {QStringLiteral("ABU BAKAR BIN SALLEH")});
    QCOMPARE(r.rows.text(0, QStringLiteral("NoSijilLahir")), QStringLiteral("BX12AB"));
    QCOMPARE(r.rows.text(0, QStringLiteral("AngkaGiliran")), QStringLiteral("UPSR0A"));
    QCOMPARE(r.rows.text(0, QStringLiteral("Bandar")), QStringLiteral("ipoh"));
    QCOMPARE(r.rows.text(0, QStringLiteral("Negeri")), QStringLiteral("PERAK"));
    QCOMPARE(r.rows.text(0, QStringLiteral("Kelas")), QStringLiteral("4B"));

    // A new pupil typed in joins the class; a name of blanks is refused and stays in editing.
    click(w.navMurid(), RecordNavigator::Button::Insert);
    QCOMPARE(w.edit(QStringLiteral("NamaMurid"))->text(), QString());
    // Two blanks make a name that is not empty but has no letters, and it must be refused like an
    // empty one.
    typeText(w.edit(QStringLiteral("NamaMurid")), QStringLiteral("  "));
    click(w.navMurid(), RecordNavigator::Button::Post);
    QCOMPARE(m_messenger.entries(),
             QList({RecordingMessenger::error(QStringLiteral("Nama mesti diisi."))}));
    QCOMPARE(table.state(), State::Insert);
    // The blanks from the refused attempt are still in the field and the new text goes behind
    // them, so the name becomes "  ZAINAL". The blanks in front are kept when it is stored.
    typeText(w.edit(QStringLiteral("NamaMurid")), QStringLiteral("ZAINAL"));
    click(w.navMurid(), RecordNavigator::Button::Post);
    QCOMPARE(table.state(), State::Browse);
    // Four pupils and the new one make five. No class was typed, so the new pupil got 4B from the
    // chosen class.
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("4B")), 5);
    QCOMPARE(w.edit(QStringLiteral("NamaMurid"))->text(), QStringLiteral("  ZAINAL"));
    w.close();
}

void TestPupilWindows::profileWindowSearch()
{
    m_context.chosenClass = QStringLiteral("4B");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    PupilSearch search;
    TfrmProfilMurid w(table, search, m_messenger);
    QStringList proposals;
    QString next;
    // Stands in for the input dialog, which would otherwise wait for a user. It notes what it was
    // called with and returns the value that next has at that moment, so next must be set before
    // each click on the search button.
    w.setInputBox([&](const QString& title, const QString& prompt, const QString& proposed) {
        proposals << title + QLatin1Char('|') + prompt + QLatin1Char('|') + proposed;
        return next;
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Small letters find FARAH AHMAD, so the search does not depend on case.
    next = QStringLiteral("fa");
    QTest::mouseClick(w.btnCari(), Qt::LeftButton);
    QCOMPARE(w.edit(QStringLiteral("NamaMurid"))->text(), QStringLiteral("FARAH AHMAD"));
    QTRY_COMPARE(w.gridMurid()->currentIndex().row(), 2);
    next = QStringLiteral("zz");
    QTest::mouseClick(w.btnCari(), Qt::LeftButton);
    QCOMPARE(m_messenger.entries(),
             QList({RecordingMessenger::error(QStringLiteral("Tiada rekod."))}));
    // A search without a result leaves the shown pupil as it was.
    QCOMPARE(w.edit(QStringLiteral("NamaMurid"))->text(), QStringLiteral("FARAH AHMAD"));
    // The second call proposes "fa", the text of the search before it, while the first one
    // proposes nothing.
    QCOMPARE(proposals, QStringList({"Cari Murid|Nama murid: |", "Cari Murid|Nama murid: |fa"}));
    // The text is remembered even though nothing was found for it.
    QCOMPARE(search.remembered(), QStringLiteral("zz"));
    w.close();
}

void TestPupilWindows::profileWindowRefusesOtherClass()
{
    // A user of this level with class 4B opens class 4A. Opening and reading work, and each of the
    // three ways to change something below must be refused: typing, choosing from a list and
    // inserting.
    m_context.accessLevel = AccessLevel::GuruKelas;
    m_context.userClass = QStringLiteral("4B");
    m_context.chosenClass = QStringLiteral("4A");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    PupilSearch search;
    TfrmProfilMurid w(table, search, m_messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QStringList before = PupilSchool::pupils(data());
    QCOMPARE(w.gridMurid()->model()->rowCount(), 3); // browsing is allowed
    typeText(w.edit(QStringLiteral("NamaWaris")), QStringLiteral("x"));
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(kRefusal)}));
    QCOMPARE(w.edit(QStringLiteral("NamaWaris"))->text(),
             QString()); // the field shows the pupil again
    QCOMPARE(table.state(), State::Browse);
    m_messenger.clear();
    QComboBox* agama = w.combo(QStringLiteral("Agama"));
    // The combo shows entry 0 before the refusal comes, so the window has to put it back. The
    // index returns to -1 because this pupil has no religion stored.
    agama->setCurrentIndex(0);
    Q_EMIT agama->activated(0);
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(kRefusal)}));
    QCOMPARE(agama->currentIndex(), -1);
    m_messenger.clear();
    click(w.navMurid(), RecordNavigator::Button::Insert);
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(kRefusal)}));
    QCOMPARE(w.gridMurid()->model()->rowCount(), 3);
    // After all three refusals the stored pupils are the same as at the start, so nothing was
    // written before a refusal was shown.
    QCOMPARE(PupilSchool::pupils(data()), before);
    w.close();
}

void TestPupilWindows::profileWindowCloseStoresPendingPupil()
{
    m_context.chosenClass = QStringLiteral("4B");
    PupilTable table(data(), m_messenger, m_context);
    QVERIFY(table.openForChosenClass());
    PupilSearch search;
    {
        TfrmProfilMurid w(table, search, m_messenger);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Emptying the name starts editing and leaves a pupil that cannot be stored, which is what
        // makes the first close fail.
        w.edit(QStringLiteral("NamaMurid"))->selectAll();
        QTest::keyClick(w.edit(QStringLiteral("NamaMurid")), Qt::Key_Delete);
        QVERIFY(!w.close()); // refused: the window stays, the pupil in editing
        QVERIFY(w.isVisible());
        QCOMPARE(m_messenger.entries(),
                 QList({RecordingMessenger::error(QStringLiteral("Nama mesti diisi."))}));
        QVERIFY(table.isOpen());
        typeText(w.edit(QStringLiteral("NamaMurid")), QStringLiteral("ABU BAKAR"));
        typeText(w.edit(QStringLiteral("Telefon")), QStringLiteral("05-2221111"));
        // The second close stores the pending pupil by itself, without a press on Post, and then
        // closes the table.
        QVERIFY(w.close());
        QVERIFY(!table.isOpen());
    }
    // The pupil is looked up by the new name, so finding the telephone number proves that both
    // changes were stored.
    const SqlResult r = SqlStatement::select(
        data(), QStringLiteral("select Telefon from murid$ where NamaMurid = ?"),
        {QStringLiteral("ABU BAKAR")});
    QCOMPARE(r.rows.text(0, QStringLiteral("Telefon")), QStringLiteral("05-2221111"));
}

// ---- class changes ------------------------------------------------------------------------

void TestPupilWindows::individualWindow()
{
    m_context.accessLevel = AccessLevel::PenyeliaDarjah;
    // With this level the Darjah decides what is listed, so it is set before load(). The pick list
    // further down offers only 2A and 2B.
    m_context.userDarjah = QStringLiteral("2");
    IndividualClassChange change(data(), m_context, m_messenger, m_cursor, m_progress);
    QVERIFY(change.load());
    TfrmUbahKelasMuridIndividu w(change);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Ubah Kelas Murid (Individu)"));
    QCOMPARE(w.instruction()->text(),
             QStringLiteral("Klik pada nilai kelas. Pilih kelas dari senarai kelas-kelas untuk "
                            "mengubah kelas murid"));
    QCOMPARE(w.layout()->sizeConstraint(), QLayout::SetFixedSize);
    QTableView* grid = w.grid();
    QAbstractItemModel* model = grid->model();
    QCOMPARE(model->rowCount(), 6);
    QVERIFY(grid->isColumnHidden(0));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nama Murid"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Kelas"));
    QCOMPARE(model->data(model->index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
    QCOMPARE(w.okButton()->text(), QStringLiteral("OK"));
    QVERIFY(w.okButton()->isDefault());
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("btnBatal")));

    // Typed keys go nowhere.
    grid->setCurrentIndex(model->index(0, 2));
    grid->setFocus();
    // A key must not open the cell's pick list either, which is why the focus is checked to be on
    // the grid still.
    typeToFocus(QStringLiteral("2b"));
    QCOMPARE(model->data(model->index(0, 2)).toString(), QStringLiteral("2A"));
    QCOMPARE(QApplication::focusWidget(), grid);

    // The pick list offers the codes of the Darjah; the choice goes into the copy.
    grid->edit(model->index(0, 2));
    auto* pick = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(pick);
    QCOMPARE(itemsOf(pick), QStringList({"2A", "2B"}));
    typeToFocus(QStringLiteral("b")); // not even in the list
    QCOMPARE(pick->currentText(), QStringLiteral("2A"));
    // As with the states in the pupil window, the index is set first and the signal sent by hand.
    // Index 1 is "2B" in the list checked above.
    pick->setCurrentIndex(1);
    Q_EMIT pick->activated(1);
    QCOMPARE(model->data(model->index(0, 2)).toString(), QStringLiteral("2B"));
    QCOMPARE(change.rows().first().kelas, QStringLiteral("2B"));
    // The change is in the window and in the rows of the change object, but the database still
    // counts two pupils in 2B.
    QVERIFY(PupilSchool::count(data(), QStringLiteral("2B")) == 2); // nothing written yet

    // OK writes every listed pupil and closes.
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
    // The two pupils already in 2B and the one moved there make three.
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("2B")), 3);
    QCOMPARE(m_progress.created, 1);
    QVERIFY(m_messenger.entries().isEmpty());
}

void TestPupilWindows::groupWindow()
{
    GroupClassChange change(data(), m_context, m_messenger, m_cursor);
    // The class lists are made here, before the window is built over them.
    change.create();
    TfrmUbahKelasMurid w(change);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Ubah Kelas Murid (Berkumpulan)"));
    QCOMPARE(w.layout()->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(w.btnMapKelas()->text(), QStringLiteral("Map Kelas"));
    QCOMPARE(w.btnRefresh()->text(), QStringLiteral("Refresh"));
    QCOMPARE(w.btnUbah()->text(), QStringLiteral("Ubah"));
    QVERIFY(w.btnUbah()->isDefault());
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("btnOk")));
    // Left to right: old classes, mappings, new classes; each heading first.
    QVERIFY(w.lstKelasAsal()->x() < w.lstMapping()->x());
    QVERIFY(w.lstMapping()->x() < w.lstKelasBaru()->x());
    QCOMPARE(itemsOf(w.lstKelasAsal()).first(), QStringLiteral("//Kelas Asal"));
    QCOMPARE(itemsOf(w.lstMapping()), QStringList({"//Mapping Kelas"}));
    QCOMPARE(itemsOf(w.lstKelasBaru()).first(), QStringLiteral("//Kelas Baru"));
    // oldClasses() holds the heading as its first entry, so the whole list can be compared with
    // what the window shows.
    QCOMPARE(itemsOf(w.lstKelasAsal()), change.oldClasses());
    QVERIFY(qobject_cast<HeadingItemDelegate*>(w.lstKelasAsal()->itemDelegate()));
    // The heading is an ordinary item of the list, and without this flag removed it could be
    // chosen and mapped like a class.
    QVERIFY(!(w.lstKelasAsal()->item(0)->flags() & Qt::ItemIsSelectable));

    // "Ubah" with no mapping.
    QTest::mouseClick(w.btnUbah(), Qt::LeftButton);
    QCOMPARE(m_messenger.entries(),
             QList({RecordingMessenger::information(QStringLiteral("Tiada perubahan"))}));
    m_messenger.clear();

    // Nothing selected: "Map Kelas" does nothing.
    QTest::mouseClick(w.btnMapKelas(), Qt::LeftButton);
    // The one item is the heading, so no mapping was added.
    QCOMPARE(w.lstMapping()->count(), 1);
    // 5A to 6A.
    w.lstKelasAsal()->setCurrentItem(find(w.lstKelasAsal(), QStringLiteral("5A")).first());
    w.lstKelasBaru()->setCurrentItem(find(w.lstKelasBaru(), QStringLiteral("6A")).first());
    QTest::mouseClick(w.btnMapKelas(), Qt::LeftButton);
    QCOMPARE(itemsOf(w.lstMapping()), QStringList({"//Mapping Kelas", "5A <-------> 6A"}));
    // A mapped class leaves the list of old classes, and both lists are then disabled, so no
    // second mapping can be picked until Ubah or Refresh has ended this one.
    QVERIFY(find(w.lstKelasAsal(), QStringLiteral("5A")).isEmpty());
    QVERIFY(!w.lstKelasAsal()->isEnabled());
    QVERIFY(!w.lstKelasBaru()->isEnabled());
    saveShot(w, QStringLiteral("pup-ubahkelasmurid-mapped.png"));

    // The question is asked while the click is being handled, so the answer must be ready before
    // it.
    m_messenger.setNextAnswer(Answer::Ok);
    QTest::mouseClick(w.btnUbah(), Qt::LeftButton);
    QCOMPARE(m_messenger.texts(),
             QStringList(
                 {QStringLiteral("Pasti anda ingin mengubah kelas murid\rtersebut ke kelas baru?"),
                  QStringLiteral("Seramai 35 murid telah diubah kelas.")}));
    // The 35 moved pupils join the three that 6A already had.
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("6A")), 38);
    QVERIFY(w.lstKelasAsal()->isEnabled());
    QVERIFY(w.lstKelasBaru()->isEnabled());
    QCOMPARE(itemsOf(w.lstMapping()), QStringList({"//Mapping Kelas"}));

    // Refresh after another mapping: enabled again, mapping emptied.
    w.lstKelasAsal()->setCurrentItem(find(w.lstKelasAsal(), QStringLiteral("9Z")).first());
    w.lstKelasBaru()->setCurrentItem(find(w.lstKelasBaru(), QStringLiteral("6B")).first());
    QTest::mouseClick(w.btnMapKelas(), Qt::LeftButton);
    QVERIFY(!w.lstKelasAsal()->isEnabled());
    QTest::mouseClick(w.btnRefresh(), Qt::LeftButton);
    QVERIFY(w.lstKelasAsal()->isEnabled());
    QCOMPARE(itemsOf(w.lstMapping()), QStringList({"//Mapping Kelas"}));
    QCOMPARE(itemsOf(w.lstKelasAsal()), change.oldClasses());
    // Both pupils are still in 9Z, so Refresh dropped the mapping without writing it.
    QCOMPARE(PupilSchool::count(data(), QStringLiteral("9Z")), 2);
    w.close();
}

// ---- the sample school --------------------------------------------------------------------

void TestPupilWindows::demoSchoolScreens()
{
    // The windows over the sample school, as a user first sees them.
    TestDatabase db;
    // This test uses a database and a messenger of its own and leaves the PupilSchool data from
    // init alone. One messenger serves all the windows, so the check at the end covers every one
    // of them.
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    RecordingMessenger messenger;
    DemoSchool::Summary summary;
    // The summary receives the numbers of classes and pupils made, and the windows below are
    // checked against it instead of against fixed numbers.
    QVERIFY2(DemoSchool::fill(db.data(), {0, 20260101}, messenger, &summary),
             qPrintable(messenger.describe()));
    LoginContext context;
    context.accessLevel = AccessLevel::SuPeperiksaan;
    {
        ClassTable table(db.data(), messenger);
        QVERIFY(table.open());
        QCOMPARE(table.rowCount(), summary.classes);
        TfrmEditKelas w(table);
        saveShot(w, QStringLiteral("pup-editkelas.png"));
        w.close();
    }
    {
        context.chosenClass = QStringLiteral("4A");
        PupilTable table(db.data(), messenger, context);
        QVERIFY(table.openForChosenClass());
        QVERIFY(table.rowCount() > 20);
        PupilSearch search;
        TfrmProfilMurid w(table, search, messenger);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.gridMurid()->selectRow(2);
        QTRY_COMPARE(table.currentRow(), 2);
        QVERIFY(!w.edit(QStringLiteral("NamaMurid"))->text().isEmpty());
        saveShot(w, QStringLiteral("pup-profilmurid.png"));
        w.close();
    }
    {
        GroupClassChange change(db.data(), context, messenger, m_cursor);
        change.create();
        // One more than the number of classes, because the list starts with its heading.
        QCOMPARE(change.oldClasses().size(), summary.classes + 1);
        TfrmUbahKelasMurid w(change);
        w.show();
        // The two classes are only selected and not mapped, so the picture shows both lists still
        // enabled.
        w.lstKelasAsal()->setCurrentItem(find(w.lstKelasAsal(), QStringLiteral("5A")).first());
        w.lstKelasBaru()->setCurrentItem(find(w.lstKelasBaru(), QStringLiteral("6A")).first());
        saveShot(w, QStringLiteral("pup-ubahkelasmurid.png"));
        w.close();
    }
    {
        IndividualClassChange change(db.data(), context, messenger, m_cursor, m_progress);
        QVERIFY(change.load());
        // At this access level the individual change lists the pupils of the whole school, not
        // those of one Darjah.
        QCOMPARE(change.rowCount(), summary.pupils);
        TfrmUbahKelasMuridIndividu w(change);
        saveShot(w, QStringLiteral("pup-ubahkelasindividu.png"));
        w.close();
    }
    // Opening, showing and closing the four windows over the sample school must not bring up a
    // single message.
    QVERIFY2(messenger.entries().isEmpty(), qPrintable(messenger.describe()));
}

// Makes the QApplication that the widgets need and runs the tests. The class with Q_OBJECT is
// declared in this source and not in a header, so its moc output has to be included below.
QTEST_MAIN(TestPupilWindows)
#include "tst_pupilwindows.moc"
