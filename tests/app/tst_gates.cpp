// The action table, the main window built from it, and the gate every action runs first.
#include "app/StatusPanes.h"
#include "app/TfrmMain.h"
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/ClassPupilsCheck.h"
#include "core/Config.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "importer/ImportDialogs.h"
#include "maintenance/MaintenanceDialogs.h"
#include "support/PupilSchool.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedPupilDialogs.h"
#include "support/ScriptedResultsDialogs.h"
#include "support/ScriptedTestFileDialogs.h"
#include "support/TestDatabase.h"
#include "testfiles/TestTableDdl.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace markora;
using markora::test::PupilSchool;
using markora::test::RecordingMessenger;
using markora::test::ScriptedLoginDialogs;
using markora::test::ScriptedPickers;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;

namespace {
const QString refusal = QStringLiteral(
    "Anda tidak mempunyai hak untuk\rproses berkenaan. Sila hubungi\radmin untuk bantuan.");

// The lowest access level of every action that has one, as the school's rules list them.
const QList<QPair<const char*, int>> levels = {
    {"acEditProfile", 1},
    {"acDeleteProfile", 3},
    {"acChangeClassIndividual", 3},
    {"acChangeClassGroup", 3},
    {"acEditMarkahBySubject", 2},
    {"acEditMarkIndividual", 2},
    {"acDeleteMarks", 2},
    {"acAddSubjects", 4},
    {"acDeleteSubjects", 4},
    {"acProcessMarks", 2},
    {"acProcessResults", 2},
    {"acPrintMissingMarks", 4},
    {"acModifySubjects", 4},
    {"acModifyPositionSetting", 4},
    {"acClassSetting", 4},
    {"acSetGradeDescriptions", 4},
    {"acCreateTest", 4},
    {"acDeleteTest", 4},
    {"acChangeDescription", 4},
    {"acCompactDatabase", 5},
    {"acImpotDataMurid", 5},
    {"acCheckIntegrity", 5},
    {"acManageUsers", 5},
    {"acInsertLogo", 5},
};
const QStringList informationRefusals = {"acDeleteProfile", "acEditMarkahBySubject",
                                         "acEditMarkIndividual", "acDeleteMarks"};
const QStringList alwaysEnabled = {"acStop", "acHelp", "acAbout"};

// The logo's file dialog, cancelled.
class CancelledLogoDialog : public MaintenanceDialogs
{
public:
    std::optional<QString> chooseLogoFile(const QString&) override { return std::nullopt; }
};

// The import wizard's stand-in: counts how often it is shown.
struct CountingImportDialogs : ImportDialogs
{
    void importPupils(const PupilImporter::Runner& runner) override
    {
        ++shown;
        withRunner = bool(runner);
    }
    int shown = 0;
    bool withRunner = false;
};

struct Window
{
    Tdata data;
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    ScriptedPickers pickers;
    ScriptedLoginDialogs dialogs;
    test::ScriptedTestFileDialogs testFiles; // unscripted: every dialog is cancelled
    test::ScriptedPupilDialogs pupils;
    test::ScriptedResultsDialogs results;
    CancelledLogoDialog maintenance;
    CountingImportDialogs imports;
    AppServices services{data, context, messenger, cursor, progress};
    TfrmMain main{services, screens()};
    // The main window puts the real checks in place; this window has no database, so the
    // gate's class check is answered here: every class has pupils but the empty code.
    bool classCheck = installClassCheck();

    static bool installClassCheck()
    {
        ClassPupilsCheck::install([](Tdata&, const QString& classCode) -> std::optional<qint64> {
            return classCode.isEmpty() ? 0 : 3;
        });
        return true;
    }

    TfrmMain::Screens screens()
    {
        TfrmMain::Screens s;
        s.setPickers(pickers);
        s.login = &dialogs;
        s.testFiles = &testFiles;
        s.pupils = &pupils;
        s.results = &results;
        s.maintenance = &maintenance;
        s.imports = &imports;
        return s;
    }
};
} // namespace

