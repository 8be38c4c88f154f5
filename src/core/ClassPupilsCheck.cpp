#include "core/ClassPupilsCheck.h"

namespace markora {

namespace {

ClassPupilsCheck::Check& installed()
{
    static ClassPupilsCheck::Check check;
    return check;
}

} // namespace

void ClassPupilsCheck::install(Check check)
{
    installed() = std::move(check);
}

std::optional<qint64> ClassPupilsCheck::pupils(Tdata& data, const QString& classCode)
{
    const Check& check = installed();
    if (!check)
        return std::nullopt;
    return check(data, classCode);
}

} // namespace markora
