// The subject window: what it shows, the grid's key filter and change flag, storing through
// the subject table's rules from the grid, the navigator and on closing, and the reminder of
// the subject action when the window is shown by the program's own dialogs.
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/Completeness.h"
#include "data/DemoSchool.h"
#include "results/ResultsActions.h"
#include "results/SubjectKeyFilter.h"
#include "results/SubjectTable.h"
#include "results/widgets/TfrmEditMataPelajaran.h"
#include "results/widgets/TfrmMarkahBelumLengkap.h"
#include "results/widgets/WindowResultsDialogs.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/SubjectMessages.h"
#include "support/TestDatabase.h"
#include "support/WidgetHelpers.h"
#include "ui/RecordNavigator.h"
#include "ui/RecordTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::ScriptedPickers;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;
using State = RecordTable::State;
using markora::test::kAbove100;
using markora::test::kChangedReminder;
using markora::test::kInconsistent;
using markora::test::kSubjectWriteRefused;
using markora::test::saveShot;

namespace {

// Turns a character into the Qt key code that goes with it in a synthetic event. Letters and
// digits are reached by offset, as Qt numbers them in a row: 'b' becomes 'B', 1 past 'A', so Key_A
// + 1 = Key_B.
int keyOf(QChar c)
{
    if (c == QLatin1Char('\b'))
        return Qt::Key_Backspace;
    if (c == QLatin1Char('\r'))
        return Qt::Key_Return;
    // Qt has one key code per letter, so both cases must lead to the same one; the case itself
    // travels in the event's text.
    const QChar u = c.toUpper();
    if (u >= QLatin1Char('A') && u <= QLatin1Char('Z'))
        return Qt::Key_A + (u.unicode() - 'A');
    if (u >= QLatin1Char('0') && u <= QLatin1Char('9'))
        return Qt::Key_0 + (u.unicode() - '0');
    if (c == QLatin1Char('-'))
        return Qt::Key_Minus;
    if (c == QLatin1Char(' '))
        return Qt::Key_Space;
    // Other characters get key code 0. typeKeys still sends them, as the event text carries the
    // character.
    return 0;
}

// Where a typed key goes: the open cell editor (a pick list takes its keys itself), else the grid.
QWidget* keyTarget(TfrmEditMataPelajaran& w)
{
    QWidget* editor = w.openEditor();
    return editor ? editor : w.RzDBGrid1();
}

// Types each character as the keyboard would: a key press and release carrying it.
void typeKeys(TfrmEditMataPelajaran& w, const QString& keys)
{
    for (const QChar c : keys) {
        // Looked up anew for every character: the first one may open a cell editor, and the rest
        // must then go to that editor instead of the grid.
        QWidget* target = keyTarget(w);
        QKeyEvent press(QEvent::KeyPress, keyOf(c), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, keyOf(c), Qt::NoModifier, QString(c));
        // The press may have opened or closed the editor, so the release asks again for its target
        // and does not reuse the one from the press.
        QApplication::sendEvent(keyTarget(w), &release);
        QCoreApplication::processEvents(); // what the key queued (Enter closes the cell)
    }
}

// Sends a key without any text, as arrow keys do. The target stays the same for press and release,
// unlike in typeKeys, so this suits keys that do not open or close a cell.
void pressKey(QWidget* target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Makes a cell current through the selection model, without a mouse click. The row counts from 0,
// and the field is named as in the table, so tests do not depend on column positions here.
void chooseCell(TfrmEditMataPelajaran& w, int row, const QString& field)
{
    QTableView* grid = w.RzDBGrid1();
    // The index must come from the grid's own model, while the column number comes from the
    // window's model; both have to number the columns alike.
    const QModelIndex index = grid->model()->index(row, w.model()->columnOf(field));
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    QCoreApplication::processEvents(); // the table follows the grid once the click is done
}

// Clicks a navigator button as the mouse would, then lets queued work run so that the caller sees
// the result. A failed check on a disabled button leaves only this helper by default: the test is
// marked as failed, but its next lines still run.
void clickButton(TfrmEditMataPelajaran& w, RecordNavigator::Button which)
{
    QToolButton* b = w.navMPel()->button(which);
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Keeps a null value apart from an empty text or a 0, which toString alone would blur. The row
// "LowerBound4: emptied is blank" depends on it.
QString show(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

} // namespace

// Qt Test calls init and cleanup around every test function, and around every data row of one, so
// each case starts from a new database and a new table. A slot ending in _data supplies the rows
// for the slot of the same name. The tests drive the window through keys, clicks and reject, then
// compare three things: the state of the table, the messages recorded in m_messenger and what a
// separate select finds in the database.
class TestResultsWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void keyFilterRule_data();
    void keyFilterRule();
    void characterKeys_data();
    void characterKeys();

    void windowShows();
    void incompleteTableShowsLines();
    void windowWithSampleSchool();
    void typingInCells_data();
    void typingInCells();
    void changeFlag_data();
    void changeFlag();
    void navigatorPostTakesOpenCell();
    void newRowWithExistingCode();
    void codeOfWrongSizeRefused_data();
    void codeOfWrongSizeRefused();
    void closingStoresPendingRow();
    void closingRefusedKeepsWindow();
    void cancelDropsOpenCell();
    void actionReminder_data();
    void actionReminder();

private:
    // Gives null when FormCreate refuses, so callers check the pointer before using it. The window
    // works on *m_table and must be gone before cleanup releases that; as a local of the test it
    // is.
    std::unique_ptr<TfrmEditMataPelajaran> openWindow();

    // Members are destroyed in reverse order, so the table, declared last, goes before the
    // messenger and the database it was built with. Keep m_table below both.
    std::unique_ptr<TestDatabase> m_db;
    // Receives what the table reports. Tests compare the whole list, so an unexpected extra
    // message fails them too.
    RecordingMessenger m_messenger;
    std::unique_ptr<SubjectTable> m_table;
};

// Prepares the data in a fixed order: install the database, fill in the school, set the bounds,
// then build the table. A failed check here makes Qt Test skip the test function itself.
void TestResultsWindows::init()
{
    m_messenger.clear();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    // A separate recorder takes the messages of the filling, so that m_messenger is still empty
    // when the test starts.
    RecordingMessenger messenger;
    QVERIFY2(DemoSchool::fill(m_db->data(), {6, 3}, messenger, nullptr),
             qPrintable(messenger.describe()));
    // Every subject gets the same bounds, 80, 65, 50 and 40. Later tests choose their numbers
    // around these: 70 fits as a second bound, between 80 and 50, while 75 as a third bound does
    // not.
    const SqlResult r = SqlStatement::exec(
        m_db->data(), QStringLiteral("update matapelajaran$ set LowerBound1 = 80, LowerBound2 = "
                                     "65, LowerBound3 = 50, LowerBound4 = 40"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // Built only after the update, so it cannot hold bounds from before it.
    m_table = std::make_unique<SubjectTable>(m_db->data(), m_messenger);
}

void TestResultsWindows::cleanup()
{
    // The table was built on the database's connection, so it has to go first.
    m_table.reset();
    m_db.reset();
}

std::unique_ptr<TfrmEditMataPelajaran> TestResultsWindows::openWindow()
{
    auto w = std::make_unique<TfrmEditMataPelajaran>(*m_table);
    if (!w->FormCreate())
        return nullptr;
    w->show();
    // Lets the show take effect before the grid is given the focus.
    QCoreApplication::processEvents();
    w->RzDBGrid1()->setFocus();
    return w;
}

// ---- the key filter as a rule
// --------------------------------------------------------------------

void TestResultsWindows::keyFilterRule_data()
{
    // Field names are written here in several spellings, such as "kod", "RINGKAS" and
    // "lowerbound4", so the rule must find a field whatever its case. Kept letters are expected in
    // upper case.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("Kod: digits only") << "Kod"
                                      << "0a1 -B9"
                                      << "019";
    QTest::newRow("Kod: backspace and Enter pass") << "kod"
                                                   << "\b\r"
                                                   << "\b\r";
    QTest::newRow("Ringkas: b m minus 1") << "Ringkas"
                                          << "bm-1"
                                          << "BM1";
    QTest::newRow("Ringkas: no blanks or signs") << "RINGKAS"
                                                 << "b.i k_2\b"
                                                 << "BIK2\b";
    QTest::newRow("Ringkas: letters beyond A to Z dropped")
        << "Ringkas" << QString::fromUtf8("éß") << QString();
    QTest::newRow("MataPelajaran: everything, upper case") << "MataPelajaran"
                                                           << "sains-am 2."
                                                           << "SAINS-AM 2.";
    QTest::newRow("AmbilKira: minus dropped") << "AmbilKira"
                                              << "ya-"
                                              << "YA";
    QTest::newRow("bounds: minus dropped") << "LowerBound1"
                                           << "-85"
                                           << "85";
    // The filter for a bound drops the minus but lets '+' and letters through, so it does not by
    // itself guarantee a number. The cell is stricter: in typingInCells "7x0" ends as 70.
    QTest::newRow("bounds: other signs pass the filter") << "lowerbound4"
                                                         << "4+x"
                                                         << "4+X";
}

void TestResultsWindows::keyFilterRule()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // Checks the rule on plain text, with no window or key event involved; typingInCells checks
    // the same rule through real cells.
    QCOMPARE(SubjectKeyFilter::filterText(field, typed), kept);
}

void TestResultsWindows::characterKeys_data()
{
    // Backspace and Enter count as character keys although they are control characters; Tab, Esc,
    // Delete and Ctrl+V do not. A test for "is it a control character" would therefore not be
    // enough.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("character");
    QTest::newRow("a letter") << "a" << true;
    QTest::newRow("a blank") << " " << true;
    QTest::newRow("minus") << "-" << true;
    QTest::newRow("backspace") << "\b" << true;
    QTest::newRow("Enter") << "\r" << true;
    QTest::newRow("an arrow key") << "" << false;
    QTest::newRow("Tab") << "\t" << false;
    QTest::newRow("Esc") << "\x1b" << false;
    QTest::newRow("Delete") << "\x7f" << false;
    QTest::newRow("Ctrl+V") << "\x16" << false;
}

void TestResultsWindows::characterKeys()
{
    QFETCH(QString, text);
    QFETCH(bool, character);
    QCOMPARE(SubjectKeyFilter::isCharacterKey(text), character);
}

// ---- the window
// ------------------------------------------------------------------------------------

void TestResultsWindows::windowShows()
{
    // Goes through the window from top to bottom: captions, column titles, rows, column widths,
    // navigator and pick list. The last part edits row 0, so it has to stay behind the checks on
    // the data.
    auto w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Edit Mata Pelajaran"));
    QCOMPARE(w->objectName(), QStringLiteral("TfrmEditMataPelajaran"));
    QCOMPARE(w->lblArahan()->text(),
             QStringLiteral("Masukkan mata pelajaran dan had bawah bagi gred-gred A - D. Had bawah "
                            "bagi gred E ditetapkan 0."));
    QAbstractItemModel* model = w->RzDBGrid1()->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Kod", "Nama Ringkas", "Mata Pelajaran", "Ambil Kira",
                                  "Had Bawah 1", "Had Bawah 2", "Had Bawah 3", "Had Bawah 4"}));
    QCOMPARE(model->rowCount(), 15);
    QStringList codes;
    for (int r = 0; r < model->rowCount(); ++r)
        codes << model->index(r, 0).data().toString();
    QStringList sorted = codes;
    sorted.sort();
    QCOMPARE(codes, sorted);
    // Rows count from 0 and are in code order, as just checked, so row 4 is the fifth subject.
    QCOMPARE(model->index(4, 2).data().toString(), QStringLiteral("MATEMATIK"));
    QCOMPARE(model->index(11, 3).data().toString(), QStringLiteral("TIDAK"));
    // Column 7 is Had Bawah 4, which init set to 40 for every subject.
    QCOMPARE(model->index(0, 7).data().toInt(), 40);
    // Every column is wide enough for its title and its values.
    QHeaderView* header = w->RzDBGrid1()->horizontalHeader();
    for (int c = 0; c < model->columnCount(); ++c)
        QVERIFY2(header->sectionSize(c) >= w->fontMetrics().horizontalAdvance(titles.at(c)),
                 qPrintable(titles.at(c)));
    // header->length() is the width of all columns together; the grid must show them without
    // scrolling sideways.
    QVERIFY(w->RzDBGrid1()->viewport()->width() >= header->length());
    // All ten navigator buttons.
    for (int i = 0; i < RecordNavigator::buttonCount; ++i)
        QVERIFY(w->navMPel()->button(RecordNavigator::Button(i)));
    // The pick list of Ambil Kira.
    chooseCell(*w, 0, SubjectTable::ambilKira());
    // edit opens the editor of the current cell, which is why the cell is chosen first.
    w->RzDBGrid1()->edit(w->RzDBGrid1()->currentIndex());
    // The cast gives null for any other kind of editor, so the next check also proves that this
    // field is edited with a list.
    auto* combo = qobject_cast<QComboBox*>(w->openEditor());
    QVERIFY(combo);
    QStringList choices;
    for (int i = 0; i < combo->count(); ++i)
        choices << combo->itemText(i);
    QCOMPARE(choices, (QStringList{"YA", "TIDAK"}));
    // Choosing from the list with the mouse takes the value and sets no change flag.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // The list may appear and vanish with a delay, so both states are waited for, not read once.
    QTRY_VERIFY(list->isVisible());
    // Row 1 of the list is "TIDAK". visualRect answers in viewport coordinates, so the click goes
    // to the viewport and not to the list itself.
    const QRect item = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!list->isVisible());
    // Read before commitOpenEditor is called: the choice must reach the row at once, without the
    // cell being closed first.
    QCOMPARE(m_table->text(SubjectTable::ambilKira()), QStringLiteral("TIDAK"));
    QVERIFY(!w->changeFlag());
    w->commitOpenEditor();
    QVERIFY(m_messenger.entries().isEmpty());
    // The choice was never posted; dropping it leaves no changed row behind when the window is
    // destroyed.
    m_table->cancel();
}

