#include "cli/SettingsCommands.h"

#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "data/GradeDescriptionStore.h"
#include "data/RankingStore.h"
#include "data/SubjectStore.h"
#include "results/GradeDescriptionTable.h"
#include "results/RankingSettingEditor.h"

#include <algorithm>

namespace markora {

int SettingsCommands::rankingSettings()
{
    const QStringList valued = {QStringLiteral("--set"), QStringLiteral("--compulsory")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    if (!m_options.positional(valued).isEmpty())
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN ranking-settings "
                                    "[--set \"Gred Purata,Peratus Markah\"] "
                                    "[--compulsory KOD|none]"));
    const std::optional<QString> set = m_options.option(QStringLiteral("--set"));
    const std::optional<QString> compulsory = m_options.option(QStringLiteral("--compulsory"));
    std::optional<QString> code;
    if (compulsory && *compulsory != QLatin1String("none")) {
        if (!SqlNames::isSubjectCode(*compulsory))
            return usage(QStringLiteral("Kod mata pelajaran tidak sah: %1").arg(*compulsory));
        code = *compulsory;
    }

    // The setting is read as the window opens over it; one that cannot be read is never
    // written over, not even in part.
    const std::optional<RankingSetting> stored = RankingStore::read(m_data);
    if (!stored) {
        m_messenger->error(RankingSettingEditor::readFailedMessage());
        return Failure;
    }
    const std::optional<QList<Subject>> subjects = SubjectStore::all(m_data);
    if (!subjects) {
        m_messenger->error(QStringLiteral("Gagal membaca senarai mata pelajaran."));
        return Failure;
    }
    RankingSettingEditor editor(*stored, *subjects);

    if (!set && !compulsory) {
        for (int i = 0; i < RankingSetting::criterionCount; ++i)
            printLine(m_out, (QStringLiteral("%1: %2").arg(RankingStore::medan(i + 1),
                                                           stored->criteria[size_t(i)]))
                                 .trimmed());
        printLine(m_out, QStringLiteral("Mata pelajaran wajib lulus: %1")
                             .arg(editor.compulsoryChoices().at(editor.compulsoryIndex())));
        return Success;
    }

    if (set) {
        const QString refused =
            editor.chooseByName(set->split(QLatin1Char(','), Qt::SkipEmptyParts));
        if (!refused.isEmpty())
            return usage(refused);
    }
    if (compulsory) {
        const QString refused = editor.chooseCompulsoryCode(code);
        if (!refused.isEmpty()) {
            m_messenger->error(refused);
            return Failure;
        }
    }
    // The window's OK: stored in one transaction, then the reminder in every case.
    return RankingSettingEditor::store(m_data, editor.setting(), *m_messenger, m_context.loginName)
               ? Success
               : Failure;
}

int SettingsCommands::gradeDescriptions()
{
    const QStringList valued = {QStringLiteral("--set")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    if (!m_options.positional(valued).isEmpty())
        return usage(QStringLiteral(
            "Penggunaan: markora-cli --login LOGIN grade-descriptions [--set GRED=TEKS ...]"));

    QList<QPair<QString, QString>> changes; // grade, description
    for (const QString& item : m_options.values(QStringLiteral("--set"))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString grade = item.left(equals).trimmed().toUpper();
        if (equals < 0 || grade.isEmpty())
            return usage(QStringLiteral("--set memerlukan GRED=TEKS: %1").arg(item));
        for (const auto& change : changes)
            if (change.first == grade)
                return usage(QStringLiteral("Gred %1 diberi lebih daripada sekali.").arg(grade));
        const QString description = item.mid(equals + 1);
        if (const QString refused = GradeDescriptionTable::refusal(description);
            !refused.isEmpty()) {
            m_messenger->error(refused);
            return Failure;
        }
        changes << qMakePair(grade, description);
    }
    if (changes.isEmpty())
        return printGradeDescriptions();

    const ExamLevel level = GradeDescriptionTable::editableLevel;
    const std::optional<QList<GradeDescription>> rows = GradeDescriptionStore::all(m_data, level);
    if (!rows) {
        m_messenger->error(QStringLiteral("Gagal membaca keterangan gred."));
        return Failure;
    }
    for (const auto& change : changes) {
        bool known = false;
        for (const GradeDescription& row : *rows)
            known = known || row.grade == change.first;
        if (!known) {
            m_messenger->error(QStringLiteral("Gred %1 tiada bagi peringkat %2.")
                                   .arg(change.first, examLevelName(level)));
            return Failure;
        }
    }
    bool stored = false;
    {
        ScopedTransaction transaction(m_data);
        stored = transaction.begin();
        for (const auto& change : changes)
            stored = stored && GradeDescriptionStore::setDescription(m_data, change.first, level,
                                                                     change.second);
        stored = stored && transaction.commit();
    }
    if (!stored) {
        m_messenger->error(m_data.connectionLost() ? Tdata::lostConnectionMessage()
                                                   : QStringLiteral("Transaksi gagal."));
        return Failure;
    }
    m_messenger->information(
        QStringLiteral("%1 keterangan gred telah disimpan.").arg(changes.size()));
    return printGradeDescriptions();
}

int SettingsCommands::printGradeDescriptions()
{
    std::optional<QList<GradeDescription>> rows = GradeDescriptionStore::all(m_data);
    if (!rows) {
        m_messenger->error(QStringLiteral("Gagal membaca keterangan gred."));
        return Failure;
    }
    // By exam level, each level in the table's order.
    std::stable_sort(rows->begin(), rows->end(),
                     [](const GradeDescription& a, const GradeDescription& b) {
                         return a.examLevel < b.examLevel;
                     });
    auto line = [](const QString& level, const QString& grade, const QString& display,
                   const QString& description) {
        QString text = QStringLiteral("%1  %2  %3  %4")
                           .arg(level, -14)
                           .arg(grade, -4)
                           .arg(display, -7)
                           .arg(description);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    printLine(m_out, line(QStringLiteral("PERINGKAT"), QStringLiteral("GRED"),
                          QStringLiteral("PAPARAN"), QStringLiteral("KETERANGAN")));
    for (const GradeDescription& row : *rows)
        printLine(m_out,
                  line(examLevelCaption(row.examLevel), row.grade, row.display, row.description));
    return Success;
}

} // namespace markora
