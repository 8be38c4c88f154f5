#include "importer/PupilImport.h"

#include "core/BulkInsert.h"
#include "core/FileCopy.h"
#include "core/OutputPath.h"
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"
#include "data/Schema.h"
#include "pupils/PupilFields.h"

#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace markora {

namespace {

const QString blockSavepoint = QStringLiteral("markora_import_block");

// A row ready for the database: its line in the file and one value per mapped column.
struct Candidate
{
    int line = 0;
    QStringList values; // a null text for no value
};

const QHash<QString, int>& lengths()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> sizes;
        static const QRegularExpression sized(QStringLiteral("^text\\((\\d+)\\)$"));
        for (const Schema::Table& t : Schema::fixedTables()) {
            if (t.name != PupilStore::table())
                continue;
            for (const Schema::Column& c : t.columns) {
                const QRegularExpressionMatch m = sized.match(c.type);
                if (m.hasMatch())
                    sizes.insert(c.name, m.captured(1).toInt());
            }
        }
        return sizes;
    }();
    return table;
}

QString canonicalColumn(const QString& name)
{
    for (const QString& c : PupilStore::insertColumns())
        if (c.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

// The columns whose value must be one of the profile window's list: anything else refuses
// the row. Negeri is matched to its list when it can be and otherwise kept as written, since
// a state is written in many ways ("Pulau Pinang") that the short list does not hold.
bool mustBeChosen(const QString& column)
{
    return column == PupilStore::jantina() || column == QLatin1String("Ras") ||
           column == QLatin1String("Agama");
}

// A heading of the file as the user named it: as written (ignoring case and the blanks
// around it) or else ignoring case, blanks and punctuation. -1 when none.
int headingIndex(const QStringList& headings, const QString& name)
{
    for (int i = 0; i < headings.size(); ++i)
        if (headings.at(i).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    const QString wanted = PupilFields::comparable(name);
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < headings.size(); ++i)
        if (PupilFields::comparable(headings.at(i)) == wanted)
            return i;
    return -1;
}

bool control(Tdata& data, const QString& sql, QString* error)
{
    QSqlQuery q(data.database());
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    return false;
}

QString refusalReason(const BulkInsert& insert, const QStringList& row, const QStringList& columns)
{
    if (SqlStatement::explain(insert.errorCode()) == SqlStatement::duplicateMessage()) {
        const qsizetype at = columns.indexOf(PupilStore::noSijilLahir());
        if (at >= 0)
            return QStringLiteral("No. sijil lahir \"%1\" sudah wujud dalam database.")
                .arg(row.at(at));
        return QStringLiteral("Rekod yang sama sudah wujud dalam database.");
    }
    return QStringLiteral("Ditolak oleh database: %1").arg(insert.error().trimmed());
}

QString logText(const PupilImportResult& result, const PupilImportOptions& options)
{
    QString text = QStringLiteral("Impot data murid daripada %1\n").arg(options.sourceName);
    for (const RefusedRow& r : result.refused)
        text += QStringLiteral("Baris %1: %2\n").arg(r.line).arg(r.reason);
    switch (result.outcome) {
    case PupilImportResult::Outcome::Done:
        text += QStringLiteral("Seramai %1 murid telah diimport; %2 baris ditolak.\n")
                    .arg(result.inserted)
                    .arg(result.refused.size());
        break;
    case PupilImportResult::Outcome::Cancelled:
        text += QStringLiteral("Impot dibatalkan; tiada murid diimport.\n");
        break;
    case PupilImportResult::Outcome::Failed:
        text += QStringLiteral("Impot gagal; tiada murid diimport: %1\n").arg(result.error);
        break;
    }
    return text;
}

void writeLog(PupilImportResult& result, const PupilImportOptions& options)
{
    if (options.logPath.isEmpty())
        return;
    SaveFile file(options.logPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(logText(result, options).toUtf8());
        if (file.commit())
            return;
    }
    result.logFailed = true;
    result.logError = file.errorString();
}

} // namespace

PupilImporter::PupilImporter(Tdata& data) : m_data(data) {}

QStringList PupilImporter::columns()
{
    return PupilStore::insertColumns();
}

int PupilImporter::maxLength(const QString& column)
{
    return lengths().value(canonicalColumn(column), 0);
}

QString PupilImporter::mappingProblem(const QList<ImportColumn>& mapping, int fileColumns)
{
    if (mapping.isEmpty())
        return QStringLiteral("Tiada lajur fail dipadankan dengan lajur murid$.");
    QStringList seen;
    for (const ImportColumn& m : mapping) {
        const QString column = canonicalColumn(m.column);
        if (column.isEmpty() || column != m.column)
            return QStringLiteral("Lajur \"%1\" tiada dalam murid$.").arg(m.column);
        if (seen.contains(column))
            return QStringLiteral("Lajur %1 dipadankan lebih daripada sekali.").arg(column);
        seen << column;
        if (m.fileColumn < 0 || m.fileColumn >= fileColumns)
            return QStringLiteral("Lajur fail nombor %1 tiada; fail ini ada %2 lajur.")
                .arg(m.fileColumn + 1)
                .arg(fileColumns);
    }
    return {};
}

QList<ImportColumn> PupilImporter::proposeMapping(const QStringList& headings)
{
    QList<ImportColumn> proposal;
    for (const QString& column : columns())
        for (int i = 0; i < headings.size(); ++i)
            if (PupilFields::columnOfHeading(headings.at(i)) == column) {
                proposal.append({i, column});
                break;
            }
    return proposal;
}

std::optional<QList<ImportColumn>> PupilImporter::parseMapping(const QString& text,
                                                               const QStringList& headings,
                                                               int fileColumns, QString* problem)
{
    QList<ImportColumn> mapping;
    const QStringList pairs = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0) {
            *problem = QStringLiteral("Padanan \"%1\" tidak sah: tulis LAJUR=TAJUK.").arg(pair);
            return std::nullopt;
        }
        QString column = canonicalColumn(pair.left(eq));
        if (column.isEmpty())
            column = PupilFields::columnOfHeading(pair.left(eq));
        const QString source = pair.mid(eq + 1).trimmed();
        if (column.isEmpty()) {
            *problem =
                QStringLiteral("Lajur \"%1\" tiada dalam murid$.").arg(pair.left(eq).trimmed());
            return std::nullopt;
        }
        int index = -1;
        if (source.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const int number = source.mid(1).toInt(&ok);
            if (ok && number >= 1)
                index = number - 1;
        } else {
            index = headingIndex(headings, source);
        }
        if (index < 0) {
            *problem = QStringLiteral("Tajuk lajur \"%1\" tiada dalam fail.").arg(source);
            return std::nullopt;
        }
        mapping.append({index, column});
    }
    if (const QString p = mappingProblem(mapping, fileColumns); !p.isEmpty()) {
        *problem = p;
        return std::nullopt;
    }
    return mapping;
}

