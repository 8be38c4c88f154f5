#pragma once

#include <QString>

namespace markora {

// The school logo beside the program, printed on the full result slips.
class LogoFile
{
public:
    static QString fileName() { return QStringLiteral("logo.bmp"); }
    // logo.bmp in the program's folder.
    static QString path();
    // Puts `source` in place of `target`: only a Windows bitmap that can be read whole, never
    // the target itself, written beside the target and renamed over it so that a failure
    // keeps the old logo. True on success.
    static bool install(const QString& source, const QString& target);
};

} // namespace markora
