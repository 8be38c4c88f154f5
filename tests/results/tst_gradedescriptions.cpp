// The grade descriptions: the rules of their table, the action from the main window's menu
// through its gate, and the window over the table (what it shows, storing on moving, on OK,
// the question on closing with a change, typing right after a click, no row added), on both
// engines.
#include "app/TfrmMain.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/GradeDescriptionStore.h"
#include "data/Schema.h"
#include "results/GradeDescriptionTable.h"
#include "results/ResultsActions.h"
#include "results/widgets/TfrmSetKeteranganGred.h"
#include "results/widgets/WindowResultsDialogs.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedResultsDialogs.h"
#include "support/TestDatabase.h"
#include "support/WidgetHelpers.h"
#include "ui/RecordTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::saveShot;
using markora::test::ScriptedPickers;
using markora::test::ScriptedResultsDialogs;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;
using State = RecordTable::State;

// Makes the list of entries usable as a test-data column: action_data() declares one with
// addColumn and action() fetches it back by type. The macro has to stand at global scope, so the
// type is spelt with its namespaces.
Q_DECLARE_METATYPE(QList<markora::test::RecordingMessenger::Entry>)

namespace {

// The breaks inside this text are carriage returns, not newlines. The tests compare it with the
// recorded message, so they have to match exactly.
const QString kRefusal = QStringLiteral(
    "Anda tidak mempunyai hak untuk\rproses berkenaan. Sila hubungi\radmin untuk bantuan.");
const QString kLevelTwo = QStringLiteral("Pilih peringkat UPSR sahaja.");
// The limit is written out in the text. Changing it means changing this string, the 60 and 61 rows
// of descriptionLength_data(), the 61-character texts and the editor's maxLength check together.
const QString kTooLong = QStringLiteral("Keterangan gred tidak boleh melebihi 60 aksara.");

// The main window over the test's database, its pickers and results windows scripted.
struct Window
{
    // Keeps a reference to the database, so the TestDatabase it comes from has to outlive the
    // Window.
    explicit Window(Tdata& d) : data(d) {}
    Tdata& data;
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    ScriptedPickers pickers;
    ScriptedResultsDialogs results;
    // Members are initialised in the order they are declared. The services take the data, context,
    // messenger, cursor and progress declared above them, and the main window below takes the
    // services.
    AppServices services{data, context, messenger, cursor, progress};
    TfrmMain main{services, screens()};

    // Called while main is being initialised, so it may use only members declared before main;
    // pickers and results must stay above it.
    TfrmMain::Screens screens()
    {
        TfrmMain::Screens s;
        s.setPickers(pickers);
        s.results = &results;
        return s;
    }
};

} // namespace

// QtTest runs init() and cleanup() around each test function and each of its data rows, so a
// description stored by one row is not there for the next.
class TestGradeDescriptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void tableRows();
    void tableRules();
    void descriptionLength_data();
    void descriptionLength();
    void widthIsTheColumns();

    void action_data();
    void action();

    void windowShows();
    void gradeCentred();
    void windowStores_data();
    void windowStores();
    void windowRefusalKeepsItOpen();
    void typingRightAfterClick_data();
    void typingRightAfterClick();
    void downArrowOnLastRow();
    void actionThroughWindow_data();
    void actionThroughWindow();

private:
    // Keterangan of a row as stored, "<null>" for null.
    QString stored(const QString& grade, int level);
    QStringList shownGrades(QAbstractItemModel* model);

    std::unique_ptr<TestDatabase> m_db;
    // Used by the tests that drive the table or its window directly and by actionThroughWindow().
    // The test action() reads the messenger inside its own Window instead.
    RecordingMessenger m_messenger;
};

void TestGradeDescriptions::init()
{
    // The messenger lives as long as the test object, so entries of the previous test would
    // otherwise turn up in this one's comparisons.
    m_messenger.clear();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    // The real examination's rows are told apart by what they print.
    const SqlResult r = SqlStatement::exec(
        m_db->data(), QStringLiteral("update keterangangred$ set GredDisplay = Gred || '*', "
                                     "Keterangan = 'SEBENAR ' || Gred where Peringkat = 2"));
    QVERIFY2(r.ok, qPrintable(r.error));
}

