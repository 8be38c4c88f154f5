// The interface in Malay: Qt's own texts, the captions as the window system shows them, the
// password character, the lock-key panes and where message boxes appear.
#include "app/BoxMessenger.h"
#include "app/KeyboardState.h"
#include "app/Startup.h"
#include "app/StatusPanes.h"
#include "app/TfrmAbout.h"
#include "app/TfrmMain.h"
#include "app/TfrmProgress.h"
#include "app/TfrmSetup.h"
#include "app/TfrmSplash.h"
#include "core/AppPaths.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Tdata.h"
#include "login/widgets/TfrmLogin.h"
#include "login/widgets/TfrmTukarKatalaluan.h"
#include "support/RecordingMessenger.h"
#include "ui/MalayInterface.h"

#include <algorithm>
#include <functional>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;

namespace markora::test {
// Declared by hand with plain types, so this file needs no X11 header; the signature must stay the
// same as the definition's. Called by platformTitle on the xcb platform only.
QString x11WindowTitle(void* display, unsigned long window);
}

namespace {

// A menu entry's text as the user reads it: no accelerator mark, no shortcut column.
QString shown(QString text)
{
    // Qt puts the shortcut after a tab, so "Cu&t\tCtrl+X" becomes "Cu&t" here and "Cut" below.
    // Every ampersand is removed, so a doubled one that stands for a real character would vanish
    // as well.
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text;
}

// The entries in menu order without the separators. A submenu counts as one entry, under the text
// of its own action.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << shown(a->text());
    return texts;
}

// The keyboard as a test sets it.
class FakeKeyboard : public KeyboardState
{
public:
    // The bool stays with the test. Sharing it through a pointer lets the test change the lock
    // after the keyboard has been moved into the panes.
    explicit FakeKeyboard(bool* caps) : m_caps(caps) {}
    bool capsLock() const override { return *m_caps; }

private:
    bool* m_caps;
};

// The caption the window system shows for a window that is on the screen.
QString platformTitle(QWidget* window)
{
    // The window must already be on the screen. On xcb the title is read back from the X server,
    // which tests what was really sent; the other branch needs windowHandle(), which is null until
    // the native window has been created.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return test::x11WindowTitle(x11->display(), window->winId());
    }
    // Elsewhere the window's own title is all there is; the platform adds the application's
    // display name to it when one is set, so none may be.
    if (QGuiApplication::applicationDisplayName() != QCoreApplication::applicationName())
        return window->windowHandle()->title() + QStringLiteral(" \u2014 ") +
               QGuiApplication::applicationDisplayName();
    // Qt returns the application name when no display name was set, so the comparison above is
    // equal in that case and the title stands alone.
    return window->windowHandle()->title();
}

// Has to be called before the code that opens the box, since that code blocks until the box is
// closed. The timer looks every 20 ms from inside the box's own event loop, runs look while the
// box is still open and then rejects it, which lets the blocked call return. It waits for as long
// as no modal window appears, so use it only right before one is opened.
void closeModalSoon(std::function<void(QWidget*)> look)
{
    // Without a parent: the timer outlives this function and deletes itself once it has found a
    // window.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // Captured by value because this function has returned by the time the callback runs.
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before look runs, so an event loop started inside look cannot enter the
            // callback a second time.
            timer->stop();
            timer->deleteLater();
            look(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    timer->start();
}

} // namespace

class TestMalay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void contextMenus_data();
    void contextMenus();
    void standardButtons_data();
    void standardButtons();
    void qtDialogs_data();
    void qtDialogs();
    void captions_data();
    void captions();
    void mainWindowCaption();
    void toolbarCannotBeHidden();
    void passwordCharacter_data();
    void passwordCharacter();
    void capsLockPane();
    void insertPane();
    void boxesCentredWithoutShownOwner_data();
    void boxesCentredWithoutShownOwner();
    void questionButtons_data();
    void questionButtons();
    void threeWayQuestion_data();
    void threeWayQuestion();

