#pragma once

#include <functional>
#include <optional>
#include <QString>

namespace markora {

class Tdata;

// The number of pupils of a class, for the gate of the class-wise marks actions: a class
// without pupils ends the action before the test is chosen. Core does not read the pupil
// register itself: GateChecks::install() puts the check in place when the program or the
// tool starts.
class ClassPupilsCheck
{
public:
    // nullopt: the register cannot be read.
    using Check = std::function<std::optional<qint64>(Tdata& data, const QString& classCode)>;
    static void install(Check check);

    // nullopt when the check says so, or when none is installed (the gate then refuses).
    static std::optional<qint64> pupils(Tdata& data, const QString& classCode);
    static QString noPupilsMessage(const QString& classCode)
    {
        return QStringLiteral("Tiada rekod untuk kelas ") + classCode;
    }
    static QString readFailedMessage(const QString& classCode)
    {
        return QStringLiteral("Gagal membaca senarai murid kelas %1.").arg(classCode);
    }
};

} // namespace markora
