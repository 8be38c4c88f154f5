#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

namespace markora {

class Messenger;
class Tdata;

// What the database benchmarks share: a fresh installed database on either engine, a
// statement that says why it failed, the median of some runs, a sample school regrouped into
// classes of about 35, and the peak memory of the process.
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

    // The pupils of each Darjah of a sample school of `pupils` regrouped into classes of about
    // 35, the codes after the school's own (1A, 1B, 1C ...) added to kelas$.
    static bool regroupClasses(Tdata& data, int pupils);
    // VmHWM of this process in MB, or -1.
    static double peakRssMb();
    // Lets VmHWM start again from what the process holds now.
    static void resetPeakRss();
};

} // namespace markora
