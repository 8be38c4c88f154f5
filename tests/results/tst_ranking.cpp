// The ranking: the order built from the stored setting and the positions in class and in
// Darjah, over plain rows (no database).
#include "data/RankingStore.h"
#include "data/SubjectStore.h"
#include "results/Ranking.h"
#include "results/RankingSettingEditor.h"
#include "support/ExamLevels.h"

#include <QtTest>

using namespace markora;

// The data tables below have columns of these types, and QTest looks up the type of each column in
// Qt's meta-type system when addColumn and QFETCH are used.
Q_DECLARE_METATYPE(QList<markora::RankingRow>)
Q_DECLARE_METATYPE(std::optional<markora::RankingSetting>)
Q_DECLARE_METATYPE(markora::RankingSettingEditor::AddOutcome)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Puts name i into slot i, since the slot is the priority. A shorter list leaves the remaining
// slots as RankingSetting creates them, and names beyond the last slot are dropped, so a case may
// list only the criteria it needs.
RankingSetting settingOf(const QStringList& criteria)
{
    RankingSetting setting;
    for (int i = 0; i < criteria.size() && i < RankingSetting::criterionCount; ++i)
        setting.criteria[size_t(i)] = criteria[i];
    return setting;
}

// A pupil with the columns every case needs; the others are set by the case.
RankingRow pupil(qint64 id, const QString& name, const QString& kelas, double gp = 2,
                 int wajibLulus = 1)
{
    RankingRow row;
    row.pupilId = id;
    row.namaMurid = name;
    row.kelas = kelas;
    // A gp of 0 stands for "no average". The cases expect it behind each real average, although
    // otherwise the lower number is the better one.
    row.columns.gp = gp;
    row.columns.wajibLulus = wajibLulus;
    return row;
}

// Takes the row by value and returns the changed copy, as the helpers below do, so that calls can
// be nested around pupil() inside a list of rows.
RankingRow withPeratus(RankingRow row, double peratus)
{
    row.columns.peratus = peratus;
    return row;
}

// The arguments run from A to E, the order in which the grade distribution compares them: 3, 1, 0,
// 0, 1 means three A, one B and one E.
RankingRow withGrades(RankingRow row, int a, int b, int c, int d, int e)
{
    row.columns.bilA = a;
    row.columns.bilB = b;
    row.columns.bilC = c;
    row.columns.bilD = d;
    row.columns.bilE = e;
    return row;
}

// The two counts pull in opposite directions: a higher jumlahMP ranks better, a higher bilT ranks
// worse.
RankingRow withCounts(RankingRow row, int jumlahMP, int bilT)
{
    row.columns.jumlahMP = jumlahMP;
    row.columns.bilT = bilT;
    return row;
}

// Clears the flag last, after the marks are set, so the case can give such a row an average that
// would win if it took part.
RankingRow notInRegister(RankingRow row)
{
    row.inRegister = false;
    return row;
}

// "KedKelas/KedTingkatan" per row, "-" where the row keeps its stored positions.
QStringList shown(const QList<std::optional<RankingPositions>>& positions)
{
    // Keeps one entry per input entry, in the same order, so that a lost or extra position shows
    // up as a wrong list length.
    QStringList out;
    for (const auto& p : positions)
        out << (p ? QStringLiteral("%1/%2").arg(p->kedKelas).arg(p->kedTingkatan)
                  : QStringLiteral("-"));
    return out;
}

// The order in the list is the priority: the percentage decides only between pupils whose averages
// are equal.
const QStringList kGpThenPeratus{QStringLiteral("Gred Purata"), QStringLiteral("Peratus Markah")};

// Row 0 of either list in the settings window is a heading and not a criterion. The heading of the
// available list is spelled differently after a reset, and the editor has to recognise both
// spellings.
const QString kAvailable = QStringLiteral("//Pilih dpd berikut:");
const QString kAvailableAfterReset = QStringLiteral("//Pilih drp berikut:");
const QString kChosen = QStringLiteral("//Setting utk kedudukan:");
// Listed in the order in which the editor shows the criteria that are still available, whatever
// order they were chosen in.
const QStringList kAllFive{"Gred Purata", "Peratus Markah", "Taburan Gred", "Jumlah Mata Pelajaran",
                           "Hadir Peperiksaan"};

