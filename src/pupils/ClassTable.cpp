#include "pupils/ClassTable.h"

#include "core/Messenger.h"
#include "data/ClassStore.h"

namespace markora {

namespace {
const QString kId = ClassStore::id();
const QString kKod = ClassStore::kod();
const QString kNama = ClassStore::nama();

QString rawText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}
} // namespace

ClassTable::ClassTable(Tdata& data, Messenger& messenger, QObject* parent)
    : RecordTable(data, messenger, ClassStore::table(), parent)
{
    setColumns({kId, kKod, kNama});
    setKeyColumns({kId});
    setReadOnlyColumns({kId});
    setHiddenColumns({kId});
    setOrder({kKod});
}

QString ClassTable::postFailedMessage()
{
    return QStringLiteral("Gagal menulis ke fail. Sila pastikan bahawa \r\nkod kelas yang "
                          "ditaipkan belum ada dalam database.");
}

QString ClassTable::refusal(const QString& code, const QString& name)
{
    if (code.contains(QLatin1Char(' ')))
        return QStringLiteral("Kod kelas tidak boleh ada space.");
    if (code.isEmpty() || !QStringLiteral("123456").contains(code.at(0)))
        return QStringLiteral("Kod kelas bermula dengan angka 1-6.");
    if (code.size() != codeLength)
        return QStringLiteral("Saiz minima kod kelas ialah 2.");
    if (name.trimmed().isEmpty())
        return QStringLiteral("Sila taipkan nama kelas.");
    return {};
}

bool ClassTable::beforePost()
{
    // The blanks around the code go first, whatever the other rules decide.
    const QString typed = rawText(value(kKod));
    const QString code = typed.trimmed();
    if (code != typed || value(kKod).isNull())
        setValue(kKod, code);

    const QString refused = refusal(code, rawText(value(kNama)));
    if (!refused.isEmpty()) {
        messenger().error(refused);
        return false;
    }
    return true;
}

void ClassTable::onPostError(const QString&)
{
    // The engine's text is not shown; a code that is taken is the cause the user can mend.
    messenger().error(postFailedMessage());
}

} // namespace markora
