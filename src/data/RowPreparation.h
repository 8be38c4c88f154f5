#pragma once

#include <optional>
#include <QString>

namespace markora {

class Tdata;

// The rows of a test table made ready for marks entry, and a class's rows deleted, within the
// caller's transaction. The test name passes the name rules of SqlNames or nothing is done.
class RowPreparation
{
public:
    RowPreparation(Tdata& data, const QString& testName);
    bool valid() const { return m_table.has_value(); }

    // The preparation of a class's rows before its marks are entered, run in the caller's
    // transaction: the rows of pupils no longer in murid$ go (in every class), and every
    // pupil of the class without a row gets one with IDMurid and a null GP (no results yet).
    // A pupil keeps his row when he changes class. False when a statement failed (`error`:
    // the engine's text); `changed` is the number of rows deleted and added.
    bool prepareClass(const QString& classCode, QString* error = nullptr,
                      int* changed = nullptr) const;
    // The two statements of prepareClass(), for showing the engine's plan of them: the
    // orphans' delete (no value) and the missing rows' insert (the class code bound).
    struct PrepareStatements
    {
        QString orphans;
        QString missing;
    };
    std::optional<PrepareStatements> prepareStatements() const;
    // Deletes the rows of the pupils of one class: the number deleted, nullopt on failure.
    std::optional<int> deleteClass(const QString& classCode) const;

private:
    Tdata& m_data;
    std::optional<QString> m_table;
};

} // namespace markora