class TestGates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void menusInOrder();
    void importOpensWizard();
    void toolbarInOrder();
    void enabledByState();
    void distributionMenuRunsItsActions();
    void disabledActionsDoNotRun();
    void accessLevels_data();
    void accessLevels();
    void classScope();
    void gateWritesChoices();
    void examLevelRefusals_data();
    void examLevelRefusals();
    void resultsGuard();
    void classWithoutPupils();
    void noActionWhileProgressRuns();
    void hintPane();
    void everyActionHasHandler();
};

void TestGates::init()
{
    // Gates without a database (and without a window): answered as in Window.
    Window::installClassCheck();
}

void TestGates::menusInOrder()
{
    Window w;
    QStringList seen;
    for (QAction* menuAction : w.main.menuBar()->actions()) {
        seen << QStringLiteral("[") + menuAction->text() + QStringLiteral("]");
        for (QAction* a : menuAction->menu()->actions()) {
            if (a->isSeparator())
                seen << QStringLiteral("-");
            else if (a->menu()) {
                seen << QStringLiteral(">") + a->text();
                for (QAction* s : a->menu()->actions())
                    seen << s->objectName();
                seen << QStringLiteral("<");
            } else
                seen << a->objectName();
        }
    }
    const QStringList expected = {
        "[Sistem]",
        "acLogin",
        "acLogout",
        "-",
        "acChangePassword",
        "-",
        "acStop",
        "[Peperiksaan]",
        "acEditProfile",
        "acDeleteProfile",
        "acChangeClassIndividual",
        "acChangeClassGroup",
        "-",
        "acEditMarkahBySubject",
        "acEditMarkIndividual",
        "acDeleteMarks",
        "-",
        "acAddSubjects",
        "acDeleteSubjects",
        "-",
        "acProcessMarks",
        "acProcessResults",
        "acPrintMissingMarks",
        "acPrintMarkHistory",
        "[Laporan]",
        "acPrintSlips",
        "acPrintSlipEcon",
        "acPrintStudentsSubjects",
        "acPrintGradesAnalysis",
        "acPrintBestStudentMP",
        "-",
        "acPrintSubjects",
        "acCetakPrestasiMarkahMPel",
        "acCetakAnaSatuMP",
        ">Cetak Taburan Bilangan Murid",
        "acTaburanBIlA",
        "acTaburanLulus",
        "acTaburanGagal",
        "<",
        "-",
        "acPrintBilGagalSatu",
        "acPrintSenaraiGagalSatu",
        "acPrintOverallByGender",
        "acPrintSubjectsByGender",
        "-",
        "acPrintMarkSheet",
        "acPrintTableSlips",
        "acPrintEnvelopes",
        "[Selenggara]",
        "acModifySubjects",
        "acModifyPositionSetting",
        "acClassSetting",
        "acSetGradeDescriptions",
        "-",
        "acCreateTest",
        "acDeleteTest",
        "acChangeDescription",
        "-",
        "acCompactDatabase",
        "acImpotDataMurid",
        "acCheckIntegrity",
        "-",
        "acManageUsers",
        "-",
        "acInsertLogo",
        "[Bantuan]",
        "acHelp",
        "-",
        "acAbout",
    };
    QCOMPARE(seen, expected);

    const QList<QPair<const char*, const char*>> shortcuts = {
        {"acLogin", "Ctrl+L"},
        {"acStop", "Ctrl+X"},
        {"acEditProfile", "Ctrl+E"},
        {"acDeleteProfile", "Ctrl+D"},
        {"acEditMarkahBySubject", "Ctrl+M"},
        {"acProcessResults", "Ctrl+K"},
        {"acModifySubjects", "Ctrl+S"},
        {"acManageUsers", "Ctrl+U"},
        {"acHelp", "F1"},
    };
    int withShortcut = 0;
    for (const QString& name : w.main.actionNames())
        withShortcut += w.main.action(name)->shortcut().isEmpty() ? 0 : 1;
    QCOMPARE(withShortcut, int(shortcuts.size()));
    for (const auto& [name, keys] : shortcuts)
        QCOMPARE(w.main.action(QString::fromLatin1(name))->shortcut(),
                 QKeySequence(QString::fromLatin1(keys)));
    QCOMPARE(w.main.action(QStringLiteral("acAbout"))->text(),
             QStringLiteral("Mengenai Markora.."));
    QCOMPARE(w.main.action(QStringLiteral("acPrintBestStudentMP"))->statusTip(),
             QStringLiteral("Cetak pelajar terbaik dalam sesuatu mata pelajaran"));
}

