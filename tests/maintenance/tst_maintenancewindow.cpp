// The logo's file dialog: its title, its one filter, the folder it opens in, and what it
// returns when a file is chosen or the dialog is cancelled.
#include "maintenance/widgets/WindowMaintenanceDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace markora;

// Opens the logo dialog and examines it from inside its own modal loop, because chooseLogoFile()
// does not return until the dialog is closed. A timer copies the dialog's properties into local
// variables and then accepts or rejects it; the comparisons follow once the call has returned.
class TestMaintenanceWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void logoDialog_data();
    void logoDialog();
};

void TestMaintenanceWindow::logoDialog_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("a file chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestMaintenanceWindow::logoDialog()
{
    QFETCH(bool, choose);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("sekolah.bmp"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file must exist to be chosen; its content plays no part, as the test compares nothing
    // but the path.
    f.write("BM");
    f.close();

    QString title;
    QStringList filters;
    QString selectedFilter;
    QString directory;
    bool seen = false;
    // Queued before the dialog exists, it fires when the dialog's event loop starts.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        directory = dialog->directory().absolutePath();
        if (choose) {
            dialog->selectFile(file);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject();
        }
    });
    WindowMaintenanceDialogs dialogs(nullptr);
    const std::optional<QString> chosen = dialogs.chooseLogoFile(folder.path());
    // Checked first: otherwise the comparisons below would be judging empty defaults.
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Sila pilih fail bitmap"));
    QCOMPARE(filters, QStringList{QStringLiteral("Fail Bitmap (*.bmp)")});
    QCOMPARE(selectedFilter, QStringLiteral("Fail Bitmap (*.bmp)"));
    QCOMPARE(directory, QDir(folder.path()).absolutePath());
    if (choose)
        QCOMPARE(chosen, std::optional<QString>(file));
    else
        QCOMPARE(chosen, std::nullopt);
}

QTEST_MAIN(TestMaintenanceWindow)
#include "tst_maintenancewindow.moc"
