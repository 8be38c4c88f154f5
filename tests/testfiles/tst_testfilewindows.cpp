// The test-file windows: what they show, the new-test dialog's key filter, the description
// grid (no new row, a changed row stored on moving and on OK), and the subject check lists.
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "support/WidgetHelpers.h"
#include "testfiles/TestDescriptionTable.h"
#include "testfiles/TestNameKeyFilter.h"
#include "testfiles/widgets/TfrmHapusMataPelajaran.h"
#include "testfiles/widgets/TfrmMaklumatUjian.h"
#include "testfiles/widgets/TfrmTambahMataPelajaran.h"
#include "testfiles/widgets/TfrmUbahKeteranganUjian.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::saveShot;
using markora::test::TestDatabase;
using markora::test::typeText;

namespace {

// Gathers the captions of every push button below the widget, at any depth. The list is sorted
// because the order of findChildren follows the widget tree, so a test can compare with a fixed
// list such as Batal, OK whatever the layout does.
QStringList buttonTexts(const QWidget* w)
{
    QStringList out;
    for (const QPushButton* b : w->findChildren<QPushButton*>())
        out << b->text();
    out.sort();
    return out;
}

// Returns the caption of the first button marked as default, the one Enter triggers in a dialog.
// With no default button the result is an empty string, so a comparison with OK fails instead of
// crashing.
QString defaultButton(const QWidget* w)
{
    for (const QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isDefault())
            return b->text();
    return {};
}

// Left unsorted, unlike the button captions: callers only ask whether a given text is among them,
// so extra labels do no harm.
QStringList labelTexts(const QWidget* w)
{
    QStringList out;
    for (const QLabel* l : w->findChildren<QLabel*>())
        out << l->text();
    return out;
}

// Subject 02 stands before 01 on purpose. A window that shows 01 first must have sorted the list
// itself and not just copied it.
const QStringList listed = {"02 - BAHASA MELAYU PENULISAN", "01 - BAHASA MELAYU PEMAHAMAN"};
const QStringList addable = {"03 - BAHASA INGGERIS PEMAHAMAN", "04 - BAHASA INGGERIS PENULISAN",
                             "05 - MATEMATIK", "06 - SAINS"};

} // namespace

// Each private slot runs as a test of its own, and a slot with a _data partner runs once for each
// row that partner adds. The tests share no state: each builds its own dialog or database, so they
// can run alone or in any order.
class TestTestFileWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyFilter_data();
    void keyFilter();
    void newTestDialog();
    void pastedNameKept();
    void addSubjectsWindow();
    void removeSubjectsWindow();
    void descriptionGrid();
    void descriptionGridNoRowBelowLast();
    void descriptionGridStores_data();
    void descriptionGridStores();

private:
    // Kept out of the slots section so that QtTest doesn't run it as a test. It returns a bool
    // because QVERIFY only leaves the function it stands in; the calling test has to do the check
    // to stop itself.
    bool openRegistry(TestDatabase& db);
};

// Each row pairs the keys typed with the text that should remain in the name field.
void TestTestFileWindows::keyFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters, digits, underscore") << "Ujian_2026"
                                                 << "Ujian_2026";
    QTest::newRow("blank, dash, dot, quote, semicolon dropped") << "a b-c.d'e;f\"g"
                                                                << "abcdefg";
    QTest::newRow("dollar and brackets dropped") << "m$(1)"
                                                 << "m1";
    // The ä, € and ß go while u, j, i and n stay, giving "ujin". Being a letter is not enough to
    // pass.
    QTest::newRow("non-ASCII letters dropped") << QString::fromUtf8("ujiän€ß") << "ujin";
    // Seventeen letters, A to Q, are typed; the field keeps the first fifteen, up to O.
    QTest::newRow("at most 15 characters") << "ABCDEFGHIJKLMNOPQ"
                                           << "ABCDEFGHIJKLMNO";
}

