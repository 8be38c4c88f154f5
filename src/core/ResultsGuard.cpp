#include "core/ResultsGuard.h"

namespace markora {

namespace {

ResultsGuard::Check& installed()
{
    static ResultsGuard::Check check;
    return check;
}

ResultsGuard::PupilChange& pupilHook()
{
    static ResultsGuard::PupilChange hook;
    return hook;
}

ResultsGuard::ClassChange& classHook()
{
    static ResultsGuard::ClassChange hook;
    return hook;
}

} // namespace

void ResultsGuard::installChanges(PupilChange pupil, ClassChange wholeClass)
{
    pupilHook() = std::move(pupil);
    classHook() = std::move(wholeClass);
}

bool ResultsGuard::pupilChanged(Tdata& data, qint64 pupilId, const QString& login,
                                const QString& reason)
{
    return !pupilHook() || pupilHook()(data, pupilId, login, reason);
}

bool ResultsGuard::classChanged(Tdata& data, const QString& classCode, const QString& login,
                                const QString& reason)
{
    return !classHook() || classHook()(data, classCode, login, reason);
}

QString ResultState::caption() const
{
    switch (kind) {
    case Kind::NotProcessed:
        return QStringLiteral("Belum diproses");
    case Kind::Processed:
        return processedAt.isValid()
                   ? QStringLiteral("Diproses ") + ResultsGuard::dateTimeText(processedAt)
                   : QStringLiteral("Diproses");
    case Kind::OutOfDate:
        return QStringLiteral("Tidak terkini sejak ") + ResultsGuard::dateTimeText(outOfDateSince);
    }
    return {};
}

QString ResultState::staleQuestion(const QString& testName) const
{
    return QStringLiteral("Keputusan ujian %1 tidak terkini: markah telah diubah selepas "
                          "diproses (oleh %2, %3). Proses semula dahulu?")
        .arg(testName, changedBy, ResultsGuard::dateTimeText(outOfDateSince));
}

void ResultsGuard::install(Check check)
{
    installed() = std::move(check);
}

std::optional<ResultState> ResultsGuard::state(Tdata& data, const QString& testName)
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

QString ResultsGuard::staleFootnote()
{
    return QStringLiteral("KEPUTUSAN BELUM DIPROSES SEMULA");
}

QString ResultsGuard::dateTimeText(const QDateTime& when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace markora