// Runs after the test function has returned, when its local tables and windows are already
// destroyed, so none of them outlives the database it refers to.
void TestGradeDescriptions::cleanup()
{
    m_db.reset();
}

// Reads the database directly, past the table object under test, so an edit that is still pending
// does not show here. Gred and Peringkat together are expected to name one row.
QString TestGradeDescriptions::stored(const QString& grade, int level)
{
    const SqlResult r = SqlStatement::select(
        m_db->data(),
        QStringLiteral("select Keterangan from keterangangred$ where Gred = ? and Peringkat = ?"),
        {grade, level});
    // A failed query, a missing row and a duplicate key all give this marker. It differs from an
    // empty description and from "<null>", so the comparison fails with a telling value.
    if (!r || r.rows.rowCount() != 1)
        return QStringLiteral("<tiada>");
    const QVariant v = r.rows.value(0, 0);
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// Takes the display text of column 0 in row order, so comparing the list checks the grades, their
// order and the number of rows at once.
QStringList TestGradeDescriptions::shownGrades(QAbstractItemModel* model)
{
    QStringList grades;
    for (int row = 0; row < model->rowCount(); ++row)
        grades << model->index(row, 0).data().toString();
    return grades;
}

// ---- the table's rules -----------------------------------------------------------------

void TestGradeDescriptions::tableRows()
{
    GradeDescriptionTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    // The school test's rows only, by grade: the real examination's "R" and "A*" are not there.
    QStringList rows;
    // Grade and description are joined by a bar so that one comparison covers both fields and the
    // order. A row of the real examination would appear as "A*|SEBENAR A".
    for (int i = 0; i < table.rowCount(); ++i)
        rows << table.storedValue(i, GradeDescriptionTable::gredDisplay()).toString() + '|' +
                    table.storedValue(i, GradeDescriptionTable::keterangan()).toString();
    QCOMPARE(rows, (QStringList{"A|CEMERLANG", "B|BAIK", "C|MEMUASKAN", "D|MENCAPAI TAHAP MINIMUM",
                                "E|BELUM MENCAPAI TAHAP MINIMUM", "T|TIDAK HADIR"}));
}

void TestGradeDescriptions::tableRules()
{
    GradeDescriptionTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    // No row can be added, and nothing is said about it.
    QVERIFY(!table.insert());
    // A refused insert must not leave a half-made row behind: the table is still browsing and
    // still has its six rows, A to E and T.
    QCOMPARE(table.state(), State::Browse);
    QCOMPARE(table.rowCount(), 6);
    // The grade as printed and the keys cannot be changed.
    for (const QString& field :
         {QStringLiteral("GredDisplay"), QStringLiteral("Gred"), QStringLiteral("Peringkat")})
        QVERIFY2(!table.setValue(field, QStringLiteral("X")), qPrintable(field));
    // The refused writes must not have put the row into editing either, or the move further down
    // would have something of theirs to store.
    QCOMPARE(table.state(), State::Browse);

    // A's description changes for the school test alone.
    QVERIFY(table.first());
    QVERIFY(table.setValue(GradeDescriptionTable::keterangan(), QStringLiteral("TERBILANG")));
    QVERIFY(table.next()); // moving on stores it
    QCOMPARE(stored("A", 1), QStringLiteral("TERBILANG"));
    // The real examination has its own row for A that differs in Peringkat. An update that looked
    // at Gred alone would have overwritten "SEBENAR A".
    QCOMPARE(stored("A", 2), QStringLiteral("SEBENAR A"));
    // Storing on the way must not undo the move: next() from row 0 ends on row 1.
    QCOMPARE(table.currentRow(), 1);
    QVERIFY(m_messenger.entries().isEmpty());
}

// The rows sit on both sides of the limit: 60 characters are stored and 61 refused. 200 shows that
// a much longer text is refused as well, not cut to fit.
void TestGradeDescriptions::descriptionLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << 0 << true;
    QTest::newRow("the column's width") << 60 << true;
    QTest::newRow("one more") << 61 << false;
    QTest::newRow("far longer") << 200 << false;
}

