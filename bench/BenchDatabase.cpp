#include "BenchDatabase.h"

#include "core/Config.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/Installer.h"

#include <QRandomGenerator>

#include <algorithm>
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
        cfg.port = qEnvironmentVariableIntValue("MARKORA_TEST_PG_PORT");
        cfg.user = qEnvironmentVariable("MARKORA_TEST_PG_USER");
        if (cfg.serverIp.isEmpty() || cfg.port <= 0 || cfg.user.isEmpty()) {
            std::fprintf(stderr, "postgres: MARKORA_TEST_PG_HOST, _PORT and _USER are not set\n");
            return false;
        }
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

double BenchDatabase::median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs.empty() ? 0 : runs.at(runs.size() / 2);
}

} // namespace markora