private:
    // Startup gets the address of this object, so it is declared first and is destroyed last.
    RecordingMessenger m_messenger;
    std::unique_ptr<Startup> m_startup;
};

void TestMalay::initTestCase()
{
    // The folder is set before the file check and before Startup, so both work with the build
    // folder. If the translation file does not exist, the check fails here and QTest runs none of
    // the tests, instead of reporting every text as wrong.
    AppPaths::setProgramFolder(qEnvironmentVariable("MARKORA_BUILD_DIR"));
    QVERIFY(QFileInfo::exists(MalayInterface::translationFile()));
    // The program's start-up settings: application names, translation, style.
    m_startup = std::make_unique<Startup>(StartupOptions{}, &m_messenger);
}

void TestMalay::contextMenus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("QLineEdit") << "QLineEdit";
    QTest::newRow("QTextEdit") << "QTextEdit";
    QTest::newRow("QPlainTextEdit") << "QPlainTextEdit";
}

void TestMalay::contextMenus()
{
    QFETCH(QString, kind);
    // The order of these two matters. Qt makes the field the parent of its line edit menu, while
    // the caller is expected to delete the menu. Declared second, the menu is deleted first and
    // leaves its parent; the other way round it would be deleted twice.
    std::unique_ptr<QWidget> field;
    std::unique_ptr<QMenu> menu;
    if (kind == QLatin1String("QLineEdit")) {
        auto* e = new QLineEdit;
        field.reset(e);
        menu.reset(e->createStandardContextMenu());
    } else if (kind == QLatin1String("QTextEdit")) {
        auto* e = new QTextEdit;
        field.reset(e);
        menu.reset(e->createStandardContextMenu());
    } else {
        auto* e = new QPlainTextEdit;
        field.reset(e);
        menu.reset(e->createStandardContextMenu());
    }
    const QStringList texts = menuTexts(menu.get());
    // Qt's fixed order: undo, redo, cut, copy, paste, delete, select all. The texts are compared
    // by position, so a translation attached to the wrong entry fails too.
    const QStringList expected = {"Buat Asal", "Buat Semula", "Potong",     "Salin",
                                  "Tampal",    "Padam",       "Pilih Semua"};
    QCOMPARE(texts.mid(0, expected.size()), expected);
    // Qt adds the entry for Unicode control characters only in some settings. No further entry
    // passes, and one that is there must carry the Malay text.
    for (const QString& t : texts.mid(expected.size()))
        QCOMPARE(t, QStringLiteral("Sisip aksara kawalan Unikod"));
}

void TestMalay::standardButtons_data()
{
    // Carried as an int because the two classes have separate enums; the same number stands for
    // the same button in both, so one row tests both boxes.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ok") << int(QDialogButtonBox::Ok) << "OK";
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Batal";
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "Ya";
    QTest::newRow("No") << int(QDialogButtonBox::No) << "Tidak";
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Tutup";
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Simpan";
    QTest::newRow("Open") << int(QDialogButtonBox::Open) << "Buka";
    QTest::newRow("Help") << int(QDialogButtonBox::Help) << "Bantuan";
    QTest::newRow("Apply") << int(QDialogButtonBox::Apply) << "Guna";
    QTest::newRow("Retry") << int(QDialogButtonBox::Retry) << "Cuba Lagi";
    QTest::newRow("Ignore") << int(QDialogButtonBox::Ignore) << "Abaikan";
}

void TestMalay::standardButtons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    // Braces are needed: with parentheses this line would declare a function named box that takes
    // a parameter named button.
    QDialogButtonBox box{QDialogButtonBox::StandardButtons(button)};
    QCOMPARE(shown(box.button(QDialogButtonBox::StandardButton(button))->text()), text);

    QMessageBox message;
    // The message box is tested as well because it is a different class that takes its buttons
    // through its own call.
    message.setStandardButtons(QMessageBox::StandardButtons(button));
    QCOMPARE(shown(message.button(QMessageBox::StandardButton(button))->text()), text);
}

