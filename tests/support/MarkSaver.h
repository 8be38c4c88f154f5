#pragma once

#include "core/Config.h"

#include <atomic>
#include <latch>
#include <QString>
#include <QVariantList>
#include <thread>

namespace markora::test {

// Another workstation changing a test table, on a connection and a thread of its own: it
// connects at once and runs its one statement, in a transaction of its own, when start() is
// called.
class MarkSaver
{
public:
    MarkSaver(const Config& config, const QString& sql, const QVariantList& values);
    ~MarkSaver();
    MarkSaver(const MarkSaver&) = delete;
    MarkSaver& operator=(const MarkSaver&) = delete;

    bool opened() const { return m_opened; }
    void start();
    // Whether the statement has run and its transaction ended (committed or not).
    bool done() const { return m_done; }
    // Waits for the statement: whether it was committed.
    bool saved();

private:
    std::latch m_ready{1};
    std::latch m_go{1};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_done{false};
    bool m_opened = false;
    bool m_saved = false;
    std::thread m_thread; // last
};

} // namespace markora::test
