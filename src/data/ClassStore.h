#pragma once

#include "core/Result.h"
#include "core/SqlStatement.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace markora {

class Tdata;

// One class of the register.
struct SchoolClass
{
    QVariant id; // the numbered ID
    QString kod;
    QString nama;
};

// The statements and column names of the class register (kelas$). A Darjah narrows to the
// classes whose code begins with it.
class ClassStore
{
public:
    static QString table() { return QStringLiteral("kelas$"); }
    static QString id() { return QStringLiteral("ID"); }
    static QString kod() { return QStringLiteral("Kod"); }
    static QString nama() { return QStringLiteral("Nama"); }

    // The classes by Kod (of one Darjah when given). When they cannot be read, the Error
    // readFailedMessage() with the engine's text.
    static Result<QList<SchoolClass>> all(Tdata& data, const std::optional<QString>& darjah = {});
    // The codes of those classes, blank codes passed over.
    static Result<QStringList> codes(Tdata& data, const std::optional<QString>& darjah = {});
    // The classes by Kod that have a pupil (only the class `classCode`, or of one Darjah, when
    // given); the ID is not read.
    static Result<QList<SchoolClass>> withPupils(Tdata& data,
                                                 const std::optional<QString>& classCode,
                                                 const std::optional<QString>& darjah);
    static QString readFailedMessage() { return QStringLiteral("Gagal membaca senarai kelas."); }

    // The number of classes; nullopt when it cannot be read.
    static std::optional<qint64> count(Tdata& data, QString* error = nullptr);
    // Inserts a class (its Kod and Nama; the ID is numbered by the engine).
    static SqlResult insert(Tdata& data, const SchoolClass& schoolClass);

    // Pieces of the statements that read a test table beside the registers (see PupilStore).
    // " inner join kelas$ on murid$.Kelas = kelas$.Kod": each pupil's class, which leaves out
    // the pupils whose class is not in the register.
    static QString joinOfPupils();
    // "kelas$.Nama as <alias>".
    static QString nameAs(const QString& alias);
    // The classes (Kod, Nama) that have a pupil with a row in the test table `testTable`, by
    // Kod: a select statement without bound values.
    static QString withRowsInSql(const QString& testTable);
};

} // namespace markora
