// The entry windows with a real keyboard, offscreen: what a teacher types is what is stored.
#include "marks/PupilMarksSession.h"
#include "marks/SubjectMarkBuffer.h"
#include "marks/widgets/GradeCellDelegate.h"
#include "marks/widgets/MarkGrid.h"
#include "marks/widgets/PupilSubjectsModel.h"
#include "marks/widgets/SubjectMarksModel.h"
#include "marks/widgets/TfrmEditGredByStudent.h"
#include "marks/widgets/TfrmEditMarkahByStudent.h"
#include "marks/widgets/TfrmEditMarkahBySubject.h"
#include "marks/widgets/WindowMarksDialogs.h"
#include "results/GradingScheme.h"
#include "support/FakePupilRows.h"
#include "support/RecordingMessenger.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace markora;
using Entry = test::RecordingMessenger::Entry;

// Drives the mark and grade entry windows with key presses and clicks, then compares the cells,
// messages and saves. Some tests build a window by hand; the table-driven ones mostly use
// EntryFixture, which sets up one of three kinds over its own data. Keys go to whichever widget
// has the focus, so a mark travels through the cell editor into the buffer and is saved by OK or
// by leaving the pupil. Part of the key handling is queued, so events must be processed before
// results are read. Messages are recorded, and an answer to a prompt must be set beforehand.
Q_DECLARE_METATYPE(QList<markora::test::RecordingMessenger::Entry>)

namespace {

// The lowest marks for A, B, C and D; under 40 is an E, so 39 and 40 are the pair to test around.
// Only subject 01 has bounds, which is enough for the window of one subject.
GradingScheme scheme()
{
    GradingScheme s;
    s.set(QStringLiteral("01"), SubjectBounds{{80, 65, 50, 40}});
    return s;
}

// The class's rows; the first pupil has `firstMark` (null: none), the others none.
DataSet classRows(int pupils, const QVariant& firstMark = {})
{
    // The values appended below must follow the order of fieldNames(), with the mark and the grade
    // last.
    DataSet rows(SubjectMarkBuffer::fieldNames());
    // The IDs run from 100 and the names from MURID 1. The grade is left null even when a mark is
    // given: the 85/A that the subject window shows comes from the scheme, not from these rows.
    for (int i = 0; i < pupils; ++i)
        rows.appendRow({100 + i, QStringLiteral("MURID %1").arg(i + 1), QStringLiteral("4A"),
                        QStringLiteral("L"), i == 0 ? firstMark : QVariant(), QVariant()});
    return rows;
}

// Types a script into whatever has the keyboard focus, as a person would: "\n" is Enter.
void typeScript(const QString& script)
{
    for (const QChar c : script) {
        // Asked again for each character, because the first digit opens an editor that takes the
        // focus and Enter closes it.
        QWidget* target = QApplication::focusWidget();
        // A failed QVERIFY in a helper marks the test as failed but returns only from the helper,
        // so the calling test goes on.
        QVERIFY(target);
        if (c == QLatin1Char('\n'))
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClick(target, c.toLatin1());
        QCoreApplication::processEvents(); // the editor's Enter is handled queued
    }
}

// Types a list of steps: a named key ("PgDn", "PgUp", "Ctrl+Enter", "Up", "Down", "Delete",
// "Backspace", "Esc", "Ctrl+V") or characters as typeScript() types them.
void typeSteps(const QStringList& steps)
{
    // Built once and shared by the calls. A step that equals one of these names is pressed as a
    // key, so such a word cannot be typed as text.
    static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> named{
        {QStringLiteral("PgDn"), {Qt::Key_PageDown, Qt::NoModifier}},
        {QStringLiteral("PgUp"), {Qt::Key_PageUp, Qt::NoModifier}},
        {QStringLiteral("Ctrl+Enter"), {Qt::Key_Return, Qt::ControlModifier}},
        {QStringLiteral("Up"), {Qt::Key_Up, Qt::NoModifier}},
        {QStringLiteral("Down"), {Qt::Key_Down, Qt::NoModifier}},
        {QStringLiteral("Delete"), {Qt::Key_Delete, Qt::NoModifier}},
        {QStringLiteral("Backspace"), {Qt::Key_Backspace, Qt::NoModifier}},
        {QStringLiteral("Esc"), {Qt::Key_Escape, Qt::NoModifier}},
        {QStringLiteral("Ctrl+V"), {Qt::Key_V, Qt::ControlModifier}}};
    for (const QString& step : steps) {
        // Named and typed steps can be mixed: {"72", "Backspace", "\n"} types two digits, removes
        // one and presses Enter.
        if (!named.contains(step)) {
            typeScript(step);
            continue;
        }
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, named.value(step).first, named.value(step).second);
        QCoreApplication::processEvents(); // the grid's steps are handled queued
    }
}

// Null and empty text look the same here, so a cleared cell and one that was never filled both
// read "<null>".
QString shown(const QVariant& v)
{
    return v.isNull() || v.toString().isEmpty() ? QStringLiteral("<null>") : v.toString();
}