void TestGates::toolbarInOrder()
{
    Window w;
    QStringList seen;
    QToolBar* bar = w.main.toolBar();
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            seen << QStringLiteral("|");
            continue;
        }
        QWidget* widget = bar->widgetForAction(a);
        seen << (a->objectName().isEmpty() ? widget->objectName() : a->objectName());
        QCOMPARE(widget->size(), QSize(40, 40));
        if (auto* b = qobject_cast<QToolButton*>(widget)) {
            QCOMPARE(b->iconSize(), QSize(32, 32));
            QVERIFY2(!b->icon().isNull(), qPrintable(seen.last()));
        }
    }
    QCOMPARE(seen, QStringList({"acPrintSlips", "acPrintSlipEcon", "acPrintStudentsSubjects",
                                "acPrintGradesAnalysis", "acPrintBestStudentMP", "|",
                                "acPrintSubjects", "acCetakPrestasiMarkahMPel", "acCetakAnaSatuMP",
                                "tbTaburan", "|", "acPrintBilGagalSatu", "acPrintSenaraiGagalSatu",
                                "acPrintOverallByGender", "acPrintSubjectsByGender", "|",
                                "acPrintMarkSheet", "acPrintTableSlips", "acPrintEnvelopes"}));
    QToolButton* taburan = w.main.distributionButton();
    QCOMPARE(taburan->toolTip(), QStringLiteral("Cetak taburan bilangan murid"));
    QStringList menu;
    for (QAction* a : taburan->menu()->actions())
        menu << a->objectName();
    QCOMPARE(menu, QStringList({"acTaburanBIlA", "acTaburanLulus", "acTaburanGagal"}));
    QCOMPARE(w.main.action(QStringLiteral("acPrintSlips"))->toolTip(),
             QStringLiteral("Cetak slip keputusan"));
}

void TestGates::enabledByState()
{
    Window w;
    w.main.SetLoggedIn(false);
    for (const QString& name : w.main.actionNames()) {
        const bool expected = name == QLatin1String("acLogin") || alwaysEnabled.contains(name);
        QVERIFY2(w.main.action(name)->isEnabled() == expected, qPrintable(name));
    }
    QVERIFY(!w.main.distributionButton()->isEnabled());
    QVERIFY(!w.main.distributionMenu()->isEnabled());
    for (int level = 1; level <= 5; ++level) {
        w.context.accessLevel =
            accessLevelFrom(level); // the level is tested only when an action starts
        w.main.SetLoggedIn(true);
        for (const QString& name : w.main.actionNames())
            QVERIFY2(w.main.action(name)->isEnabled() == (name != QLatin1String("acLogin")),
                     qPrintable(name));
        QVERIFY(w.main.distributionButton()->isEnabled());
        QVERIFY(w.main.distributionMenu()->isEnabled());
    }
}

// The toolbar's drop-down and the submenu "Cetak Taburan Bilangan Murid" hold the main
// window's own three actions: choosing one starts that action's gate (the test picker first).
void TestGates::distributionMenuRunsItsActions()
{
    Window w;
    w.context.accessLevel = AccessLevel::SemuaOrang;
    w.main.SetLoggedIn(true);
    QMenu* submenu = w.main.distributionMenu();
    QCOMPARE(submenu->title(), QStringLiteral("Cetak Taburan Bilangan Murid"));
    QCOMPARE(w.main.distributionButton()->menu(), submenu);
    const QStringList names = {"acTaburanBIlA", "acTaburanLulus", "acTaburanGagal"};
    QCOMPARE(submenu->actions().size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QAction* entry = submenu->actions().at(i);
        QCOMPARE(entry, w.main.action(names.at(i)));
        QVERIFY(w.main.hasHandler(*actionByName(names.at(i))));
        w.pickers.calls.clear();
        entry->trigger(); // the test picker is cancelled: nothing more happens
        QCOMPARE(w.pickers.calls, QStringList{"test"});
        QVERIFY2(w.messenger.entries().isEmpty(), qPrintable(w.messenger.describe()));
    }
}