void TestMalay::qtDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label"); // a label of the dialog: object name=text
    QTest::newRow("print") << "print"
                           << "Cetak"
                           << "";
    QTest::newRow("page setup") << "pagesetup"
                                << "Tetapan Halaman"
                                << "";
    QTest::newRow("file save") << "file"
                               << "Simpan laporan"
                               << "fileNameLabel=Nama fail:|fileTypeLabel=Jenis fail:";
}

void TestMalay::qtDialogs()
{
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    QFETCH(QString, label);
    // Declared before the dialog, since the print dialogs keep a pointer to the printer and must
    // be destroyed before it.
    QPrinter printer;
    std::unique_ptr<QDialog> d;
    if (dialog == QLatin1String("print")) {
        d = std::make_unique<QPrintDialog>(&printer);
    } else if (dialog == QLatin1String("pagesetup")) {
        d = std::make_unique<QPageSetupDialog>(&printer);
    } else {
        auto f = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Simpan laporan"));
        // A native file dialog has no Qt child widgets, so the label and button searches below
        // would find nothing to check.
        f->setOption(QFileDialog::DontUseNativeDialog);
        f->setAcceptMode(QFileDialog::AcceptSave);
        d = std::move(f);
    }
    // Shown rather than executed, so the test goes on without waiting for someone to close the
    // dialog.
    d->show();
    QCOMPARE(d->windowTitle(), title);
    // With SkipEmptyParts an empty label text gives no pairs, so the print and page setup rows
    // pass over this loop. The file row gives two pairs, the first being "fileNameLabel=Nama
    // fail:".
    for (const QString& pair : label.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // The part before the equals sign is the object name, here fileNameLabel; the rest, "Nama
        // fail:", is the expected text. The names are Qt's internal ones, so the pointer is
        // checked before use.
        auto* l = d->findChild<QLabel*>(pair.section(QLatin1Char('='), 0, 0));
        QVERIFY2(l, qPrintable(pair));
        QCOMPARE(shown(l->text()), pair.section(QLatin1Char('='), 1));
    }
    // No English left on its buttons.
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        // The accelerator mark goes first, as "&Cancel" would not match the list. Just these six
        // captions are looked for, as whole texts; other English words on a button would not be
        // noticed.
        const QString t = shown(b->text());
        QVERIFY2(!QStringList({"Cancel", "Print", "Save", "Open", "Properties", "Options >>"})
                      .contains(t),
                 qPrintable(t));
    }
}

void TestMalay::captions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("TfrmLogin") << "TfrmLogin"
                               << "Login...";
    QTest::newRow("TfrmTukarKatalaluan") << "TfrmTukarKatalaluan"
                                         << "Tukar Katalaluan";
    QTest::newRow("TfrmAbout") << "TfrmAbout"
                               << "About Markora";
    QTest::newRow("TfrmSetup") << "TfrmSetup"
                               << "Pemasangan Markora";
    QTest::newRow("TfrmSplash") << "TfrmSplash"
                                << "Markora for Windows";
    QTest::newRow("TfrmProgress") << "TfrmProgress"
                                  << "Proses..";
}

namespace {
// Builds the window for captions and passwordCharacter. A name that is not listed falls through to
// TfrmProgress, so a misspelt row is reported as a wrong caption and not as a null pointer.
std::unique_ptr<QWidget> makeWindow(const QString& name)
{
    if (name == QLatin1String("TfrmLogin"))
        return std::make_unique<TfrmLogin>();
    if (name == QLatin1String("TfrmTukarKatalaluan"))
        return std::make_unique<TfrmTukarKatalaluan>();
    if (name == QLatin1String("TfrmAbout"))
        return std::make_unique<TfrmAbout>();
    if (name == QLatin1String("TfrmSetup"))
        return std::make_unique<TfrmSetup>();
    if (name == QLatin1String("TfrmSplash"))
        return std::make_unique<TfrmSplash>();
    return std::make_unique<TfrmProgress>();
}
} // namespace

