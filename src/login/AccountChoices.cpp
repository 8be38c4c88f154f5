#include "login/AccountChoices.h"

#include "data/ClassStore.h"

namespace markora {

QStringList AccountChoices::levels()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
}

QString AccountChoices::levelLegend()
{
    return QStringLiteral(
        "1 - SEMUA ORANG\r2 - GURU KELAS\r3 - PENYELIA DARJAH\r4 - SU PEPERIKSAAN");
}

std::optional<QStringList> AccountChoices::classCodes(Tdata& data, QString* error)
{
    const Result<QStringList> codes = ClassStore::codes(data);
    if (!codes) {
        if (error)
            *error = codes.error().detail;
        return std::nullopt;
    }
    return *codes;
}

QStringList AccountChoices::darjahList(const QStringList& classCodes)
{
    QStringList darjah;
    for (const QString& code : classCodes) {
        const QString trimmed = code.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString first = trimmed.left(1);
        if (!darjah.contains(first))
            darjah << first;
    }
    return darjah;
}

} // namespace markora