void TestResultsWindows::windowWithSampleSchool()
{
    // The sample school as it comes, with its own grading schemes.
    m_table.reset();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    RecordingMessenger messenger;
    QVERIFY2(DemoSchool::fill(m_db->data(), {0, 5}, messenger, nullptr),
             qPrintable(messenger.describe()));
    m_table = std::make_unique<SubjectTable>(m_db->data(), m_messenger);
    auto w = openWindow();
    QVERIFY(w);
    chooseCell(*w, 4, SubjectTable::lowerBound(1));
    QCOMPARE(m_table->text(SubjectTable::mataPelajaran()), QStringLiteral("MATEMATIK"));
    // Each scheme as stored, in the grid's four bound columns.
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select LowerBound1, LowerBound2, LowerBound3, LowerBound4 "
                                     "from matapelajaran$ order by Kod"));
    QCOMPARE(r.rows.rowCount(), 15);
    for (int row = 0; row < 15; ++row)
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->RzDBGrid1()->model()->index(row, 4 + i).data().toInt(),
                     r.rows.value(row, i).toInt());
    saveShot(*w, QStringLiteral("res-TfrmEditMataPelajaran.png"));
}

void TestResultsWindows::typingInCells_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cell"); // what the row being edited holds afterwards
    // A refused key must leave the old code 01 alone and not empty the cell. In the next row the
    // first accepted key replaces the old code, so "1a2" gives 12 and not 0112.
    QTest::newRow("Kod: the key A puts nothing in") << "Kod"
                                                    << "A"
                                                    << "01";
    QTest::newRow("Kod: 1, a, 2") << "Kod"
                                  << "1a2"
                                  << "12";
    // The cell itself does not limit the length. A code of the wrong size is refused only when the
    // row is stored, see codeOfWrongSizeRefused.
    QTest::newRow("Kod: 1, 2, 3 all kept") << "Kod"
                                           << "123"
                                           << "123";
    QTest::newRow("Kod: backspace") << "Kod"
                                    << "12\b"
                                    << "1";
    QTest::newRow("Kod: Enter takes the cell") << "Kod"
                                               << "16\r"
                                               << "16";
    QTest::newRow("Ringkas: b, m, minus, 1") << "Ringkas"
                                             << "bm-1"
                                             << "BM1";
    QTest::newRow("Ringkas: blank dropped") << "Ringkas"
                                            << "b m"
                                            << "BM";
    QTest::newRow("MataPelajaran: upper case, minus kept") << "MataPelajaran"
                                                           << "sains-am 2"
                                                           << "SAINS-AM 2";
    QTest::newRow("AmbilKira: typed") << "AmbilKira"
                                      << "tidak"
                                      << "TIDAK";
    QTest::newRow("AmbilKira: minus dropped") << "AmbilKira"
                                              << "-ya"
                                              << "YA";
    QTest::newRow("LowerBound1: minus dropped") << "LowerBound1"
                                                << "-85"
                                                << "85";
    QTest::newRow("LowerBound2: letters refused") << "LowerBound2"
                                                  << "7x0"
                                                  << "70";
    // Typing 5 and removing it leaves a null in the row, not a 0.
    QTest::newRow("LowerBound4: emptied is blank") << "LowerBound4"
                                                   << "5\b"
                                                   << "<null>";
}

