/*
 * Sets up the data a benchmark starts from and takes its measurements. prepare comes first: it
 * points the Tdata at an engine and runs the installer, after which regroupClasses can rearrange
 * pupils already stored in murid$. Statements that change data here go through exec, which prints
 * a failure and leaves stopping to the caller. The remaining functions reduce run times to a
 * median and read or restart the peak memory through /proc.
 */
#include "BenchDatabase.h"

#include "core/Config.h"
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/Installer.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace markora {

bool BenchDatabase::prepare(Tdata& data, const QString& engine, const QString& sqliteFile,
                            Messenger& messenger)
{
    Config cfg;
    cfg.schoolName = QStringLiteral("SK PENANDA ARAS");
    if (engine == QLatin1String("postgres")) {
        cfg.engine = Engine::Server;
        cfg.serverIp = qEnvironmentVariable("MARKORA_TEST_PG_HOST");
        // Gives 0 when the variable is unset or not a number, so the port check below catches
        // both.
        cfg.port = qEnvironmentVariableIntValue("MARKORA_TEST_PG_PORT");
        cfg.user = qEnvironmentVariable("MARKORA_TEST_PG_USER");
        if (cfg.serverIp.isEmpty() || cfg.port <= 0 || cfg.user.isEmpty()) {
            std::fprintf(stderr, "postgres: MARKORA_TEST_PG_HOST, _PORT and _USER are not set\n");
            return false;
        }
        // A separate Tdata empties the schema, so `data` is configured only once the drop and
        // create have succeeded.
        Tdata admin;
        admin.configure(cfg);
        if (const auto err = admin.open()) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(err->detail));
            return false;
        }
        if (!exec(admin, QStringLiteral("drop schema public cascade")) ||
            !exec(admin, QStringLiteral("create schema public")))
            return false;
    } else {
        cfg.engine = Engine::Embedded;
        cfg.file = sqliteFile;
    }
    data.configure(cfg);
    const QString password = QString::number(QRandomGenerator::system()->generate64(), 36).left(8);
    return Installer::install(
        data, {QStringLiteral("admin1"), QStringLiteral("PENTADBIR"), password, {}}, messenger);
}

bool BenchDatabase::exec(Tdata& data, const QString& sql, const QVariantList& values)
{
    const SqlResult r = SqlStatement::exec(data, sql, values);
    if (!r)
        std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(r.error), qPrintable(sql));
    return r.ok;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper middle value: 1,
// 2, 3, 4 gives 3. No runs give 0.
double BenchDatabase::median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs.empty() ? 0 : runs.at(runs.size() / 2);
}

namespace {

constexpr int kClassSize = 35;
// The letters of the class codes of one Darjah: two characters allow 36 classes.
const QString kClassLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

} // namespace

// The line reads like "VmHWM:  204800 kB": the label's 6 characters are cut, the first word is
// taken, and kB / 1024 gives 200 MB.
double BenchDatabase::peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void BenchDatabase::resetPeakRss()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

bool BenchDatabase::regroupClasses(Tdata& data, int pupils)
{
    const SqlResult ids =
        SqlStatement::select(data, QStringLiteral("select ID, Kelas from murid$ order by ID"));
    if (!ids || ids.rows.rowCount() != pupils)
        return false;
    // Indexed by Darjah 1 to 6, slot 0 staying empty. Each list is in ascending ID order from the
    // query, which the ID ranges below depend on.
    std::vector<std::vector<qint64>> byDarjah(7);
    for (int r = 0; r < ids.rows.rowCount(); ++r) {
        // "3B" gives 3; an empty or non-numeric start gives 0 and is refused.
        const int darjah = ids.rows.value(r, 1).toString().left(1).toInt();
        if (darjah < 1 || darjah > 6)
            return false;
        byDarjah[size_t(darjah)].push_back(ids.rows.value(r, 0).toLongLong());
    }
    const SqlResult existing = SqlStatement::select(data, QStringLiteral("select Kod from kelas$"));
    if (!existing)
        return false;
    QStringList known;
    for (int r = 0; r < existing.rows.rowCount(); ++r)
        known << existing.rows.value(r, 0).toString();

    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    for (int darjah = 1; darjah <= 6; ++darjah) {
        const std::vector<qint64>& of = byDarjah[size_t(darjah)];
        if (of.empty())
            continue;
        // 120 pupils give 3.43, so 3 classes; 10 pupils still give 1. Past 36 classes the codes
        // run out and classes grow beyond 35.
        const int classes = std::clamp(int(std::lround(double(of.size()) / kClassSize)), 1,
                                       int(kClassLetters.size()));
        for (int c = 0; c < classes; ++c) {
            const QString code = QString::number(darjah) + kClassLetters.at(c);
            if (!known.contains(code) &&
                !exec(data, QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                      {code, QStringLiteral("%1 KELAS %2").arg(darjah).arg(c + 1)}))
                return false;
            // An even share of the Darjah's pupils, by ID.
            const size_t first = of.size() * size_t(c) / size_t(classes);
            // 100 pupils in 3 classes give positions 0-32, 33-65 and 66-99. There are never more
            // classes than pupils, so no range is empty.
            const size_t last = of.size() * size_t(c + 1) / size_t(classes) - 1;
            // The ID range may also span pupils of other Darjah; the first-character test keeps
            // them out.
            if (!exec(data,
                      QStringLiteral("update murid$ set Kelas = ? where ID >= ? and "
                                     "ID <= ? and substr(Kelas, 1, 1) = ?"),
                      {code, of[first], of[last], QString::number(darjah)}))
                return false;
        }
    }
    return tx.commit();
}

} // namespace markora
