#include "results/RankingProcessor.h"

#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "data/RankingStore.h"
#include "data/ResultWriter.h"
#include "data/TestRows.h"
#include "results/Ranking.h"

namespace markora {

RankingProcessor::RankingProcessor(Tdata& data) : m_data(data) {}

RankingProcessor::Outcome RankingProcessor::run(const QString& testName, ExamLevel examLevel,
                                                Progress& progress)
{
    m_ranked = 0;
    m_error.clear();
    if (examLevel != ExamLevel::SchoolTest)
        return Outcome::NotRanked;
    const TestRows table(m_data, testName);
    if (!table.valid())
        return Outcome::ReadFailed;

    ScopedTransaction transaction(m_data);
    if (!transaction.begin(&m_error))
        return Outcome::NotStarted;
    const std::optional<RankingSetting> setting = RankingStore::read(m_data, &m_error);
    if (!setting || !table.lockForWriting(&m_error))
        return Outcome::ReadFailed;
    const std::optional<QList<RankingSource>> sources = table.rankingSources(true, &m_error);
    if (!sources)
        return Outcome::ReadFailed;

    QList<RankingRow> rows;
    rows.reserve(sources->size());
    for (const RankingSource& s : *sources)
        rows << rankingRowOf(s, s.columns);
    const QList<std::optional<RankingPositions>> positions =
        rankPositions(examLevel, rows, RankingOrder::fromSetting(*setting));
    QList<RowPositions> written;
    written.reserve(sources->size());
    for (qsizetype i = 0; i < sources->size(); ++i)
        if (positions[i])
            written << RowPositions{sources->at(i).id, *positions[i]};

    const auto advanced = [&](int done, int total) {
        progress.rowDone(done, total);
        progress.step();
    };
    if (!ResultWriter(m_data, testName)
             .writePositions(written, m_rowsPerStatement, &m_error, advanced))
        return Outcome::WriteFailed;
    if (!transaction.commit(&m_error))
        return Outcome::CommitFailed;
    m_ranked = int(written.size());
    return Outcome::Done;
}

} // namespace markora