void TestResultsWindows::typingInCells()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, cell);
    auto w = openWindow();
    QVERIFY(w);
    chooseCell(*w, 0, field);
    // Moving to a cell must not raise the flag; otherwise the check after typing would prove
    // nothing.
    QVERIFY(!w->changeFlag());
    typeKeys(*w, keys);
    // Takes the text of a cell that is still open into the row. For keys ending in Enter the cell
    // has already been closed, and the value has to be the same.
    w->commitOpenEditor();
    QCOMPARE(show(m_table->value(field)), cell);
    // Expected for every data row, even where the only key was refused: the flag answers to
    // typing, not to a changed value.
    QVERIFY(w->changeFlag());
    // Enter takes the cell but must not move on to the next row; the row would otherwise be stored
    // or refused here.
    QCOMPARE(m_table->currentRow(), 0);
    QVERIFY(m_messenger.entries().isEmpty());
    m_table->cancel();
}

void TestResultsWindows::changeFlag_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("flag");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("arrow keys") << "arrows" << false;
    QTest::newRow("the navigator") << "navigator" << false;
    QTest::newRow("a refused key") << "refused" << true;
    QTest::newRow("Enter without an open cell") << "enter" << true;
}

void TestResultsWindows::changeFlag()
{
    QFETCH(QString, what);
    QFETCH(bool, flag);
    auto w = openWindow();
    QVERIFY(w);
    if (what == QLatin1String("arrows")) {
        // Down, Down and Up lead from row 0 over 1 and 2 back to 1; Right and Left cancel each
        // other out.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left})
            pressKey(w->RzDBGrid1(), key);
        QCoreApplication::processEvents();
        QCOMPARE(m_table->currentRow(), 1);
    } else if (what == QLatin1String("navigator")) {
        // With 15 subjects Last goes to row 14 and Prior to row 13.
        clickButton(*w, RecordNavigator::Button::Last);
        clickButton(*w, RecordNavigator::Button::Prior);
        QCOMPARE(m_table->currentRow(), 13);
    } else if (what == QLatin1String("refused")) {
        chooseCell(*w, 0, SubjectTable::kod());
        typeKeys(*w, QStringLiteral("A"));
    } else if (what == QLatin1String("enter")) {
        typeKeys(*w, QStringLiteral("\r"));
    }
    QCOMPARE(w->changeFlag(), flag);
    // No case leaves a row in editing, not even those that raise the flag, so the flag cannot be
    // derived from the state of the table.
    QCOMPARE(m_table->state(), State::Browse);
    // The window opens afresh with the flag cleared.
    QVERIFY(w->FormCreate());
    QVERIFY(!w->changeFlag());
}

