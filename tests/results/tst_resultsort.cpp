// The result lists' sort-order dialog "Pilih kaedah susunan": its rules without a window (the
// keys each exam level offers, the cascade of the four lists, the check boxes of the real
// examination, the sort clause), the window over those rules and the program's picker that
// shows it; and the columns each result list puts in its slots.
#include "core/Tdata.h"
#include "pickers/ResultSortChoices.h"
#include "pickers/widgets/ProgramPickers.h"
#include "pickers/widgets/TfrmPilihSusunan.h"
#include "prints/StudentResultLists.h"
#include "support/ExamLevels.h"
#include "support/RecordingMessenger.h"
#include "support/WidgetHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace markora;
using markora::test::itemsOf;
using markora::test::RecordingMessenger;
using Columns = QList<ResultColumn>;
using Keys = QList<ResultSortKey>;
using ListColumns = QList<ListColumn>;
using Subjects = QList<ListSubject>;

// Lets the data tables carry these lists through addColumn and QFETCH. The macro specializes a Qt
// template, so it has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(Columns)
Q_DECLARE_METATYPE(Keys)
Q_DECLARE_METATYPE(ListColumns)
Q_DECLARE_METATYPE(Subjects)

namespace {

// The order counts, as the tests compare whole lists with what the dialog offers. The real
// examination has no Peratus and no positions, but adds Angka Giliran; the other five keys are
// common to both.
const QStringList schoolKeys = {"Analisa Gred", "Jantina", "Kelas",     "Nama Murid",
                                "Gred Purata",  "Peratus", "Ked Kelas", "Ked Tingkatan"};
const QStringList realKeys = {"Analisa Gred", "Jantina",       "Kelas",
                              "Nama Murid",   "Angka Giliran", "Gred Purata"};

// Works on its own copy and keeps the order of what remains, which is how a lower list must look
// once the keys above it are taken.
QStringList without(QStringList list, const QStringList& taken)
{
    for (const QString& t : taken)
        list.removeAll(t);
    return list;
}

// Finds the button by the text the user sees and takes the first match. click() does nothing on a
// disabled button, so the caller has to check the outcome. QFAIL leaves this helper only; the
// calling test is marked as failed but runs on.
void pressButton(QDialog& d, const QString& text)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == text) {
            b->click();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

// setCurrentIndex signals a change only if the index is a new one, and it does not send the signal
// reserved for the user's own choice. The window must therefore react to the change of index for
// the cascade to follow. As in pressButton(), a failed check returns from the helper alone.
void choose(QComboBox* combo, const QString& text)
{
    QVERIFY(combo);
    const int at = combo->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    combo->setCurrentIndex(at);
}

} // namespace

// Works from the inside out: first ResultSortChoices without a window, then TfrmPilihSusunan over
// the same rules, then the picker that shows it. The column tests at the end need neither dialog
// nor database.
class TestResultSort : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysOffered_data();
    void keysOffered();
    void sortClause_data();
    void sortClause();
    void cascade();
    void changingAnUpperListResetsTheLower();
    void noFirstKeyNoClause();
    void checkBoxes_data();
    void checkBoxes();

    void window_data();
    void window();
    void windowCascade();
    void programPicker();

    void subjectColumns_data();
    void subjectColumns();
    void analysisColumns_data();
    void analysisColumns();
};

// --- the rules

void TestResultSort::keysOffered_data()
{
    // The numbers are turned into exam levels by test::levelOf: 1 is the school test and 2 the
    // real examination, as programPicker() also shows.
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("UPSR") << 1 << schoolKeys;
    QTest::newRow("UPSR SEBENAR") << 2 << realKeys;
}

void TestResultSort::keysOffered()
{
    QFETCH(int, level);
    QFETCH(QStringList, captions);
    // The static list and the first list of a new dialog must agree.
    QCOMPARE(ResultSortChoices::captionsOffered(test::levelOf(level)), captions);
    ResultSortChoices dialog(test::levelOf(level));
    QCOMPARE(dialog.items(0), captions);
    QVERIFY(dialog.isShown(0));
    QVERIFY(dialog.chosen(0).isEmpty());
    for (int list = 1; list < ResultSortChoices::listCount; ++list)
        QVERIFY(!dialog.isShown(list));
    // A key the level does not offer cannot be chosen.
    const QString other = level == 1 ? QStringLiteral("Angka Giliran") : QStringLiteral("Peratus");
    // A refused choice returns false and leaves the list as it was, still empty.
    QVERIFY(!dialog.choose(0, other));
    QVERIFY(dialog.chosen(0).isEmpty());
}

