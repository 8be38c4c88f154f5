#pragma once

#include "core/DataSet.h"
#include "core/Result.h"
#include "core/ResultListOrder.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class SqlDialect;
class Tdata;

// Per class and value of a per-pupil count, the number of pupils.
struct DistributionCount
{
    QString kelas;
    std::optional<qint64> value; // none when a result column of the sum is empty
    qint64 bil = 0;
    bool operator==(const DistributionCount&) const = default;
};

// Per class and gender, the pupils who passed every subject with A, who passed every subject,
// and all of them.
struct GenderOverall
{
    QString kelas;
    std::optional<QString> jantina; // none: no gender recorded
    std::optional<qint64> bilSemuaA;
    std::optional<qint64> bilSemuaLulus;
    qint64 bilangan = 0;
    bool operator==(const GenderOverall&) const = default;
};

// Per failed subject and class, the pupils who failed that subject only.
struct SingleFailureCount
{
    QString namaKelas;
    QString kodMPel;
    QString mataPelajaran;
    qint64 bilangan = 0;
    bool operator==(const SingleFailureCount&) const = default;
};

// One pupil who failed exactly one subject.
struct SingleFailurePupil
{
    QString namaKelas;
    QString kodMPel;
    QString mataPelajaran;
    QString namaMurid;
    bool operator==(const SingleFailurePupil&) const = default;
};

// Per class code and grade of one subject, the number of pupils.
struct ClassGradeCount
{
    QString kelas;
    std::optional<QString> gred; // none: no grade written
    qint64 bil = 0;
    bool operator==(const ClassGradeCount&) const = default;
};

// The reads of the prints over one test table and the pupil, class and subject tables: the
// only place their statements are written. Every class code is bound (one value each, in the
// order given); the test table's name comes from the test name rule, the subject columns'
// from the subject code rule and the summed result columns from the fixed list of result
// columns. A read that fails, a name that breaks a rule included, is a failure with
// readFailedMessage() (or the lost connection's message), never an empty list.
class ReportQueries
{
public:
    static QString readFailedMessage() { return QStringLiteral("Gagal membaca data."); }

    // Per class and value of the sum of `valueColumns` (result columns), the number of
    // pupils with a row in the test; groups without a pupil name are left out.
    static Result<QList<DistributionCount>> distributionCounts(Tdata& data, const QString& testName,
                                                               const QStringList& valueColumns,
                                                               const QStringList& classes);
    // Every distinct value of that sum over the whole test (all classes), highest first.
    static Result<QList<std::optional<qint64>>>
    distributionValues(Tdata& data, const QString& testName, const QStringList& valueColumns);

    // By class, then gender (no gender recorded last).
    static Result<QList<GenderOverall>> genderOverall(Tdata& data, const QString& testName,
                                                      const QStringList& classes);
    // By subject code, then class name. A pupil whose class or failed subject is not
    // registered is not counted.
    static Result<QList<SingleFailureCount>>
    singleFailureCounts(Tdata& data, const QString& testName, const QStringList& classes);
    // By subject code, class name, pupil name and ID.
    static Result<QList<SingleFailurePupil>>
    singleFailurePupils(Tdata& data, const QString& testName, const QStringList& classes);
    // Per class and grade of the subject `code`, in no particular order.
    static Result<QList<ClassGradeCount>> classGradeCounts(Tdata& data, const QString& testName,
                                                           const QString& code,
                                                           const QStringList& classes);

    // The pupils' rows as the templates read them by field name: Kelas, Jantina and every
    // column of the test table, per pupil.
    static Result<DataSet> pupilTestRows(Tdata& data, const QString& testName,
                                         const QStringList& classes);
    // Every column of the pupil table and the test table's IDMurid, result columns and
    // subject columns, in `order` (none: the database's order).
    static Result<DataSet> resultListRows(Tdata& data, const QString& testName,
                                          const QStringList& classes, const ResultListOrder& order);

    // The statements themselves, for `classCount` bound class codes; nullopt for a name that
    // breaks its rule.
    static std::optional<QString> distributionCountsSql(const SqlDialect& dialect,
                                                        const QString& testName,
                                                        const QStringList& valueColumns,
                                                        int classCount);
    static std::optional<QString> distributionValuesSql(const SqlDialect& dialect,
                                                        const QString& testName,
                                                        const QStringList& valueColumns);
    static std::optional<QString> genderOverallSql(const SqlDialect& dialect,
                                                   const QString& testName, int classCount);
    static std::optional<QString> pupilTestRowsSql(const SqlDialect& dialect,
                                                   const QString& testName, int classCount);
    static std::optional<QString> singleFailureCountsSql(const SqlDialect& dialect,
                                                         const QString& testName, int classCount);
    static std::optional<QString> singleFailurePupilsSql(const SqlDialect& dialect,
                                                         const QString& testName, int classCount);
    static std::optional<QString> classGradeCountsSql(const SqlDialect& dialect,
                                                      const QString& testName, const QString& code,
                                                      int classCount);
    // Needs the test table's subject columns, read from the database (nullopt when that fails).
    static std::optional<QString> resultListSql(Tdata& data, const QString& testName,
                                                int classCount, const ResultListOrder& order);
};

} // namespace markora
