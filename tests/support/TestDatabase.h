#pragma once

#include "core/Config.h"
#include "core/Tdata.h"

#include <memory>
#include <QTemporaryDir>

namespace markora::test {

// A fresh database for one test on the engine named by MARKORA_TEST_ENGINE ("sqlite", the
// default, or "postgres"). PostgreSQL comes from MARKORA_TEST_PG_HOST, _PORT and _USER with
// the password in PGPASSFILE; its public schema is emptied for every fresh database. When
// postgres is asked for and cannot be reached, every database test fails.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();

    static Engine engine();
    static bool isPostgres() { return engine() == Engine::Server; }
    static QString engineName()
    {
        return isPostgres() ? QStringLiteral("postgres") : QStringLiteral("sqlite");
    }

    // The configuration of this test's database (SQLite: a file in the temporary folder).
    Config config() const;
    // Writes a config.ini for this database into the temporary folder and returns its path.
    QString writeConfigIni(const QString& schoolName = QStringLiteral("SK UJIAN")) const;

    // An empty, open database (no tables).
    bool createEmpty();
    // An open database set up by the installer, with Administrator `adminLogin`.
    bool createInstalled(const QString& adminLogin = QStringLiteral("admin1"),
                         const QString& password = QStringLiteral("Rahsia1"));
    // Empties the database without opening this fixture's connection (for tests that
    // drive the command-line tool or a second connection).
    bool reset();

    // Fixtures that write a test's results rows themselves record them as processing would:
    // each of `tests` whose rows all have a GP is made processed now, the others are left
    // as they are. False when a state cannot be read or written.
    bool recordProcessing(const QStringList& tests);

    Tdata& data() { return *m_data; }
    QString error() const { return m_error; }
    QString tempPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Tdata> m_data;
    QString m_error;
};

} // namespace markora::test
