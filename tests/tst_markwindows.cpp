// The entry windows with a real keyboard, offscreen: what a teacher types is what is stored.
#include "marks/PupilMarksSession.h"
#include "marks/SubjectMarkBuffer.h"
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
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace markora;

namespace {

GradingScheme scheme()
{
    GradingScheme s;
    s.set(QStringLiteral("01"), SubjectBounds{{80, 65, 50, 40}});
    return s;
}

DataSet classRows(int pupils)
{
    DataSet rows(SubjectMarkBuffer::fieldNames());
    for (int i = 0; i < pupils; ++i)
        rows.appendRow({100 + i, QStringLiteral("MURID %1").arg(i + 1), QStringLiteral("4A"),
                        QStringLiteral("L"), QVariant(), QVariant()});
    return rows;
}

// Types a script into whatever has the keyboard focus, as a person would: "\n" is Enter.
void typeScript(const QString& script)
{
    for (const QChar c : script) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        if (c == QLatin1Char('\n'))
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClick(target, c.toLatin1());
        QCoreApplication::processEvents(); // the editor's Enter is handled queued
    }
}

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

    // Letters other than T and signs are dropped; t becomes T; 085 loses its zero.
    typeScript(QStringLiteral("85\n72\nT\n101\nx-0t5\n085\n"));
    QCOMPARE(markAndGrade(buffer, 0), QStringLiteral("85/A"));
    QCOMPARE(markAndGrade(buffer, 1), QStringLiteral("72/B"));
    QCOMPARE(markAndGrade(buffer, 2), QStringLiteral("T/T"));
    QCOMPARE(markAndGrade(buffer, 3), QStringLiteral("<null>/<null>"));
    QCOMPARE(markAndGrade(buffer, 4), QStringLiteral("<null>/<null>"));
    QCOMPARE(markAndGrade(buffer, 5), QStringLiteral("85/A"));
    QCOMPARE(messenger.texts(), (QStringList{QStringLiteral("Nilai markah tidak sah."),
                                             QStringLiteral("Nilai markah tidak sah")}));
    // Enter and the down arrow on the last pupil add nothing and go nowhere.
    typeScript(QStringLiteral("\n"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(w.model()->rowCount(), 6);
    QCOMPARE(w.RzDBGrid1()->currentIndex().row(), 5);
    QCOMPARE(saves, 0); // Enter never pressed OK

    // A mark still in editing is stored by OK.
    w.RzDBGrid1()->setCurrentIndex(w.model()->index(4, 1));
    typeScript(QStringLiteral("39"));
    test::saveShot(w, QStringLiteral("edit-markah-by-subject.png"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QCOMPARE(saves, 1);
    QCOMPARE(markAndGrade(buffer, 4), QStringLiteral("39/E"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TestMarkWindows::failedSaveKeepsWindow()
{
    const GradingScheme s = scheme();
    SubjectMarkBuffer buffer(s, QStringLiteral("01"));
    buffer.fill(classRows(2));
    test::RecordingMessenger messenger;
    bool fail = true;
    TfrmEditMarkahBySubject w(QStringLiteral("Edit Markah"), buffer, messenger,
                              [&] { return !fail; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    typeScript(QStringLiteral("50\n"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QVERIFY(w.isVisible());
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
    QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("101"));
    QCoreApplication::processEvents();
    QTest::mouseClick(w.navButton(2), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(session.current(), 0);
    QCOMPARE(w.lblNamaMurid()->text(), QStringLiteral("AHMAD BIN ALI"));
    QVERIFY(rows.saves.isEmpty());
    QCOMPARE(messenger.texts(), QStringList(2, QStringLiteral("Nilai markah tidak sah.")));
    // Corrected to 39 (the editor was reopened on the cell): E, and the move saves him.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor->parentWidget() == w.RzDBGrid1()->viewport());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeScript(QStringLiteral("39\n"));
    QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("E"));
    test::saveShot(w, QStringLiteral("edit-markah-by-student.png"));
    QTest::mouseClick(w.navButton(2), Qt::LeftButton);
    QCOMPARE(w.lblNamaMurid()->text(), QStringLiteral("BALA A/L MUTHU"));
    QCOMPARE(rows.saves, QList<qint64>{10});
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("m02")).toString(),
             QStringLiteral("39"));
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("g02")).toString(), QStringLiteral("E"));

    // "Cari": the first name beginning with the text, any case; then OK saves and closes.
    w.setInputBox(
        [](const QString&, const QString&, const QString&) { return QStringLiteral("chong"); });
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
    PupilMarksSession session(test::pupils(), {}, buffer, rows, messenger);
    session.start();
    PupilSearch search;
    TfrmEditGredByStudent w(QStringLiteral("Edit Gred UPSR / Kelas 6A"), session, search,
                            messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.RzDBGrid1()->isColumnHidden(PupilSubjectsModel::Mark));
    w.RzDBGrid1()->setCurrentIndex(w.model()->index(0, PupilSubjectsModel::Grade));
    typeScript(QStringLiteral("F5b\nr\n"));
    QCOMPARE(w.model()->index(0, 3).data().toString(), QStringLiteral("B"));
    QCOMPARE(w.model()->index(1, 3).data().toString(), QStringLiteral("R"));
    test::saveShot(w, QStringLiteral("edit-gred-by-student.png"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QCOMPARE(rows.saves, QList<qint64>{10});
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("g01")).toString(), QStringLiteral("B"));
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("g02")).toString(), QStringLiteral("R"));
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
    WindowMarksDialogs dialogs(nullptr, messenger);
    QList<Qt::WindowStates> opened;
    // Each window is closed by the step given, after its state at opening is noted.
    auto closeWith = [&](std::function<void(QWidget*)> step) {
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
    QCOMPARE(dialogs.rememberedState(), Qt::WindowStates(Qt::WindowMaximized));
    closeWith([](QWidget* w) { w->setWindowState(Qt::WindowNoState); });
    dialogs.editBySubject(QStringLiteral("Edit Markah"), buffer, [] { return true; });
    closeWith([](QWidget*) {});
    dialogs.editBySubject(QStringLiteral("Edit Markah"), buffer, [] { return true; });
    QCOMPARE(opened.size(), 3);
    QVERIFY(!opened.at(0).testFlag(Qt::WindowMaximized));
    QVERIFY(opened.at(1).testFlag(Qt::WindowMaximized));
    QVERIFY(!opened.at(2).testFlag(Qt::WindowMaximized));
}

QTEST_MAIN(TestMarkWindows)
#include "tst_markwindows.moc"