void TestResultsWindows::navigatorPostTakesOpenCell()
{
    auto w = openWindow();
    QVERIFY(w);
    chooseCell(*w, 0, SubjectTable::lowerBound(2));
    typeKeys(*w, QStringLiteral("70"));
    // Makes sure the cell is still open, since the point is that Post takes its text into the row
    // before storing.
    QVERIFY(w->openEditor());
    clickButton(*w, RecordNavigator::Button::Post);
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    QCOMPARE(m_table->state(), State::Browse);
    QCOMPARE(
        SqlStatement::select(
            m_db->data(), QStringLiteral("select LowerBound2 from matapelajaran$ where Kod = '01'"))
            .rows.value(0, 0)
            .toInt(),
        70);
    // A refused post shows the rule's message and leaves the row in editing.
    chooseCell(*w, 0, SubjectTable::lowerBound(3));
    // 75 is above the second bound, now stored as 70, and bounds have to fall from the first to
    // the fourth.
    typeKeys(*w, QStringLiteral("75"));
    clickButton(*w, RecordNavigator::Button::Post);
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(kInconsistent)});
    QCOMPARE(m_table->state(), State::Edit);
    QCOMPARE(show(m_table->value(SubjectTable::lowerBound(3))), QStringLiteral("75"));
    m_table->cancel();
}

