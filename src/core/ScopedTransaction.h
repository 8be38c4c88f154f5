#pragma once

#include <QString>

namespace markora {

class Tdata;

// One database transaction. It rolls back when it goes out of scope without commit(), so
// every failure path of a caller leaves the database as it was.
class ScopedTransaction
{
public:
    explicit ScopedTransaction(Tdata& data);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    bool begin(QString* error = nullptr);
    // False when the engine did not commit (the work is then rolled back).
    bool commit(QString* error = nullptr);
    void rollback();
    bool active() const { return m_active; }

private:
    Tdata& m_data;
    bool m_active = false;
};

} // namespace markora
