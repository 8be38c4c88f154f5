#include "core/ResultsGuard.h"

namespace markora {

namespace {

ResultsGuard::Check& installed()
{
    static ResultsGuard::Check check;
    return check;
}

} // namespace

void ResultsGuard::install(Check check)
{
    installed() = std::move(check);
}

std::optional<bool> ResultsGuard::processed(Tdata& data, const QString& testName)
{
    const Check& check = installed();
    if (!check)
        return std::nullopt;
    return check(data, testName);
}

QString ResultsGuard::notProcessedMessage()
{
    return QStringLiteral("Keputusan ujian tersebut belum diproses.\r\nSila laksanakan Proses "
                          "Keputusan terlebih dahulu.");
}

} // namespace markora
