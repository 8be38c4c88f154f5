#pragma once

#include <functional>
#include <optional>
#include <QString>

namespace markora {

class Tdata;

// Whether a test's results have been processed, for the action gate's guard: a row whose GP
// is null means not yet. Core does not read test tables itself: the test-table reader
// (GateChecks::install) installs the check when the program or the tool starts.
class ResultsGuard
{
public:
    // nullopt: the name breaks the test name rule or the table cannot be read.
    using Check = std::function<std::optional<bool>(Tdata& data, const QString& testName)>;
    static void install(Check check);

    // nullopt when the check says so, or when none is installed (the guard then refuses).
    static std::optional<bool> processed(Tdata& data, const QString& testName);
    static QString notProcessedMessage();
};

} // namespace markora