// The registered subjects handed to the editor. It shows each as code and name, such as "01 -
// BAHASA MELAYU", and stores the code alone.
QList<Subject> subjects()
{
    Subject bm;
    bm.kod = QStringLiteral("01");
    bm.nama = QStringLiteral("BAHASA MELAYU");
    Subject bi;
    bi.kod = QStringLiteral("02");
    bi.nama = QStringLiteral("BAHASA INGGERIS");
    return {bm, bi};
}

// Returns an optional so that the result fits both the data column and the editor's constructor.
// An empty optional in that place means that the setting could not be read, which is not the same
// as a setting with nothing chosen.
std::optional<RankingSetting> storedSetting(const QStringList& criteria,
                                            std::optional<QString> compulsory = std::nullopt)
{
    RankingSetting setting = settingOf(criteria);
    setting.compulsorySubject = std::move(compulsory);
    return setting;
}

// Keeps the empty slots, so a comparison also checks where the unused places are.
QStringList criteriaOf(const RankingSetting& setting)
{
    return QStringList(setting.criteria.begin(), setting.criteria.end());
}

} // namespace

// Checks the ranking in two halves that meet in RankingSetting. The first half turns a setting
// into a RankingOrder and passes plain rows to rankPositions, comparing the positions as text. The
// second half drives RankingSettingEditor as the settings window would: open it, move criteria
// from the available list to the chosen one, pick the compulsory subject, and read back the
// setting to store. The cases share no state; each builds its own rows or editor.
class TestRanking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls the slot ending in _data first, then runs the slot of the same name once for
    // each row of that table.
    void orderFromSetting_data();
    void orderFromSetting();
    void positions_data();
    void positions();
    void positionsIgnoreReadOrder();

    void settingsWindowOpens_data();
    void settingsWindowOpens();
    void tambah_data();
    void tambah();
    void resetAndStoreNothing();
    void storedInPriorityOrder();
    void compulsorySubject_data();
    void compulsorySubject();
};

void TestRanking::orderFromSetting_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("criteria");

    // Five empty slots give an order without criteria, not an order with five empty ones.
    QTest::newRow("nothing chosen") << QStringList{"", "", "", "", ""} << QStringList{};
    QTest::newRow("gred purata, peratus markah")
        << QStringList{"Gred Purata", "Peratus Markah", "", "", ""}
        << QStringList{"Gred Purata", "Peratus Markah"};
    QTest::newRow("all five in reverse")
        << QStringList{"Hadir Peperiksaan", "Jumlah Mata Pelajaran", "Taburan Gred",
                       "Peratus Markah", "Gred Purata"}
        << QStringList{"Hadir Peperiksaan", "Jumlah Mata Pelajaran", "Taburan Gred",
                       "Peratus Markah", "Gred Purata"};
    // The expected names carry the standard spelling, because the order holds criteria and not the
    // text that was stored.
    QTest::newRow("letter case does not matter")
        << QStringList{"GRED PURATA", "taburan gred", "", "", ""}
        << QStringList{"Gred Purata", "Taburan Gred"};
    // Only letter case is forgiven. The leading space in " Gred Purata" and the shortened "Hadir"
    // both prevent a match, so one of the five slots counts.
    QTest::newRow("empty and unknown names add nothing")
        << QStringList{"", "Kedudukan", "Peratus Markah", " Gred Purata", "Hadir"}
        << QStringList{"Peratus Markah"};
}

// Turns the criteria back into names to compare them, which checks their number and priority in
// one step.
void TestRanking::orderFromSetting()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, criteria);
    QStringList names;
    const RankingOrder order = RankingOrder::fromSetting(settingOf(stored));
    for (const RankingCriterion c : order.criteria())
        names << rankingcriteria::name(c);
    QCOMPARE(names, criteria);
}