void TestGradeDescriptions::descriptionLength()
{
    QFETCH(int, length);
    QFETCH(bool, accepted);
    // In UTF-8 this letter takes two bytes, so 60 of them make 120 bytes; a limit counted in bytes
    // would refuse the row that must be accepted.
    const QString text(length, QChar(0x00C9)); // not ASCII: the width counts characters
    GradeDescriptionTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    QVERIFY(table.goTo(2)); // C
    // setValue takes even a text that is too long. The length is judged when the row is posted,
    // which is why the refusal is expected from post() and not here.
    QVERIFY(table.setValue(GradeDescriptionTable::keterangan(), text));
    QCOMPARE(table.post(), accepted);
    if (accepted) {
        QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
        // An empty cell may be stored as either: the engines differ in what they give back.
        const QString now = stored("C", 1);
        QVERIFY2(now == text || (text.isEmpty() && now == QLatin1String("<null>")),
                 qPrintable(now));
    } else {
        QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(kTooLong)});
        QCOMPARE(table.state(), State::Edit); // what was typed is kept
        // The refused text must not have reached the database, not even shortened.
        QCOMPARE(stored("C", 1), QStringLiteral("MEMUASKAN"));
    }
}

// Looks up the column's declared type in the schema and ties it to the limit the table object
// enforces. If the table or column is not found, type stays empty and the comparison fails too.
// With a limit of 60 the expected type is "text(60)".
void TestGradeDescriptions::widthIsTheColumns()
{
    QString type;
    for (const Schema::Table& t : Schema::fixedTables())
        if (t.name == GradeDescriptionStore::table())
            for (const Schema::Column& c : t.columns)
                if (c.name == GradeDescriptionStore::keterangan())
                    type = c.type;
    QCOMPARE(type, QStringLiteral("text(%1)").arg(GradeDescriptionTable::descriptionLength));
}

// ---- the action from the menu ----------------------------------------------------------

void TestGradeDescriptions::action_data()
{
    QTest::addColumn<int>("accessLevel");
    QTest::addColumn<int>("examLevel"); // 0: the picker cancelled
    QTest::addColumn<QString>("typed"); // into A's description in the window; empty: nothing
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("calls"); // pickers, then windows
    QTest::addColumn<QList<Entry>>("messages");
    QTest::addColumn<QString>("storedA");

    const QList<Entry> none;
    // The calls expected when the action gets as far as the window: the level picker, then the
    // grade descriptions.
    const QStringList editor{"level", "grade descriptions"};
    // The row still supplies a level, a text and OK. If the gate let access level 3 through, the
    // picker would be called and A would change, so the test would notice.
    QTest::newRow("level 3 refused before the picker")
        << 3 << 1 << "TERBILANG" << true << QStringList{}
        << QList<Entry>{RecordingMessenger::error(kRefusal)} << "CEMERLANG";
    // Access level 4 passes the gate, so the picker is called. Choosing examination 2 then ends
    // the action with a message before any window opens.
    QTest::newRow("real examination refused, no editor")
        << 4 << 2 << "TERBILANG" << true << QStringList{"level"}
        << QList<Entry>{RecordingMessenger::error(kLevelTwo)} << "CEMERLANG";
    QTest::newRow("picker cancelled")
        << 5 << 0 << "TERBILANG" << true << QStringList{"level"} << none << "CEMERLANG";
    QTest::newRow("A changed, OK")
        << 4 << 1 << "TERBILANG" << true << editor << none << "TERBILANG";
    // The same change as in the row above, but the window is closed without OK; the pending text
    // has to be dropped, not stored.
    QTest::newRow("A changed, closed")
        << 4 << 1 << "TERBILANG" << false << editor << none << "CEMERLANG";
    QTest::newRow("nothing typed, OK") << 5 << 1 << "" << true << editor << none << "CEMERLANG";
    // With 61 characters OK leads to the error, and the stored description of A stays as it was.
    QTest::newRow("too long, OK") << 4 << 1 << QString(61, QLatin1Char('X')) << true << editor
                                  << QList<Entry>{RecordingMessenger::error(kTooLong)}
                                  << "CEMERLANG";
}

