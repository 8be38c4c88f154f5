#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

namespace markora {

class Messenger;
class Tdata;

// What the database benchmarks share: a fresh installed database on either engine, a
// statement that says why it failed, and the median of some runs.
class BenchDatabase
{
public:
    // Configures `data` for the engine ("sqlite": the file `sqliteFile`; "postgres": the server
    // of MARKORA_TEST_PG_HOST, _PORT and _USER, whose public schema is emptied first) and
    // installs it with a throwaway Administrator whose password is random and never shown.
    static bool prepare(Tdata& data, const QString& engine, const QString& sqliteFile,
                        Messenger& messenger);
    // Runs a statement; on failure prints the engine's text and the statement.
    static bool exec(Tdata& data, const QString& sql, const QVariantList& values = {});
    static double median(std::vector<double> runs);
};

} // namespace markora