void TestResultsWindows::newRowWithExistingCode()
{
    auto w = openWindow();
    QVERIFY(w);
    clickButton(*w, RecordNavigator::Button::Insert);
    QCOMPARE(m_table->state(), State::Insert);
    // The unsaved row already counts in the grid, 15 + 1, although the database still holds 15.
    QCOMPARE(w->RzDBGrid1()->model()->rowCount(), 16);
    // The table decides where the new row stands, so its position is asked for and kept for all
    // eight cells.
    const int row = m_table->currentRow();
    const QList<QPair<QString, QString>> cells = {
        {"Kod", "05"},         {"Ringkas", "mt2"},    {"MataPelajaran", "matematik dua"},
        {"AmbilKira", "ya"},   {"LowerBound1", "80"}, {"LowerBound2", "65"},
        {"LowerBound3", "50"}, {"LowerBound4", "40"}};
    for (const auto& [field, keys] : cells) {
        chooseCell(*w, row, field);
        // Enter closes each cell, so its text is in the row before the next cell is chosen.
        typeKeys(*w, keys + QLatin1Char('\r'));
    }
    clickButton(*w, RecordNavigator::Button::Post);
    // Code 05 is already taken. The bounds and the size of the code are in order, so what is
    // refused is the write to the database.
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(kSubjectWriteRefused)});
    // The refusal must not cost the user the typed row: it stays in insertion with its values,
    // here "mt2" in upper case.
    QCOMPARE(m_table->state(), State::Insert);
    QCOMPARE(m_table->text(SubjectTable::ringkas()), QStringLiteral("MT2"));
    QCOMPARE(
        SqlStatement::select(m_db->data(), QStringLiteral("select count(*) from matapelajaran$"))
            .rows.value(0, 0)
            .toInt(),
        15);
    // A free code then stores the row.
    m_messenger.clear();
    chooseCell(*w, row, SubjectTable::kod());
    // Only the code is typed again; the other seven values come from the first attempt.
    typeKeys(*w, QStringLiteral("16\r"));
    clickButton(*w, RecordNavigator::Button::Post);
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select Ringkas, MataPelajaran, AmbilKira, LowerBound4 from "
                                     "matapelajaran$ where Kod = '16'"));
    QCOMPARE(r.rows.rowCount(), 1);
    QCOMPARE(r.rows.value(0, 1).toString(), QStringLiteral("MATEMATIK DUA"));
    QCOMPARE(r.rows.value(0, 2).toString(), QStringLiteral("YA"));
    QCOMPARE(r.rows.value(0, 3).toInt(), 40);
}

