#include "results/Ranking.h"

#include "data/RankingStore.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace markora {

namespace rankingcriteria {

const QStringList& names()
{
    static const QStringList list{QStringLiteral("Gred Purata"), QStringLiteral("Peratus Markah"),
                                  QStringLiteral("Taburan Gred"),
                                  QStringLiteral("Jumlah Mata Pelajaran"),
                                  QStringLiteral("Hadir Peperiksaan")};
    return list;
}

QString name(RankingCriterion criterion)
{
    return names().at(int(criterion));
}

std::optional<RankingCriterion> fromName(const QString& name)
{
    const QStringList& all = names();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].compare(name, Qt::CaseInsensitive) == 0)
            return RankingCriterion(i);
    }
    return std::nullopt;
}

} // namespace rankingcriteria

RankingOrder RankingOrder::fromSetting(const RankingSetting& setting)
{
    QList<RankingCriterion> criteria;
    for (const QString& stored : setting.criteria) {
        if (const auto criterion = rankingcriteria::fromName(stored))
            criteria << *criterion;
    }
    return RankingOrder(criteria);
}

namespace {

// Negative when `a` comes first, positive when `b` does, 0 when equal.
template <typename T> int descending(T a, T b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}

template <typename T> int ascending(T a, T b)
{
    return -descending(a, b);
}

// A row without an average (GP 0) comes after every real average.
double averageKey(double gp)
{
    return gp == 0 ? std::numeric_limits<double>::infinity() : gp;
}

int compareOn(RankingCriterion criterion, const RankingRow& a, const RankingRow& b)
{
    switch (criterion) {
    case RankingCriterion::GredPurata:
        return ascending(averageKey(a.columns.gp), averageKey(b.columns.gp));
    case RankingCriterion::PeratusMarkah:
        return descending(a.columns.peratus.toDouble(), b.columns.peratus.toDouble());
    case RankingCriterion::TaburanGred:
        if (const int c = descending(a.columns.bilA, b.columns.bilA))
            return c;
        if (const int c = descending(a.columns.bilB, b.columns.bilB))
            return c;
        if (const int c = descending(a.columns.bilC, b.columns.bilC))
            return c;
        if (const int c = descending(a.columns.bilD, b.columns.bilD))
            return c;
        return descending(a.columns.bilE, b.columns.bilE);
    case RankingCriterion::JumlahMataPelajaran:
        return descending(a.columns.jumlahMP, b.columns.jumlahMP);
    case RankingCriterion::HadirPeperiksaan:
        return ascending(a.columns.bilT, b.columns.bilT);
    }
    return 0;
}

// Numbers the rows of `index` 1..n within each group (`groups`, by row), in the order they
// are in.
template <typename Assign>
void number(const std::vector<int>& index, const std::vector<int>& groups, Assign assign)
{
    int count = 0;
    for (size_t i = 0; i < index.size(); ++i) {
        if (i == 0 || groups[size_t(index[i])] != groups[size_t(index[i - 1])])
            count = 0;
        assign(index[i], ++count);
    }
}

// Each row's class as a number, the same for the same code (rows outside `index`: -1).
std::vector<int> classNumbers(const std::vector<int>& index, const QList<RankingRow>& rows)
{
    std::vector<int> out(size_t(rows.size()), -1);
    QHash<QString, int> numbers;
    for (const int i : index) {
        auto found = numbers.constFind(rows[i].kelas);
        if (found == numbers.constEnd())
            found = numbers.insert(rows[i].kelas, int(numbers.size()));
        out[size_t(i)] = *found;
    }
    return out;
}

} // namespace

bool RankingOrder::before(const RankingRow& a, const RankingRow& b) const
{
    if (const int c = descending(a.columns.wajibLulus, b.columns.wajibLulus))
        return c < 0;
    for (const RankingCriterion criterion : m_criteria) {
        if (const int c = compareOn(criterion, a, b))
            return c < 0;
    }
    if (const int c = QString::compare(a.namaMurid, b.namaMurid, Qt::CaseSensitive))
        return c < 0;
    return a.pupilId < b.pupilId;
}

RankingRow rankingRowOf(const RankingSource& source, const ResultColumns& columns)
{
    return RankingRow{source.pupilId, source.namaMurid, source.kelas, source.inRegister, columns};
}

QList<std::optional<RankingPositions>>
rankPositions(ExamLevel examLevel, const QList<RankingRow>& rows, const RankingOrder& order)
{
    QList<std::optional<RankingPositions>> positions(rows.size());
    if (examLevel != ExamLevel::SchoolTest)
        return positions;
    std::vector<int> index;
    index.reserve(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].inRegister) {
            index.push_back(i);
            positions[i].emplace();
        }
    }
    // The Darjah is the class code's first character, so each class lies within one Darjah:
    // ordered by Darjah and the ranking order, and then by class keeping that order, each
    // class's rows are in the ranking order too.
    std::vector<int> darjah(size_t(rows.size()), -1);
    for (const int i : index)
        darjah[size_t(i)] = rows[i].kelas.isEmpty() ? -1 : int(rows[i].kelas.at(0).unicode());
    std::sort(index.begin(), index.end(), [&](int a, int b) {
        if (darjah[size_t(a)] != darjah[size_t(b)])
            return darjah[size_t(a)] < darjah[size_t(b)];
        return order.before(rows[a], rows[b]);
    });
    number(index, darjah, [&](int row, int position) { positions[row]->kedTingkatan = position; });
    const std::vector<int> kelas = classNumbers(index, rows);
    std::stable_sort(index.begin(), index.end(),
                     [&](int a, int b) { return kelas[size_t(a)] < kelas[size_t(b)]; });
    number(index, kelas, [&](int row, int position) { positions[row]->kedKelas = position; });
    return positions;
}

} // namespace markora