// Entry i of the expected list belongs to row i as given, not to the i-th place: "2/4" means
// second in the class and fourth in the Darjah.
void TestRanking::positions_data()
{
    QTest::addColumn<QStringList>("setting");
    QTest::addColumn<int>("examLevel");
    QTest::addColumn<QList<RankingRow>>("rows");
    QTest::addColumn<QStringList>("expected");

    // The averages rank 1.5, 2.0, 5.0 and then BADRUL's 0; sorted as a plain number, the 0 would
    // have come first.
    QTest::newRow("lower average first, no average last")
        << kGpThenPeratus << 1
        << QList<RankingRow>{pupil(1, "ALI", "4A", 2.0), pupil(2, "BADRUL", "4A", 0),
                             pupil(3, "CHONG", "4A", 1.5), pupil(4, "DEVI", "4A", 5.0)}
        << QStringList{"2/2", "4/4", "1/1", "3/3"};
    // CHONG leads on 1.25 despite the lowest percentage. ALI and BADRUL tie on 1.5, where 90 beats
    // 70.
    QTest::newRow("percentage breaks an equal average")
        << kGpThenPeratus << 1
        << QList<RankingRow>{withPeratus(pupil(1, "ALI", "4A", 1.5), 70),
                             withPeratus(pupil(2, "BADRUL", "4A", 1.5), 90),
                             withPeratus(pupil(3, "CHONG", "4A", 1.25), 60)}
        << QStringList{"3/3", "2/2", "1/1"};
    // ALI has no average but wins on 95 against 80, because the average is not among the chosen
    // criteria.
    QTest::newRow("no average is last only under the average")
        << QStringList{"Peratus Markah"} << 1
        << QList<RankingRow>{withPeratus(pupil(1, "ALI", "4A", 0), 95),
                             withPeratus(pupil(2, "BADRUL", "4A", 1.0), 80)}
        << QStringList{"1/1", "2/2"};
    // The compulsory subject is compared before the chosen criteria. BADRUL's 4.5 and even CHONG
    // without an average come before ALI's 1.0, and the order by average starts again among those
    // who failed.
    QTest::newRow("failed compulsory subject after every pass")
        << kGpThenPeratus << 1
        << QList<RankingRow>{pupil(1, "ALI", "4A", 1.0, 0), pupil(2, "BADRUL", "4A", 4.5, 1),
                             pupil(3, "CHONG", "4A", 0, 1), pupil(4, "DEVI", "4A", 1.25, 0)}
        << QStringList{"3/3", "1/1", "2/2", "4/4"};
    // The two SITI share name and average, so the ID decides: 5 comes before 6 although it was
    // read second.
    QTest::newRow("two equal pupils get 1 and 2, the next 3")
        << kGpThenPeratus << 1
        << QList<RankingRow>{pupil(6, "SITI", "4A", 1.0), pupil(5, "SITI", "4A", 1.0),
                             pupil(7, "AMIN", "4A", 3.0)}
        << QStringList{"2/2", "1/1", "3/3"};
    // AMIN comes first by name, then SITI with ID 5 and SITI with ID 6. The SITI with 3.0 is last,
    // since the name counts only when the criteria are equal.
    QTest::newRow("equal on every key: by name, then by ID")
        << kGpThenPeratus << 1
        << QList<RankingRow>{pupil(7, "SITI", "4A", 3.0), pupil(5, "SITI", "4A", 1.0),
                             pupil(6, "SITI", "4A", 1.0), pupil(4, "AMIN", "4A", 1.0)}
        << QStringList{"4/4", "2/2", "3/3", "1/1"};
    // Darjah 4 runs 1.0, 1.25, 1.5, 2.0 over both classes, so CHONG is second in 4A but fourth
    // overall. Darjah 5 starts again at 1.
    QTest::newRow("Darjah numbers 4A and 4B together, classes apart")
        << kGpThenPeratus << 1
        << QList<RankingRow>{pupil(1, "ALI", "4A", 1.0),   pupil(2, "BADRUL", "4B", 1.25),
                             pupil(3, "CHONG", "4A", 2.0), pupil(4, "DEVI", "4B", 1.5),
                             pupil(5, "EMILY", "5A", 3.0), pupil(6, "FARID", "5B", 1.0)}
        << QStringList{"1/1", "1/2", "2/4", "2/3", "1/2", "1/1"};
    // Without criteria the averages are ignored: MEI with ID 2 leads without one, and ALI is last
    // for failing the compulsory subject despite the first name in the alphabet.
    QTest::newRow("nothing chosen: compulsory pass, then name and ID")
        << QStringList{} << 1
        << QList<RankingRow>{pupil(9, "ZAKI", "4A", 1.0, 1), pupil(3, "ALI", "4A", 5.0, 0),
                             pupil(8, "MEI", "4A", 4.0, 1), pupil(2, "MEI", "4A", 0, 1)}
        << QStringList{"3/3", "4/4", "2/2", "1/1"};
    // The third slot is the only one that counts, so 85 beats 60 although BADRUL's average of 4.0
    // is the worse one.
    QTest::newRow("unknown and empty names add nothing")
        << QStringList{"", "Bukan Kriteria", "peratus markah"} << 1
        << QList<RankingRow>{withPeratus(pupil(1, "ALI", "4A", 1.0), 60),
                             withPeratus(pupil(2, "BADRUL", "4A", 4.0), 85)}
        << QStringList{"2/2", "1/1"};
    // Four A win outright. Among the rows with 3 A and 1 B, the one with a D comes before the one
    // with an E, and that one before the row with neither, because a higher count wins at each
    // letter. The row without a B is last.
    QTest::newRow("grade distribution: more A, then more B, down to E")
        << QStringList{"Taburan Gred"} << 1
        << QList<RankingRow>{withGrades(pupil(1, "A", "4A"), 3, 1, 0, 0, 0),
                             withGrades(pupil(2, "B", "4A"), 4, 0, 0, 0, 0),
                             withGrades(pupil(3, "C", "4A"), 3, 1, 0, 0, 1),
                             withGrades(pupil(4, "D", "4A"), 3, 0, 2, 0, 0),
                             withGrades(pupil(5, "E", "4A"), 3, 1, 0, 1, 0)}
        << QStringList{"4/4", "1/1", "3/3", "5/5", "2/2"};
    // Six subjects win despite three absences. The two rows with five are then separated by 0
    // absences against 2.
    QTest::newRow("more subjects counted, then fewer absences")
        << QStringList{"Jumlah Mata Pelajaran", "Hadir Peperiksaan"} << 1
        << QList<RankingRow>{withCounts(pupil(1, "A", "4A"), 5, 2),
                             withCounts(pupil(2, "B", "4A"), 6, 3),
                             withCounts(pupil(3, "C", "4A"), 5, 0)}
        << QStringList{"3/3", "1/1", "2/2"};
    // The best average, 1.0, ends last because of its two absences; the other two have none and
    // are ordered by 2.0 against 3.0.
    QTest::newRow("priority follows the setting: absences before the average")
        << QStringList{"Hadir Peperiksaan", "Gred Purata"} << 1
        << QList<RankingRow>{withCounts(pupil(1, "A", "4A", 1.0), 0, 2),
                             withCounts(pupil(2, "B", "4A", 3.0), 0, 0),
                             withCounts(pupil(3, "C", "4A", 2.0), 0, 0)}
        << QStringList{"3/3", "2/2", "1/1"};
    // The row that left would have led with 1.0. It gets no position and leaves no gap either, so
    // CHONG is 1 and ALI is 2.
    QTest::newRow("pupil no longer registered keeps his positions")
        << kGpThenPeratus << 1
        << QList<RankingRow>{pupil(1, "ALI", "4A", 2.0), notInRegister(pupil(2, "", "", 1.0)),
                             pupil(3, "CHONG", "4A", 1.5)}
        << QStringList{"2/2", "-", "1/1"};
    // The result still has an entry for each row, but all of them are empty, which tells the
    // caller to leave the stored positions alone.
    QTest::newRow("real examination is not ranked")
        << kGpThenPeratus << 2
        << QList<RankingRow>{pupil(1, "ALI", "4A", 2.0), pupil(2, "BADRUL", "4A", 1.0)}
        << QStringList{"-", "-"};
    QTest::newRow("no rows") << kGpThenPeratus << 1 << QList<RankingRow>{} << QStringList{};
}

