#include "data/Schema.h"

#include "core/SqlNames.h"
#include "core/Tdata.h"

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
    const SqlDialect& dialect = data.dialect();
    QStringList statements;
    for (const Table& t : fixedTables()) {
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
    for (const QString& name : SqlNames::fixedTables())
        if (present.contains(name, Qt::CaseInsensitive))
            found << name;
    return found;
}

} // namespace markora
