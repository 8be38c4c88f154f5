// The ranking settings window over its rules: the two lists with their headings drawn as group
// headings, "Tambah", "Reset", the compulsory subject and OK (no database).
#include "data/SubjectStore.h"
#include "pupils/widgets/HeadingItemDelegate.h"
#include "results/RankingSettingEditor.h"
#include "results/widgets/TfrmSettingKedudukan.h"
#include "support/RecordingMessenger.h"
#include "support/WidgetHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace markora;
using markora::test::itemsOf;
using markora::test::RecordingMessenger;
using markora::test::saveShot;
using Entry = RecordingMessenger::Entry;

namespace {
// Leaves out code "02" so that the drop-down index 2 belongs to "03" and cannot be confused with
// the code.
QList<Subject> subjects()
{
    Subject bm;
    bm.kod = QStringLiteral("01");
    bm.nama = QStringLiteral("BAHASA MELAYU");
    Subject sc;
    sc.kod = QStringLiteral("03");
    sc.nama = QStringLiteral("SAINS");
    return {bm, sc};
}

// The compulsory subject stays unset, which is why the drop-down opens at index 0, "(Tiada)".
RankingSetting installed()
{
    RankingSetting setting;
    setting.criteria = {"Gred Purata", "Peratus Markah", "", "", ""};
    return setting;
}

// visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to the
// list itself. The window has to be shown first, or the rows have no usable geometry.
void click(QListWidget* list, int row)
{
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}
} // namespace

// Each test builds an editor in memory, puts the window over it, waits until it is exposed and
// then drives it with real mouse and key events. The editor holds the rules and the window
// displays its lists, so tests check the widgets while the window is open and the editor once it
// has closed. No state is shared between tests.
class TestRankingWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opens();
    void tambahAndReset();
    void okStoresTheChoices();
    void closingKeepsNothing();
};

