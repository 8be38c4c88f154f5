#include "testfiles/TestFileStore.h"

#include "core/Messenger.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ResultStateStore.h"
#include "data/TestRegistry.h"
#include "testfiles/TestFileTransaction.h"
#include "testfiles/TestTableDdl.h"

namespace markora {

TestFileStore::TestFileStore(Tdata& data, Messenger& messenger)
    : m_data(data), m_messenger(messenger)
{
}

bool TestFileStore::create(const QString& name, const QStringList& definitions,
                           const QString& description, ExamLevel examLevel)
{
    const TestTableDdl sql(m_data.dialect());
    // Callers check the name first; a name that still breaks the rule never reaches a statement.
    const auto drop = sql.dropTable(name);
    const auto create = sql.createTable(name, definitions);
    const auto index = sql.createIndex(name);
    const auto taken = sql.engineObjectNamed(name);
    if (!drop || !index || !taken || SqlNames::isReservedTestName(name)) {
        m_messenger.error(nameRuleMessage());
        return false;
    }
    if (!create) { // a column definition that is not one of a test table's
        m_messenger.error(tableFailedMessage());
        return false;
    }

    // Rolled back on every return before the commit: a failure leaves nothing behind.
    TestFileTransaction transaction(m_data);
    if (!transaction.begin()) {
        m_messenger.error(tableFailedMessage());
        return false;
    }
    const QString registered = name.toUpper();
    const std::optional<bool> existing = TestRegistry::contains(m_data, registered);
    if (!existing) {
        m_messenger.error(tableFailedMessage());
        return false;
    }
    if (*existing) {
        m_messenger.error(existsMessage());
        return false;
    }
    // An index or sequence of that name (another test's, from an earlier version) would
    // make the creation fail for good.
    const SqlResult sameName = SqlStatement::select(m_data, *taken, {name.toLower()});
    if (!sameName) {
        m_messenger.error(tableFailedMessage());
        return false;
    }
    if (!sameName.rows.isEmpty()) {
        m_messenger.error(nameRuleMessage());
        return false;
    }

    // A table left behind unregistered.
    if (m_data.tableExists(name) && !SqlStatement::exec(m_data, *drop)) {
        m_messenger.error(tableFailedMessage());
        return false;
    }
    if (!SqlStatement::exec(m_data, *create)) {
        m_messenger.error(tableFailedMessage());
        return false;
    }
    if (m_creationPause)
        m_creationPause();
    if (!SqlStatement::exec(m_data, *index)) {
        m_messenger.error(indexFailedMessage());
        return false;
    }
    const bool inserted = TestRegistry::add(m_data, {registered, description, examLevel}) &&
                          ResultStateStore::create(m_data, registered);
    if (!inserted || !transaction.commit()) {
        m_messenger.error(registerFailedMessage());
        return false;
    }
    return true;
}

bool TestFileStore::createInTransaction(const QString& name, const QStringList& definitions,
                                        const QString& description, ExamLevel examLevel)
{
    if (!m_data.inTransaction()) {
        m_messenger.error(tableFailedMessage());
        return false;
    }
    return create(name, definitions, description, examLevel);
}

bool TestFileStore::remove(const QString& name)
{
    if (!m_messenger.confirmOk(deleteQuestion(name)))
        return false;
    // Either part may already be gone; what is there goes, both or neither.
    const auto drop = TestTableDdl(m_data.dialect()).dropTable(name);
    TestFileTransaction transaction(m_data);
    bool ok = transaction.begin();
    if (ok && drop && m_data.tableExists(name))
        ok = bool(SqlStatement::exec(m_data, *drop));
    ok = ok && TestRegistry::remove(m_data, name) && ResultStateStore::remove(m_data, name);
    ok = ok && transaction.commit(); // otherwise rolled back when it leaves scope
    if (!ok) {
        m_messenger.error(deleteFailedMessage(name));
        return false;
    }
    m_messenger.information(deletedMessage(name));
    return true;
}

std::optional<QList<TestFileStore::Entry>> TestFileStore::registry()
{
    return TestRegistry::all(m_data);
}

std::optional<TestFileStore::Entry> TestFileStore::find(const QString& name)
{
    return TestRegistry::find(m_data, name);
}

} // namespace markora