// One of the three entry windows over its own data: "subject" (six pupils, the first with
// 85), "pupil" (marks: 85/A and 40/D for every pupil) or "grades" (the same rows, the marks
// not shown), with what each save saw.
struct EntryFixture
{
    explicit EntryFixture(const QString& kind) : kind(kind)
    {
        if (kind == QLatin1String("subject")) {
            subjectBuffer.fill(classRows(6, QStringLiteral("85")));
            // The callback keeps a pointer to this fixture, so the fixture must stay where it was
            // built. Calls are counted before the result is decided, so a failed save counts too.
            auto* w = new TfrmEditMarkahBySubject(QStringLiteral("Edit Markah"), subjectBuffer,
                                                  messenger, [this] {
                                                      ++saveCalls;
                                                      return !failSave;
                                                  });
            window.reset(w);
            grid = w->RzDBGrid1();
        } else {
            // Built from the inside out: the session takes the buffer, and the window takes the
            // session. The session is started on the first pupil before the window is created.
            pupilBuffer.emplace(s, kind == QLatin1String("grades")
                                       ? PupilSubjectBuffer::Kind::Grades
                                       : PupilSubjectBuffer::Kind::Marks);
            session.emplace(test::pupils(), names, *pupilBuffer, rows, messenger);
            session->start();
            if (kind == QLatin1String("grades")) {
                auto* w = new TfrmEditGredByStudent(QStringLiteral("Edit Gred"), *session, search,
                                                    messenger);
                window.reset(w);
                grid = w->RzDBGrid1();
            } else {
                auto* w = new TfrmEditMarkahByStudent(QStringLiteral("Edit Markah"), *session,
                                                      search, messenger);
                window.reset(w);
                grid = w->RzDBGrid1();
            }
        }
        // The model names its editable column, which is the mark in two windows and the grade in
        // the third, so the tests need not know which. The grid's model has to be a GradeGridModel
        // for this.
        column = qobject_cast<GradeGridModel*>(grid->model())->editableColumn();
    }
    // Waits until the window is on screen, since typeScript() and typeSteps() need a widget with
    // the keyboard focus. The result must be checked before typing.
    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // Each row's mark and grade as shown ("85/A", "<null>/B"), joined by "|".
    QString cells() const
    {
        QStringList out;
        const QAbstractItemModel* m = grid->model();
        // The two models number their columns differently, but in both the grade is the column
        // right after the mark. The mark is read from the model, so it appears here even when the
        // grade window hides it.
        const int mark =
            kind == QLatin1String("subject") ? SubjectMarksModel::Mark : PupilSubjectsModel::Mark;
        for (int r = 0; r < m->rowCount(); ++r)
            out << shown(m->index(r, mark).data()) + QLatin1Char('/') +
                       shown(m->index(r, mark + 1).data());
        return out.join(QLatin1Char('|'));
    }
    // For a subject this counts the calls of the save callback, failed ones included; for a pupil
    // it counts the saves that the fake rows recorded.
    int saves() const
    {
        return kind == QLatin1String("subject") ? saveCalls : int(rows.saves.size());
    }
    // -1 stands for no session, as in the subject window.
    int currentPupil() const { return session ? session->current() : -1; }
    void select(int row) { grid->setCurrentIndex(grid->model()->index(row, column)); }

    QString kind;
    // Declared before the buffers because members are initialised in this order and subjectBuffer
    // is built from it.
    GradingScheme s = test::scheme();
    QHash<QString, QString> names{{QStringLiteral("01"), QStringLiteral("BAHASA MELAYU")},
                                  {QStringLiteral("02"), QStringLiteral("MATEMATIK")}};
    test::RecordingMessenger messenger;
    SubjectMarkBuffer subjectBuffer{s, QStringLiteral("01")};
    int saveCalls = 0;
    // Read at the moment of saving, so a test can set it after the fixture is built.
    bool failSave = false;
    // Optional because its kind is known only inside the constructor; it stays empty for the
    // subject window.
    std::optional<PupilSubjectBuffer> pupilBuffer;
    test::FakeRows rows;
    std::optional<PupilMarksSession> session;
    PupilSearch search;
    // Declared after the buffers, the session and the messenger, so it is destroyed before them
    // and does not outlive what it was given.
    std::unique_ptr<QDialog> window;
    // Belongs to the window; the fixture only borrows it.
    MarkGrid* grid = nullptr;
    int column = 0;
};

// Reads the buffer and not the grid, so it shows what was stored rather than what is displayed.
// Unlike shown(), it keeps null and empty text apart.
QString markAndGrade(const SubjectMarkBuffer& b, int row)
{
    auto text = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    };
    return text(b.rows().value(row, QStringLiteral("Markah"))) + QLatin1Char('/') +
           text(b.rows().value(row, QStringLiteral("Gred")));
}

} // namespace

class TestMarkWindows : public QObject
{
    Q_OBJECT

private slots:
    void typingAClass();
    void failedSaveKeepsWindow();
    void markWindowByPupil();
    void gradeWindowByPupil();
    void windowStateRemembered();
    void closeWithChanges_data();
    void closeWithChanges();
    void invalidMarkThenDigits_data();
    void invalidMarkThenDigits();
    void lengthAndClearKeys_data();
    void lengthAndClearKeys();
    void pasteColumn_data();
    void pasteColumn();
    void pupilStepKeys_data();
    void pupilStepKeys();
};

