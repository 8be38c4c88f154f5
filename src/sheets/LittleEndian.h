#pragma once

#include <QtEndian>

#include <cstring>

namespace markora::sheets::detail {

// Little-endian values at a position of the bytes of an xls file (the compound container and
// its BIFF records); the caller has checked that the bytes are there.
inline quint16 u16At(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

inline quint32 u32At(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

inline double f64At(const char* p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace markora::sheets::detail
