#pragma once

#include "core/ExamLevel.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// One row of the grade descriptions: how the grade `grade` of the exam level `examLevel`
// is printed on a result slip.
struct GradeDescription
{
    QString grade;                      // Gred: the code a test table's grade column holds
    std::optional<ExamLevel> examLevel; // Peringkat; none when it is neither 1 nor 2
    QString display;                    // GredDisplay: the grade as printed
    QString description;                // Keterangan
};

// The statements and column names of the grade descriptions (keterangangred$), one row per
// exam level and grade code, keyed by (Gred, Peringkat). Rows are made at installation; the
// program changes only their descriptions.
class GradeDescriptionStore
{
public:
    static QString table() { return QStringLiteral("keterangangred$"); }
    static QString gred() { return QStringLiteral("Gred"); }
    static QString peringkat() { return QStringLiteral("Peringkat"); }
    static QString gredDisplay() { return QStringLiteral("GredDisplay"); }
    static QString keterangan() { return QStringLiteral("Keterangan"); }
    static QStringList columns();
    // The width of Keterangan: a longer description is not stored.
    static constexpr int descriptionLength = 60;
    // The condition that keeps the rows of one exam level, its value bound.
    static QString examLevelFilter() { return peringkat() + QStringLiteral(" = ?"); }

    // The rows (of one exam level when given) by Gred and Peringkat, the table's key; nullopt
    // when they cannot be read (the engine's text in `error`).
    static std::optional<QList<GradeDescription>>
    all(Tdata& data, const std::optional<ExamLevel>& examLevel = {}, QString* error = nullptr);
    static bool insert(Tdata& data, const GradeDescription& row, QString* error = nullptr);
    // Sets Keterangan of the one row of `grade` and `examLevel`. False when it could not be
    // written or there is no such row.
    static bool setDescription(Tdata& data, const QString& grade, ExamLevel examLevel,
                               const QString& description, QString* error = nullptr);
};

} // namespace markora