void TestMarkWindows::typingAClass()
{
    const GradingScheme s = scheme();
    SubjectMarkBuffer buffer(s, QStringLiteral("01"));
    buffer.fill(classRows(6));
    test::RecordingMessenger messenger;
    int saves = 0;
    TfrmEditMarkahBySubject w(QStringLiteral("Edit Markah UJIAN1 / 01 - BAHASA MELAYU / Kelas 4A"),
                              buffer, messenger, [&] {
                                  ++saves;
                                  return true;
                              });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Edit Markah UJIAN1 / 01 - BAHASA MELAYU / Kelas 4A"));
    QCOMPARE(w.lblArahan()->text(), QStringLiteral("Sila taipkan markah (0 - 100, tak hadir T)"));

    // Letters other than T and signs are dropped; t becomes T; 085 loses its zero. A wrong
    // mark keeps the typist on its pupil, so 101 and then 0T5 are both replaced by 40.
    typeScript(QStringLiteral("85\n72\nT\n101\nx-0t5\n40\n085\n"));
    QCOMPARE(markAndGrade(buffer, 0), QStringLiteral("85/A"));
    QCOMPARE(markAndGrade(buffer, 1), QStringLiteral("72/B"));
    QCOMPARE(markAndGrade(buffer, 2), QStringLiteral("T/T"));
    // The fourth pupil takes three entries. 101 is refused; x-0t5 loses the x and the minus,
    // becomes 0T5 and is refused; 40 is then accepted, and 40 is the lowest D. Had a refusal moved
    // on, the later marks would be one pupil off.
    QCOMPARE(markAndGrade(buffer, 3), QStringLiteral("40/D"));
    QCOMPARE(markAndGrade(buffer, 4), QStringLiteral("85/A"));
    QCOMPARE(markAndGrade(buffer, 5), QStringLiteral("<null>/<null>"));
    // The two messages differ only in the full stop: with it for a number above 100, without it
    // for text that is not a mark. Both spellings are compared exactly.
    QCOMPARE(messenger.texts(), (QStringList{QStringLiteral("Nilai markah tidak sah."),
                                             QStringLiteral("Nilai markah tidak sah")}));
    // The 085 moved the typist on to the sixth and last pupil, who gets the 66.
    typeScript(QStringLiteral("66\n"));
    // Enter and the down arrow on the last pupil add nothing and go nowhere.
    typeScript(QStringLiteral("\n"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(w.model()->rowCount(), 6);
    QCOMPARE(w.RzDBGrid1()->currentIndex().row(), 5);
    QCOMPARE(saves, 0); // Enter never pressed OK

    // A mark still in editing is stored by OK.
    w.RzDBGrid1()->setCurrentIndex(w.model()->index(4, 1));
    // No Enter follows, so the 39 is still in the editor when OK is clicked. It replaces the 85 of
    // the fifth pupil.
    typeScript(QStringLiteral("39"));
    test::saveShot(w, QStringLiteral("edit-markah-by-subject.png"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QCOMPARE(saves, 1);
    QCOMPARE(markAndGrade(buffer, 4), QStringLiteral("39/E"));
    QCOMPARE(markAndGrade(buffer, 5), QStringLiteral("66/B"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TestMarkWindows::failedSaveKeepsWindow()
{
    const GradingScheme s = scheme();
    SubjectMarkBuffer buffer(s, QStringLiteral("01"));
    buffer.fill(classRows(2));
    test::RecordingMessenger messenger;
    bool fail = true;
    // The callback reads `fail` by reference, so the same window can first fail to save and later
    // succeed.
    TfrmEditMarkahBySubject w(QStringLiteral("Edit Markah"), buffer, messenger,
                              [&] { return !fail; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    typeScript(QStringLiteral("50\n"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QVERIFY(w.isVisible());
    // The failed save has not lost the typed mark, so clicking OK again is enough.
    QCOMPARE(markAndGrade(buffer, 0), QStringLiteral("50/C"));
    fail = false;
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

// 85, T and 40 under 80/65/50/40 show A, T and D; 40 -> 39 shows E; a wrong mark keeps the
// window on the pupil with the mark in its cell; the navigator saves every pupil it leaves.
void TestMarkWindows::markWindowByPupil()
{
    GradingScheme s = test::scheme();
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
    test::FakeRows rows;
    // Set before the session starts, so that the first pupil is loaded with a T in his second
    // subject. The fields are named m or g, for mark or grade, followed by the subject code.
    rows.stored[10].setValue(0, QStringLiteral("m02"), QStringLiteral("T"));
    test::RecordingMessenger messenger;
    const QHash<QString, QString> names{{QStringLiteral("01"), QStringLiteral("BAHASA MELAYU")},
                                        {QStringLiteral("02"), QStringLiteral("MATEMATIK")}};
    PupilMarksSession session(test::pupils(), names, buffer, rows, messenger);
    session.start();
    PupilSearch search;
    TfrmEditMarkahByStudent w(QStringLiteral("Edit Markah UJIAN1 / Kelas 4A"), session, search,
                              messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Edit Markah UJIAN1 / Kelas 4A"));
    QCOMPARE(w.lblNamaMurid()->text(), QStringLiteral("AHMAD BIN ALI"));
    QCOMPARE(w.lblNoSijilLahir()->text(), QStringLiteral("A1"));
    PupilSubjectsModel* m = w.model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("BAHASA MELAYU"));
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("A"));
    QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("T"));

    // 101 into the second subject: refused, and the pupil cannot be left.
    w.RzDBGrid1()->setCurrentIndex(m->index(1, PupilSubjectsModel::Mark));
    typeScript(QStringLiteral("101\n"));
    QCoreApplication::processEvents();
    QCOMPARE(messenger.texts(), QStringList{QStringLiteral("Nilai markah tidak sah.")});
    // The refused text stays visible in the cell, where it can be corrected, although it is not
    // saved.
    QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("101"));
    QCoreApplication::processEvents();
    // Trying to leave checks the mark again: the window stays on the first pupil, nothing is saved
    // and the same message comes a second time.
    QTest::mouseClick(w.navButton(2), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(session.current(), 0);
    QCOMPARE(w.lblNamaMurid()->text(), QStringLiteral("AHMAD BIN ALI"));
    QVERIFY(rows.saves.isEmpty());
    QCOMPARE(messenger.texts(), QStringList(2, QStringLiteral("Nilai markah tidak sah.")));
    // Corrected to 39 (the editor was reopened on the cell, the wrong mark selected): E, and
    // Enter on his last subject moves on to the next pupil, which saves him.
    QWidget* editor = QApplication::focusWidget();
    // An item view makes its editors children of the viewport, so this shows that the focus is in
    // a reopened cell and not on the clicked button.
    QVERIFY(editor && editor->parentWidget() == w.RzDBGrid1()->viewport());
    typeScript(QStringLiteral("39"));
    test::saveShot(w, QStringLiteral("edit-markah-by-student.png"));
    typeScript(QStringLiteral("\n"));
    QCoreApplication::processEvents();
    QCOMPARE(w.lblNamaMurid()->text(), QStringLiteral("BALA A/L MUTHU"));
    QCOMPARE(rows.saves, QList<qint64>{10});
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("m02")).toString(),
             QStringLiteral("39"));
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("g02")).toString(), QStringLiteral("E"));

    // "Cari": the first name beginning with the text, any case; then OK saves and closes.
    w.setInputBox(
        [](const QString&, const QString&, const QString&) { return QStringLiteral("chong"); });
    // The replaced input box answers at once, where a real one would wait for someone to type.
    // Finding CHONG MEI also leaves BALA, so pupil 11 is saved by the search, and the OK below
    // saves 12.
    QCOMPARE(w.RzButton3Click(), PupilSearch::Outcome::Found);
    QCOMPARE(w.lblNamaMurid()->text(), QStringLiteral("CHONG MEI"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QCOMPARE(rows.saves, (QList<qint64>{10, 11, 12}));
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

// The real examination: b is stored as B, F and 5 enter nothing, R is accepted, and the
// mark column is neither shown nor written.
void TestMarkWindows::gradeWindowByPupil()
{
    GradingScheme s = test::scheme();
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Grades);
    test::FakeRows rows;
    test::RecordingMessenger messenger;
    // The names are empty here, so the subjects are known by their codes alone.
    PupilMarksSession session(test::pupils(), {}, buffer, rows, messenger);
    session.start();
    PupilSearch search;
    TfrmEditGredByStudent w(QStringLiteral("Edit Gred UPSR / Kelas 6A"), session, search,
                            messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.RzDBGrid1()->isColumnHidden(PupilSubjectsModel::Mark));
    w.RzDBGrid1()->setCurrentIndex(w.model()->index(0, PupilSubjectsModel::Grade));
    // F and 5 are dropped and b goes in as B. Enter moves to the second subject, where r is still
    // in the editor when the picture is taken.
    typeScript(QStringLiteral("F5b\nr"));
    QCOMPARE(w.model()->index(0, 3).data().toString(), QStringLiteral("B"));
    test::saveShot(w, QStringLiteral("edit-gred-by-student.png"));
    // Enter on his last subject saves him and shows the next pupil.
    typeScript(QStringLiteral("\n"));
    QCoreApplication::processEvents();
    QCOMPARE(w.lblNamaMurid()->text(), QStringLiteral("BALA A/L MUTHU"));
    // This A is the next pupil's own stored grade, not the B just typed for the one before.
    QCOMPARE(w.model()->index(0, 3).data().toString(), QStringLiteral("A"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    // OK saves the pupil on show. The third pupil was not reached, so 12 is missing from the list.
    QCOMPARE(rows.saves, (QList<qint64>{10, 11}));
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("g01")).toString(), QStringLiteral("B"));
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("g02")).toString(), QStringLiteral("R"));
    // The stored mark survives a save made from the grade window.
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("m01")).toString(),
             QStringLiteral("85"));
    QVERIFY(messenger.entries().isEmpty());
}

// The grid of entry by subject opens as the last one was left: maximised after a maximised
// one, normal again after a normal one.
void TestMarkWindows::windowStateRemembered()
{
    const GradingScheme s = scheme();
    SubjectMarkBuffer buffer(s, QStringLiteral("01"));
    buffer.fill(classRows(3));
    test::RecordingMessenger messenger;
    // One object serves all three openings, because it is what remembers the state between them.
    WindowMarksDialogs dialogs(nullptr, messenger);
    QList<Qt::WindowStates> opened;
    // Each window is closed by the step given, after its state at opening is noted.
    auto closeWith = [&](std::function<void(QWidget*)> step) {
        // editBySubject() does not return until its window is closed, so the closing has to be
        // queued before the call and then runs inside the dialog's own event loop. The step is
        // captured by copy because closeWith() has returned by then.
        QTimer::singleShot(0, [&opened, step] {
            QWidget* w = QApplication::activeModalWidget();
            QVERIFY(w);
            opened << w->windowState();
            step(w);
            static_cast<QDialog*>(w)->reject();
        });
    };
    closeWith([](QWidget* w) { w->setWindowState(Qt::WindowMaximized); });
    dialogs.editBySubject(QStringLiteral("Edit Markah"), buffer, [] { return true; });
    // The state is remembered although the window was closed by reject() and not by OK.
    QCOMPARE(dialogs.rememberedState(), Qt::WindowStates(Qt::WindowMaximized));
    closeWith([](QWidget* w) { w->setWindowState(Qt::WindowNoState); });
    dialogs.editBySubject(QStringLiteral("Edit Markah"), buffer, [] { return true; });
    // Does nothing but close, since this third opening serves to note the state left by the second
    // one.
    closeWith([](QWidget*) {});
    dialogs.editBySubject(QStringLiteral("Edit Markah"), buffer, [] { return true; });
    // Checked before the entries are read, as at() needs them to exist.
    QCOMPARE(opened.size(), 3);
    QVERIFY(!opened.at(0).testFlag(Qt::WindowMaximized));
    QVERIFY(opened.at(1).testFlag(Qt::WindowMaximized));
    QVERIFY(!opened.at(2).testFlag(Qt::WindowMaximized));
}

// Closing a window (close box or Esc) asks about marks typed and not saved, and does what
// the answer says; without changes it closes without a word.
void TestMarkWindows::closeWithChanges_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("how"); // "box" (the close box, Alt+F4) or "Esc"
    QTest::addColumn<int>("answer");  // -1: none scripted
    QTest::addColumn<bool>("failSave");
    QTest::addColumn<QList<Entry>>("messages");
    QTest::addColumn<bool>("open"); // the window after closing
    QTest::addColumn<int>("saves");
    QTest::addColumn<QString>("cells"); // the first two rows afterwards

    const QString prompt = QStringLiteral("Simpan markah yang telah diubah?");
    // Exactly one prompt, with Yes, No and Cancel. A second prompt or an extra message fails the
    // comparison.
    const QList<Entry> asked{test::RecordingMessenger::yesNoCancel(prompt)};
    const QList<Entry> none;
    const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
    QTest::newRow("subject: nothing typed, close box")
        << "subject" << QStringList{} << "box" << -1 << false << none << false << 0
        << "85/A|<null>/<null>";
    // 085 is stored as 85, the value already there. Changes are judged by value and not by keys
    // pressed, so no question is asked.
    QTest::newRow("subject: the same mark typed again, Esc")
        << "subject" << QStringList{"085\n"} << "Esc" << -1 << false << none << false << 0
        << "85/A|<null>/<null>";
    // The leading Enter passes the first pupil, so the 50 lands on the second.
    QTest::newRow("subject: typed, Esc, Ya saves and closes")
        << "subject" << QStringList{"\n50\n"} << "Esc" << yes << false << asked << false << 1
        << "85/A|50/C";
    // The 50 is still in the buffer when the cells are read after closing; what "Tidak" prevents
    // is the save.
    QTest::newRow("subject: typed, close box, Tidak closes unsaved")
        << "subject" << QStringList{"\n50\n"} << "box" << no << false << asked << false << 0
        << "85/A|50/C";
    QTest::newRow("subject: typed, close box, Batal stays")
        << "subject" << QStringList{"\n50\n"} << "box" << cancel << false << asked << true << 0
        << "85/A|50/C";
    // No Enter was pressed, so closing must first take the 50 out of the editor. Otherwise it
    // would be lost without a question.
    QTest::newRow("subject: still in the editor, close box, Ya stores it and saves")
        << "subject" << QStringList{"50"} << "box" << yes << false << asked << false << 1
        << "50/C|<null>/<null>";
    // The save is attempted once and fails, and the window stays open with the mark still in it.
    QTest::newRow("subject: Ya and the save fails: stays")
        << "subject" << QStringList{"50\n"} << "box" << yes << true << asked << true << 1
        << "50/C|<null>/<null>";
    QTest::newRow("subject: a cleared mark is a change")
        << "subject" << QStringList{"Delete"} << "Esc" << no << false << asked << false << 0
        << "<null>/<null>|<null>/<null>";
    QTest::newRow("pupil: nothing typed, Esc")
        << "pupil" << QStringList{} << "Esc" << -1 << false << none << false << 0 << "85/A|40/D";
    QTest::newRow("pupil: the same mark again, close box")
        << "pupil" << QStringList{"85\n"} << "box" << -1 << false << none << false << 0
        << "85/A|40/D";
    QTest::newRow("pupil: changed, close box, Ya") << "pupil" << QStringList{"70\n"} << "box" << yes
                                                   << false << asked << false << 1 << "70/B|40/D";
    QTest::newRow("pupil: changed, Esc, Tidak") << "pupil" << QStringList{"70\n"} << "Esc" << no
                                                << false << asked << false << 0 << "70/B|40/D";
    QTest::newRow("pupil: changed, close box, Batal")
        << "pupil" << QStringList{"70\n"} << "box" << cancel << false << asked << true << 0
        << "70/B|40/D";
    // The question comes first and the refusal second, and the messages are compared in that
    // order. The cell then shows the wrong 101 beside the old grade A, as no grade was worked out
    // for it.
    QTest::newRow("pupil: a wrong mark still in the editor, Ya: refused, stays")
        << "pupil" << QStringList{"101"} << "box" << yes << false
        << (asked + QList<Entry>{test::RecordingMessenger::error(
                        QStringLiteral("Nilai markah tidak sah."))})
        << true << 0 << "101/A|40/D";
    // The grade changes to C while the mark stays 85, since this window enters grades alone.
    QTest::newRow("grades: changed, close box, Ya")
        << "grades" << QStringList{"c\n"} << "box" << yes << false << asked << false << 1
        << "85/C|40/D";
    QTest::newRow("grades: nothing typed, close box")
        << "grades" << QStringList{} << "box" << -1 << false << none << false << 0 << "85/A|40/D";
}

void TestMarkWindows::closeWithChanges()
{
    QFETCH(QString, window);
    QFETCH(QStringList, typed);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, failSave);
    QFETCH(QList<Entry>, messages);
    QFETCH(bool, open);
    QFETCH(int, saves);
    QFETCH(QString, cells);

    EntryFixture f(window);
    f.failSave = failSave;
    QVERIFY(f.show());
    typeSteps(typed);
    // The answer has to be in place before the window is closed, because the prompt asks for it
    // during the closing. -1 leaves it unset for the cases that expect no question.
    if (answer >= 0)
        f.messenger.setNextAnswer(Answer(answer));
    if (how == QLatin1String("Esc"))
        typeSteps({QStringLiteral("Esc")});
    else
        f.window->close();
    QCoreApplication::processEvents();
    QCOMPARE(f.messenger.entries(), messages);
    QCOMPARE(f.window->isVisible(), open);
    QCOMPARE(f.saves(), saves);
    // Takes the first two rows. That is the whole grid in the pupil windows, and the part that was
    // typed into in the subject window.
    QCOMPARE(f.cells().section(QLatin1Char('|'), 0, 1), cells);
    // Accepted is expected only after a save that succeeded; closing unchanged or with "Tidak"
    // gives Rejected. A window that is still open has no result to compare.
    if (!open)
        QCOMPARE(f.window->result(),
                 int(saves > 0 && !failSave ? QDialog::Accepted : QDialog::Rejected));
    // The one save must be that of pupil 10, who was on show from the start.
    if (window != QLatin1String("subject") && saves > 0)
        QCOMPARE(f.rows.saves, QList<qint64>{10});
}

// After a wrong mark the typist stays on that pupil's cell with the wrong text selected, so
// the digits typed next replace it there (and not in the next pupil's cell).
void TestMarkWindows::invalidMarkThenDigits_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("row"); // the current row at the end

    // One text for a number above 100 and one, without the full stop, for something that is not a
    // number, such as 0T5 or T1.
    const QString above = QStringLiteral("Nilai markah tidak sah.");
    const QString notNumber = QStringLiteral("Nilai markah tidak sah");
    QTest::newRow("subject: 101, then 39") << "subject"
                                           << "101"
                                           << "39\n"
                                           << "39/E|<null>/<null>" << QStringList{above} << 1;
    QTest::newRow("subject: 0T5, then T") << "subject"
                                          << "0t5"
                                          << "t\n"
                                          << "T/T|<null>/<null>" << QStringList{notNumber} << 1;
    // The cell must open again after each refusal. If the focus moved on after 999 or 200, the 66
    // would land on the second pupil.
    QTest::newRow("subject: 999, then 200, then 66")
        << "subject"
        << "999"
        << "200\n66\n"
        << "66/B|<null>/<null>" << QStringList{above, above} << 1;
    QTest::newRow("pupil: 101, then 39") << "pupil"
                                         << "101"
                                         << "39\n"
                                         << "39/E|40/D" << QStringList{above} << 1;
    QTest::newRow("pupil: T1, then 70") << "pupil"
                                        << "t1"
                                        << "70\n"
                                        << "70/B|40/D" << QStringList{notNumber} << 1;
}

void TestMarkWindows::invalidMarkThenDigits()
{
    QFETCH(QString, window);
    QFETCH(QString, wrong);
    QFETCH(QString, then);
    QFETCH(QString, cells);
    QFETCH(QStringList, messages);
    QFETCH(int, row);

    EntryFixture f(window);
    QVERIFY(f.show());
    typeScript(wrong + QLatin1Char('\n'));
    QCoreApplication::processEvents();
    // The focus must be in a line edit again. If it were in the grid, the next digit would begin a
    // fresh entry instead of replacing the selected text.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY2(editor, "the cell is open again");
    QCOMPARE(f.grid->currentIndex().row(), 0);
    // The typed text is shown in capitals, so t1 comes back as T1.
    QCOMPARE(editor->text(), wrong.toUpper());
    QCOMPARE(editor->selectedText(), wrong.toUpper());
    typeScript(then);
    QCoreApplication::processEvents();
    QCOMPARE(f.cells().section(QLatin1Char('|'), 0, 1), cells);
    QCOMPARE(f.messenger.texts(), messages);
    QCOMPARE(f.grid->currentIndex().row(), row);
    // Still the first pupil: the accepted mark was in his first subject, and Enter there moves
    // down to the second. The subject window has no session and gives -1.
    QCOMPARE(f.currentPupil(), window == QLatin1String("subject") ? -1 : 0);
}

// A character past the cell's length is refused with a beep and never cuts what was typed;
// Delete and Backspace clear a cell that is not in editing, and in an editor take one
// character as usual.
void TestMarkWindows::lengthAndClearKeys_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("clipboard"); // for a "Ctrl+V" step
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QStringList>("messages");

    const QString above = QStringLiteral("Nilai markah tidak sah.");
    // The cell takes three characters. The fourth is refused with one beep, and the remaining 100
    // is a valid mark with grade A.
    QTest::newRow("1000 leaves 100") << "subject" << QStringList{"1000\n"} << ""
                                     << "100/A|<null>/<null>" << 1 << QStringList{};
    // The 4 and the 5 are refused, hence two beeps, and Enter then hands in 123, which is above
    // 100. In the subject window a refused mark leaves the cell without mark or grade, where the
    // pupil window keeps the wrong text on show.
    QTest::newRow("12345: 123, refused by the rule")
        << "subject" << QStringList{"12345\n"} << ""
        << "<null>/<null>|<null>/<null>" << 2 << QStringList{above};
    QTest::newRow("pupil: 1000 leaves 100") << "pupil" << QStringList{"1000\n"} << ""
                                            << "100/A|40/D" << 1 << QStringList{};
    // A grade is a single letter, so the c is refused and the B stays.
    QTest::newRow("grades: a second letter") << "grades" << QStringList{"bc\n"} << ""
                                             << "85/B|40/D" << 1 << QStringList{};
    // 7 and 1000 together would be five characters. The paste is refused as a whole and not cut to
    // fit, since 710 or 100 would be a value nobody entered. It counts as one beep.
    QTest::newRow("1000 pasted into the editor: refused whole")
        << "subject" << QStringList{"7", "Ctrl+V", "\n"} << "1000"
        << "7/E|<null>/<null>" << 1 << QStringList{};
    QTest::newRow("0 pasted into the editor fits")
        << "subject" << QStringList{"7", "Ctrl+V", "\n"} << "0"
        << "70/B|<null>/<null>" << 0 << QStringList{};
    QTest::newRow("Delete clears the mark") << "subject" << QStringList{"Delete"} << ""
                                            << "<null>/<null>|<null>/<null>" << 0 << QStringList{};
    QTest::newRow("Backspace clears the mark")
        << "subject" << QStringList{"Backspace"} << ""
        << "<null>/<null>|<null>/<null>" << 0 << QStringList{};
    QTest::newRow("pupil: Delete on the second subject")
        << "pupil" << QStringList{"Down", "Delete"} << ""
        << "85/A|<null>/<null>" << 0 << QStringList{};
    // Clearing the grade leaves the mark of 85 alone, whereas clearing a mark in the other windows
    // takes its grade along.
    QTest::newRow("grades: Backspace clears the grade")
        << "grades" << QStringList{"Backspace"} << ""
        << "85/<null>|40/D" << 0 << QStringList{};
    QTest::newRow("in the editor Backspace takes one digit")
        << "subject" << QStringList{"72", "Backspace", "\n"} << ""
        << "7/E|<null>/<null>" << 0 << QStringList{};
}