void TestMalay::captions()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    auto w = makeWindow(window);
    // The title is compared twice: first as the widget holds it, then as the platform shows it.
    // The second needs an exposed window, because a native title exists only after the window has
    // been created.
    QCOMPARE(w->windowTitle(), caption);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(platformTitle(w.get()), caption);
}

void TestMalay::mainWindowCaption()
{
    // The main window has no caption text; the window system shows the application's title.
    Tdata data;
    LoginContext context;
    CursorControl cursor;
    WindowProgressFactory progress;
    // The services are built from the locals above and the window is declared after them all, so
    // it is destroyed before anything it was given.
    AppServices services{data, context, m_messenger, cursor, progress};
    TfrmMain main(services);
    // Checked before the window is shown, so that the title found below must come from the
    // application and not from a caption of the window.
    QCOMPARE(main.windowTitle(), QString());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(platformTitle(&main), QStringLiteral("Markora for Windows"));
}

void TestMalay::toolbarCannotBeHidden()
{
    Tdata data;
    LoginContext context;
    CursorControl cursor;
    WindowProgressFactory progress;
    AppServices services{data, context, m_messenger, cursor, progress};
    TfrmMain main(services);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // QMainWindow asks this method for its context menu. The default one lists the toolbars with a
    // tick for each, which would let a user hide them; null means there is no menu.
    QCOMPARE(main.createPopupMenu(), nullptr);
    // A right click on the toolbar opens nothing.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            main.toolBar()->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers the click at once, and a toolbar that does not accept it passes it on to
    // the main window. A menu opened by either would already be visible in the loop below.
    QCoreApplication::sendEvent(main.toolBar(), &click);
    // Open menus are top-level windows, so this finds one whoever owns it. Hidden QMenu objects
    // are allowed.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!(qobject_cast<QMenu*>(w) && w->isVisible()), "a menu opened");
    QVERIFY(main.toolBar()->isVisible());
}

void TestMalay::passwordCharacter_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::newRow("login") << "TfrmLogin"
                           << "edPassword";
    QTest::newRow("current password") << "TfrmTukarKatalaluan"
                                      << "edSemasa";
    QTest::newRow("new password") << "TfrmTukarKatalaluan"
                                  << "edBaru";
    QTest::newRow("new password again") << "TfrmTukarKatalaluan"
                                        << "edUlang";
    QTest::newRow("first administrator") << "TfrmSetup"
                                         << "edKatalaluan";
}

void TestMalay::passwordCharacter()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    auto w = makeWindow(window);
    w->show();
    // Found by object name, so renaming a field in its form breaks the row; the check below
    // reports that before the pointer is used.
    auto* edit = w->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(edit, QStringLiteral("rah5a"));
    QCOMPARE(edit->text(), QStringLiteral("rah5a"));
    // Password mode alone does not settle this, since Qt takes the masking character from the
    // style. The display text shows what is really drawn: five characters typed, five asterisks,
    // while text() still holds the password itself.
    QCOMPARE(edit->displayText(), QStringLiteral("*****"));
}

void TestMalay::capsLockPane()
{
    QMainWindow window;
    StatusPanes panes(window.statusBar());
    bool caps = true;
    // The panes take over the keyboard object and read it at once, as the next line shows without
    // any key or event in between.
    panes.setKeyboardState(std::make_unique<FakeKeyboard>(&caps));
    QCOMPARE(panes.capsText(), QStringLiteral("CAPS")); // read at start
    window.show();

    // Caps Lock switched off while another program had the keyboard; the window system
    // then gives the keyboard back to this one.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    caps = false;
    // The pane still shows the old state: it does not watch the keyboard all the time, and the
    // change happened while the application was inactive. Only the signal sent next makes it read
    // again.
    QCOMPARE(panes.capsText(), QStringLiteral("CAPS"));
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(panes.capsText(), QString());

    // The pane follows the keyboard, not the number of key presses: a Caps Lock press
    // that the keyboard did not turn into a lock (state still off) shows no lock.
    QTest::keyClick(&window, Qt::Key_CapsLock);
    QCOMPARE(panes.capsText(), QString());
    // The state is changed before the key is sent, because the pane reads the keyboard while it
    // handles the key press. The other way round it would still find the lock off.
    caps = true;
    QTest::keyClick(&window, Qt::Key_CapsLock);
    QCOMPARE(panes.capsText(), QStringLiteral("CAPS"));
}