void TestRankingWindow::opens()
{
    RankingSettingEditor editor(installed(), subjects());
    RecordingMessenger messenger;
    TfrmSettingKedudukan w(editor, messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Setting Kedudukan"));
    QCOMPARE(w.btnTambah()->text(), QStringLiteral("Tambah"));
    QCOMPARE(w.btnReset()->text(), QStringLiteral("Reset"));
    QCOMPARE(w.okButton()->text(), QStringLiteral("OK"));
    QVERIFY(w.okButton()->isDefault());
    QCOMPARE(itemsOf(w.lstPilih()), (QStringList{"//Pilih dpd berikut:", "Taburan Gred",
                                                 "Jumlah Mata Pelajaran", "Hadir Peperiksaan"}));
    QCOMPARE(itemsOf(w.lstSetting()),
             (QStringList{"//Setting utk kedudukan:", "Gred Purata", "Peratus Markah"}));
    // Nothing is selected on opening, which is what makes the first "Tambah" in the next test
    // report an error.
    QVERIFY(w.lstSetting()->selectedItems().isEmpty());
    for (QListWidget* list : {w.lstPilih(), w.lstSetting()})
        QVERIFY(qobject_cast<HeadingItemDelegate*>(list->itemDelegate()));
    QCOMPARE(itemsOf(w.cmbWajibLulus()),
             (QStringList{"(Tiada)", "01 - BAHASA MELAYU", "03 - SAINS"}));
    QCOMPARE(w.cmbWajibLulus()->currentIndex(), 0);
    const QLabel* label = w.findChild<QLabel*>(QStringLiteral("lblWajibLulus"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Mata pelajaran wajib lulus"));
    saveShot(w, QStringLiteral("TfrmSettingKedudukan.png"));
}

// Goes through the three cases of "Tambah" in turn: no selection gives an error, the heading row
// is ignored silently, and a criterion moves to the other list. The order matters, because each
// click leaves a selection for the next step.
void TestRankingWindow::tambahAndReset()
{
    RankingSettingEditor editor(installed(), subjects());
    RecordingMessenger messenger;
    TfrmSettingKedudukan w(editor, messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QTest::mouseClick(w.btnTambah(), Qt::LeftButton);
    QCOMPARE(
        messenger.entries(),
        (QList<Entry>{{Entry::Type::Error, QStringLiteral("Sila pilih item untuk ditambah.")}}));
    messenger.clear();

    // The heading line: nothing happens.
    click(w.lstPilih(), 0);
    QTest::mouseClick(w.btnTambah(), Qt::LeftButton);
    QVERIFY(messenger.entries().isEmpty());
    QCOMPARE(w.lstPilih()->count(), 4);

    click(w.lstPilih(), 1);
    QTest::mouseClick(w.btnTambah(), Qt::LeftButton);
    QCOMPARE(itemsOf(w.lstSetting()), (QStringList{"//Setting utk kedudukan:", "Gred Purata",
                                                   "Peratus Markah", "Taburan Gred"}));
    QCOMPARE(itemsOf(w.lstPilih()),
             (QStringList{"//Pilih dpd berikut:", "Jumlah Mata Pelajaran", "Hadir Peperiksaan"}));
    // The item that took its place is selected: Tambah again adds it.
    QCOMPARE(w.lstPilih()->currentRow(), 1);
    // No new click on the list is made here. "Jumlah Mata Pelajaran" moved up to row 1 and took
    // over the selection, so it is the one added.
    QTest::mouseClick(w.btnTambah(), Qt::LeftButton);
    QCOMPARE(itemsOf(w.lstPilih()), (QStringList{"//Pilih dpd berikut:", "Hadir Peperiksaan"}));
    QVERIFY(messenger.entries().isEmpty());

    // Reset puts all five criteria back in their fixed order. The heading also changes, from "dpd"
    // on opening to "drp" after Reset, and the exact comparison holds both spellings.
    QTest::mouseClick(w.btnReset(), Qt::LeftButton);
    QCOMPARE(itemsOf(w.lstPilih()),
             (QStringList{"//Pilih drp berikut:", "Gred Purata", "Peratus Markah", "Taburan Gred",
                          "Jumlah Mata Pelajaran", "Hadir Peperiksaan"}));
    QCOMPARE(itemsOf(w.lstSetting()), QStringList{"//Setting utk kedudukan:"});
    saveShot(w, QStringLiteral("TfrmSettingKedudukan-reset.png"));
}

void TestRankingWindow::okStoresTheChoices()
{
    RankingSettingEditor editor(installed(), subjects());
    RecordingMessenger messenger;
    TfrmSettingKedudukan w(editor, messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.btnReset(), Qt::LeftButton);
    // After Reset the available list has the heading at 0 and the five criteria at 1 to 5, so row
    // 5 is "Hadir Peperiksaan".
    click(w.lstPilih(), 5);
    QTest::mouseClick(w.btnTambah(), Qt::LeftButton);
    w.cmbWajibLulus()->setCurrentIndex(2);
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const RankingSetting setting = editor.setting();
    QCOMPARE(setting.criteria, (std::array<QString, 5>{"Hadir Peperiksaan", "", "", "", ""}));
    QCOMPARE(setting.compulsorySubject, std::optional<QString>("03"));
}

void TestRankingWindow::closingKeepsNothing()
{
    RankingSettingEditor editor(installed(), subjects());
    RecordingMessenger messenger;
    TfrmSettingKedudukan w(editor, messenger);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.cmbWajibLulus()->setCurrentIndex(1);
    // Escape rejects a QDialog, the same way out as closing it without OK.
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    // The drop-down's choice reaches the rules only through OK.
    QVERIFY(!editor.setting().compulsorySubject);
}

// Real widgets need a full QApplication, unlike the tests that script their dialogs.
QTEST_MAIN(TestRankingWindow)
#include "tst_rankingwindow.moc"
