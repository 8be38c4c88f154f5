#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace markora {
class Tdata;
}

namespace markora::test {

// A small school for the pupil tests, and ways to make the engine refuse work at a chosen
// moment, written the same way for both engines.
class PupilSchool
{
public:
    // Classes 1A 1B 2A 2B 3C 4A 4B 5A 5B 6A 6B, named "KELAS " + code.
    static const QStringList& classCodes();
    // Pupils per class: 1A 16, 1B 15, 2A 4, 2B 2, 3C 2, 4A 3, 4B 4, 5A 35, 5B 2, 6A 3, 6B 0,
    // and 2 in 9Z, a class that has no class row. Names "MURID <class> <nn>", except 4A and
    // 4B, whose names the search tests use (see the .cpp).
    static QList<QPair<QString, int>> pupilCounts();
    static bool fill(Tdata& data, QString* error);

    static bool addClass(Tdata& data, const QString& code, const QString& name);
    // The new pupil's ID, or an invalid QVariant.
    static QVariant addPupil(Tdata& data, const QString& name, const QString& kelas,
                             const QVariant& sijil = {});

    static int count(Tdata& data, const QString& kelas);
    static QString classOf(Tdata& data, const QVariant& id);
    static QVariant idOf(Tdata& data, const QString& name);
    // Every pupil as "name|kelas|sijil" (NULL as <null>), by ID.
    static QStringList pupils(Tdata& data);
    // Every class as "Kod|Nama", by code.
    static QStringList classes(Tdata& data);

    // The next commit after a change of the given kind ("insert", "update" or "delete") on
    // `table` (murid$ unless given, as the statement names it) is refused by the engine (the
    // statement itself goes through).
    static bool refuseCommitAfter(Tdata& data, const QString& event, QString* error,
                                  const QString& table = QStringLiteral("murid$"));
    // Statements of the given kind on `table` fail: on every row (id invalid) or on the row
    // with that ID only.
    static bool refuseStatement(Tdata& data, const QString& event, const QVariant& id,
                                QString* error, const QString& table = QStringLiteral("murid$"));
    // Every updated murid$ row is logged; updateLog() gives the IDs in the order written.
    static bool logUpdates(Tdata& data, QString* error);
    static QList<qlonglong> updateLog(Tdata& data);
};

} // namespace markora::test