void TestMarkWindows::lengthAndClearKeys()
{
    QFETCH(QString, window);
    QFETCH(QStringList, steps);
    QFETCH(QString, clipboard);
    QFETCH(QString, cells);
    QFETCH(int, beeps);
    QFETCH(QStringList, messages);

    EntryFixture f(window);
    QVERIFY(f.show());
    auto* delegate = qobject_cast<GradeCellDelegate*>(f.grid->itemDelegateForColumn(f.column));
    QVERIFY(delegate);
    // The beep itself cannot be heard by a test, so the delegate's signal is counted. The spy has
    // to exist before the typing starts.
    QSignalSpy refusedKeys(delegate, &GradeCellDelegate::keyRefused);
    // Set for every case, even to empty text, so that nothing from an earlier case is left on the
    // clipboard.
    QGuiApplication::clipboard()->setText(clipboard);
    typeSteps(steps);
    QCoreApplication::processEvents();
    QCOMPARE(f.cells().section(QLatin1Char('|'), 0, 1), cells);
    QCOMPARE(refusedKeys.size(), beeps);
    QCOMPARE(f.messenger.texts(), messages);
    QCOMPARE(f.saves(), 0);
}

// Ctrl+V pastes a column copied from a spreadsheet from the current row down; each value
// goes through the column's rule, the refused ones are left empty and named in one message,
// and nothing is saved by it.
void TestMarkWindows::pasteColumn_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("typedFirst"); // left open in the editor before the paste
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QStringList>("messages");

    // The line break after the last value does not count as a further empty value: four values
    // fill four rows. 1000 is not cut to 100 here but refused, and the message names its pupil.
    QTest::newRow("subject: a column with one bad value")
        << "subject" << 0 << ""
        << "85\r\n1000\r\nt\r\n40\r\n"
        << "85/A|<null>/<null>|T/T|40/D|<null>/<null>|<null>/<null>"
        << QStringList{
               QStringLiteral("Nilai berikut tidak sah dan dibiarkan kosong:\r\nMURID 2: 1000")};
    // Starting at row index 4, 70 and 60 fill the last two of the six pupils. The 50 has no row
    // left, so it is dropped and counted in the message; no row is added.
    QTest::newRow("subject: from the fifth pupil, one past the end")
        << "subject" << 4 << ""
        << "70\n60\n50\n"
        << "85/A|<null>/<null>|<null>/<null>|<null>/<null>|70/B|60/C"
        << QStringList{QStringLiteral("1 nilai selepas baris terakhir tidak ditampal.")};
    // The text before the tab is used and the second column ignored. The 9 left in the open editor
    // gives way to the pasted 72.
    QTest::newRow("subject: two columns, over an open editor")
        << "subject" << 1 << "9"
        << "72\tAHMAD\r\n55\tBALA\r\n"
        << "85/A|72/B|55/C|<null>/<null>|<null>/<null>|<null>/<null>" << QStringList{};
    // An empty line is a value too: it clears the 85 and is not reported as wrong.
    QTest::newRow("subject: an empty cell clears")
        << "subject" << 0 << ""
        << "\r\n66\r\n"
        << "<null>/<null>|66/B|<null>/<null>|<null>/<null>|<null>/<null>|<null>/<null>"
        << QStringList{};
    // The bad value empties the cell that held 40, and the message names the row by subject code
    // and name. It quotes x1 as pasted, although the x could not be typed into the cell.
    QTest::newRow("pupil: the second subject bad")
        << "pupil" << 0 << ""
        << "66\nx1\n"
        << "66/B|<null>/<null>"
        << QStringList{
               QStringLiteral("Nilai berikut tidak sah dan dibiarkan kosong:\r\n02 MATEMATIK: x1")};
    QTest::newRow("grades: F refused")
        << "grades" << 0 << ""
        << "a\nF\n"
        << "85/A|40/<null>"
        << QStringList{
               QStringLiteral("Nilai berikut tidak sah dan dibiarkan kosong:\r\n02 MATEMATIK: F")};
}