void TestResultSort::sortClause_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("clause");
    QTest::newRow("Kelas then Peratus")
        << 1 << QStringList{"Kelas", "Peratus"} << "Order by Kelas,Peratus desc";
    // One key can stand for several columns: Analisa Gred sorts by the number of A's, then B's and
    // on to E, each with the highest count first.
    QTest::newRow("grade analysis") << 1 << QStringList{"Analisa Gred"}
                                    << "Order by BilA desc,BilB desc,BilC desc,BilD desc,BilE desc";
    QTest::newRow("four keys") << 1
                               << QStringList{"Jantina", "Nama Murid", "Ked Kelas", "Ked Tingkatan"}
                               << "Order by Jantina,NamaMurid,KedKelas,KedTingkatan";
    // Peratus sorts downwards, but GP upwards: the lower average is the better one.
    QTest::newRow("grade average ascends")
        << 1 << QStringList{"Gred Purata", "Kelas"} << "Order by GP,Kelas";
    QTest::newRow("index number") << 2 << QStringList{"Angka Giliran"} << "Order by AngkaGiliran";
    QTest::newRow("real, three keys") << 2 << QStringList{"Kelas", "Gred Purata", "Analisa Gred"}
                                      << "Order by Kelas,GP,BilA desc,BilB desc,BilC desc,BilD "
                                         "desc,BilE desc";
}

void TestResultSort::sortClause()
{
    QFETCH(int, level);
    QFETCH(QStringList, chosen);
    QFETCH(QString, clause);
    ResultSortChoices dialog(test::levelOf(level));
    // The lists are filled from the top, since a list can be chosen in only once the one above it
    // has a key.
    for (int list = 0; list < chosen.size(); ++list)
        QVERIFY2(dialog.choose(list, chosen.at(list)), qPrintable(chosen.at(list)));
    const ResultListOrder order = dialog.result();
    // Counts the keys and not the columns of the clause: the row with three keys sorts by seven
    // columns.
    QCOMPARE(order.keys.size(), chosen.size());
    QCOMPARE(order.sortClause(), clause);
}

void TestResultSort::cascade()
{
    ResultSortChoices dialog(ExamLevel::SchoolTest);
    QVERIFY(dialog.choose(0, QStringLiteral("Kelas")));
    QVERIFY(dialog.isShown(1));
    QVERIFY(!dialog.isShown(2));
    // Each list offers what the lists above have left over, so with Kelas taken seven of the eight
    // keys remain, in their old order.
    QCOMPARE(dialog.items(1), without(schoolKeys, {"Kelas"}));
    QVERIFY(dialog.chosen(1).isEmpty());
    // Refused because list 1 holds the key; otherwise the clause could name one column twice.
    QVERIFY(!dialog.choose(1, QStringLiteral("Kelas"))); // taken above
    QVERIFY(dialog.choose(1, QStringLiteral("Peratus")));
    QCOMPARE(dialog.items(2), without(schoolKeys, {"Kelas", "Peratus"}));
    QVERIFY(dialog.choose(2, QStringLiteral("Jantina")));
    QCOMPARE(dialog.items(3), without(schoolKeys, {"Kelas", "Peratus", "Jantina"}));
    QVERIFY(dialog.isShown(3));
    // A hidden list cannot be chosen in.
    ResultSortChoices fresh(ExamLevel::SchoolTest);
    // Kelas is a valid key at this level, so the refusal comes from the list being hidden.
    QVERIFY(!fresh.choose(1, QStringLiteral("Kelas")));
}

