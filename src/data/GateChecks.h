#pragma once

namespace markora {

// Puts in place the checks of the action gate that read the database (core reads no table
// itself): the results-processed guard over the test tables and the pupils of a class for
// the marks actions. The program, the command-line tool and the tests call it at start-up.
class GateChecks
{
public:
    static void install();
};

} // namespace markora