void TestRanking::positions()
{
    QFETCH(QStringList, setting);
    QFETCH(int, examLevel);
    QFETCH(QList<RankingRow>, rows);
    QFETCH(QStringList, expected);
    const RankingOrder order = RankingOrder::fromSetting(settingOf(setting));
    QCOMPARE(shown(rankPositions(test::levelOf(examLevel), rows, order)), expected);
}

// Every order of reading the same rows gives each pupil the same positions, also where
// pupils are equal on every key.
void TestRanking::positionsIgnoreReadOrder()
{
    // Chosen for ties: two SITI and two AMIN with equal averages, and two pupils without an
    // average. Only name and ID can separate them.
    QList<RankingRow> rows{pupil(5, "SITI", "4A", 1.0), pupil(3, "SITI", "4A", 1.0),
                           pupil(4, "AMIN", "4B", 1.0), pupil(1, "AMIN", "4B", 1.0),
                           pupil(2, "AMIN", "4A", 0),   pupil(6, "BALA", "4B", 0)};
    const RankingOrder order = RankingOrder::fromSetting(settingOf(kGpThenPeratus));
    // The positions come back in the order of the input, which changes with each permutation.
    // Keying them by pupil makes the results comparable.
    const auto byId = [&](const QList<RankingRow>& in) {
        const auto positions = rankPositions(ExamLevel::SchoolTest, in, order);
        QMap<qint64, QString> out;
        for (int i = 0; i < in.size(); ++i)
            out.insert(in[i].pupilId, shown({positions[i]}).first());
        return out;
    };
    // next_permutation stops when it wraps round to the ascending order, so the loop sees all the
    // orders only if it starts from there.
    std::sort(rows.begin(), rows.end(),
              [](const RankingRow& a, const RankingRow& b) { return a.pupilId < b.pupilId; });
    const QMap<qint64, QString> first = byId(rows);
    // With the averages equal, names come first and IDs second: AMIN 1, AMIN 4, SITI 3, SITI 5.
    // Behind them come the pupils without an average, AMIN 2 and BALA 6. The class positions count
    // 4A (3, 5, 2) and 4B (1, 4, 6) separately.
    QCOMPARE(first.value(1), QStringLiteral("1/1"));
    QCOMPARE(first.value(4), QStringLiteral("2/2"));
    QCOMPARE(first.value(3), QStringLiteral("1/3"));
    QCOMPARE(first.value(5), QStringLiteral("2/4"));
    QCOMPARE(first.value(2), QStringLiteral("3/5"));
    QCOMPARE(first.value(6), QStringLiteral("3/6"));
    int orders = 0;
    while (std::next_permutation(
        rows.begin(), rows.end(),
        [](const RankingRow& a, const RankingRow& b) { return a.pupilId < b.pupilId; })) {
        QCOMPARE(byId(rows), first);
        ++orders;
    }
    // Six distinct IDs have 6! = 720 orders, and the starting order was already used for the
    // reference. A lower count would mean that the loop ended early.
    QCOMPARE(orders, 719);
}