void TestResultsWindows::codeOfWrongSizeRefused_data()
{
    // Codes have two digits: "1" is too short, the other two are too long. All consist of digits,
    // so the key filter lets them through whole.
    QTest::addColumn<QString>("keys");
    QTest::newRow("123") << "123";
    QTest::newRow("1") << "1";
    QTest::newRow("01 and more") << "0123456789";
}

// The cell takes the code as typed; storing it is refused with the size message, and the
// row stays in editing with the code as typed.
void TestResultsWindows::codeOfWrongSizeRefused()
{
    QFETCH(QString, keys);
    auto w = openWindow();
    QVERIFY(w);
    chooseCell(*w, 0, SubjectTable::kod());
    typeKeys(*w, keys + QLatin1Char('\r'));
    clickButton(*w, RecordNavigator::Button::Post);
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(
                                        QStringLiteral("Saiz kod mata pelajaran PMR adalah 2"))});
    QCOMPARE(m_table->state(), State::Edit);
    QCOMPARE(m_table->text(SubjectTable::kod()), keys);
    // The refused code must not have replaced 01, nor added a row.
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select Kod from matapelajaran$ order by Kod"));
    QCOMPARE(r.rows.rowCount(), 15);
    QCOMPARE(r.rows.text(0, QStringLiteral("Kod")), QStringLiteral("01"));
    m_table->cancel();
}

