#include "testfiles/TestDescriptionTable.h"

namespace markora {

TestDescriptionTable::TestDescriptionTable(Tdata& data, Messenger& messenger, QObject* parent)
    : RecordTable(data, messenger, QStringLiteral("ujian$"), parent)
{
    setColumns({QStringLiteral("NamaUjian"), QStringLiteral("Keterangan")});
    setKeyColumns({QStringLiteral("NamaUjian")});
    setReadOnlyColumns({QStringLiteral("NamaUjian")});
    setOrder({QStringLiteral("NamaUjian")});
}

} // namespace markora
