#include "data/GateChecks.h"

#include "core/ClassPupilsCheck.h"
#include "core/ResultsGuard.h"
#include "data/PupilStore.h"
#include "data/ResultStateStore.h"

namespace markora {

void GateChecks::install()
{
    ResultsGuard::install([](Tdata& data, const QString& testName) {
        return ResultStateStore::read(data, testName);
    });
    ResultsGuard::installChanges(
        [](Tdata& data, qint64 pupil, const QString& login, const QString& reason) {
            return ResultStateStore::markOutOfDateWithPupil(data, pupil, login, reason);
        },
        [](Tdata& data, const QString& classCode, const QString& login, const QString& reason) {
            return ResultStateStore::markOutOfDateWithClass(data, classCode, login, reason);
        });
    ClassPupilsCheck::install([](Tdata& data, const QString& classCode) {
        return PupilStore::countInClass(data, classCode);
    });
}

} // namespace markora
