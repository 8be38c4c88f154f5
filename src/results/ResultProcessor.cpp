#include "results/ResultProcessor.h"

#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "core/Tdata.h"
#include "data/RankingStore.h"
#include "data/ResultStateStore.h"
#include "data/ResultWriter.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "results/Ranking.h"
#include "results/ResultComputation.h"

#include <QHash>

namespace markora {

ResultProcessor::ResultProcessor(Tdata& data) : m_data(data) {}

void ResultProcessor::rankAfterwards(const QString& status)
{
    m_rank = true;
    m_rankingStatus = status;
}

ResultProcessor::Outcome ResultProcessor::run(const QString& testName, ExamLevel examLevel,
                                              Progress& progress)
{
    m_rows = 0;
    m_ranked = false;
    m_error.clear();
    const TestRows table(m_data, testName);
    if (!table.valid())
        return Outcome::ReadFailed;
    const bool schoolTest = examLevel == ExamLevel::SchoolTest;

    // Within the caller's transaction when one is open (the caller then commits or rolls
    // back), otherwise in one of its own.
    const bool joined = m_data.inTransaction();
    ScopedTransaction transaction(m_data);
    if (!joined && !transaction.begin(&m_error))
        return Outcome::NotStarted;

    const std::optional<RankingSetting> setting = RankingStore::read(m_data, &m_error);
    if (!setting)
        return Outcome::ReadFailed;
    QHash<QString, QString> ambilKira;
    if (schoolTest) {
        const std::optional<QList<Subject>> subjects = SubjectStore::all(m_data, &m_error);
        if (!subjects)
            return Outcome::ReadFailed;
        for (const Subject& s : *subjects)
            ambilKira.insert(s.kod, s.ambilKira);
    }
    const std::optional<QStringList> codes = table.subjectCodes();
    if (!codes)
        return Outcome::ReadFailed;
    const QString compulsory = setting->compulsorySubject.value_or(QString());
    if (!compulsory.isEmpty() && !codes->contains(compulsory))
        return Outcome::NoCompulsory;

    const std::optional<SubjectRows> read = table.lockedSubjectsById(*codes);
    if (!read)
        return Outcome::ReadFailed;
    const SubjectRows& stored = *read;
    m_rows = stored.rowCount();

    // The row's subjects, built once; each row fills in its marks and grades.
    QList<SubjectValue> subjects;
    for (const QString& code : *codes)
        subjects << SubjectValue{code, {}, {}, ambilKira.value(code), code == compulsory};

    QList<RowResults> results;
    results.reserve(m_rows);
    // The stored MPGagalSatu, Jumlah and Peratus are left where the computation keeps them.
    const EarlierResults kept;
    for (int row = 0; row < m_rows; ++row) {
        progress.step();
        for (int c = 0; c < subjects.size(); ++c) {
            subjects[c].mark = stored.mark(row, c);
            subjects[c].grade = stored.grade(row, c);
        }
        const ResultColumns r =
            schoolTest ? computeSchoolTest(subjects, kept) : computeRealExam(subjects, kept);
        results << RowResults{stored.id(row), r};
        if (schoolTest)
            progress.rowDone(row + 1, m_rows);
    }

    const bool rank = schoolTest && m_rank;
    if (rank) {
        progress.setStatus(m_rankingStatus);
        progress.setPercent(0);
        // The same rows, by ID, with their pupils.
        const std::optional<QList<RankingSource>> sources = table.rankingSources(false, &m_error);
        if (!sources || sources->size() != results.size())
            return Outcome::ReadFailed;
        QList<RankingRow> rows;
        rows.reserve(results.size());
        for (qsizetype i = 0; i < results.size(); ++i) {
            if (sources->at(i).id != results[i].id)
                return Outcome::ReadFailed;
            rows << rankingRowOf(sources->at(i), results[i].columns);
        }
        const QList<std::optional<RankingPositions>> positions =
            rankPositions(examLevel, rows, RankingOrder::fromSetting(*setting));
        for (qsizetype i = 0; i < results.size(); ++i)
            results[i].positions = positions[i];
    }
    // The progress of the writing, a step per block.
    const auto written = [&](int done, int total) {
        if (!schoolTest || rank)
            progress.rowDone(done, total);
        progress.step();
    };
    const int block =
        m_rowsPerStatement > 0 ? m_rowsPerStatement : TestRows::engineRowsPerStatement(m_data);
    if (!ResultWriter(m_data, testName)
             .writeResults(results, schoolTest, block, &m_error, written) ||
        !ResultStateStore::markProcessed(m_data, testName, QDateTime::currentDateTime(), &m_error))
        return Outcome::WriteFailed;
    if (!joined && !transaction.commit(&m_error))
        return Outcome::CommitFailed;
    m_ranked = rank;
    return Outcome::Done;
}

} // namespace markora