// Types the row's text into both fields of one dialog: the name must come out filtered, while the
// description must keep the same characters.
void TestTestFileWindows::keyFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TfrmMaklumatUjian dialog;
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edtNamaUjian"));
    QVERIFY(name);
    typeText(name, typed);
    QCOMPARE(name->text(), kept);
    QCOMPARE(dialog.name(), kept);
    // Backspace goes through.
    QTest::keyClick(name, Qt::Key_Backspace);
    // QTest sends Backspace with the control character \b as its text, so a filter that let
    // through only letters, digits and underscore would swallow the key. For "m$(1)" the field
    // goes from "m1" to "m".
    QCOMPARE(name->text(), kept.chopped(1));
    // The description takes anything, up to 50 characters.
    auto* description = dialog.findChild<QLineEdit*>(QStringLiteral("edtKeterangan"));
    typeText(description, typed);
    // The longest row has 17 characters, so left(50) leaves each one whole and this compares with
    // the full typed text, blanks and quotes included.
    QCOMPARE(description->text(), typed.left(50));
    // Asks the filter directly, without a dialog: the control character behind Backspace is
    // allowed, a blank is not.
    QVERIFY(TestNameKeyFilter::allows(QStringLiteral("\b")));
    QVERIFY(!TestNameKeyFilter::allows(QStringLiteral(" ")));
}

void TestTestFileWindows::newTestDialog()
{
    TfrmMaklumatUjian dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Maklumat Ujian"));
    QVERIFY(labelTexts(&dialog).contains(QStringLiteral(
        "Sila lengkapkan maklumat tentang ujian yang hendak dibina dalam ruang di bawah")));
    QVERIFY(labelTexts(&dialog).contains(QStringLiteral("Nama Ujian")));
    QVERIFY(labelTexts(&dialog).contains(QStringLiteral("Keterangan")));
    QCOMPARE(buttonTexts(&dialog), (QStringList{"Batal", "OK"}));
    QCOMPARE(defaultButton(&dialog), QStringLiteral("OK"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edtNamaUjian"))->maxLength(), 15);
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edtKeterangan"))->maxLength(), 50);
    // SetFixedSize ties the dialog to its layout's size hint, so the user can't resize it.
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);

    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edtNamaUjian")),
                     QStringLiteral("PPT2026"));
    // These 34 characters include blanks, which the name field would drop; the limit here is 50.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edtKeterangan")),
                     QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN 2026"));
    saveShot(dialog, QStringLiteral("tf-maklumatujian.png"));
    // The dialog is never run with exec; click() calls the button's handlers at once, so the
    // result can be read on the next line.
    dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.name(), QStringLiteral("PPT2026"));
    QCOMPARE(dialog.description(), QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN 2026"));
}

void TestTestFileWindows::pastedNameKept()
{
    // Pasting passes the key filter; the action checks the whole name afterwards.
    TfrmMaklumatUjian dialog;
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edtNamaUjian"));
    QApplication::clipboard()->setText(QStringLiteral("1 a;b"));
    // Some platforms don't hand back text just put on the clipboard. The test is then skipped, as
    // a failure would say nothing about the dialog.
    if (QApplication::clipboard()->text() != QLatin1String("1 a;b"))
        QSKIP("this platform has no clipboard");
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    // The blank and the semicolon survive because pasted text arrives in one piece and not as
    // single typed characters. The name test below has to refuse it, so code that uses name()
    // can't rely on the key filter alone.
    QCOMPARE(dialog.name(), QStringLiteral("1 a;b"));
    QVERIFY(!SqlNames::isTestName(dialog.name()));
}

void TestTestFileWindows::addSubjectsWindow()
{
    TfrmTambahMataPelajaran window(listed, addable);
    QCOMPARE(window.windowTitle(),
             QStringLiteral("Pinda Struktur Fail Ujian - Tambah Mata Pelajaran"));
    // The test's subjects above the splitter's handle, the check list below it.
    auto* splitter = window.findChild<QSplitter*>();
    QVERIFY(splitter);
    QCOMPARE(splitter->count(), 2);
    QCOMPARE(qobject_cast<QGroupBox*>(splitter->widget(0))->title(),
             QStringLiteral("Mata Pelajaran Dalam Fail Ujian"));
    QCOMPARE(qobject_cast<QGroupBox*>(splitter->widget(1))->title(),
             QStringLiteral("Mata Pelajaran Yang Hendak Ditambah"));
    QCOMPARE(buttonTexts(&window), (QStringList{"Batal", "OK"}));
    QCOMPARE(defaultButton(&window), QStringLiteral("OK"));
    // The upper list is kept sorted; the check list stays in the order given (by code).
    QCOMPARE(window.listedItems(), (QStringList{listed.at(1), listed.at(0)}));
    QCOMPARE(window.checkListItems(), addable);
    QVERIFY(window.tickedItems().isEmpty());

    // Ticked in reverse, index 3 before index 1, yet expected back as 1, 3: tickedItems follows
    // the order of the list, not the order of ticking.
    window.setTicked(addable.at(3), true);
    window.setTicked(addable.at(1), true);
    QCOMPARE(window.tickedItems(), (QStringList{addable.at(1), addable.at(3)}));
    saveShot(window, QStringLiteral("tf-tambahmatapelajaran.png"));
    // Ticking by the check box the user clicks.
    auto* list = window.findChild<QListWidget*>(QStringLiteral("clbTambah"));
    // Row 0 is the first addable subject because this list isn't sorted. Changing the item
    // directly, without setTicked, shows that tickedItems also sees ticks made on the list itself.
    list->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(window.tickedItems(), (QStringList{addable.at(0), addable.at(1), addable.at(3)}));
}