void TestGradeDescriptions::action()
{
    QFETCH(int, accessLevel);
    QFETCH(int, examLevel);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QStringList, calls);
    QFETCH(QList<Entry>, messages);
    QFETCH(QString, storedA);

    // This Window has its own messenger, so the messages are read from w.messenger and not from
    // the test's member.
    Window w(m_db->data());
    w.context.accessLevel = static_cast<AccessLevel>(accessLevel);
    w.main.SetLoggedIn(true);
    // With examLevel 0 no choice is scripted, which is how the data rows stand for a cancelled
    // picker.
    if (examLevel > 0)
        w.pickers.nextExamLevel(examLevel);
    // The lambda stands in for the user: it works on the table handed to the scripted window, and
    // ok says how that window was left. It is not run when the action stops before the window.
    w.results.nextGradeDescriptions(
        [&](GradeDescriptionTable& table) {
            if (!typed.isEmpty()) {
                // A failing QVERIFY returns from the lambda only. The failure is recorded, but the
                // action and the checks after it still run.
                QVERIFY(table.first());
                QVERIFY(table.setValue(GradeDescriptionTable::keterangan(), typed));
            }
        },
        ok);
    w.main.execute(QStringLiteral("acSetGradeDescriptions"));
    // The picker calls are put before the window calls by this addition, so the list shows what
    // was called on each side but not how the two were interleaved.
    QCOMPARE(w.pickers.calls + w.results.calls, calls);
    QCOMPARE(w.messenger.entries(), messages);
    QCOMPARE(stored("A", 1), storedA);
    QCOMPARE(stored("A", 2), QStringLiteral("SEBENAR A"));
    // The grades and the chosen level are checked only if the window was reached; the refused and
    // cancelled rows have neither.
    if (w.results.calls.contains(QStringLiteral("grade descriptions"))) {
        QCOMPARE(w.results.gradesShown, (QStringList{"A", "B", "C", "D", "E", "T"}));
        QCOMPARE(w.context.examLevel, std::optional(ExamLevel::SchoolTest));
    }
    // Whatever the action did to the cursor has to be undone on each way out, the refusals and the
    // cancelled picker included.
    QCOMPARE(w.cursor.depth(), 0);
}

// ---- the window ------------------------------------------------------------------------

