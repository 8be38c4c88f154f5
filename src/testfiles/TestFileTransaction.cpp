#include "testfiles/TestFileTransaction.h"

#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "testfiles/TestTableDdl.h"

namespace markora {

TestFileTransaction::TestFileTransaction(Tdata& data) : m_data(data), m_own(data) {}

bool TestFileTransaction::begin(QString* error)
{
    m_joined = m_data.inTransaction();
    if (!m_joined && !m_own.begin(error))
        return false;
    if (const auto lock = TestTableDdl(m_data.dialect()).lockTestFiles()) {
        const SqlResult r = SqlStatement::exec(m_data, *lock);
        if (!r) {
            if (error)
                *error = r.error;
            m_own.rollback();
            return false;
        }
    }
    return true;
}

bool TestFileTransaction::commit(QString* error)
{
    return m_joined || m_own.commit(error);
}

} // namespace markora
