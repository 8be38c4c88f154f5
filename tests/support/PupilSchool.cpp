#include "support/PupilSchool.h"

#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "support/TestDatabase.h"

namespace markora::test {

namespace {

// The names of 4A and 4B: the search tests look for "ah" and "ahad" among them.
const QStringList names4A = {"AHAD BIN YUSOF", "BALQIS BINTI OMAR", "CHONG WEI LIANG"};
const QStringList names4B = {"ABU BAKAR BIN SALLEH", "AHMAD FAUZI BIN OMAR", "FARAH AHMAD",
                             "SITI AMINAH"};

bool run(Tdata& data, const QString& sql, QString* error, const QVariantList& values = {})
{
    const SqlResult r = SqlStatement::exec(data, sql, values);
    if (!r && error)
        *error = r.error + QStringLiteral(" [") + sql + QLatin1Char(']');
    return r.ok;
}

bool runAll(Tdata& data, const QStringList& statements, QString* error)
{
    for (const QString& sql : statements)
        if (!run(data, sql, error))
            return false;
    return true;
}

} // namespace

const QStringList& PupilSchool::classCodes()
{
    static const QStringList codes = {"1A", "1B", "2A", "2B", "3C", "4A",
                                      "4B", "5A", "5B", "6A", "6B"};
    return codes;
}

QList<QPair<QString, int>> PupilSchool::pupilCounts()
{
    return {{"1A", 16}, {"1B", 15}, {"2A", 4}, {"2B", 2}, {"3C", 2}, {"4A", 3},
            {"4B", 4},  {"5A", 35}, {"5B", 2}, {"6A", 3}, {"6B", 0}, {"9Z", 2}};
}

bool PupilSchool::addClass(Tdata& data, const QString& code, const QString& name)
{
    return SqlStatement::exec(data, QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                              {code, name})
        .ok;
}

QVariant PupilSchool::addPupil(Tdata& data, const QString& name, const QString& kelas,
                               const QVariant& sijil)
{
    const SqlResult r = SqlStatement::select(
        data,
        QStringLiteral(
            "insert into murid$ (NamaMurid, Kelas, NoSijilLahir) values (?, ?, ?) returning ID"),
        {name, kelas, sijil.isValid() ? sijil : QVariant()});
    if (!r || r.rows.isEmpty())
        return {};
    return r.rows.value(0, QStringLiteral("ID"));
}

bool PupilSchool::fill(Tdata& data, QString* error)
{
    ScopedTransaction t(data);
    if (!t.begin(error))
        return false;
    for (const QString& code : classCodes())
        if (!run(data, QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), error,
                 {code, QStringLiteral("KELAS ") + code}))
            return false;
    for (const auto& [kelas, n] : pupilCounts()) {
        for (int i = 0; i < n; ++i) {
            QString name =
                QStringLiteral("MURID %1 %2").arg(kelas).arg(i + 1, 2, 10, QLatin1Char('0'));
            if (kelas == QLatin1String("4A"))
                name = names4A.at(i);
            else if (kelas == QLatin1String("4B"))
                name = names4B.at(i);
            if (!addPupil(data, name, kelas).isValid()) {
                if (error)
                    *error = QStringLiteral("pupil %1 not added").arg(name);
                return false;
            }
        }
    }
    return t.commit(error);
}

int PupilSchool::count(Tdata& data, const QString& kelas)
{
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select count(*) as n from murid$ where Kelas = ?"), {kelas});
    return r && !r.rows.isEmpty() ? r.rows.value(0, QStringLiteral("n")).toInt() : -1;
}

QString PupilSchool::classOf(Tdata& data, const QVariant& id)
{
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select Kelas from murid$ where ID = ?"), {id});
    return r && !r.rows.isEmpty() ? r.rows.text(0, QStringLiteral("Kelas"))
                                  : QStringLiteral("<none>");
}

QVariant PupilSchool::idOf(Tdata& data, const QString& name)
{
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select ID from murid$ where NamaMurid = ?"), {name});
    return r && r.rows.rowCount() == 1 ? r.rows.value(0, QStringLiteral("ID")) : QVariant();
}

