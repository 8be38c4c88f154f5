/*
 * Implements the state shared by one run of the tool and the base through which command groups
 * reach it. usage() needs only the error stream, while outputAllowed() and the encoding check
 * report through the messenger, which must be set before they are called.
 */
#include "cli/CliSession.h"

#include "core/AppServices.h"
#include "core/OutputPath.h"
#include "sheets/SheetReader.h"

namespace markora {

void printLine(FILE* f, const QString& text)
{
    std::fputs(text.toUtf8().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

CliSession::CliSession(FILE* outStream, FILE* errStream, FILE* inStream)
    : out(outStream), err(errStream), in(inStream), progress(errStream)
{
}
// Defined here, where AppServices is a complete type: the unique_ptr to it cannot be destroyed
// with only the header's forward declaration.
CliSession::~CliSession() = default;

int CliSession::usage(const QString& problem) const
{
    printLine(err, problem);
    printLine(err, QStringLiteral("Cuba: markora-cli help"));
    return CliStatus::UsageError;
}

bool CliSession::outputAllowed(const QString& path)
{
    const QString refused = OutputPath::refusal(path);
    if (!refused.isEmpty())
        messenger->error(refused);
    return refused.isEmpty();
}

// The messenger is copied as a raw pointer, so the session's messenger must exist before the group
// is built and must not be replaced while the group is in use.
CliCommandGroup::CliCommandGroup(CliSession& session)
    : m_session(session), m_out(session.out), m_err(session.err), m_in(session.in),
      m_options(session.options), m_config(session.config), m_data(session.data),
      m_context(session.context), m_messenger(session.messenger.get()), m_cursor(session.cursor),
      m_progress(session.progress)
{
}

// Callers test the optional, not the string: an engaged but empty string means that no --encoding
// was given.
std::optional<QString> CliCommandGroup::textEncodingOption()
{
    const std::optional<QString> given = m_options.option(QStringLiteral("--encoding"));
    if (!given)
        return QString();
    const QString name = sheets::textEncodingName(*given);
    if (name.isEmpty()) {
        m_messenger->error(sheets::unknownEncodingMessage(given->trimmed()));
        return std::nullopt;
    }
    return name;
}

void CliCommandGroup::noteGuessedEncoding(const QString& given, const QString& read)
{
    // Bytes that are not UTF-8 are read as Windows-1252: a guess, which the user may correct.
    if (given.isEmpty() && read == QLatin1String("Windows-1252"))
        printLine(m_out, QStringLiteral("Pengekodan aksara fail ini diteka sebagai Windows-1252; "
                                        "jika teksnya salah, berikan --encoding NAMA (contohnya "
                                        "CP936)."));
}

} // namespace markora
