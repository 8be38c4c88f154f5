#include "data/GateChecks.h"

#include "core/ClassPupilsCheck.h"
#include "core/ResultsGuard.h"
#include "data/TestRows.h"
#include "pupils/PupilStore.h"

namespace markora {

void GateChecks::install()
{
    ResultsGuard::install([](Tdata& data, const QString& testName) {
        return TestRows(data, testName).resultsProcessed();
    });
    ClassPupilsCheck::install([](Tdata& data, const QString& classCode) {
        return PupilStore::countInClass(data, classCode);
    });
}

} // namespace markora