void TestMalay::insertPane()
{
    QMainWindow window;
    // The field has no use for the Insert key, so Qt passes the key on to its parent, the window.
    // That is the path tested here.
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    StatusPanes panes(window.statusBar());
    bool caps = false;
    panes.setKeyboardState(std::make_unique<FakeKeyboard>(&caps));
    window.show();
    QCOMPARE(panes.insertText(), QStringLiteral("INS"));
    QTest::keyClick(edit, Qt::Key_Insert); // travels from the field to the window: once
    // OVR also shows that the key was counted once. Had it been taken both at the field and at the
    // window, the mode would have changed twice and the pane would read INS again.
    QCOMPARE(panes.insertText(), QStringLiteral("OVR"));
    // FakeKeyboard supplies only the Caps Lock state; the insert mode comes from KeyboardState, so
    // the test uses the program's own handling of it.
    QVERIFY(!panes.keyboardState().insertMode());
    // The state is the program's own: reading the keyboard again keeps it.
    panes.showKeys();
    QCOMPARE(panes.insertText(), QStringLiteral("OVR"));
    QTest::keyClick(edit, Qt::Key_Insert);
    QCOMPARE(panes.insertText(), QStringLiteral("INS"));
    // Sent straight to the window this time, to show that the key works without an edit field
    // under it.
    QTest::keyClick(&window, Qt::Key_Insert);
    QCOMPARE(panes.insertText(), QStringLiteral("OVR"));
}

void TestMalay::boxesCentredWithoutShownOwner_data()
{
    QTest::addColumn<bool>("question");
    QTest::newRow("message") << false;
    QTest::newRow("question") << true;
}

void TestMalay::boxesCentredWithoutShownOwner()
{
    QFETCH(bool, question);
    // The main window exists but is not on the screen yet, as during the first-run set-up.
    QMainWindow owner;
    owner.resize(640, 480);
    BoxMessenger boxes(&owner);
    QPoint centre;
    // The position is taken while the box is open, since it can no longer be asked once the call
    // below has returned. Capturing centre by reference works because that call blocks until the
    // callback has run.
    closeModalSoon([&centre](QWidget* box) { centre = box->frameGeometry().center(); });
    if (question)
        boxes.ask(QuestionKind::YesNo, QStringLiteral("Anda ingin logout?"));
    else
        boxes.information(QStringLiteral("Login berjaya."));
    // The available area leaves out task bars and panels, so its centre can differ from that of
    // the whole screen.
    const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The horizontal and vertical distances are added, with a few pixels allowed for halving odd
    // sizes: off by (2, 2) gives 4 and passes, off by (3, 2) gives 5 and fails.
    QVERIFY2((centre - screen).manhattanLength() <= 4,
             qPrintable(QStringLiteral("kotak di tengah (%1,%2), skrin (%3,%4)")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(screen.x())
                            .arg(screen.y())));
}

void TestMalay::questionButtons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("buttons"); // the box's buttons, sorted
    // The expected texts must be written in sorted order, because the test sorts the box's buttons
    // before it compares. Their place on the screen is tested in threeWayQuestion only.
    QTest::newRow("Ya Tidak") << int(QuestionKind::YesNo) << QStringList{"Tidak", "Ya"};
    QTest::newRow("OK Batal") << int(QuestionKind::OkCancel) << QStringList{"Batal", "OK"};
    QTest::newRow("Ya Tidak Batal")
        << int(QuestionKind::YesNoCancel) << QStringList{"Batal", "Tidak", "Ya"};
    QTest::newRow("Tidak Batal") << int(QuestionKind::NoCancel) << QStringList{"Batal", "Tidak"};
}