void TestGradeDescriptions::windowShows()
{
    GradeDescriptionTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    TfrmSetKeteranganGred window(table);
    window.show();
    // Positions, column widths and scroll bars are settled only once the window is laid out and
    // shown, and the checks below read them.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Set Keterangan Gred"));
    QCOMPARE(window.Label1()->text(), QStringLiteral("Keterang gred untuk paparan cetakan"));
    // The label stands above the grid.
    QVERIFY(window.Label1()->geometry().bottom() <= window.RzDBGrid1()->geometry().top());
    QCOMPARE(window.okButton()->text(), QStringLiteral("OK"));
    QVERIFY(window.okButton()->isDefault());
    // With OK as the single button, the window is otherwise left by Esc or by closing it, which is
    // where the question about a change belongs.
    QVERIFY(window.findChildren<QPushButton*>().size() == 1);
    // A dialog border: the window cannot be resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());

    QAbstractItemModel* model = window.RzDBGrid1()->model();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Gred"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Keterangan"));
    QCOMPARE(shownGrades(model), (QStringList{"A", "B", "C", "D", "E", "T"}));
    QCOMPARE(model->index(4, 1).data().toString(), QStringLiteral("BELUM MENCAPAI TAHAP MINIMUM"));

    // Gred cannot be changed, by the model or by double-clicking it.
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("A+")));
    QTableView* grid = window.RzDBGrid1();
    // visualRect gives viewport coordinates, so the double-click has to be sent to the viewport
    // and not to the grid itself.
    const QRect cell = grid->visualRect(model->index(1, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // Lets pending events run first, so an editor that opened a moment late would still be found
    // by the next check.
    QCoreApplication::processEvents();
    QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QCOMPARE(table.state(), State::Browse);

    // Every row and the whole of the longest description show without scrolling.
    QVERIFY(!grid->verticalScrollBar()->isVisible());
    const int longest =
        grid->fontMetrics().horizontalAdvance(QStringLiteral("BELUM MENCAPAI TAHAP MINIMUM"));
    // Strictly wider than the text, since a cell also needs room for its margins; a column of
    // exactly the text's width would cut it short.
    QVERIFY(grid->columnWidth(1) > longest);
    QVERIFY(grid->viewport()->width() >= grid->columnWidth(0) + grid->columnWidth(1));
    saveShot(window, QStringLiteral("TfrmSetKeteranganGred.png"));
}

// Finds the alignment from the drawn pixels: it renders the grid, looks for the leftmost and
// rightmost pixel in a cell that differs from its background, and compares them with the cell's
// edges.
void TestGradeDescriptions::gradeCentred()
{
    GradeDescriptionTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    TfrmSetKeteranganGred window(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* grid = window.RzDBGrid1();
    // Where the ink of a cell's text lies: it is centred in the Gred column, at the left in
    // Keterangan. Rows 2 and 4 are neither selected nor alternately coloured.
    const QImage shot = grid->viewport()->grab().toImage();
    // Returns the first and last column holding ink. If no pixel differs, the starting values
    // remain and from is the right edge and to the left one, which the from < to check catches.
    // The outermost pixels are skipped, so a line along the cell's border does not count as ink.
    auto inkSpan = [&](const QRect& cell) {
        const QRgb background = shot.pixel(cell.left() + 1, cell.top() + 1);
        int from = cell.right(), to = cell.left();
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left() + 1; x < cell.right(); ++x)
                if (shot.pixel(x, y) != background) {
                    from = qMin(from, x);
                    to = qMax(to, x);
                }
        return qMakePair(from, to);
    };
    // The image is in device pixels and visualRect in logical ones. At a ratio of 2, a cell
    // starting at x = 40 starts at pixel 80 in the image, so rectangles and tolerances are both
    // scaled.
    const qreal ratio = shot.devicePixelRatio();
    for (int row : {2, 4}) {
        const QRect g = grid->visualRect(grid->model()->index(row, 0));
        const QRect cell(g.topLeft() * ratio, g.size() * ratio);
        const auto [from, to] = inkSpan(cell);
        QVERIFY2(from < to, "the grade is drawn");
        // The middle of the ink may be 3 logical pixels off the cell's middle. In a cell from 0 to
        // 79 the centre is 39, so ink from 36 to 43, whose middle is also 39, passes.
        QVERIFY2(qAbs((from + to) / 2 - cell.center().x()) <= 3 * ratio,
                 qPrintable(QStringLiteral("%1..%2 in %3..%4")
                                .arg(from)
                                .arg(to)
                                .arg(cell.left())
                                .arg(cell.right())));
        const QRect k = grid->visualRect(grid->model()->index(row, 1));
        const QRect description(k.topLeft() * ratio, k.size() * ratio);
        // Left-aligned text starts after a small margin, so its first ink is expected within 12
        // logical pixels of the cell's left edge.
        QVERIFY(inkSpan(description).first - description.left() < 12 * ratio);
    }
}

void TestGradeDescriptions::windowStores_data()
{
    // The rows also use close-open (closed with the cell still open), esc (Esc in the editor, then
    // in the grid) and enter-esc (Enter finishes the cell, then Esc).
    QTest::addColumn<QString>("how"); // move, ok, ok-open (OK with the cell still open), close
    QTest::addColumn<int>("answer");  // to the question on closing; -1: none scripted
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("storedB");
    QTest::newRow("moving to another row") << "move" << -1 << false << "BAGUS";
    QTest::newRow("OK") << "ok" << -1 << false << "BAGUS";
    QTest::newRow("OK with the cell open") << "ok-open" << -1 << false << "BAGUS";
    QTest::newRow("closed, Tidak") << "close" << int(Answer::No) << true << "BAIK";
    QTest::newRow("closed, Ya") << "close" << int(Answer::Yes) << true << "BAGUS";
    // Batal has to leave the change pending, so the OK that follows still has "BAGUS" to store.
    QTest::newRow("closed, Batal, then OK") << "close" << int(Answer::Cancel) << true << "BAGUS";
    QTest::newRow("closed with the cell open, Ya")
        << "close-open" << int(Answer::Yes) << true << "BAGUS";
    QTest::newRow("closed with the cell open, Tidak")
        << "close-open" << int(Answer::No) << true << "BAIK";
    // The first Esc drops what the editor held: nothing is left to ask about.
    QTest::newRow("Esc twice with the cell open") << "esc" << -1 << false << "BAIK";
    // Unlike the row above, Enter has already put the text into the row, so Esc closes the window
    // on a changed row and the question is asked.
    QTest::newRow("Esc after Enter, Tidak") << "enter-esc" << int(Answer::No) << true << "BAIK";
}

void TestGradeDescriptions::windowStores()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, storedB);
    GradeDescriptionTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    // An answer is scripted only for rows that expect the question; the others expect no entry at
    // all.
    if (answer >= 0)
        m_messenger.setNextAnswer(Answer(answer));
    {
        TfrmSetKeteranganGred window(table);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView* grid = window.RzDBGrid1();
        const QModelIndex cell = grid->model()->index(1, 1);
        grid->setCurrentIndex(cell);
        // Edits go to the table's current row, so the test waits until the table has followed the
        // grid to row 1, which is B.
        QTRY_COMPARE(table.currentRow(), 1);
        grid->setFocus();
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // The editor stops at 60 characters, so typing alone cannot reach the table's length rule;
        // windowRefusalKeepsItOpen() gets past this by writing to the table.
        QCOMPARE(editor->maxLength(), 60);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("BAGUS"));
        if (how == QLatin1String("ok-open")) {
            // click() does not move the focus, so the cell's editor is still open here. The window
            // itself has to take over the text before it stores the row.
            window.okButton()->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
        } else if (how == QLatin1String("close-open")) {
            window.close();
            QVERIFY(!window.isVisible());
        } else if (how == QLatin1String("esc")) {
            // The first Esc goes to the editor and discards its text; the second goes to the grid
            // and closes the window, with nothing changed to ask about.
            QTest::keyClick(editor, Qt::Key_Escape);
            QTest::keyClick(grid, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY(!window.isVisible());
            QCOMPARE(window.result(), int(QDialog::Rejected));
        } else {
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            QVERIFY(window.isVisible()); // Enter finishes the cell, not the window
            // Enter hands the text to the row but does not store it: the row is in editing until a
            // move, OK or an answer settles it.
            QCOMPARE(table.state(), State::Edit);
            if (how == QLatin1String("move")) {
                QTest::keyClick(grid, Qt::Key_Up);
                QTRY_COMPARE(table.currentRow(), 0);
                QCOMPARE(stored("B", 1), storedB); // stored before the window closes
                window.reject();                   // nothing changed since: no question
            } else if (how == QLatin1String("ok")) {
                window.okButton()->click();
                QCOMPARE(window.result(), int(QDialog::Accepted));
                QCOMPARE(table.state(), State::Browse);
            } else if (how == QLatin1String("enter-esc")) {
                QTest::keyClick(grid, Qt::Key_Escape);
                QVERIFY(!window.isVisible());
            } else {
                window.close();
                if (answer == int(Answer::Cancel)) {
                    QVERIFY(window.isVisible());
                    QCOMPARE(table.state(), State::Edit);
                    // After Batal the database still holds the old text, while the row keeps the
                    // new one.
                    QCOMPARE(stored("B", 1), QStringLiteral("BAIK"));
                    window.okButton()->click();
                }
                QVERIFY(!window.isVisible());
                // Tidak ends as Rejected. Ya ends as Accepted, and so does Batal, because the OK
                // clicked after it closes the window.
                QCOMPARE(window.result(),
                         int(answer == int(Answer::No) ? QDialog::Rejected : QDialog::Accepted));
            }
        }
    }
    table.close(); // what the action does when the window has gone
    QCOMPARE(stored("B", 1), storedB);
    QCOMPARE(stored("B", 2), QStringLiteral("SEBENAR B"));
    const QList<Entry> question{RecordingMessenger::yesNoCancel(
        QStringLiteral("Simpan keterangan gred yang telah diubah?"))};
    // At most one question is expected. In the Batal row, the later OK must store without asking
    // again.
    QCOMPARE(m_messenger.entries(), asked ? question : QList<Entry>{});
}

