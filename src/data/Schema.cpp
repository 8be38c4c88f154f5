#include "data/Schema.h"

#include "core/FileCopy.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ResultStateStore.h"

#include <algorithm>
#include <QFile>

namespace markora {

namespace {

using Column = Schema::Column;
using Table = Schema::Table;

QList<Table> buildTables()
{
    const QString text60 = QStringLiteral("text(60)");
    return {
        Table{QStringLiteral("murid$"),
              {
                  {QStringLiteral("ID"), QStringLiteral("AutoInc"), {}},
                  {QStringLiteral("NamaMurid"), QStringLiteral("text(80)"), {}},
                  {QStringLiteral("NoSijilLahir"), QStringLiteral("text(20)"),
                   QStringLiteral("unique")},
                  {QStringLiteral("AngkaGiliran"), QStringLiteral("text(20)"), {}},
                  {QStringLiteral("Kelas"), QStringLiteral("text(4)"), {}},
                  {QStringLiteral("Jantina"), QStringLiteral("text(10)"), {}},
                  {QStringLiteral("Ras"), QStringLiteral("text(10)"), {}},
                  {QStringLiteral("Agama"), QStringLiteral("text(10)"), {}},
                  {QStringLiteral("NamaWaris"), QStringLiteral("text(80)"), {}},
                  {QStringLiteral("Alamat1"), text60, {}},
                  {QStringLiteral("Alamat2"), text60, {}},
                  {QStringLiteral("Poskod"), QStringLiteral("text(10)"), {}},
                  {QStringLiteral("Bandar"), QStringLiteral("text(40)"), {}},
                  {QStringLiteral("Negeri"), QStringLiteral("text(30)"), {}},
                  {QStringLiteral("Telefon"), QStringLiteral("text(20)"), {}},
              },
              {},
              {QStringLiteral("create index MuridKelasIdx on murid$ (Kelas)")}},
        Table{QStringLiteral("kelas$"),
              {
                  {QStringLiteral("ID"), QStringLiteral("AutoInc"), {}},
                  {QStringLiteral("Kod"), QStringLiteral("text(2)"), QStringLiteral("not null")},
                  {QStringLiteral("Nama"), QStringLiteral("text(15)"), {}},
              },
              {},
              {QStringLiteral("create unique index KodIdx on kelas$ (Kod)")}},
        Table{QStringLiteral("matapelajaran$"),
              {
                  {QStringLiteral("Kod"), QStringLiteral("text(2)"), QStringLiteral("primary key")},
                  {QStringLiteral("Ringkas"), QStringLiteral("text(10)"), {}},
                  {QStringLiteral("MataPelajaran"), QStringLiteral("text(30)"), {}},
                  {QStringLiteral("AmbilKira"), QStringLiteral("text(5)"), {}},
                  {QStringLiteral("LowerBound1"), QStringLiteral("Integer"), {}},
                  {QStringLiteral("LowerBound2"), QStringLiteral("Integer"), {}},
                  {QStringLiteral("LowerBound3"), QStringLiteral("Integer"), {}},
                  {QStringLiteral("LowerBound4"), QStringLiteral("Integer"), {}},
              },
              {},
              {}},
        Table{QStringLiteral("pengguna$"),
              {
                  {QStringLiteral("namalogin"), QStringLiteral("text(8)"),
                   QStringLiteral("primary key")},
                  {QStringLiteral("katalaluan"), QStringLiteral("text(255)"), {}},
                  {QStringLiteral("nama"), QStringLiteral("text(60)"), {}},
                  {QStringLiteral("level"), QStringLiteral("Integer"), {}},
                  {QStringLiteral("kelas"), QStringLiteral("text(4)"), {}},
                  {QStringLiteral("tingkatan"), QStringLiteral("text(1)"), {}},
              },
              {},
              {}},
        Table{QStringLiteral("ujian$"),
              {
                  {QStringLiteral("NamaUjian"), QStringLiteral("text(15)"),
                   QStringLiteral("primary key")},
                  {QStringLiteral("Keterangan"), QStringLiteral("text(50)"), {}},
                  {QStringLiteral("Peringkat"), QStringLiteral("Integer"), {}},
              },
              {},
              {}},
        Table{QStringLiteral("keterangangred$"),
              {
                  {QStringLiteral("Gred"), QStringLiteral("text(1)"), QStringLiteral("not null")},
                  {QStringLiteral("Peringkat"), QStringLiteral("Integer"),
                   QStringLiteral("not null")},
                  {QStringLiteral("GredDisplay"), QStringLiteral("text(5)"), {}},
                  {QStringLiteral("Keterangan"), QStringLiteral("text(60)"), {}},
              },
              {QStringLiteral("primary key (Gred, Peringkat)")},
              {}},
        Table{QStringLiteral("kedudukan$"),
              {
                  {QStringLiteral("Medan1"), QStringLiteral("text(30)"), {}},
                  {QStringLiteral("Medan2"), QStringLiteral("text(30)"), {}},
                  {QStringLiteral("Medan3"), QStringLiteral("text(30)"), {}},
                  {QStringLiteral("Medan4"), QStringLiteral("text(30)"), {}},
                  {QStringLiteral("Medan5"), QStringLiteral("text(30)"), {}},
                  {QStringLiteral("WajibLulusPMR"), QStringLiteral("text(2)"), {}},
              },
              {},
              {}},
        Table{QStringLiteral("versiskema$"),
              {
                  {QStringLiteral("Versi"), QStringLiteral("Integer"), QStringLiteral("not null")},
              },
              {},
              {}},
        Table{
            QStringLiteral("statuskeputusan$"),
            {
                {QStringLiteral("NamaUjian"), QStringLiteral("text(15)"),
                 QStringLiteral("primary key")},
                {QStringLiteral("Keadaan"), QStringLiteral("Integer"), QStringLiteral("not null")},
                {QStringLiteral("DiprosesPada"), QStringLiteral("text(19)"), {}},
                {QStringLiteral("TidakTerkiniSejak"), QStringLiteral("text(19)"), {}},
                {QStringLiteral("DiubahOleh"), QStringLiteral("text(8)"), {}},
                {QStringLiteral("Sebab"), QStringLiteral("text(60)"), {}},
            },
            {},
            {}},
        // The trail of every change of a stored mark or grade; the program only adds rows.
        Table{QStringLiteral("sejarahmarkah$"),
              {
                  {QStringLiteral("ID"), QStringLiteral("AutoInc"), {}},
                  {QStringLiteral("Masa"), QStringLiteral("WrittenAt"), {}},
                  {QStringLiteral("NamaLogin"), QStringLiteral("text(8)"), {}},
                  {QStringLiteral("Stesen"), QStringLiteral("text(64)"), {}},
                  {QStringLiteral("NamaUjian"), QStringLiteral("text(15)"), {}},
                  {QStringLiteral("IDMurid"), QStringLiteral("Integer"), {}},
                  {QStringLiteral("KodMP"), QStringLiteral("text(2)"), {}},
                  {QStringLiteral("MarkahLama"), QStringLiteral("text(3)"), {}},
                  {QStringLiteral("GredLama"), QStringLiteral("text(1)"), {}},
                  {QStringLiteral("MarkahBaru"), QStringLiteral("text(3)"), {}},
                  {QStringLiteral("GredBaru"), QStringLiteral("text(1)"), {}},
                  {QStringLiteral("Tindakan"), QStringLiteral("text(12)"), {}},
              },
              {},
              {}},
    };
}

} // namespace

const QList<Schema::Table>& Schema::fixedTables()
{
    static const QList<Table> tables = buildTables();
    return tables;
}

QStringList Schema::createStatements(const Tdata& data)
{
    QStringList statements;
    for (const Table& t : fixedTables())
        statements << createStatements(data, t);
    return statements;
}

QStringList Schema::createStatements(const Tdata& data, const Table& t)
{
    const SqlDialect& dialect = data.dialect();
    QStringList statements;
    {
        QStringList parts;
        for (const Column& c : t.columns) {
            QString def = c.name + QLatin1Char(' ') + dialect.columnType(c.type);
            if (!c.constraint.isEmpty())
                def += QLatin1Char(' ') + c.constraint;
            parts << def;
        }
        parts << t.tableConstraints;
        statements << QStringLiteral("create table ") + t.name + QStringLiteral(" (") +
                          parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        statements << t.indexes;
    }
    return statements;
}

QStringList Schema::existingFixedTables(const Tdata& data)
{
    const QStringList present = data.tables();
    QStringList found;
    for (const Table& t : fixedTables())
        if (present.contains(t.name, Qt::CaseInsensitive))
            found << t.name;
    return found;
}

std::optional<int> Schema::version(Tdata& data, QString* error)
{
    if (!data.tables().contains(versionTable(), Qt::CaseInsensitive))
        return 1;
    const SqlResult r = SqlStatement::select(data, QStringLiteral("select max(") + versionColumn() +
                                                       QStringLiteral(") from ") + versionTable());
    if (!r) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    const QVariant v = r.rows.rowCount() > 0 ? r.rows.value(0, 0) : QVariant();
    // A version table without a row was left by no release; it is taken as the first.
    return v.isNull() ? 1 : v.toInt();
}

bool Schema::writeVersion(Tdata& data, QString* error)
{
    SqlResult r = SqlStatement::exec(data, QStringLiteral("delete from ") + versionTable());
    if (r)
        r = SqlStatement::exec(data,
                               QStringLiteral("insert into ") + versionTable() +
                                   QStringLiteral(" (") + versionColumn() +
                                   QStringLiteral(") values (?)"),
                               {currentVersion()});
    if (!r && error)
        *error = r.error;
    return r.ok;
}

QString Schema::copyBeforeUpgrade(const QString& databaseFile, int fromVersion)
{
    return databaseFile + QStringLiteral(".v") + QString::number(fromVersion) +
           QStringLiteral(".bak");
}

QString Schema::newerVersionMessage(int version)
{
    return QStringLiteral("Database ini daripada versi Markora yang lebih baharu (versi skema %1; "
                          "program ini hingga versi %2).\rSila gunakan Markora yang terkini.")
        .arg(version)
        .arg(currentVersion());
}

namespace {

// What an upgrade has to do, read inside its transaction.
struct Missing
{
    QList<const Schema::Table*> tables;
    QStringList columns; // complete "alter table ... add column ..." statements
    bool empty() const { return tables.isEmpty() && columns.isEmpty(); }
};

Missing missingParts(Tdata& data)
{
    Missing m;
    const QStringList present = data.tables();
    for (const Schema::Table& t : Schema::fixedTables()) {
        if (!present.contains(t.name, Qt::CaseInsensitive)) {
            m.tables << &t;
            continue;
        }
        const QStringList columns = data.columnNames(t.name);
        for (const Schema::Column& c : t.columns) {
            if (columns.contains(c.name, Qt::CaseInsensitive))
                continue;
            // A column added later takes no key or uniqueness: old rows have no value for it.
            QString def = c.name + QLatin1Char(' ') + data.dialect().columnType(c.type);
            if (c.constraint == QLatin1String("not null"))
                def += QStringLiteral(" default 0 not null");
            m.columns << QStringLiteral("alter table ") + t.name + QStringLiteral(" add column ") +
                             def;
        }
    }
    return m;
}

} // namespace

Schema::Upgrade Schema::upgrade(Tdata& data)
{
    Upgrade result;
    QString error;
    const auto failed = [&](const QString& why) {
        result.ok = false;
        result.message = QStringLiteral("Gagal mengemas kini struktur database ke versi %1.")
                             .arg(currentVersion());
        if (!why.isEmpty())
            result.message += QStringLiteral("\r") + why;
        return result;
    };
    std::optional<int> found = version(data, &error);
    if (!found)
        return failed(error);
    result.fromVersion = *found;
    if (*found > currentVersion()) {
        result.message = newerVersionMessage(*found);
        return result;
    }
    if (*found == currentVersion() && missingParts(data).empty()) {
        result.ok = true;
        return result;
    }

    ScopedTransaction transaction(data);
    if (!transaction.begin(&error))
        return failed(error);
    // One workstation upgrades; another that logs in at the same time waits for it and then
    // finds nothing left to do. SQLite's write transaction already holds the write lock.
    if (data.engine() == Engine::Server) {
        const SqlResult locked =
            SqlStatement::select(data, QStringLiteral("select pg_catalog.pg_advisory_xact_lock(?)"),
                                 {qint64(0x4d61726b536b656d)});
        if (!locked)
            return failed(locked.error);
        found = version(data, &error);
        if (!found)
            return failed(error);
        result.fromVersion = *found;
        if (*found > currentVersion()) {
            result.message = newerVersionMessage(*found);
            return result;
        }
    }
    const Missing missing = missingParts(data);
    if (*found == currentVersion() && missing.empty()) {
        result.ok = true;
        return result;
    }
    // The file as it was, taken while the write lock keeps every other writer out.
    if (data.engine() == Engine::Embedded) {
        result.copy = copyBeforeUpgrade(data.config().file, *found);
        if (copyFile(data.config().file, result.copy) != 0)
            return failed(QStringLiteral("Gagal menyimpan salinan %1.").arg(result.copy));
        // The pupils' data: readable by its owner only, as the restore keeps its copy.
        QFile::setPermissions(result.copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    const bool statesMissing =
        std::any_of(missing.tables.begin(), missing.tables.end(),
                    [](const Table* t) { return t->name == ResultStateStore::table(); });
    for (const Table* t : missing.tables)
        for (const QString& sql : createStatements(data, *t))
            if (const SqlResult r = SqlStatement::exec(data, sql); !r)
                return failed(r.error);
    for (const QString& sql : missing.columns)
        if (const SqlResult r = SqlStatement::exec(data, sql); !r)
            return failed(r.error);
    if (statesMissing && !ResultStateStore::deriveAll(data, &error))
        return failed(error);
    if (!writeVersion(data, &error) || !transaction.commit(&error))
        return failed(error);
    result.ok = true;
    result.upgraded = true;
    return result;
}

} // namespace markora