// Both expected lists include their heading, so the first criterion is at row 1.
void TestRanking::settingsWindowOpens_data()
{
    QTest::addColumn<std::optional<RankingSetting>>("stored");
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QStringList>("chosen");

    QTest::newRow("as installed") << storedSetting(kGpThenPeratus)
                                  << QStringList{kAvailable, "Taburan Gred",
                                                 "Jumlah Mata Pelajaran", "Hadir Peperiksaan"}
                                  << QStringList{kChosen, "Gred Purata", "Peratus Markah"};
    QTest::newRow("nothing chosen")
        << storedSetting({}) << (QStringList{kAvailable} + kAllFive) << QStringList{kChosen};
    // The chosen list closes the gaps but keeps the slot order, while the available list keeps its
    // own fixed order.
    QTest::newRow("gaps between the chosen")
        << storedSetting({"", "Hadir Peperiksaan", "", "Taburan Gred", ""})
        << QStringList{kAvailable, "Gred Purata", "Peratus Markah", "Jumlah Mata Pelajaran"}
        << QStringList{kChosen, "Hadir Peperiksaan", "Taburan Gred"};
    // Here no criterion is offered, unlike the case with nothing chosen, where all five are
    // available.
    QTest::newRow("unreadable setting: headings only")
        << std::optional<RankingSetting>() << QStringList{kAvailable} << QStringList{kChosen};
}

void TestRanking::settingsWindowOpens()
{
    QFETCH(std::optional<RankingSetting>, stored);
    QFETCH(QStringList, available);
    QFETCH(QStringList, chosen);
    const RankingSettingEditor editor(stored, subjects());
    QCOMPARE(editor.available(), available);
    QCOMPARE(editor.chosen(), chosen);
}