void TestResultSort::changingAnUpperListResetsTheLower()
{
    ResultSortChoices dialog(ExamLevel::SchoolTest);
    const QStringList keys = {"Kelas", "Peratus", "Jantina", "Nama Murid"};
    for (int list = 0; list < keys.size(); ++list)
        QVERIFY(dialog.choose(list, keys.at(list)));
    // The keys come back in the order of the lists, which is the order of priority in the sort
    // clause.
    QCOMPARE(dialog.result().keys, (Keys{ResultSortKey::Class, ResultSortKey::Percentage,
                                         ResultSortKey::Gender, ResultSortKey::Name}));
    // A new key in list 1 clears lists 2 to 4; only list 2 is shown again.
    QVERIFY(dialog.choose(0, QStringLiteral("Nama Murid")));
    for (int list = 1; list < ResultSortChoices::listCount; ++list)
        QVERIFY(dialog.chosen(list).isEmpty());
    QVERIFY(dialog.isShown(1));
    QVERIFY(!dialog.isShown(2) && !dialog.isShown(3));
    QCOMPARE(dialog.items(1), without(schoolKeys, {"Nama Murid"}));
    QCOMPARE(dialog.result().sortClause(), QStringLiteral("Order by NamaMurid"));
    // Clearing list 2 after a choice in list 3 hides lists 3 and 4.
    QVERIFY(dialog.choose(1, QStringLiteral("Kelas")));
    QVERIFY(dialog.choose(2, QStringLiteral("Jantina")));
    // An empty text takes the choice back. List 2 stays on view for a new one, while the Jantina
    // of list 3 must not survive in the clause.
    QVERIFY(dialog.choose(1, QString()));
    QVERIFY(!dialog.isShown(2) && !dialog.isShown(3));
    QCOMPARE(dialog.result().sortClause(), QStringLiteral("Order by NamaMurid"));
}

// Without a first key there is no clause at all, not a bare "Order by". That holds for a new
// dialog and also for one whose first key was chosen and then taken back, where list 2 must be
// hidden again.
void TestResultSort::noFirstKeyNoClause()
{
    ResultSortChoices dialog(ExamLevel::SchoolTest);
    QCOMPARE(dialog.result().sortClause(), QString());
    QVERIFY(dialog.result().keys.isEmpty());
    QVERIFY(dialog.choose(0, QStringLiteral("Kelas")));
    QVERIFY(dialog.choose(0, QString()));
    QVERIFY(dialog.result().keys.isEmpty());
    QVERIFY(!dialog.isShown(1));
}

void TestResultSort::checkBoxes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Columns>("ticked");
    QTest::addColumn<Columns>("result");
    const Columns all = ResultListOrder::allColumns();
    // Ticked from last to first, yet the result has the order of allColumns(): the printed columns
    // do not depend on the order of ticking. The braces take the two reverse iterators as a range.
    QTest::newRow("UPSR, every box") << 1 << Columns{all.rbegin(), all.rend()} << all;
    QTest::newRow("UPSR, two") << 1 << Columns{ResultColumn::KedKelas, ResultColumn::Jumlah}
                               << Columns{ResultColumn::Jumlah, ResultColumn::KedKelas};
    // All five are ticked, but the real examination enables only Gred Purata, so the other four
    // must be missing from the result.
    QTest::newRow("UPSR SEBENAR, every box") << 2 << all << Columns{ResultColumn::GredPurata};
}

void TestResultSort::checkBoxes()
{
    QFETCH(int, level);
    QFETCH(Columns, ticked);
    QFETCH(Columns, result);
    ResultSortChoices dialog(test::levelOf(level));
    for (ResultColumn c : ResultListOrder::allColumns()) {
        QVERIFY(!dialog.isTicked(c));
        QCOMPARE(dialog.isEnabled(c), level == 1 || c == ResultColumn::GredPurata);
    }
    // tick() returns whether the box took the tick, so on a disabled box it must return false.
    for (ResultColumn c : ticked)
        QCOMPARE(dialog.tick(c, true), dialog.isEnabled(c));
    QCOMPARE(dialog.result().columns, result);
    // Gred Purata is used because it is enabled at both levels. Unticking must succeed even in the
    // row that never ticked it.
    QVERIFY(dialog.tick(ResultColumn::GredPurata, false));
    QVERIFY(!dialog.result().has(ResultColumn::GredPurata));
}

// --- the window

void TestResultSort::window_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("UPSR") << 1;
    QTest::newRow("UPSR SEBENAR") << 2;
}

