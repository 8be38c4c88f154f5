#include "cli/TerminalProgress.h"

#include <unistd.h>

namespace markora {

TerminalProgress::TerminalProgress(FILE* stream)
    : m_stream(stream), m_terminal(stream && isatty(fileno(stream)) == 1)
{
}

TerminalProgress::~TerminalProgress()
{
    if (m_terminal && m_shown) {
        std::fputc('\n', m_stream);
        std::fflush(m_stream);
    }
}

void TerminalProgress::setStatus(const QString& text)
{
    m_status = text;
    show();
}

void TerminalProgress::setTotalParts(int total)
{
    m_totalParts = total;
    m_partsDone = 0;
    m_percent = 0;
    show();
}

void TerminalProgress::addPart()
{
    ++m_partsDone;
    m_percent = percentDone(m_partsDone, m_totalParts);
    show();
}

void TerminalProgress::setPercent(int percent)
{
    m_percent = qBound(0, percent, 100);
    show();
}

void TerminalProgress::show()
{
    // Only a change is written: a loop reports once per row.
    if (!m_terminal || (m_percent == m_lastPercent && m_status == m_lastStatus))
        return;
    m_lastPercent = m_percent;
    m_lastStatus = m_status;
    const QString line = (m_status.isEmpty() ? QString() : m_status + QLatin1Char(' ')) +
                         QString::number(m_percent) + QLatin1Char('%');
    const int width = int(line.size());
    // Back to the start of the line; spaces clear what a longer line left.
    QString out = QLatin1Char('\r') + line;
    if (m_lastWidth > width)
        out += QString(m_lastWidth - width, QLatin1Char(' '));
    m_lastWidth = width;
    std::fputs(out.toUtf8().constData(), m_stream);
    std::fflush(m_stream);
    m_shown = true;
}

std::unique_ptr<Progress> TerminalProgress::Factory::create()
{
    return std::make_unique<TerminalProgress>(m_stream);
}

} // namespace markora
