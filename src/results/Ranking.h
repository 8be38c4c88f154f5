#pragma once

#include "core/ExamLevel.h"
#include "data/ResultWriter.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

struct RankingSetting;

// The criteria by which pupils can be placed, in the order the settings window offers them.
enum class RankingCriterion
{
    GredPurata,          // GP ascending; a row without an average after every real one
    PeratusMarkah,       // Peratus descending
    TaburanGred,         // BilA descending, then BilB, BilC, BilD, BilE, each descending
    JumlahMataPelajaran, // JumlahMP descending
    HadirPeperiksaan     // BilT ascending
};

// The criteria's names as stored in kedudukan$ and shown.
namespace rankingcriteria {
// The five names in the order of RankingCriterion.
const QStringList& names();
QString name(RankingCriterion criterion);
// The criterion of a stored name, compared without regard to case; nullopt for an empty or
// unknown name.
std::optional<RankingCriterion> fromName(const QString& name);
} // namespace rankingcriteria

// One pupil's row as the ranking reads it: the pupil, and the row's result columns, of which
// the ranking reads WajibLulus, GP (0: nothing averaged), Peratus (a null is 0), BilA to BilE,
// BilT and JumlahMP. A null column is read as 0 by whoever fills the row.
struct RankingRow
{
    qint64 pupilId = 0; // murid$.ID
    QString namaMurid;
    QString kelas;
    // False for a row of the test table whose pupil is no longer in murid$: it gets no
    // positions and takes no place from the others.
    bool inRegister = true;
    ResultColumns columns;
};

// The order in which pupils are placed: WajibLulus descending, then the chosen criteria in
// priority order. Pupils equal on every key are ordered by NamaMurid, then by the pupil's
// ID, so that the positions never depend on the order in which rows were read.
class RankingOrder
{
public:
    RankingOrder() = default;
    explicit RankingOrder(QList<RankingCriterion> criteria) : m_criteria(std::move(criteria)) {}
    // Medan1 to Medan5 in that order; an empty or unknown name adds nothing.
    static RankingOrder fromSetting(const RankingSetting& setting);

    const QList<RankingCriterion>& criteria() const { return m_criteria; }
    // Whether `a` is placed before `b`.
    bool before(const RankingRow& a, const RankingRow& b) const;

private:
    QList<RankingCriterion> m_criteria;
};

// The ranking's row of a test-table row: its pupil from `source`, its results from `columns`.
RankingRow rankingRowOf(const RankingSource& source, const ResultColumns& columns);

// The positions of the rows, in the order given: 1..n within each class (Kelas) and within
// each Darjah (the first character of Kelas) in the ranking order, never shared. nullopt for
// a row that keeps its stored positions: a pupil not in the register, and every row of a test
// that is not the school's own (only exam level 1 is ranked).
QList<std::optional<RankingPositions>>
rankPositions(ExamLevel examLevel, const QList<RankingRow>& rows, const RankingOrder& order);

} // namespace markora
