#pragma once

#include "core/ExamLevel.h"
#include "core/ResultsGuard.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// The statements and column names of the results' states (statuskeputusan$): one row per
// test, by its registered name, made not processed with the test and deleted with it.
// Processing makes a test processed; every change that feeds results makes a processed test
// out of date, in the caller's transaction, through one of the markOutOfDate calls. A test
// without a row (a database of an earlier version) is derived from its rows: any GP null is
// not processed, otherwise processed at a time unknown.
class ResultStateStore
{
public:
    static QString table() { return QStringLiteral("statuskeputusan$"); }
    static QString namaUjian() { return QStringLiteral("NamaUjian"); }
    static QString keadaan() { return QStringLiteral("Keadaan"); }
    static QString diprosesPada() { return QStringLiteral("DiprosesPada"); }
    static QString tidakTerkiniSejak() { return QStringLiteral("TidakTerkiniSejak"); }
    static QString diubahOleh() { return QStringLiteral("DiubahOleh"); }
    static QString sebab() { return QStringLiteral("Sebab"); }
    static constexpr int reasonLength = 60;

    // nullopt when neither the row nor the test's rows can be read (no such test).
    static std::optional<ResultState> read(Tdata& data, const QString& test,
                                           QString* error = nullptr);

    // A new test: not processed (any row left by an earlier test of that name goes).
    static bool create(Tdata& data, const QString& test, QString* error = nullptr);
    static bool remove(Tdata& data, const QString& test, QString* error = nullptr);
    static bool markProcessed(Tdata& data, const QString& test,
                              const QDateTime& when = QDateTime::currentDateTime(),
                              QString* error = nullptr);

    // A processed test becomes out of date since now, by `login`, for `reason`; one that is
    // not processed or already out of date stays as it is (its first change is kept).
    static bool markOutOfDate(Tdata& data, const QString& test, const QString& login,
                              const QString& reason, QString* error = nullptr);
    // The same for every test of that exam level (the ranking setting: level 1).
    static bool markOutOfDateOfLevel(Tdata& data, ExamLevel examLevel, const QString& login,
                                     const QString& reason, QString* error = nullptr);
    // The same for every test whose table has the subject's columns.
    static bool markOutOfDateWithSubject(Tdata& data, const QString& subjectCode,
                                         const QString& login, const QString& reason,
                                         QString* error = nullptr);
    // The same for every test in which the pupil has a row.
    static bool markOutOfDateWithPupil(Tdata& data, qint64 pupilId, const QString& login,
                                       const QString& reason, QString* error = nullptr);
    // The same for every test in which any of the pupils has a row.
    static bool markOutOfDateWithPupils(Tdata& data, const QList<qint64>& pupilIds,
                                        const QString& login, const QString& reason,
                                        QString* error = nullptr);

    // The same for every test in which a pupil of the class has a row.
    static bool markOutOfDateWithClass(Tdata& data, const QString& classCode, const QString& login,
                                       const QString& reason, QString* error = nullptr);

    // Writes the derived state of every registered test that has no row (the upgrade).
    static bool deriveAll(Tdata& data, QString* error = nullptr);

    // The reasons, as the question and the status line say them.
    static QString marksReason() { return QStringLiteral("markah diubah"); }
    static QString gradesReason() { return QStringLiteral("gred diubah"); }
    static QString importReason() { return QStringLiteral("markah diimport"); }
    static QString rowsPreparedReason() { return QStringLiteral("murid ditambah"); }
    static QString rowsDeletedReason() { return QStringLiteral("rekod murid dihapus"); }
    static QString marksDeletedReason() { return QStringLiteral("markah dihapus"); }
    static QString regradeReason() { return QStringLiteral("gred diproses semula"); }
    static QString subjectsAddedReason() { return QStringLiteral("mata pelajaran ditambah"); }
    static QString subjectsRemovedReason() { return QStringLiteral("mata pelajaran dihapus"); }
    static QString subjectChangedReason() { return QStringLiteral("mata pelajaran diubah"); }
    static QString rankingReason() { return QStringLiteral("setting kedudukan diubah"); }

    static QString timeText(const QDateTime& when); // as stored: 2027-01-04 10:15:00
};

} // namespace markora
