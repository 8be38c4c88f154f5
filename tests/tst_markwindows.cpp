// The entry windows with a real keyboard, offscreen: what a teacher types is what is stored.
#include "marks/SubjectMarkBuffer.h"
#include "marks/widgets/MarkGrid.h"
#include "marks/widgets/SubjectMarksModel.h"
#include "marks/widgets/TfrmEditMarkahBySubject.h"
#include "results/GradingScheme.h"
#include "support/RecordingMessenger.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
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

QTEST_MAIN(TestMarkWindows)
#include "tst_markwindows.moc"
