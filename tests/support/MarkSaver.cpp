#include "support/MarkSaver.h"

#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"

namespace markora::test {

MarkSaver::MarkSaver(const Config& config, const QString& sql, const QVariantList& values)
    : m_thread([this, config, sql, values] {
          Tdata data;
          data.configure(config);
          m_opened = !data.open().has_value();
          m_ready.count_down();
          m_go.wait();
          if (m_opened) {
              ScopedTransaction tx(data);
              m_saved = tx.begin() && SqlStatement::exec(data, sql, values).ok && tx.commit();
          }
          m_done = true;
      })
{
    m_ready.wait();
}

MarkSaver::~MarkSaver()
{
    saved();
}

void MarkSaver::start()
{
    if (!m_started.exchange(true))
        m_go.count_down();
}

bool MarkSaver::saved()
{
    start();
    if (m_thread.joinable())
        m_thread.join();
    return m_saved;
}

} // namespace markora::test