// Keys typed right after a click on the description of the row already chosen go into that
// cell's editor, every one of them, and into no other row; letters never search the grid.
void TestGradeDescriptions::typingRightAfterClick_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::newRow("B") << 1 << "Baik sekali";
    // The text begins with C while the row is E. If the grid took the letter as a search, the
    // selection would jump to row C.
    QTest::newRow("E, a word of another row's first letter") << 4 << "Cemerlang juga";
    QTest::newRow("A, each letter a grade") << 0 << "ABCDET";
}

void TestGradeDescriptions::typingRightAfterClick()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    const QStringList grades{"A", "B", "C", "D", "E", "T"};
    QStringList before;
    // The stored texts are noted first, so that the rows not typed into can be compared with their
    // own earlier values at the end.
    for (const QString& g : grades)
        before << stored(g, 1);
    GradeDescriptionTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    TfrmSetKeteranganGred window(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* grid = window.RzDBGrid1();
    grid->setFocus();
    // The row is chosen through its Gred cell, so the click below lands on a row that is already
    // selected but on a cell that is not yet current.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    QTRY_COMPARE(table.currentRow(), row);
    QVERIFY(grid->selectionModel()->isRowSelected(row, {}));
    // A click on the chosen row's description, and at once the keys, each to whatever has
    // the focus then, with no time for a timer to run.
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::qWait(5); // less than the double-click time
    // Whatever has the focus gets the keys: they are to replace the description.
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        editor->selectAll();
    for (const QChar c : typed) {
        // The event carries the character as text with key code 0. The receiver is looked up again
        // for each character, so letters lost to a change of focus would show in the stored text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(table.currentRow(), row);
    window.okButton()->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // The chosen row must hold the whole typed text and the other five what they held before.
    for (int g = 0; g < grades.size(); ++g)
        QCOMPARE(stored(grades.at(g), 1), g == row ? typed : before.at(g));
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
}

void TestGradeDescriptions::windowRefusalKeepsItOpen()
{
    // A description the rules refuse (here one typed past the editor, by the table) keeps
    // the window open on OK, with the row in editing.
    GradeDescriptionTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    TfrmSetKeteranganGred window(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Written through the table because the cell editor would stop at 60. The table stands on its
    // first row after opening, so this is A's description.
    QVERIFY(table.setValue(GradeDescriptionTable::keterangan(), QString(61, QLatin1Char('Y'))));
    window.okButton()->click();
    QVERIFY(window.isVisible());
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(kTooLong)});
    QCOMPARE(table.state(), State::Edit);
    // Closing it then asks about the change; Tidak drops it.
    m_messenger.setNextAnswer(Answer::No);
    window.reject();
    QVERIFY(!window.isVisible());
    QCOMPARE(m_messenger.entries(),
             (QList<Entry>{RecordingMessenger::error(kTooLong),
                           RecordingMessenger::yesNoCancel(
                               QStringLiteral("Simpan keterangan gred yang telah diubah?"))}));
    // Dropping the change takes the row out of editing, and A keeps "CEMERLANG" in the database.
    QCOMPARE(table.state(), State::Browse);
    QCOMPARE(stored("A", 1), QStringLiteral("CEMERLANG"));
}