void TestMarkWindows::pasteColumn()
{
    QFETCH(QString, window);
    QFETCH(int, from);
    QFETCH(QString, typedFirst);
    QFETCH(QString, clipboard);
    QFETCH(QString, cells);
    QFETCH(QStringList, messages);

    EntryFixture f(window);
    QVERIFY(f.show());
    f.select(from);
    // Leaves an editor open when there is text to type; an empty text presses no key, so the paste
    // goes to the grid.
    typeScript(typedFirst);
    QGuiApplication::clipboard()->setText(clipboard);
    typeSteps({QStringLiteral("Ctrl+V")});
    QCOMPARE(f.cells(), cells);
    QCOMPARE(f.messenger.texts(), messages);
    QCOMPARE(f.saves(), 0);
    // An editor still open could write its old text over the pasted value when it closes.
    QVERIFY(!f.grid->isEditing());
    QCOMPARE(f.grid->currentIndex().row(), from);
}

// In the pupil window Page Down and Ctrl+Enter move to the next pupil, Page Up to the
// previous one, and Enter on the last subject to the next one, each saving the pupil left
// as the navigator does; a wrong mark keeps the window on him.
void TestMarkWindows::pupilStepKeys_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("pupil"); // the current one at the end
    QTest::addColumn<QList<qint64>>("saves");
    QTest::addColumn<QString>("first"); // m01/m02 of the first pupil as stored
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    // The key works from inside the editor: the 77 is stored in the cell before the pupil is saved
    // and left.
    QTest::newRow("Page Down while typing saves the mark and moves")
        << QStringList{"77", "PgDn"} << 1 << QList<qint64>{10} << "77/40" << none;
    // The list is in the order of leaving: 10 and 11 by Page Down, then 12 by Page Up, which goes
    // back to the second pupil. They are saved although nothing was typed.
    QTest::newRow("Page Down twice, then Page Up")
        << QStringList{"PgDn", "PgDn", "PgUp"} << 1 << QList<qint64>{10, 11, 12} << "85/40" << none;
    QTest::newRow("Ctrl+Enter while typing")
        << QStringList{"77", "Ctrl+Enter"} << 1 << QList<qint64>{10} << "77/40" << none;
    QTest::newRow("Ctrl+Enter in the grid")
        << QStringList{"Down", "Ctrl+Enter"} << 1 << QList<qint64>{10} << "85/40" << none;
    // The first Enter only moves down to the second subject. The 70 goes in there, and its Enter
    // leaves the pupil.
    QTest::newRow("Enter on the last subject")
        << QStringList{"\n", "70\n"} << 1 << QList<qint64>{10} << "85/70" << none;
    QTest::newRow("Enter on the last subject, not in editing")
        << QStringList{"Down", "\n"} << 1 << QList<qint64>{10} << "85/40" << none;
    // There is no earlier pupil to show, but the typed 66 is saved all the same.
    QTest::newRow("Page Up on the first pupil saves him and stays")
        << QStringList{"66", "PgUp"} << 0 << QList<qint64>{10} << "66/40" << none;
    // The third Page Down has nowhere to go and still saves pupil 12, so there are three saves and
    // the window stays at index 2.
    QTest::newRow("Page Down past the last pupil stays on him")
        << QStringList{"PgDn", "PgDn", "PgDn"} << 2 << QList<qint64>{10, 11, 12} << "85/40" << none;
    // The refused 101 does not reach the stored rows, which keep 85/40, and no save is made.
    QTest::newRow("a wrong mark stops Page Down")
        << QStringList{"101", "PgDn"} << 0 << QList<qint64>{} << "85/40"
        << QStringList{QStringLiteral("Nilai markah tidak sah.")};
    // After the refusal the cell is open with 101 selected, so 39 replaces it and the second Page
    // Down gets through. One message in all.
    QTest::newRow("corrected, then Page Down")
        << QStringList{"101", "PgDn", "39", "PgDn"} << 1 << QList<qint64>{10} << "39/40"
        << QStringList{QStringLiteral("Nilai markah tidak sah.")};
}