void TestGates::disabledActionsDoNotRun()
{
    Window w;
    w.main.SetLoggedIn(false);
    w.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.main));
    // Neither the menu entry, nor the shortcut, nor a direct call runs a disabled action.
    w.main.action(QStringLiteral("acManageUsers"))->trigger();
    w.main.execute(QStringLiteral("acLogout"));
    QTest::keyClick(&w.main, Qt::Key_U, Qt::ControlModifier);
    QVERIFY(w.messenger.entries().isEmpty());
    // Ctrl+X closes the window in the logged-out state...
    QTest::keyClick(&w.main, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!w.main.isVisible());
    // ...and in the logged-in state.
    w.main.SetLoggedIn(true);
    w.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.main));
    QTest::keyClick(&w.main, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!w.main.isVisible());
    QVERIFY(w.messenger.entries().isEmpty());
}

void TestGates::accessLevels_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("required");
    for (const auto& [name, level] : levels)
        QTest::newRow(name) << QString::fromLatin1(name) << level;
}

void TestGates::accessLevels()
{
    QFETCH(QString, action);
    QFETCH(int, required);
    QCOMPARE(toInt(ActionTable::find(action)->level), required);
    for (int level = 1; level <= 5; ++level) {
        Window w;
        w.context.accessLevel = accessLevelFrom(level);
        w.context.userClass = QStringLiteral("4A");
        w.main.SetLoggedIn(true);
        w.main.execute(action);
        if (level < required) {
            const Entry expected = informationRefusals.contains(action)
                                       ? RecordingMessenger::information(refusal)
                                       : RecordingMessenger::error(refusal);
            QVERIFY2(w.messenger.entries() == QList<Entry>({expected}),
                     qPrintable(w.messenger.describe()));
            QVERIFY(w.pickers.calls.isEmpty()); // refused before any dialog
        } else {
            QVERIFY2(!w.messenger.texts().contains(refusal),
                     qPrintable(QStringLiteral("level %1").arg(level)));
        }
    }
}

void TestGates::classScope()
{
    // A class teacher's own class is taken; no picker is shown.
    {
        Window w;
        w.context.accessLevel = AccessLevel::GuruKelas;
        w.context.userClass = QStringLiteral("4A");
        w.context.chosenClass = QStringLiteral("1B");
        w.main.SetLoggedIn(true);
        w.main.execute(QStringLiteral("acEditMarkahBySubject"));
        QCOMPARE(w.context.chosenClass, QStringLiteral("4A"));
        QCOMPARE(w.pickers.calls, QStringList({"test"})); // then the test picker, cancelled
        QVERIFY(w.messenger.entries().isEmpty());
    }
    // Levels 3 to 5 choose a class; Cancel ends the action without a message.
    for (int level : {3, 4, 5}) {
        Window w;
        w.context.accessLevel = accessLevelFrom(level);
        w.context.chosenClass = QStringLiteral("1B");
        w.main.SetLoggedIn(true);
        w.main.execute(QStringLiteral("acDeleteMarks"));
        QCOMPARE(w.pickers.calls, QStringList({"class"}));
        QCOMPARE(w.context.chosenClass, QStringLiteral("1B"));
        QVERIFY(w.messenger.entries().isEmpty());
        w.pickers.nextClass(QStringLiteral("5C"));
        w.main.execute(QStringLiteral("acDeleteMarks"));
        QCOMPARE(w.context.chosenClass, QStringLiteral("5C"));
    }
}

