#pragma once

#include "data/TestRegistry.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;
class Messenger;

// The test registry and the test tables it names: creating a test file, deleting
// one, and reading the registry. Every table name reaches a statement only through
// TestTableDdl, which refuses a name that breaks the test name rule.
class TestFileStore
{
public:
    using Entry = RegisteredTest;

    // Keterangan of the registry holds at most this many characters.
    static constexpr int maxDescriptionLength = 50;

    TestFileStore(Tdata& data, Messenger& messenger);

    // Creates the test table and registers it, in one transaction that no other test-file
    // routine on any workstation runs beside (TestFileTransaction):
    //   1. a test already registered under the name in upper case is refused;
    //   2. a table of that name left behind (by an earlier version that did not create a
    //      test in one transaction) is dropped;
    //   3. the table is created with the name as typed: ID, IDMurid, then `definitions`;
    //   4. its index on IDMurid;
    //   5. the registry row (name in upper case, description, exam level).
    // A name that the engines keep, or that an index or sequence of the database already
    // has, is refused by the test name rule's message before anything is made. Each failure
    // shows its one error box and leaves nothing behind. True when the test file exists
    // afterwards.
    bool create(const QString& name, const QStringList& definitions, const QString& description,
                ExamLevel examLevel);
    // The same steps inside a transaction the caller has begun and will commit or roll back
    // (both engines take the table, its index and the registry row back with it). False,
    // with nothing done, when no transaction is open.
    bool createInTransaction(const QString& name, const QStringList& definitions,
                             const QString& description, ExamLevel examLevel);

    // Asks "Anda ingin hapuskan ujian NAME?" (OK/Cancel); on OK drops the test table when
    // it is there and deletes the registry row, in one transaction, and reports the
    // deletion. A table or row that is already gone is no failure; a drop or delete that
    // the database refuses is reported and changes nothing. True when the test was deleted.
    bool remove(const QString& name);

    // For tests: called inside the creation's transaction once the table is made, before its
    // index and registration, so that a test can make another workstation try meanwhile.
    void setCreationPause(std::function<void()> pause) { m_creationPause = std::move(pause); }

    // Every registered test, by name.
    std::optional<QList<Entry>> registry();
    // The registered test whose name equals `name` without regard to case.
    std::optional<Entry> find(const QString& name);

    static QString createdMessage() { return QStringLiteral("Berjaya membina fail"); }
    static QString existsMessage()
    {
        return QStringLiteral("Nama ujian telah wujud.\r\nSila pilih nama ujian baru.");
    }
    static QString tableFailedMessage() { return QStringLiteral("Gagal membina fail ujian."); }
    static QString indexFailedMessage() { return QStringLiteral("Gagal membina indeks."); }
    static QString registerFailedMessage()
    {
        return QStringLiteral("Gagal mengemaskini rekod dalaman ujian.");
    }
    static QString nameRuleMessage()
    {
        return QStringLiteral("Nama fail ujian mesti bermula dengan alphabet.");
    }
    static QString nameMissingMessage() { return QStringLiteral("Nama ujian mesti diisi."); }
    static QString deleteQuestion(const QString& name)
    {
        return QStringLiteral("Anda ingin hapuskan ujian ") + name + QLatin1Char('?');
    }
    static QString deletedMessage(const QString& name)
    {
        return QStringLiteral("Ujian ") + name +
               QStringLiteral(" telah dihapuskan daripada database.");
    }
    static QString deleteFailedMessage(const QString& name)
    {
        return QStringLiteral("Gagal menghapuskan ujian ") + name +
               QStringLiteral(" daripada database.\rTiada perubahan dibuat.");
    }

private:
    Tdata& m_data;
    Messenger& m_messenger;
    std::function<void()> m_creationPause;
};

} // namespace markora
