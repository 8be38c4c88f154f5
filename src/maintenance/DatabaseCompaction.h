#pragma once

#include <QString>

namespace markora {

class Tdata;

// Compacts every table of the open database once this client has it to itself (the
// exclusive claim of DatabaseClaim): PostgreSQL VACUUM FULL of each table of the schema
// public and ANALYZE, SQLite VACUUM of the whole file. Statements run outside any
// transaction. The client's own claim is as it was afterwards.
class DatabaseCompaction
{
public:
    struct Result
    {
        enum class Outcome
        {
            Done,
            Refused, // another client holds the database
            Failed
        } outcome = Outcome::Failed;
        int tables = 0; // the tables compacted (Done)
        QString detail; // the engine's words (Failed)
    };

    static Result run(Tdata& data);
};

} // namespace markora
