/*
 * Converts stored text between QVariant and UTF-8 bytes; the result of fromVariant() points into
 * `keep`, which must outlive it and stay unchanged.
 */
#include "core/StoredText.h"

#include <QString>

namespace markora {

StoredText StoredText::fromVariant(const QVariant& value, QByteArray& keep)
{
    if (value.isNull())
        return StoredText();
    keep = value.toString().toUtf8();
    return StoredText(QByteArrayView(keep.constData(), keep.size()));
}

QVariant StoredText::toVariant() const
{
    return isNull() ? QVariant(QMetaType::fromType<QString>())
                    : QVariant(QString::fromUtf8(m_data, m_size));
}

} // namespace markora