QStringList PupilSchool::pupils(Tdata& data)
{
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select NamaMurid, Kelas, NoSijilLahir from murid$ order by ID"));
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        const QVariant sijil = r.rows.value(i, QStringLiteral("NoSijilLahir"));
        out << r.rows.text(i, QStringLiteral("NamaMurid")) + QLatin1Char('|') +
                   r.rows.text(i, QStringLiteral("Kelas")) + QLatin1Char('|') +
                   (sijil.isNull() ? QStringLiteral("<null>") : sijil.toString());
    }
    return out;
}

QStringList PupilSchool::classes(Tdata& data)
{
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select Kod, Nama from kelas$ order by Kod"));
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        out << r.rows.text(i, QStringLiteral("Kod")) + QLatin1Char('|') +
                   r.rows.text(i, QStringLiteral("Nama"));
    return out;
}

bool PupilSchool::refuseCommitAfter(Tdata& data, const QString& event, QString* error,
                                    const QString& table)
{
    if (event != QLatin1String("update") && event != QLatin1String("delete") &&
        event != QLatin1String("insert"))
        return false;
    if (TestDatabase::isPostgres())
        return runAll(
            data,
            {QStringLiteral("create function tolak_commit() returns trigger language plpgsql as "
                            "$$ begin raise exception 'tolak commit'; end $$"),
             QStringLiteral("create constraint trigger tolak_commit after ") + event +
                 QStringLiteral(" on ") + table +
                 QStringLiteral(" deferrable initially deferred for each row execute "
                                "function tolak_commit()")},
            error);
    // A deferred foreign key that the change breaks: checked only when the work is committed.
    return runAll(data,
                  {QStringLiteral("pragma foreign_keys = on"),
                   QStringLiteral("create table tolak_induk (id integer primary key)"),
                   QStringLiteral("create table tolak_anak (ref integer references tolak_induk "
                                  "(id) deferrable initially deferred)"),
                   QStringLiteral("create trigger tolak_commit after ") + event +
                       QStringLiteral(" on ") + table +
                       QStringLiteral(" begin insert into tolak_anak values (-1); end")},
                  error);
}

bool PupilSchool::refuseStatement(Tdata& data, const QString& event, const QVariant& id,
                                  QString* error, const QString& table)
{
    if (event != QLatin1String("update") && event != QLatin1String("delete") &&
        event != QLatin1String("insert"))
        return false;
    const QString which = id.isValid() ? QString::number(id.toLongLong()) : QString();
    if (TestDatabase::isPostgres()) {
        const QString condition =
            which.isEmpty() ? QStringLiteral("true") : QStringLiteral("old.id = ") + which;
        return runAll(
            data,
            {QStringLiteral(
                 "create function tolak_baris() returns trigger language plpgsql as $$ begin if ") +
                 condition +
                 QStringLiteral(" then raise exception 'tolak baris'; end if; return coalesce(new, "
                                "old); end $$"),
             QStringLiteral("create trigger tolak_baris before ") + event + QStringLiteral(" on ") +
                 table + QStringLiteral(" for each row execute function tolak_baris()")},
            error);
    }
    return run(data,
               QStringLiteral("create trigger tolak_baris before ") + event +
                   QStringLiteral(" on ") + table + QLatin1Char(' ') +
                   (which.isEmpty() ? QString() : QStringLiteral("when old.ID = ") + which) +
                   QStringLiteral(" begin select raise(abort, 'tolak baris'); end"),
               error);
}

bool PupilSchool::logUpdates(Tdata& data, QString* error)
{
    if (!run(data,
             QStringLiteral("create table log_ubah (n ") + data.dialect().autoIncKey() +
                 QStringLiteral(", idmurid integer)"),
             error))
        return false;
    if (TestDatabase::isPostgres())
        return runAll(
            data,
            {QStringLiteral(
                 "create function log_ubah() returns trigger language plpgsql as "
                 "$$ begin insert into log_ubah (idmurid) values (new.id); return new; end $$"),
             QStringLiteral("create trigger log_ubah after update on murid$ for each row execute "
                            "function log_ubah()")},
            error);
    return run(data,
               QStringLiteral("create trigger log_ubah after update on murid$ begin insert into "
                              "log_ubah (idmurid) values (new.ID); end"),
               error);
}

QList<qlonglong> PupilSchool::updateLog(Tdata& data)
{
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select idmurid from log_ubah order by n"));
    QList<qlonglong> ids;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        ids << r.rows.value(i, QStringLiteral("idmurid")).toLongLong();
    return ids;
}

} // namespace markora::test
