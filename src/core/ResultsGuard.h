#pragma once

#include <functional>
#include <optional>
#include <QDateTime>
#include <QString>

namespace markora {

class Tdata;

// The state of a test's results as a whole (positions in a Darjah depend on every class).
struct ResultState
{
    enum class Kind
    {
        NotProcessed,
        Processed,
        OutOfDate
    };
    Kind kind = Kind::NotProcessed;
    QDateTime processedAt; // invalid when unknown (a database of an earlier version)
    QDateTime outOfDateSince;
    QString changedBy; // the login whose change made the results out of date
    QString reason;    // what made them so, in Malay

    // "Belum diproses", "Diproses 04/01/2027 10:15", "Tidak terkini sejak 04/01/2027 11:02".
    QString caption() const;
    // The question asked before a report prints from results that are out of date.
    QString staleQuestion(const QString& testName) const;
};

// The results-processed guard of the action gate. Core does not read tables itself: the
// data library (GateChecks::install) installs the check when the program or the tool starts.
class ResultsGuard
{
public:
    // nullopt: the name breaks the test name rule or the state cannot be read.
    using Check = std::function<std::optional<ResultState>(Tdata& data, const QString& testName)>;
    static void install(Check check);

    // nullopt when the check says so, or when none is installed (the guard then refuses).
    static std::optional<ResultState> state(Tdata& data, const QString& testName);
    static QString notProcessedMessage();
    // The line every page of a report printed from out-of-date results carries.
    static QString staleFootnote();
    static QString dateTimeText(const QDateTime& when); // 04/01/2027 10:15

    // The libraries below the data library (the pupils) make results out of date through
    // these, in the caller's transaction: the tests in which one pupil, or any pupil of a
    // class, has a row. Installed with the check; without one they change nothing.
    using PupilChange = std::function<bool(Tdata& data, qint64 pupilId, const QString& login,
                                           const QString& reason)>;
    using ClassChange = std::function<bool(Tdata& data, const QString& classCode,
                                           const QString& login, const QString& reason)>;
    static void installChanges(PupilChange pupil, ClassChange wholeClass);
    static bool pupilChanged(Tdata& data, qint64 pupilId, const QString& login,
                             const QString& reason);
    static bool classChanged(Tdata& data, const QString& classCode, const QString& login,
                             const QString& reason);
    static QString pupilMovedReason() { return QStringLiteral("murid bertukar kelas"); }
    static QString pupilDeletedReason() { return QStringLiteral("murid dihapus"); }
};

} // namespace markora