void TestResultsWindows::closingStoresPendingRow()
{
    auto w = openWindow();
    QVERIFY(w);
    chooseCell(*w, 2, SubjectTable::lowerBound(1));
    typeKeys(*w, QStringLiteral("90"));
    QVERIFY(w->openEditor()); // still being typed in
    // Closing has to do three steps in this order: take the open cell into the row, store the row,
    // then hide. Hiding first would leave nowhere to show a refusal.
    w->reject();
    QVERIFY(!w->isVisible());
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    QCOMPARE(
        SqlStatement::select(
            m_db->data(), QStringLiteral("select LowerBound1 from matapelajaran$ where Kod = '03'"))
            .rows.value(0, 0)
            .toInt(),
        90);
}

void TestResultsWindows::closingRefusedKeepsWindow()
{
    auto w = openWindow();
    QVERIFY(w);
    chooseCell(*w, 2, SubjectTable::lowerBound(1));
    // 101 is just past the highest bound allowed, 100, and passes the key filter, so the refusal
    // comes from the table's rules on closing.
    typeKeys(*w, QStringLiteral("101"));
    w->reject();
    QVERIFY(w->isVisible());
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(kAbove100)});
    QCOMPARE(m_table->state(), State::Edit);
    QCOMPARE(
        SqlStatement::select(
            m_db->data(), QStringLiteral("select LowerBound1 from matapelajaran$ where Kod = '03'"))
            .rows.value(0, 0)
            .toInt(),
        80);
    // Cancel drops the refused row; with nothing left to store, the second reject goes through.
    clickButton(*w, RecordNavigator::Button::Cancel);
    w->reject();
    QVERIFY(!w->isVisible());
}

void TestResultsWindows::cancelDropsOpenCell()
{
    auto w = openWindow();
    QVERIFY(w);
    chooseCell(*w, 1, SubjectTable::ringkas());
    // No Enter follows, so the text is only in the editor when Cancel is clicked. It must be
    // thrown away there and not taken into the row first, as Post does.
    typeKeys(*w, QStringLiteral("bmx"));
    clickButton(*w, RecordNavigator::Button::Cancel);
    QVERIFY(!w->openEditor());
    QCOMPARE(m_table->state(), State::Browse);
    QCOMPARE(w->RzDBGrid1()->model()->index(1, 1).data().toString(), QStringLiteral("BMK"));
    // Nothing is left to store when the window closes.
    w->reject();
    QVERIFY(!w->isVisible());
    QVERIFY(m_messenger.entries().isEmpty());
}

void TestResultsWindows::actionReminder_data()
{
    QTest::addColumn<QString>("keys"); // typed into the grid before the window is closed
    QTest::addColumn<bool>("reminder");
    QTest::newRow("opened and closed") << "" << false;
    // The refused key stores nothing and still brings the reminder, in line with the change flag
    // it raises.
    QTest::newRow("one refused key") << "A" << true;
    QTest::newRow("a bound changed") << "7\r" << true;
}