// The column "selected" is the row passed to add(), and "selectedAfter" is the row it leaves
// selected. Rows count from the heading at 0.
void TestRanking::tambah_data()
{
    using Outcome = RankingSettingEditor::AddOutcome;
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("selected");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QStringList>("chosen");

    const QStringList availableAsInstalled{kAvailable, "Taburan Gred", "Jumlah Mata Pelajaran",
                                           "Hadir Peperiksaan"};
    const QStringList chosenAsInstalled{kChosen, "Gred Purata", "Peratus Markah"};
    QTest::newRow("nothing selected") << kGpThenPeratus << -1 << Outcome::NothingSelected << -1
                                      << availableAsInstalled << chosenAsInstalled;
    QTest::newRow("heading selected: nothing happens")
        << kGpThenPeratus << 0 << Outcome::Heading << 0 << availableAsInstalled
        << chosenAsInstalled;
    // Jumlah Mata Pelajaran leaves row 2 and Hadir Peperiksaan moves up into it, so the selection
    // stays at 2 and repeated adding works down the list.
    QTest::newRow("middle item: the next takes its place")
        << kGpThenPeratus << 2 << Outcome::Added << 2
        << QStringList{kAvailable, "Taburan Gred", "Hadir Peperiksaan"}
        << QStringList{kChosen, "Gred Purata", "Peratus Markah", "Jumlah Mata Pelajaran"};
    // Row 3 no longer exists after the move, so the selection steps back to row 2.
    QTest::newRow("last item: the new last is selected")
        << kGpThenPeratus << 3 << Outcome::Added << 2
        << QStringList{kAvailable, "Taburan Gred", "Jumlah Mata Pelajaran"}
        << QStringList{kChosen, "Gred Purata", "Peratus Markah", "Hadir Peperiksaan"};
    // Four criteria are already chosen, so row 1 is the only one left. Adding it fills the fifth
    // place and the selection falls back to the heading.
    QTest::newRow("only item: the heading is left")
        << QStringList{"Hadir Peperiksaan", "Gred Purata", "Taburan Gred", "Peratus Markah"} << 1
        << Outcome::Added << 0 << QStringList{kAvailable}
        << QStringList{kChosen,        "Hadir Peperiksaan", "Gred Purata",
                       "Taburan Gred", "Peratus Markah",    "Jumlah Mata Pelajaran"};
    // The list has rows 0 to 3. Row 4 is refused and the selection is left as it was, not
    // corrected.
    QTest::newRow("row past the end counts as none")
        << kGpThenPeratus << 4 << Outcome::NothingSelected << 4 << availableAsInstalled
        << chosenAsInstalled;
}

void TestRanking::tambah()
{
    QFETCH(QStringList, stored);
    QFETCH(int, selected);
    QFETCH(RankingSettingEditor::AddOutcome, outcome);
    QFETCH(int, selectedAfter);
    QFETCH(QStringList, available);
    QFETCH(QStringList, chosen);
    RankingSettingEditor editor(storedSetting(stored), subjects());
    // add() also writes the new selection into its argument, so this call has to come before the
    // check of the selected row.
    QCOMPARE(editor.add(selected), outcome);
    QCOMPARE(selected, selectedAfter);
    QCOMPARE(editor.available(), available);
    QCOMPARE(editor.chosen(), chosen);
}

// Starts from a setting with two criteria and a compulsory subject, to show which parts a reset
// clears and which it leaves.
void TestRanking::resetAndStoreNothing()
{
    RankingSettingEditor editor(storedSetting({"Taburan Gred", "Gred Purata"}, "02"), subjects());
    editor.reset();
    QCOMPARE(editor.available(), QStringList{kAvailableAfterReset} + kAllFive);
    QCOMPARE(editor.chosen(), QStringList{kChosen});
    const RankingSetting setting = editor.setting();
    // The cleared setting still has its five slots, all empty, so storing it overwrites whatever
    // names were there before.
    QCOMPARE(criteriaOf(setting), (QStringList{"", "", "", "", ""}));
    // The lists alone are reset; the compulsory subject is chosen apart.
    QCOMPARE(setting.compulsorySubject, std::optional<QString>("02"));

    // The heading with its other spelling is still a heading.
    int selected = 0;
    QCOMPARE(editor.add(selected), RankingSettingEditor::AddOutcome::Heading);
}