void TestTestFileWindows::removeSubjectsWindow()
{
    // Given as 03, 01, 02 and expected as 01, 02, 03: this check list is sorted, whereas the one
    // in the add window keeps the caller's order.
    TfrmHapusMataPelajaran window({"03 - BAHASA INGGERIS PEMAHAMAN", "01 - BAHASA MELAYU PEMAHAMAN",
                                   "02 - BAHASA MELAYU PENULISAN"});
    QCOMPARE(window.windowTitle(),
             QStringLiteral("Pinda Struktur Fail Ujian - Hapus Mata Pelajaran"));
    QVERIFY(labelTexts(&window).contains(
        QStringLiteral("Sila pilih mata pelajaran yang hendak dihapuskan daripada fail ujian")));
    QCOMPARE(buttonTexts(&window), (QStringList{"Batal", "OK"}));
    QCOMPARE(defaultButton(&window), QStringLiteral("OK"));
    QCOMPARE(window.checkListItems(),
             (QStringList{"01 - BAHASA MELAYU PEMAHAMAN", "02 - BAHASA MELAYU PENULISAN",
                          "03 - BAHASA INGGERIS PEMAHAMAN"}));
    window.setTicked(QStringLiteral("03 - BAHASA INGGERIS PEMAHAMAN"), true);
    window.setTicked(QStringLiteral("01 - BAHASA MELAYU PEMAHAMAN"), true);
    QCOMPARE(window.tickedItems(),
             (QStringList{"01 - BAHASA MELAYU PEMAHAMAN", "03 - BAHASA INGGERIS PEMAHAMAN"}));
    saveShot(window, QStringLiteral("tf-hapusmatapelajaran.png"));
}

// Creates the database and registers three tests, stopping at the first statement that fails.
// Callers should not use the database after false.
bool TestTestFileWindows::openRegistry(TestDatabase& db)
{
    if (!db.createInstalled())
        return false;
    // UPSR2026 goes in before UJIAN1, so insertion order differs from name order and the grid test
    // can tell them apart. The values of a row are bound by position and must follow the column
    // order of the insert.
    const QList<QVariantList> rows = {{"PPT2026", "PEPERIKSAAN PERTENGAHAN TAHUN 2026", 1},
                                      {"UPSR2026", "UPSR SEBENAR 2026", 2},
                                      {"UJIAN1", "UJIAN BULANAN MAC", 1}};
    for (const QVariantList& r : rows)
        if (!SqlStatement::exec(
                db.data(),
                QStringLiteral(
                    "insert into ujian$ (NamaUjian, Keterangan, Peringkat) values (?, ?, ?)"),
                r))
            return false;
    return true;
}

void TestTestFileWindows::descriptionGrid()
{
    TestDatabase db;
    QVERIFY2(openRegistry(db), qPrintable(db.error()));
    RecordingMessenger messenger;
    // The order of declaration matters: the table uses the messenger and the window uses the
    // table. Locals are destroyed in reverse, so each goes before what it refers to.
    TestDescriptionTable table(db.data(), messenger);
    QVERIFY(table.open());
    TfrmUbahKeteranganUjian window(table);
    QCOMPARE(window.windowTitle(), QStringLiteral("Ubah Keterangan Ujian"));
    QVERIFY(labelTexts(&window).contains(
        QStringLiteral("Sila ubah keterangan bagi ujian. Tekan OK bila selesai.")));
    QCOMPARE(buttonTexts(&window), QStringList{"OK"});
    QCOMPARE(defaultButton(&window), QStringLiteral("OK"));
    QAbstractItemModel* model = window.grid()->model();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NamaUjian"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Keterangan"));
    // All tests, by name.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("PPT2026"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("UJIAN1"));
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("UPSR2026"));
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    // Flags only tell a view whether to open an editor; code can still call setData. The model
    // must therefore refuse a new test name by itself.
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("LAIN")));
    saveShot(window, QStringLiteral("tf-ubahketeranganujian.png"));
}