void TestGates::gateWritesChoices()
{
    // What a confirmed picker hands back goes into the login context; a cancelled one leaves
    // it as it was.
    Tdata data;
    LoginContext context;
    context.accessLevel = AccessLevel::Administrator;
    context.currentTest = QStringLiteral("LAMA");
    context.currentTestDescription = QStringLiteral("UJIAN LAMA");
    context.examLevel = ExamLevel::SchoolTest;
    context.chosenClass = QStringLiteral("1B");
    RecordingMessenger messenger;
    ScriptedPickers pickers;
    ActionGate gate(data, context, messenger, pickers);
    ActionSpec action;
    action.availability = ActionSpec::Availability::Always;

    action.choice = ActionSpec::Choice::Test;
    QCOMPARE(gate.run(action), ActionGate::Outcome::Cancelled);
    QCOMPARE(context.currentTest, QStringLiteral("LAMA"));
    pickers.nextTest({QStringLiteral("UPSR2026"), QStringLiteral("UPSR SEBENAR 2026"), 2});
    QCOMPARE(gate.run(action), ActionGate::Outcome::Pass);
    QCOMPARE(context.currentTest, QStringLiteral("UPSR2026"));
    QCOMPARE(context.currentTestDescription, QStringLiteral("UPSR SEBENAR 2026"));
    QCOMPARE(context.examLevel, std::optional(ExamLevel::RealExamination));
    pickers.nextTest({QStringLiteral("PPT1"), QString(), 1});
    QCOMPARE(gate.run(action), ActionGate::Outcome::Pass);
    QCOMPARE(context.currentTestDescription, QString());
    QCOMPARE(context.examLevel, std::optional(ExamLevel::SchoolTest));

    action.choice = ActionSpec::Choice::ExamLevel;
    QCOMPARE(gate.run(action), ActionGate::Outcome::Cancelled);
    QCOMPARE(context.examLevel, std::optional(ExamLevel::SchoolTest));
    pickers.nextExamLevel(2);
    QCOMPARE(gate.run(action), ActionGate::Outcome::Pass);
    QCOMPARE(context.examLevel, std::optional(ExamLevel::RealExamination));
    QCOMPARE(context.currentTest, QStringLiteral("PPT1"));

    action.choice = ActionSpec::Choice::None;
    action.scope = ActionSpec::Scope::OwnClassOrPicker;
    pickers.nextClass(QString()); // confirmed with no class selected: a class without pupils
    QCOMPARE(gate.run(action), ActionGate::Outcome::Refused);
    QCOMPARE(context.chosenClass, QString());
    QCOMPARE(pickers.calls, (QStringList{"test", "test", "test", "level", "level", "class"}));
    QCOMPARE(messenger.texts(), QStringList{QStringLiteral("Tiada rekod untuk kelas ")});
}

void TestGates::examLevelRefusals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("marks by subject")
        << "acEditMarkahBySubject"
        << "Tidak boleh memasukkan markah bagi\rpeperiksaan sebenar UPSR2026";
    QTest::newRow("add subjects") << "acAddSubjects"
                                  << "Tidak dibenarkan mengubah\rstruktur fail peperiksaan sebenar";
    QTest::newRow("remove subjects")
        << "acDeleteSubjects"
        << "Tidak dibenarkan mengubah\rstruktur fail peperiksaan sebenar";
    QTest::newRow("re-grading") << "acProcessMarks"
                                << "Tidak perlu memproses gred bagi\rpeperiksaan sebenar UPSR2026";
    QTest::newRow("grade descriptions") << "acSetGradeDescriptions"
                                        << "Pilih peringkat UPSR sahaja.";
}

void TestGates::examLevelRefusals()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    Window w;
    w.context.accessLevel = AccessLevel::Administrator;
    w.main.SetLoggedIn(true);
    w.pickers.nextClass(QStringLiteral("6A"));
    w.pickers.nextTest({QStringLiteral("UPSR2026"), QStringLiteral("UPSR SEBENAR 2026"), 2});
    w.pickers.nextExamLevel(2);
    w.main.execute(action);
    QCOMPARE(w.messenger.entries(), QList<Entry>({RecordingMessenger::error(message)}));

    // The same action on a school test passes the gate.
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    QString error;
    QVERIFY2(PupilSchool::fill(db.data(), &error), qPrintable(error));
    LoginContext context;
    context.accessLevel = AccessLevel::Administrator;
    RecordingMessenger messenger;
    ScriptedPickers pickers;
    pickers.nextClass(QStringLiteral("6A"));
    pickers.nextTest({QStringLiteral("PPT1"), QStringLiteral("PPT"), 1});
    pickers.nextExamLevel(1);
    QCOMPARE(ActionGate(db.data(), context, messenger, pickers).run(*ActionTable::find(action)),
             ActionGate::Outcome::Pass);
    QVERIFY2(messenger.entries().isEmpty(), qPrintable(messenger.describe()));
}