void TestResultSort::window()
{
    QFETCH(int, level);
    TfrmPilihSusunan w(test::levelOf(level));
    QCOMPARE(w.objectName(), QStringLiteral("TfrmPilihSusunan"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Pilih kaedah susunan"));
    // The heading is found by its text among all labels, so its object name and place in the
    // window are free to change.
    bool heading = false;
    for (QLabel* label : w.findChildren<QLabel*>())
        heading = heading ||
                  label->text() == QStringLiteral("Medan-medan lain yang hendak dimasukkan dalam "
                                                  "cetakan dan kaedah susunan senarai yang hendak "
                                                  "dicetak");
    QVERIFY(heading);
    QStringList groups;
    for (QGroupBox* g : w.findChildren<QGroupBox*>())
        groups << g->title();
    // Compared as a list, so the order in which the window creates its two groups counts as well.
    QCOMPARE(groups, (QStringList{"Medan-medan lain", "Keutamaan medan"}));
    // Object name and caption of each box. Only chkGP may be enabled at both levels.
    const QList<QPair<QString, QString>> boxes = {{"chkJumlah", "Jumlah"},
                                                  {"chkPeratus", "Peratus"},
                                                  {"chkGP", "Gred Purata"},
                                                  {"chkKedKelas", "Kedudukan Dlm Kelas"},
                                                  {"chkKedTingkatan", "Kedudukan Dlm Darjah"}};
    for (const auto& b : boxes) {
        auto* box = w.findChild<QCheckBox*>(b.first);
        QVERIFY2(box, qPrintable(b.first));
        QCOMPARE(box->text(), b.second);
        QVERIFY(!box->isChecked());
        QCOMPARE(box->isEnabled(), level == 1 || b.first == QLatin1String("chkGP"));
    }
    // The window has to be shown first: isVisible() is false for any child of a window that is not
    // on screen, and the checks for hidden lists would then prove nothing.
    w.show();
    QCOMPARE(itemsOf(w.sortList(0)), level == 1 ? schoolKeys : realKeys);
    // An index of -1 means that no key is chosen, so the first entry must not be preselected.
    QCOMPARE(w.sortList(0)->currentIndex(), -1);
    QVERIFY(w.sortList(0)->isVisible());
    for (int list = 1; list < ResultSortChoices::listCount; ++list)
        QVERIFY(!w.sortList(list)->isVisible());
    QVERIFY(w.okButton()->isDefault());
    // A disabled box cannot be ticked; the result has only what could be.
    w.checkBox(ResultColumn::Jumlah)->setChecked(true);
    w.checkBox(ResultColumn::GredPurata)->setChecked(true);
    pressButton(w, QStringLiteral("OK"));
    // Named through QDialog so that the dialog's exit code is read, whatever the window class
    // declares under the name result.
    QCOMPARE(w.QDialog::result(), int(QDialog::Accepted));
    const Columns expected = level == 1 ? Columns{ResultColumn::Jumlah, ResultColumn::GredPurata}
                                        : Columns{ResultColumn::GredPurata};
    QCOMPARE(w.chosenOrder().columns, expected);
    // OK is accepted without any sort key; the list is then printed with the extra columns but no
    // sort clause.
    QVERIFY(w.chosenOrder().keys.isEmpty());
}

void TestResultSort::windowCascade()
{
    TfrmPilihSusunan w(ExamLevel::SchoolTest);
    w.show();
    choose(w.sortList(0), QStringLiteral("Kelas"));
    QVERIFY(w.sortList(1)->isVisible());
    QVERIFY(!w.sortList(2)->isVisible());
    // The combo boxes must show what the rules offer, so the window is held to the same lists as
    // cascade().
    QCOMPARE(itemsOf(w.sortList(1)), without(schoolKeys, {"Kelas"}));
    QCOMPARE(w.sortList(1)->currentIndex(), -1);
    choose(w.sortList(1), QStringLiteral("Peratus"));
    choose(w.sortList(2), QStringLiteral("Nama Murid"));
    QVERIFY(w.sortList(3)->isVisible());
    w.checkBox(ResultColumn::Peratus)->setChecked(true);
    markora::test::saveShot(w, QStringLiteral("pilih-kaedah-susunan.png"));
    // A new first key clears and hides what was below it.
    choose(w.sortList(0), QStringLiteral("Jantina"));
    // List 2 is still on view but empty, while 3 and 4 are hidden. Nothing is carried over from
    // Peratus and Nama Murid.
    QCOMPARE(w.sortList(1)->currentIndex(), -1);
    QVERIFY(!w.sortList(2)->isVisible() && !w.sortList(3)->isVisible());
    // Kelas was the first key a moment ago. It can be chosen here only if list 2 was filled anew
    // after the change to Jantina.
    choose(w.sortList(1), QStringLiteral("Kelas"));
    choose(w.sortList(2), QStringLiteral("Peratus"));
    pressButton(w, QStringLiteral("OK"));
    QCOMPARE(w.chosenOrder().sortClause(), QStringLiteral("Order by Jantina,Kelas,Peratus desc"));

    TfrmPilihSusunan cancelled(ExamLevel::SchoolTest);
    cancelled.show();
    choose(cancelled.sortList(0), QStringLiteral("Kelas"));
    pressButton(cancelled, QStringLiteral("Batal"));
    QCOMPARE(cancelled.QDialog::result(), int(QDialog::Rejected));
    // Batal discards what was chosen: the order is empty although list 1 had Kelas.
    QVERIFY(cancelled.chosenOrder().keys.isEmpty());
}

void TestResultSort::programPicker()
{
    Tdata data;
    RecordingMessenger messenger;
    // Declared before the picker because the lambda below holds it by reference. Each new value
    // given to it decides how the next dialog is answered, and it must be set before a pick, as
    // calling an empty std::function throws.
    std::function<void(QDialog&)> answer;
    QList<int> seenLevels;
    // Takes the place of showing the dialog modally, so no event loop waits for a user. The answer
    // presses a button, which sets the exit code, and the picker gets that code back.
    ProgramPickers pickers(data, messenger, nullptr, [&](QDialog& dialog) {
        auto* w = qobject_cast<TfrmPilihSusunan*>(&dialog);
        // The level is noted only if the dialog is the expected window, so the comparison of
        // seenLevels below also proves which window was shown.
        if (w)
            seenLevels << examLevelNumber(w->choices().examLevel());
        answer(dialog);
        return dialog.result();
    });
    answer = [](QDialog& d) {
        auto& w = static_cast<TfrmPilihSusunan&>(d);
        w.checkBox(ResultColumn::Peratus)->setChecked(true);
        choose(w.sortList(0), QStringLiteral("Peratus"));
        pressButton(d, QStringLiteral("OK"));
    };
    QCOMPARE(pickers.pickResultListOrder(ExamLevel::SchoolTest),
             std::optional<ResultListOrder>(
                 ResultListOrder{{ResultColumn::Peratus}, {ResultSortKey::Percentage}}));
    answer = [](QDialog& d) { pressButton(d, QStringLiteral("Batal")); };
    // Batal gives an empty optional, which a caller can tell from an order without keys, the
    // result of OK with nothing chosen.
    QCOMPARE(pickers.pickResultListOrder(ExamLevel::RealExamination),
             std::optional<ResultListOrder>());
    QCOMPARE(seenLevels, (QList<int>{1, 2}));
    QCOMPARE(messenger.entries(), QList<RecordingMessenger::Entry>{});
}

// --- the columns of the lists

void TestResultSort::subjectColumns_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Subjects>("subjects");
    QTest::addColumn<Columns>("extra");
    QTest::addColumn<ListColumns>("columns");

    // The two differ in their last field, and the one with false gets an asterisk after its
    // header, as in PK*.
    const Subjects two = {{"01", "BM", true}, {"12", "PK", false}};
    // The cell joins mark and grade with a dash. The last text is the condition for highlighting:
    // a grade letter after C, such as D or E.
    QTest::newRow("UPSR, two subjects, no box")
        << 1 << two << Columns{}
        << ListColumns{{"BM", "[\"m01\"]-[\"g01\"]", "", "[g01] > 'C'"},
                       {"PK*", "[\"m12\"]-[\"g12\"]", "", "[g12] > 'C'"}};
    // The extra columns are given in reverse, but must come out in the fixed order Jum, Prts, GP,
    // KedK, KedD after the subjects. Only Peratus and GP carry a number format.
    QTest::newRow("UPSR, every box")
        << 1 << Subjects{{"03", "BIP", true}}
        << Columns{ResultColumn::KedTingkatan, ResultColumn::KedKelas, ResultColumn::GredPurata,
                   ResultColumn::Peratus, ResultColumn::Jumlah}
        << ListColumns{{"BIP", "[\"m03\"]-[\"g03\"]", "", "[g03] > 'C'"},
                       {"Jum", "[\"Jumlah\"]", "", ""},
                       {"Prts", "[\"Peratus\"]", "##0.00", ""},
                       {"GP", "[\"GP\"]", "0.000", ""},
                       {"KedK", "[\"KedKelas\"]", "", ""},
                       {"KedD", "[\"KedTingkatan\"]", "", ""}};
    // The index number comes first although no box asks for it, and a subject shows its grade
    // without the mark.
    QTest::newRow("UPSR SEBENAR: index number, grades only")
        << 2 << two << Columns{ResultColumn::GredPurata}
        << ListColumns{{"A Gil", "[copy([\"AngkaGiliran\"],6,4)]", "", ""},
                       {"BM", "[\"g01\"]", "", "[g01] > 'C'"},
                       {"PK*", "[\"g12\"]", "", "[g12] > 'C'"},
                       {"GP", "[\"GP\"]", "0.000", ""}};
    // A subject without a name keeps its column, with an empty header, so the columns after it
    // stay in place. The subjects keep the order given; 07 is not moved behind 01.
    QTest::newRow("a subject missing from the register")
        << 1 << Subjects{{"07", "", true}, {"01", "BM", true}} << Columns{}
        << ListColumns{{"", "[\"m07\"]-[\"g07\"]", "", "[g07] > 'C'"},
                       {"BM", "[\"m01\"]-[\"g01\"]", "", "[g01] > 'C'"}};
}

void TestResultSort::subjectColumns()
{
    QFETCH(int, level);
    QFETCH(Subjects, subjects);
    QFETCH(Columns, extra);
    QFETCH(ListColumns, columns);
    const ListColumns got =
        StudentResultLists::subjectColumns(test::levelOf(level), subjects, extra);
    // Comes first because a failed QCOMPARE ends the test, so the loop can use at(i) on both lists
    // without running past the shorter one.
    QCOMPARE(got.size(), columns.size());
    for (int i = 0; i < got.size(); ++i) {
        // Compared field by field, so a failure shows the two texts that differ.
        QCOMPARE(got.at(i).header, columns.at(i).header);
        QCOMPARE(got.at(i).cell, columns.at(i).cell);
        QCOMPARE(got.at(i).format, columns.at(i).format);
        QCOMPARE(got.at(i).highlight, columns.at(i).highlight);
    }
}

void TestResultSort::analysisColumns_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Columns>("extra");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("UPSR, no box") << 1 << Columns{} << QStringList{"A", "B", "C", "D", "E"}
                                  << QStringList{"[\"BilA\"]", "[\"BilB\"]", "[\"BilC\"]",
                                                 "[\"BilD\"]", "[\"BilE\"]"};
    // The same position in the Darjah is headed KedT here but KedD in the list by subject; the
    // cell reads KedTingkatan in both.
    QTest::newRow("UPSR, Darjah position is KedT")
        << 1 << Columns{ResultColumn::KedTingkatan} << QStringList{"A", "B", "C", "D", "E", "KedT"}
        << QStringList{"[\"BilA\"]", "[\"BilB\"]", "[\"BilC\"]",
                       "[\"BilD\"]", "[\"BilE\"]", "[\"KedTingkatan\"]"};
    // As in the list by subject, the real examination puts the index number in front and the extra
    // columns at the end.
    QTest::newRow("UPSR SEBENAR") << 2 << Columns{ResultColumn::GredPurata}
                                  << QStringList{"A Gil", "A", "B", "C", "D", "E", "GP"}
                                  << QStringList{"[copy([\"AngkaGiliran\"],6,4)]",
                                                 "[\"BilA\"]",
                                                 "[\"BilB\"]",
                                                 "[\"BilC\"]",
                                                 "[\"BilD\"]",
                                                 "[\"BilE\"]",
                                                 "[\"GP\"]"};
}

void TestResultSort::analysisColumns()
{
    QFETCH(int, level);
    QFETCH(Columns, extra);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, cells);
    QStringList gotHeaders, gotCells;
    for (const ListColumn& c : StudentResultLists::analysisColumns(test::levelOf(level), extra)) {
        gotHeaders << c.header;
        gotCells << c.cell;
        // This list shows counts of grades and no grade letters, so none of its columns may carry
        // a highlight condition.
        QVERIFY(c.highlight.isEmpty());
    }
    QCOMPARE(gotHeaders, headers);
    QCOMPARE(gotCells, cells);
}

// Unlike the guiless form, this sets up a QApplication, which the widgets above need before the
// first of them is made.
QTEST_MAIN(TestResultSort)
#include "tst_resultsort.moc"
