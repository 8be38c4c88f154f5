#pragma once

#include <array>
#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// The ranking setting: the criteria by which pupils are placed, highest priority first.
struct RankingSetting
{
    static constexpr int criterionCount = 5;
    // Medan1 to Medan5 as stored: a criterion's name, or empty for a position without one.
    std::array<QString, criterionCount> criteria;
    // WajibLulusPMR: the code of the subject every pupil must pass; nullopt for none.
    std::optional<QString> compulsorySubject;
};

// The statements and column names of the ranking setting (kedudukan$), one row made at
// installation. The program changes the criteria and the compulsory subject.
class RankingStore
{
public:
    static QString table() { return QStringLiteral("kedudukan$"); }
    // Medan1 to Medan5 for i = 1 to 5.
    static QString medan(int i) { return QStringLiteral("Medan") + QString::number(i); }
    static QString wajibLulusPmr() { return QStringLiteral("WajibLulusPMR"); }
    static QStringList columns();

    // The setting of the table's first row: a null criterion reads as empty, and no row at
    // all as no criterion and no compulsory subject. nullopt when the table cannot be read
    // (the engine's text in `error`).
    static std::optional<RankingSetting> read(Tdata& data, QString* error = nullptr);
    // Inserts the row (installation).
    static bool insert(Tdata& data, const RankingSetting& setting, QString* error = nullptr);
    // Sets Medan1 to Medan5 of every row; the compulsory subject is left as it is.
    static bool writeCriteria(Tdata& data,
                              const std::array<QString, RankingSetting::criterionCount>& criteria,
                              QString* error = nullptr);
    // Sets WajibLulusPMR of every row: the subject's code, or null for none.
    static bool writeCompulsorySubject(Tdata& data, const std::optional<QString>& code,
                                       QString* error = nullptr);
};

} // namespace markora