void TestMarkWindows::pupilStepKeys()
{
    QFETCH(QStringList, steps);
    QFETCH(int, pupil);
    QFETCH(QList<qint64>, saves);
    QFETCH(QString, first);
    QFETCH(QStringList, messages);

    EntryFixture f(QStringLiteral("pupil"));
    QVERIFY(f.show());
    typeSteps(steps);
    QCoreApplication::processEvents();
    QCOMPARE(f.currentPupil(), pupil);
    QCOMPARE(f.rows.saves, saves);
    // Reads the first pupil's stored rows and not the grid, which by now may be showing someone
    // else.
    const DataSet& stored = f.rows.stored[10];
    QCOMPARE(stored.text(0, QStringLiteral("m01")) + QLatin1Char('/') +
                 stored.text(0, QStringLiteral("m02")),
             first);
    QCOMPARE(f.messenger.texts(), messages);
    // The cast holds because this test builds the fixture with "pupil" alone; the other kinds
    // create different window classes.
    auto* w = static_cast<TfrmEditMarkahByStudent*>(f.window.get());
    // The label must agree with the session's index, so a step that moved the session without
    // refreshing the window would be noticed.
    QCOMPARE(w->lblNamaMurid()->text(), test::pupils().text(pupil, QStringLiteral("NamaMurid")));
    QVERIFY(w->isVisible());
}

// Creates a QApplication, which widgets, focus and the clipboard need. The moc file follows
// because the test class is defined in this .cpp.
QTEST_MAIN(TestMarkWindows)
#include "tst_markwindows.moc"