void TestGradeDescriptions::downArrowOnLastRow()
{
    GradeDescriptionTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    TfrmSetKeteranganGred window(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* grid = window.RzDBGrid1();
    grid->setFocus();
    // Row 5 is T, the last of the six rows counted from 0.
    grid->setCurrentIndex(grid->model()->index(5, 1));
    QTRY_COMPARE(table.currentRow(), 5);
    // Also with the last row changed: the change is kept, and no row appears.
    grid->edit(grid->model()->index(5, 1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("TIDAK HADIR PEPERIKSAAN"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Down is pressed more than once, since a grid over a table might add a row on the first press
    // past the end or on a later one.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(grid->model()->rowCount(), 6);
    QCOMPARE(table.rowCount(), 6);
    QCOMPARE(table.currentRow(), 5);
    QVERIFY(table.state() != State::Insert);
    QVERIFY(m_messenger.entries().isEmpty());
    window.okButton()->click();
    QCOMPARE(stored("T", 1), QStringLiteral("TIDAK HADIR PEPERIKSAAN"));
    const SqlResult count =
        SqlStatement::select(m_db->data(), QStringLiteral("select count(*) from keterangangred$"));
    // The count covers both examinations: the six school test rows and seven others. A row added
    // under either level would make it 14.
    QCOMPARE(count.rows.value(0, 0).toInt(), 13);
}

void TestGradeDescriptions::actionThroughWindow_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("storedA");
    QTest::newRow("OK") << true << "CEMERLANG SEKALI";
    QTest::newRow("closed") << false << "CEMERLANG";
}

void TestGradeDescriptions::actionThroughWindow()
{
    QFETCH(bool, ok);
    QFETCH(QString, storedA);
    LoginContext context;
    context.accessLevel = AccessLevel::SuPeperiksaan;
    // The examination is set in the context beforehand and no level is scripted in the pickers,
    // because setGradeDescriptions() is called directly here and not through the main window.
    context.examLevel = ExamLevel::SchoolTest;
    CursorControl cursor;
    RecordingProgressFactory progress;
    ScriptedPickers pickers;
    WindowResultsDialogs dialogs;
    AppServices services{m_db->data(), context, m_messenger, cursor, progress};
    bool seen = false;
    if (!ok)
        m_messenger.setNextAnswer(Answer::No);
    // setGradeDescriptions() does not return until the window has closed, so the work on the
    // window is queued before the call and runs in the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfrmSetKeteranganGred*>(QApplication::activeModalWidget());
        if (!w)
            return;
        seen = true;
        QTableView* grid = w->RzDBGrid1();
        grid->setFocus();
        const QModelIndex cell = grid->model()->index(0, 1);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // The editor is looked up as a child of the viewport, not as the focus widget, because the
        // window may not be active yet and may have no focus.
        if (auto* editor = grid->viewport()->findChild<QLineEdit*>()) {
            editor->selectAll();
            // OK right after the typing, the window not yet active: the cell is still open.
            QTest::keyClicks(editor, QStringLiteral("CEMERLANG SEKALI"));
        }
        if (ok)
            w->okButton()->click();
        else
            w->close();
    });
    ResultsActions actions(services, pickers, dialogs);
    QVERIFY(actions.setGradeDescriptions());
    // Without this check the "closed" row could pass even if the window had never appeared, as its
    // expected text is the one already stored.
    QVERIFY(seen);
    QCOMPARE(stored("A", 1), storedA);
    QCOMPARE(stored("A", 2), QStringLiteral("SEBENAR A"));
    // Closed with the description typed: asked, and Tidak dropped it.
    const QList<Entry> question{RecordingMessenger::yesNoCancel(
        QStringLiteral("Simpan keterangan gred yang telah diubah?"))};
    QCOMPARE(m_messenger.entries(), ok ? QList<Entry>{} : question);
    QCOMPARE(cursor.depth(), 0);
}

// Starts a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestGradeDescriptions)
#include "tst_gradedescriptions.moc"
