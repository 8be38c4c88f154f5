#include "data/Installer.h"

#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/GradeDescriptionStore.h"
#include "data/PasswordHash.h"
#include "data/RankingStore.h"
#include "data/Schema.h"

#include <QFile>
#include <QFileInfo>

namespace markora {

namespace {

bool hasBlank(const QString& s)
{
    for (QChar c : s)
        if (c.isSpace())
            return true;
    return false;
}

struct GradeRow
{
    ExamLevel level;
    const char* grade;
    const char* description;
};

constexpr GradeRow gradeRows[] = {
    {ExamLevel::SchoolTest, "A", "CEMERLANG"},
    {ExamLevel::SchoolTest, "B", "BAIK"},
    {ExamLevel::SchoolTest, "C", "MEMUASKAN"},
    {ExamLevel::SchoolTest, "D", "MENCAPAI TAHAP MINIMUM"},
    {ExamLevel::SchoolTest, "E", "BELUM MENCAPAI TAHAP MINIMUM"},
    {ExamLevel::SchoolTest, "T", "TIDAK HADIR"},
    {ExamLevel::RealExamination, "A", "CEMERLANG"},
    {ExamLevel::RealExamination, "B", "BAIK"},
    {ExamLevel::RealExamination, "C", "MEMUASKAN"},
    {ExamLevel::RealExamination, "D", "MENCAPAI TAHAP MINIMUM"},
    {ExamLevel::RealExamination, "E", "BELUM MENCAPAI TAHAP MINIMUM"},
    {ExamLevel::RealExamination, "T", "TIDAK HADIR"},
    {ExamLevel::RealExamination, "R", "KEPUTUSAN DITAHAN"},
};

} // namespace

QString Installer::alreadyInstalledMessage()
{
    return QStringLiteral(
        "Database ini telah dipasang: jadual sistem sudah wujud.\rPemasangan tidak dijalankan.");
}

QString Installer::foreignTablesMessage()
{
    return QStringLiteral("Database ini mengandungi jadual lain dan bukan database Markora.\r"
                          "Pemasangan tidak dijalankan.");
}

QString Installer::validate(const Request& r)
{
    if (r.adminLogin.size() < 5 || r.adminLogin.size() > 8 || hasBlank(r.adminLogin))
        return QStringLiteral("Nama login mesti 5 hingga 8 aksara, tanpa ruang kosong.");
    if (r.adminName.trimmed().isEmpty())
        return QStringLiteral("Nama Administrator diperlukan.");
    if (r.password.size() < PasswordHash::minLength ||
        r.password.size() > PasswordHash::maxLength || hasBlank(r.password))
        return QStringLiteral("Kata laluan mesti 5 hingga 8 aksara, tanpa ruang kosong.");
    if (!r.passwordAgain.isNull() && r.passwordAgain != r.password)
        return QStringLiteral("Dua kata laluan yang ditaipkan tidak sama.");
    return {};
}

bool Installer::install(Tdata& data, const Request& request, Messenger& messenger)
{
    if (const QString refusal = validate(request); !refusal.isEmpty()) {
        messenger.error(refusal);
        return false;
    }

    const bool embedded = data.engine() == Engine::Embedded;
    const QString file = data.config().file;
    const bool fileIsNew = embedded && !QFileInfo::exists(file);
    auto removeNewFile = [&] {
        if (fileIsNew) {
            data.close();
            QFile::remove(file);
        }
    };

    if (const auto err = data.open(Tdata::Create::EmbeddedFile)) {
        messenger.error(Tdata::stepMessage(err->step) + QStringLiteral("\r(") + err->detail +
                        QLatin1Char(')'));
        removeNewFile();
        return false;
    }

    if (!Schema::existingFixedTables(data).isEmpty()) {
        messenger.error(alreadyInstalledMessage());
        return false;
    }
    // Another program's database is never set up on top of: only an empty one (or a new
    // file) is.
    if (!data.tables().isEmpty()) {
        messenger.error(foreignTablesMessage());
        return false;
    }

    const QString hash = PasswordHash::hash(request.password);
    if (hash.isEmpty()) {
        messenger.error(QStringLiteral("Gagal menyediakan kata laluan."));
        removeNewFile();
        return false;
    }

    QString error;
    {
        ScopedTransaction tx(data);
        bool ok = tx.begin(&error);
        for (const QString& sql : Schema::createStatements(data)) {
            if (!ok)
                break;
            const SqlResult r = SqlStatement::exec(data, sql);
            ok = r.ok;
            error = r.error;
        }
        ok = ok && Schema::writeVersion(data, &error);
        for (const GradeRow& g : gradeRows) {
            if (!ok)
                break;
            ok = GradeDescriptionStore::insert(data,
                                               {QString::fromLatin1(g.grade), g.level,
                                                QString::fromLatin1(g.grade),
                                                QString::fromUtf8(g.description)},
                                               &error);
        }
        if (ok) {
            RankingSetting ranking;
            ranking.criteria[0] = QStringLiteral("Gred Purata");
            ranking.criteria[1] = QStringLiteral("Peratus Markah");
            ok = RankingStore::insert(data, ranking, &error);
        }
        if (ok) {
            Account admin{request.adminLogin, hash,     request.adminName.trimmed(), 5,
                          QString(),          QString()};
            ok = AccountStore::insert(data, admin, &error);
        }
        if (ok)
            ok = tx.commit(&error);
        if (!ok) {
            tx.rollback();
            messenger.error(QStringLiteral("Pemasangan gagal; tiada perubahan dibuat.\r") + error);
            removeNewFile();
            return false;
        }
    }
    messenger.information(
        QStringLiteral("Pemasangan berjaya.\rAkaun Administrator %1 telah dibina.")
            .arg(request.adminLogin));
    return true;
}

} // namespace markora