void TestTestFileWindows::descriptionGridNoRowBelowLast()
{
    TestDatabase db;
    QVERIFY2(openRegistry(db), qPrintable(db.error()));
    RecordingMessenger messenger;
    TestDescriptionTable table(db.data(), messenger);
    QVERIFY(table.open());
    TfrmUbahKeteranganUjian window(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* grid = window.grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, 1));
    // Waits, with the event loop running, until the table has followed the grid to the last row.
    // Without this the Down keys could arrive while the table still stands elsewhere.
    QTRY_COMPARE(table.currentRow(), 2);
    // Pressed twice from row 2, the last of three: a grid that adds rows would do so on stepping
    // past the end, and here both presses must change nothing.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    // Lets queued work run first; otherwise the checks could pass merely because a late change
    // hadn't happened yet.
    QCoreApplication::processEvents();
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.currentRow(), 2);
    // A row being inserted might not be counted yet, so the state is checked as well as the row
    // counts.
    QVERIFY(table.state() != RecordTable::State::Insert);
    QVERIFY(messenger.entries().isEmpty());
}

// The two flags pick how the edit ends, and the last column is what the database should then hold.
// With both flags false the original description must remain.
void TestTestFileWindows::descriptionGridStores_data()
{
    QTest::addColumn<bool>("moveRow");
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<QString>("stored");
    QTest::newRow("moving to another row") << true << false << "PEPERIKSAAN AKHIR TAHUN";
    QTest::newRow("OK") << false << true << "PEPERIKSAAN AKHIR TAHUN";
    QTest::newRow("closed without OK") << false << false << "PEPERIKSAAN PERTENGAHAN TAHUN 2026";
}

// Edits the description of PPT2026 in a real cell editor, leaves by the way the row asks for, then
// reads the database to see whether the change was stored.
void TestTestFileWindows::descriptionGridStores()
{
    QFETCH(bool, moveRow);
    QFETCH(bool, pressOk);
    QFETCH(QString, stored);
    TestDatabase db;
    QVERIFY2(openRegistry(db), qPrintable(db.error()));
    RecordingMessenger messenger;
    TestDescriptionTable table(db.data(), messenger);
    QVERIFY(table.open());
    {
        // The window lives in an inner block so that it is destroyed before the table is closed
        // below.
        TfrmUbahKeteranganUjian window(table);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView* grid = window.grid();
        // Row 0 is PPT2026, first by name, and column 1 is its description: the same record the
        // select at the end reads.
        const QModelIndex cell = grid->model()->index(0, 1);
        grid->setCurrentIndex(cell);
        grid->setFocus();
        // Typed into the cell's editor, as the user does.
        grid->edit(cell);
        // Opening the editor moves the focus to it, so the focus widget is the cell's line edit.
        // If no editor opened, the cast gives null and the test stops here.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // Selecting the old text makes the first typed character replace it; otherwise the new
        // text would be mixed with the old.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("PEPERIKSAAN AKHIR TAHUN"));
        if (moveRow) {
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            QVERIFY(window.isVisible()); // Enter finishes the cell, not the window
            // Return has only ended the cell edit; leaving row 0 for row 1 is the step that should
            // store the change.
            grid->setCurrentIndex(grid->model()->index(1, 1));
            QTRY_COMPARE(table.currentRow(), 1);
        } else if (pressOk) {
            // Return isn't pressed here, so the new text is still in the open editor. OK has to
            // take it from there as well as store the row.
            window.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
        } else {
            // The text is accepted into the cell, but the current row doesn't change and OK isn't
            // pressed, so nothing should reach the database.
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            QVERIFY(window.isVisible());
            window.reject();
        }
    }
    table.close(); // what the action does when the window has gone
    // Reads with a fresh select after closing, not through the table, whose own copy could show an
    // edit that was never stored. In the third case this also shows that neither reject nor close
    // stores a pending change.
    const SqlResult r = SqlStatement::select(
        db.data(), QStringLiteral("select Keterangan from ujian$ where NamaUjian = 'PPT2026'"));
    QCOMPARE(r.rows.text(0, QStringLiteral("Keterangan")), stored);
    QVERIFY2(messenger.entries().isEmpty(), qPrintable(messenger.describe()));
}

// Makes a main function that sets up the QApplication the widgets need. The moc include follows
// because a Q_OBJECT class declared in a .cpp needs its generated code compiled in the same file,
// after the class.
QTEST_MAIN(TestTestFileWindows)
#include "tst_testfilewindows.moc"