// Criteria are stored in the order they were added, behind those already chosen, and not in the
// order of the available list.
void TestRanking::storedInPriorityOrder()
{
    RankingSettingEditor editor(storedSetting({"Peratus Markah"}), subjects());
    // Available: heading, Gred Purata, Taburan Gred, Jumlah Mata Pelajaran, Hadir Peperiksaan.
    for (const int row : {4, 2, 1}) {
        // add() changes the row it is given, so it gets a copy. Each removal shifts only the rows
        // below it: row 4 is Hadir Peperiksaan, row 2 is Taburan Gred and row 1 is Gred Purata.
        int selected = row;
        QCOMPARE(editor.add(selected), RankingSettingEditor::AddOutcome::Added);
    }
    QCOMPARE(criteriaOf(editor.setting()), (QStringList{"Peratus Markah", "Hadir Peperiksaan",
                                                        "Taburan Gred", "Gred Purata", ""}));
    // Only Jumlah Mata Pelajaran is left under the heading, and it takes the last free slot.
    int selected = 1;
    QCOMPARE(editor.add(selected), RankingSettingEditor::AddOutcome::Added);
    QCOMPARE(criteriaOf(editor.setting()),
             (QStringList{"Peratus Markah", "Hadir Peperiksaan", "Taburan Gred", "Gred Purata",
                          "Jumlah Mata Pelajaran"}));
    QVERIFY(!editor.setting().compulsorySubject);
}

// A "choose" of -1 means that the user leaves the choice alone, so the result shows what merely
// opening and storing does.
void TestRanking::compulsorySubject_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("choose");
    QTest::addColumn<std::optional<QString>>("result");

    // Index 0 is "none", so the subject at place n of the register is choice n + 1.
    const QStringList choices{"(Tiada)", "01 - BAHASA MELAYU", "02 - BAHASA INGGERIS"};
    QTest::newRow("none stored, none kept")
        << std::optional<QString>() << choices << 0 << -1 << std::optional<QString>();
    QTest::newRow("none stored, one chosen")
        << std::optional<QString>() << choices << 0 << 2 << std::optional<QString>("02");
    QTest::newRow("stored subject is preselected")
        << std::optional<QString>("01") << choices << 1 << -1 << std::optional<QString>("01");
    QTest::newRow("(Tiada) clears it")
        << std::optional<QString>("01") << choices << 1 << 0 << std::optional<QString>();
    // An empty text is treated as no subject, and it is handed back as an empty optional rather
    // than as the empty text.
    QTest::newRow("empty stored text is none")
        << std::optional<QString>("") << choices << 0 << -1 << std::optional<QString>();
    // The unknown code is added as a fourth choice, without a name, and preselected at index 3.
    // Opening and storing the window therefore does not lose it.
    QTest::newRow("a code no longer registered is kept")
        << std::optional<QString>("09") << (choices + QStringList{"09"}) << 3 << -1
        << std::optional<QString>("09");
    // The choices end at index 2, so index 3 is ignored and "02" stays.
    QTest::newRow("a choice past the end changes nothing")
        << std::optional<QString>("02") << choices << 2 << 3 << std::optional<QString>("02");
}

void TestRanking::compulsorySubject()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QStringList, choices);
    QFETCH(int, index);
    QFETCH(int, choose);
    QFETCH(std::optional<QString>, result);
    RankingSettingEditor editor(storedSetting(kGpThenPeratus, stored), subjects());
    QCOMPARE(editor.compulsoryChoices(), choices);
    QCOMPARE(editor.compulsoryIndex(), index);
    if (choose >= 0)
        editor.setCompulsoryIndex(choose);
    QCOMPARE(editor.setting().compulsorySubject, result);
    // Choosing the subject must leave the criteria as they were loaded.
    QCOMPARE(criteriaOf(editor.setting()),
             (QStringList{"Gred Purata", "Peratus Markah", "", "", ""}));
}

// Rows and editor need no widgets, so the tests run without a GUI application. The moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestRanking)
#include "tst_ranking.moc"