// The class-wise marks actions: a class without pupils ends the action before the test is
// chosen, for a class teacher's own class as for a chosen one; a class with pupils goes on.
void TestGates::classWithoutPupils()
{
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    QString error;
    QVERIFY2(PupilSchool::fill(db.data(), &error), qPrintable(error));
    struct Case
    {
        const char* action;
        AccessLevel level;
        const char* cls; // the teacher's own class or the picker's answer
        ActionGate::Outcome outcome;
        QStringList calls;
        QString message;
    };
    const QString none = QStringLiteral("Tiada rekod untuk kelas 6B");
    const QList<Case> cases = {
        {"acEditMarkahBySubject",
         AccessLevel::GuruKelas,
         "6B",
         ActionGate::Outcome::Refused,
         {},
         none},
        {"acEditMarkIndividual",
         AccessLevel::Administrator,
         "6B",
         ActionGate::Outcome::Refused,
         {"class"},
         none},
        {"acDeleteMarks",
         AccessLevel::SuPeperiksaan,
         "6B",
         ActionGate::Outcome::Refused,
         {"class"},
         none},
        {"acDeleteMarks", AccessLevel::GuruKelas, "6A", ActionGate::Outcome::Pass, {"test"}, {}},
    };
    for (const Case& c : cases) {
        LoginContext context;
        context.accessLevel = c.level;
        context.userClass = QString::fromLatin1(c.cls);
        RecordingMessenger messenger;
        ScriptedPickers pickers;
        pickers.nextClass(QString::fromLatin1(c.cls));
        pickers.nextTest({QStringLiteral("PPT1"), QStringLiteral("PPT"), 1});
        const ActionSpec* action = ActionTable::find(QString::fromLatin1(c.action));
        QCOMPARE(ActionGate(db.data(), context, messenger, pickers).run(*action), c.outcome);
        QCOMPARE(pickers.calls, c.calls);
        QCOMPARE(messenger.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        QCOMPARE(context.chosenClass, QString::fromLatin1(c.cls));
    }
}

void TestGates::resultsGuard()
{
    TestDatabase db;
    QVERIFY2(db.createInstalled(), qPrintable(db.error()));
    Tdata& data = db.data();
    const TestTableDdl sql(data.dialect());
    for (const char* name : {"BELUM", "SUDAH"}) {
        const QString t = QString::fromLatin1(name);
        QVERIFY(
            SqlStatement::exec(data, *sql.createTable(t, TestTableDdl::resultColumnDefinitions()))
                .ok);
        QVERIFY(SqlStatement::exec(data,
                                   QStringLiteral("insert into ") +
                                       *SqlNames::testTable(data.dialect(), t) +
                                       QStringLiteral(" (IDMurid, GP) values (?, ?)"),
                                   {1, t == QLatin1String("BELUM") ? QVariant() : QVariant(2.5)})
                    .ok);
    }
    LoginContext context;
    context.accessLevel = AccessLevel::SemuaOrang;
    RecordingMessenger messenger;
    ScriptedPickers pickers;
    ActionGate gate(data, context, messenger, pickers);
    const QString notProcessed = QStringLiteral("Keputusan ujian tersebut belum diproses.\r\nSila "
                                                "laksanakan Proses Keputusan terlebih dahulu.");

    struct Case
    {
        const char* action;
        const char* test;
        int examLevel;
        ActionGate::Outcome outcome;
        QString message;
    };
    const QList<Case> cases = {
        {"acPrintSlips", "BELUM", 1, ActionGate::Outcome::Refused, notProcessed},
        {"acPrintSlips", "SUDAH", 2, ActionGate::Outcome::Pass, {}},
        {"acTaburanGagal", "BELUM", 1, ActionGate::Outcome::Refused, notProcessed},
        // The exam-level refusal comes before the guard here...
        {"acCetakPrestasiMarkahMPel", "BELUM", 2, ActionGate::Outcome::Refused,
         QStringLiteral("Operasi ini tidak boleh untuk UPSR sebenar.")},
        {"acCetakPrestasiMarkahMPel", "BELUM", 1, ActionGate::Outcome::Refused, notProcessed},
        // ...and after it here.
        {"acPrintBestStudentMP", "BELUM", 2, ActionGate::Outcome::Refused, notProcessed},
        {"acPrintBestStudentMP", "SUDAH", 2, ActionGate::Outcome::Refused,
         QStringLiteral("Hanya pilih peperiksaan dalaman.")},
        {"acPrintBestStudentMP", "SUDAH", 1, ActionGate::Outcome::Pass, {}},
        // Class administration prints choose no test and check nothing.
        {"acPrintMarkSheet", "BELUM", 1, ActionGate::Outcome::Pass, {}},
    };
    for (const Case& c : cases) {
        messenger.clear();
        pickers.calls.clear();
        pickers.nextTest({QString::fromLatin1(c.test), QString(), c.examLevel});
        const ActionSpec* actionRow = ActionTable::find(QString::fromLatin1(c.action));
        const QString label = QStringLiteral("%1 on %2")
                                  .arg(QString::fromLatin1(c.action), QString::fromLatin1(c.test));
        QVERIFY2(gate.run(*actionRow) == c.outcome, qPrintable(label));
        if (c.message.isEmpty())
            QVERIFY2(messenger.entries().isEmpty(),
                     qPrintable(label + QLatin1Char(' ') + messenger.describe()));
        else
            QVERIFY2(messenger.entries() == QList<Entry>({RecordingMessenger::error(c.message)}),
                     qPrintable(label + QLatin1Char(' ') + messenger.describe()));
        QCOMPARE(pickers.calls, actionRow->guard
                                    ? QStringList({"test"})
                                    : QStringList()); // no class picker before the guard
        if (!actionRow->guard)
            pickers.pickTest(); // use up the unused answer
    }
}

void TestGates::noActionWhileProgressRuns()
{
    Window w;
    w.context.accessLevel = AccessLevel::Administrator;
    w.main.SetLoggedIn(true);
    {
        auto running = w.progress.create();
        w.main.execute(QStringLiteral("acManageUsers"));
        w.main.execute(QStringLiteral("acLogout"));
        w.main.execute(QStringLiteral("acPrintSlips"));
        QVERIFY(w.messenger.entries().isEmpty());
        QVERIFY(w.pickers.calls.isEmpty());
    }
    w.main.execute(QStringLiteral("acLogout")); // once the loop has ended, actions start again
    QCOMPARE(w.messenger.entries(),
             QList<Entry>({RecordingMessenger::yesNo(QStringLiteral("Anda ingin logout?"))}));
}

void TestGates::hintPane()
{
    Window w;
    QStatusTipEvent tip(QStringLiteral("Cetak slip keputusan"));
    QCoreApplication::sendEvent(&w.main, &tip);
    QCOMPARE(w.main.statusPanes()->hint(), QStringLiteral("Cetak slip keputusan"));
}

// "Impot Data Murid" shows the import wizard to an Administrator only, after the gate.
void TestGates::importOpensWizard()
{
    for (int level = 1; level <= 5; ++level) {
        Window w;
        w.context.accessLevel = accessLevelFrom(level);
        w.main.SetLoggedIn(true);
        w.main.execute(QStringLiteral("acImpotDataMurid"));
        QCOMPARE(w.imports.shown, level == 5 ? 1 : 0);
        QCOMPARE(w.imports.withRunner, level == 5);
    }
}

QTEST_MAIN(TestGates)

// Every action of the table has its own steps: a handler that a feature forgot to register
// shows up here.
void TestGates::everyActionHasHandler()
{
    Window w;
    QStringList missing;
    for (const ActionSpec& a : ActionTable::actions()) {
        if (!w.main.hasHandler(a.id))
            missing << a.name;
        QCOMPARE(a.name, actionName(a.id));
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("tanpa pengendali: ") + missing.join(',')));
    QCOMPARE(ActionTable::actions().size(), allActions().size());
    QCOMPARE(actionByName(QStringLiteral("acPrintSlips")), std::optional(ActionId::acPrintSlips));
    QVERIFY(!actionByName(QStringLiteral("acPrintSlip")));
}

#include "tst_gates.moc"