void TestMalay::questionButtons()
{
    QFETCH(int, kind);
    QFETCH(QStringList, buttons);
    QMainWindow owner;
    owner.resize(640, 480);
    owner.show();
    BoxMessenger boxes(&owner);
    const QString question =
        QStringLiteral("Keputusan ujian PPT2026 tidak terkini: markah telah diubah selepas "
                       "diproses (oleh rosnah, 04/01/2027 11:02). Proses semula dahulu?");
    // This local hides the helper function of the same name, which is why the lambda removes the
    // ampersands itself.
    QStringList shown;
    QString text;
    closeModalSoon([&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        // A modal window of another class leaves text and shown empty, and the comparisons after
        // the call then fail. closeModalSoon still closes it if it is a dialog, so the test does
        // not hang.
        if (!message)
            return;
        text = message->text();
        for (QAbstractButton* b : message->buttons())
            shown << b->text().remove(QLatin1Char('&'));
        shown.sort();
        // The picture of the box for the help pages, when asked for.
        const QString folder = qEnvironmentVariable("MARKORA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            box->grab().save(folder + QStringLiteral("/soalan-%1.png").arg(kind));
    });
    // Returns after closeModalSoon has rejected the box. By then the callback has filled text and
    // shown, so they are compared only after this line.
    const Answer answer = boxes.ask(QuestionKind(kind), question);
    QCOMPARE(text, question);
    QCOMPARE(shown, buttons);
    // Closed without a choice: the box's escape answer, never Ya.
    QVERIFY(answer != Answer::Yes && answer != Answer::Ok);
}

// The question with three answers: its buttons read Ya, Tidak and Batal in that order, each
// gives its answer, and Esc gives Batal's.
void TestMalay::threeWayQuestion_data()
{
    QTest::addColumn<QString>("press"); // a button's text, or "Esc"
    QTest::addColumn<int>("answer");
    QTest::newRow("Ya") << "Ya" << int(Answer::Yes);
    QTest::newRow("Tidak") << "Tidak" << int(Answer::No);
    QTest::newRow("Batal") << "Batal" << int(Answer::Cancel);
    QTest::newRow("Esc") << "Esc" << int(Answer::Cancel);
}

// Uses a timer of its own instead of closeModalSoon, which would reject the box itself. Here the
// button or Esc under test must be the only thing that closes it.
void TestMalay::threeWayQuestion()
{
    QFETCH(QString, press);
    QFETCH(int, answer);
    BoxMessenger boxes(nullptr);
    QStringList buttons;
    QString shown;
    auto* timer = new QTimer;
    timer->setInterval(20);
    // The timer pointer is copied, while the test's locals are captured by reference. They stay
    // valid because yesNoCancel blocks in this function until the box is closed.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        shown = box->text();
        QList<QAbstractButton*> inOrder = box->buttons();
        // buttons() does not promise the order on the screen, and a style may arrange the buttons
        // by their roles. Sorting by global x gives them from left to right as the user sees them.
        std::sort(inOrder.begin(), inOrder.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        for (QAbstractButton* b : inOrder)
            buttons << b->text();
        // Escape goes to the box, not to a button, and the callback ends there so that no button
        // is clicked as well.
        if (press == QLatin1String("Esc")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // The text in press must equal a caption exactly, with no accelerator mark. The timer has
        // already been stopped, so without a match nothing would close the box.
        for (QAbstractButton* b : inOrder)
            if (b->text() == press)
                b->click();
    });
    timer->start();
    // The timer has to be running before this call, which returns only after the callback has
    // closed the box.
    const Answer given = boxes.yesNoCancel(QStringLiteral("Simpan markah yang telah diubah?"));
    QCOMPARE(shown, QStringLiteral("Simpan markah yang telah diubah?"));
    QCOMPARE(buttons, (QStringList{"Ya", "Tidak", "Batal"}));
    QCOMPARE(int(given), answer);
}

QTEST_MAIN(TestMalay)
#include "tst_malay.moc"
