#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

namespace markora {

// One text of a test table's subject column (a mark or a grade) as stored: its UTF-8 bytes,
// or null, which is not the same as empty.
class StoredText
{
public:
    StoredText() = default; // null
    explicit StoredText(QByteArrayView bytes) : m_data(bytes.data()), m_size(bytes.size()) {}
    static StoredText fromVariant(const QVariant& value, QByteArray& keep);

    bool isNull() const { return m_size < 0; }
    QByteArrayView bytes() const
    {
        return isNull() ? QByteArrayView() : QByteArrayView(m_data, m_size);
    }
    // A null QVariant, or the text as a QString.
    QVariant toVariant() const;
    friend bool operator==(const StoredText& a, const StoredText& b)
    {
        return a.isNull() == b.isNull() && a.bytes() == b.bytes();
    }

private:
    const char* m_data = nullptr;
    qsizetype m_size = -1;
};

} // namespace markora