QString PupilImporter::summary(const PupilImportResult& result, const QString& logPath)
{
    QString text;
    switch (result.outcome) {
    case PupilImportResult::Outcome::Done:
        text = QStringLiteral("Seramai %1 murid telah diimport.").arg(result.inserted);
        if (!result.refused.isEmpty()) {
            text += QStringLiteral("\n%1 baris ditolak").arg(result.refused.size());
            if (!logPath.isEmpty() && !result.logFailed)
                text += QStringLiteral("; lihat %1").arg(logPath);
            text += QLatin1Char('.');
        }
        break;
    case PupilImportResult::Outcome::Cancelled:
        text = QStringLiteral("Impot dibatalkan; tiada murid diimport.");
        break;
    case PupilImportResult::Outcome::Failed:
        text = QStringLiteral("Transaksi gagal. Tiada murid diimport.\n%1").arg(result.error);
        break;
    }
    if (result.logFailed)
        text +=
            QStringLiteral("\nLog ralat %1 tidak dapat ditulis: %2").arg(logPath, result.logError);
    return text;
}

PupilImportResult PupilImporter::run(const QList<QStringList>& rows,
                                     const QList<ImportColumn>& mapping,
                                     const PupilImportOptions& options,
                                     const ProgressFunction& progress)
{
    PupilImportResult result;
    // A log named over the database is refused before any pupil is written (and no log is).
    if (const QString refused = OutputPath::refusal(options.logPath); !refused.isEmpty()) {
        result.error = refused;
        return result;
    }
    int width = 0;
    for (const QStringList& row : rows)
        width = std::max(width, int(row.size()));
    if (const QString problem = mappingProblem(mapping, width); !problem.isEmpty()) {
        result.error = problem;
        writeLog(result, options);
        return result;
    }

    QStringList columns;
    for (const ImportColumn& m : mapping)
        columns << m.column;

    // The values of every row, and the texts too long for their column refused here: SQLite
    // does not hold a text to its declared length.
    QList<Candidate> candidates;
    for (qsizetype r = std::max(0, options.firstRow); r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        if (std::all_of(row.begin(), row.end(), [](const QString& c) { return c.isEmpty(); }))
            continue; // a blank line of the file is no pupil
        Candidate c;
        c.line = int(r) + 1;
        QString problem; // the first of the row, in the mapping's order
        for (const ImportColumn& m : mapping) {
            QString cell = row.value(m.fileColumn);
            if (cell.isEmpty() || cell == options.nullText) {
                c.values << QString();
                continue;
            }
            if (options.workbookBooleans) {
                if (cell == QLatin1String("TRUE"))
                    cell = options.trueText;
                else if (cell == QLatin1String("FALSE"))
                    cell = options.falseText;
            }
            // A coded column holds the form the profile window offers ("l" -> LELAKI).
            if (const QStringList list = PupilFields::choices(m.column); !list.isEmpty()) {
                if (const std::optional<QString> chosen = PupilFields::choiceOf(m.column, cell))
                    cell = *chosen;
                else if (mustBeChosen(m.column) && problem.isEmpty())
                    problem = QStringLiteral("%1 \"%2\" tiada dalam senarai Profil Murid (%3).")
                                  .arg(PupilFields::caption(m.column), cell,
                                       list.join(QStringLiteral(", ")));
            }
            const int limit = maxLength(m.column);
            if (problem.isEmpty() && limit > 0 && cell.size() > limit)
                problem = QStringLiteral("Teks lajur %1 (%2 aksara) melebihi had %3 aksara.")
                              .arg(m.column)
                              .arg(cell.size())
                              .arg(limit);
            c.values << cell;
        }
        if (!problem.isEmpty())
            result.refused.append({c.line, problem});
        else
            candidates.append(std::move(c));
    }

    const int total = int(candidates.size());
    auto finish = [&](PupilImportResult::Outcome outcome) {
        result.outcome = outcome;
        if (outcome != PupilImportResult::Outcome::Done)
            result.inserted = 0;
        std::stable_sort(result.refused.begin(), result.refused.end(),
                         [](const RefusedRow& a, const RefusedRow& b) { return a.line < b.line; });
        writeLog(result, options);
        return result;
    };

    ScopedTransaction transaction(m_data);
    QString error;
    if (!transaction.begin(&error)) {
        result.error = error;
        return finish(PupilImportResult::Outcome::Failed);
    }
    {
        // The rows of the candidates, as the insert takes them.
        QList<QStringList> values;
        values.reserve(candidates.size());
        for (Candidate& c : candidates)
            values.append(std::move(c.values));
        BulkInsert insert(m_data, PupilStore::table(), columns);
        // Rows [from, from + count) under a savepoint; a range the database refuses is rolled
        // back and halved until the refused rows stand alone. False when the transaction
        // itself failed.
        std::function<bool(qsizetype, qsizetype)> range = [&](qsizetype from, qsizetype count) {
            if (!control(m_data, QStringLiteral("savepoint ") + blockSavepoint, &error))
                return false;
            if (insert.insert(values, from, count)) {
                result.inserted += int(count);
                return control(m_data, QStringLiteral("release savepoint ") + blockSavepoint,
                               &error);
            }
            if (!control(m_data, QStringLiteral("rollback to savepoint ") + blockSavepoint,
                         &error) ||
                !control(m_data, QStringLiteral("release savepoint ") + blockSavepoint, &error))
                return false;
            if (count == 1) {
                result.refused.append(
                    {candidates.at(from).line, refusalReason(insert, values.at(from), columns)});
                return true;
            }
            const qsizetype half = count / 2;
            return range(from, half) && range(from + half, count - half);
        };
        if (progress && !progress(0, total))
            return finish(PupilImportResult::Outcome::Cancelled);
        for (qsizetype from = 0; from < candidates.size(); from += m_blockSize) {
            const qsizetype count = std::min<qsizetype>(m_blockSize, candidates.size() - from);
            if (!range(from, count)) {
                result.error = error;
                return finish(PupilImportResult::Outcome::Failed);
            }
            if (progress && !progress(int(from + count), total))
                return finish(PupilImportResult::Outcome::Cancelled);
        }
    }
    if (!transaction.commit(&error)) {
        result.error = error;
        return finish(PupilImportResult::Outcome::Failed);
    }
    return finish(PupilImportResult::Outcome::Done);
}

} // namespace markora