void TestResultsWindows::actionReminder()
{
    QFETCH(QString, keys);
    QFETCH(bool, reminder);
    LoginContext context;
    context.accessLevel = AccessLevel::SuPeperiksaan;
    CursorControl cursor;
    RecordingProgressFactory progress;
    ScriptedPickers pickers;
    WindowResultsDialogs dialogs;
    AppServices services{m_db->data(), context, m_messenger, cursor, progress};
    bool seen = false;
    // modifySubjects shows a modal window and returns only after it is closed, so the steps inside
    // it are queued beforehand. The timer fires once the window's own event loop runs. The
    // captured locals outlive that call.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfrmEditMataPelajaran*>(QApplication::activeModalWidget());
        if (!w)
            return;
        // The lambda may return early without a window; seen lets the test tell that apart from a
        // window that was really used.
        seen = true;
        w->RzDBGrid1()->setFocus();
        if (!keys.isEmpty()) {
            // Picks a cell in which the key has the wanted effect: "A" is refused in the code,
            // while 7 is a valid fourth bound, being below 50.
            chooseCell(*w, 0,
                       keys == QLatin1String("A") ? SubjectTable::kod()
                                                  : SubjectTable::lowerBound(4));
            typeKeys(*w, keys);
        }
        // Stores a pending row and ends the modal loop, so that modifySubjects can return.
        w->reject();
    });
    ResultsActions actions(services, pickers, dialogs);
    QVERIFY(actions.modifySubjects());
    QVERIFY(seen);
    QCOMPARE(m_messenger.entries(),
             reminder ? QList<Entry>{RecordingMessenger::information(kChangedReminder)}
                      : QList<Entry>{});
    if (keys == QLatin1String("7\r"))
        QCOMPARE(SqlStatement::select(
                     m_db->data(),
                     QStringLiteral("select LowerBound4 from matapelajaran$ where Kod = '01'"))
                     .rows.value(0, 0)
                     .toInt(),
                 7);
    // Every busy cursor set during the action must have been taken back.
    QCOMPARE(cursor.depth(), 0);
}

// The completeness table: one row per line, the count and the names (or "-"), the heading with
// the test and the total; "Teruskan" accepts and "Batal" rejects. MARKORA_SCREENSHOT_DIR, when
// set, receives a picture of it.
void TestResultsWindows::incompleteTableShowsLines()
{
    // The second line has a count of 31 and no names, so the table must show the given count and
    // not the length of the name list.
    const QList<MissingLine> lines = {
        {"4A", "03", "BAHASA INGGERIS PEMAHAMAN", 2, {"ALI BIN ABU", "CHONG WEI"}},
        {"4B", "09", "SEJARAH", 31, {}},
    };
    for (const bool proceed : {true, false}) {
        TfrmMarkahBelumLengkap window(QStringLiteral("PPT2026"), ExamLevel::SchoolTest, lines);
        QCOMPARE(window.windowTitle(), QStringLiteral("Semakan Markah Belum Lengkap"));
        QTableWidget* table = window.table();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("4A"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("03 BAHASA INGGERIS PEMAHAMAN"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("2"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("ALI BIN ABU, CHONG WEI"));
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral("31"));
        QCOMPARE(table->item(1, 3)->text(), QStringLiteral("-"));
        // The total in the heading is the sum of the counts, 2 + 31 = 33.
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("lblTajuk"))
                    ->text()
                    .contains(QStringLiteral("PPT2026 (33 murid)")));
        auto* button = window.findChild<QPushButton*>(proceed ? QStringLiteral("btnTeruskan")
                                                              : QStringLiteral("btnBatal"));
        QVERIFY(button);
        QCOMPARE(button->text(), proceed ? QStringLiteral("Teruskan") : QStringLiteral("Batal"));
        window.show();
        // Only the accepting pass takes the picture, so it is written once per run. The window
        // must be exposed before it is grabbed.
        if (const QString dir = qEnvironmentVariable("MARKORA_SCREENSHOT_DIR");
            proceed && !dir.isEmpty()) {
            window.resize(760, 300);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(window.grab().save(dir + QStringLiteral("/semakan-markah-belum-lengkap.png")));
        }
        // exec blocks until the dialog ends, so the click is queued first and arrives inside its
        // event loop.
        QTimer::singleShot(0, button, &QPushButton::click);
        QCOMPARE(window.exec(), proceed ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
}

// Supplies main with a QApplication, which widgets need. The class with Q_OBJECT is declared in a
// source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestResultsWindows)
#include "tst_resultswindows.moc"
