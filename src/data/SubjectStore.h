#pragma once

#include "core/Result.h"
#include "core/SqlStatement.h"

#include <array>
#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// One row of the subject register. A bound that is null or not a whole number is blank
// (nullopt); lower[0] to lower[3] are LowerBound1 to LowerBound4.
struct Subject
{
    QString kod;
    QString ringkas;
    QString nama; // MataPelajaran
    QString ambilKira;
    std::array<std::optional<int>, 4> lower;

    // Whether the subject counts in a school test's results (its total, percentage, grade
    // average and positions): only the stored text "YA" exactly does. "TIDAK", any other
    // spelling or case, blanks around the word, or no value leave the subject out.
    bool counts() const { return countsByText(ambilKira); }
    static bool countsByText(const QString& ambilKira) { return ambilKira == QLatin1String("YA"); }
};

// The statements and column names of the subject register (matapelajaran$).
class SubjectStore
{
public:
    static QString table() { return QStringLiteral("matapelajaran$"); }
    static QString kod() { return QStringLiteral("Kod"); }
    static QString ringkas() { return QStringLiteral("Ringkas"); }
    static QString mataPelajaran() { return QStringLiteral("MataPelajaran"); }
    static QString ambilKira() { return QStringLiteral("AmbilKira"); }
    // LowerBound1 to LowerBound4 for i = 1 to 4.
    static QString lowerBound(int i) { return QStringLiteral("LowerBound") + QString::number(i); }
    static QStringList columns();

    // Every subject by Kod; nullopt when the table cannot be read (the engine's text in
    // `error`).
    static std::optional<QList<Subject>> all(Tdata& data, QString* error = nullptr);
    // The codes of every subject by Kod; nullopt when the table cannot be read.
    static std::optional<QStringList> codes(Tdata& data, QString* error = nullptr);
    // MataPelajaran by Kod; when the table cannot be read, the Error readFailedMessage() with
    // the engine's text.
    static Result<QHash<QString, QString>> namesByCode(Tdata& data);
    static QString readFailedMessage()
    {
        return QStringLiteral("Gagal membaca senarai mata pelajaran.");
    }

    // The number of subjects; nullopt when it cannot be read.
    static std::optional<qint64> count(Tdata& data, QString* error = nullptr);
    // Inserts a subject; a blank bound is stored as null.
    static SqlResult insert(Tdata& data, const Subject& subject);
};

} // namespace markora
