#include "results/GradeDescriptionTable.h"

#include "core/Messenger.h"

namespace markora {

GradeDescriptionTable::GradeDescriptionTable(Tdata& data, Messenger& messenger, QObject* parent)
    : RecordTable(data, messenger, GradeDescriptionStore::table(), parent)
{
    setColumns(GradeDescriptionStore::columns());
    setKeyColumns({GradeDescriptionStore::gred(), GradeDescriptionStore::peringkat()});
    setReadOnlyColumns({GradeDescriptionStore::gred(), GradeDescriptionStore::peringkat(),
                        GradeDescriptionStore::gredDisplay()});
    setHiddenColumns({GradeDescriptionStore::gred(), GradeDescriptionStore::peringkat()});
    setFilter(GradeDescriptionStore::examLevelFilter(), {examLevelNumber(editableLevel)});
    setOrder({GradeDescriptionStore::gred(), GradeDescriptionStore::peringkat()});
}

QString GradeDescriptionTable::refusal(const QString& description)
{
    return description.size() > descriptionLength ? tooLongMessage() : QString();
}

bool GradeDescriptionTable::isChanged() const
{
    if (!isEditing() || currentRow() < 0)
        return false;
    const QVariant now = value(keterangan());
    const QVariant stored = storedValue(currentRow(), keterangan());
    // No description and an empty one are alike.
    return (now.isNull() ? QString() : now.toString()) !=
           (stored.isNull() ? QString() : stored.toString());
}

bool GradeDescriptionTable::beforePost()
{
    const QVariant v = value(keterangan());
    const QString refused = refusal(v.isNull() ? QString() : v.toString());
    if (!refused.isEmpty()) {
        messenger().error(refused);
        return false;
    }
    return true;
}

} // namespace markora
