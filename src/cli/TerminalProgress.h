#pragma once

#include "core/Progress.h"

#include <cstdio>
#include <QString>

namespace markora {

// The progress of a long loop on a terminal: the status and the percentage as one line of
// standard error, rewritten in place as they change and ended when the loop ends. When the
// stream is not a terminal (a pipe, a file, a test) nothing is written.
class TerminalProgress : public Progress
{
public:
    explicit TerminalProgress(FILE* stream);
    ~TerminalProgress() override;

    void setStatus(const QString& text) override;
    void setTotalParts(int total) override;
    void addPart() override;
    void setPercent(int percent) override;

    // Makes TerminalProgress objects on one stream.
    class Factory : public ProgressFactory
    {
    public:
        explicit Factory(FILE* stream) : m_stream(stream) {}
        std::unique_ptr<Progress> create() override;

    private:
        FILE* m_stream;
    };

private:
    void show();

    FILE* m_stream;
    bool m_terminal;
    bool m_shown = false;
    QString m_status;
    int m_percent = 0;
    int m_totalParts = 0;
    int m_partsDone = 0;
    int m_lastWidth = 0;
    int m_lastPercent = -1;
    QString m_lastStatus;
};

} // namespace markora
