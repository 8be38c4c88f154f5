#include "marks/MarkSheetTransfer.h"

#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/Tdata.h"
#include "data/ResultStateStore.h"
#include "data/TestRows.h"
#include "marks/MarkImportCheck.h"
#include "marks/MarksActions.h"
#include "marks/MarkSheet.h"
#include "results/GradingScheme.h"
#include "sheets/SheetReader.h"

#include <QHash>

namespace markora {

namespace {

QString cellAt(const QStringList& row, int column)
{
    return column < row.size() ? row.at(column).trimmed() : QString();
}

} // namespace

MarkSheetTransfer::MarkSheetTransfer(AppServices& services) : m_services(services) {}

bool MarkSheetTransfer::writeSheet(const QString& code, const QString& subjectText,
                                   const QString& path)
{
    const LoginContext& ctx = m_services.context;
    Messenger& messenger = m_services.messenger;
    const TestRows rows(m_services.data, ctx.currentTest);
    BusyCursor busy(m_services.cursor);
    const std::optional<DataSet> pupils = rows.pupilsOfClass(ctx.chosenClass);
    const std::optional<QList<PupilMarks>> marks = rows.rowsOfClass(ctx.chosenClass, {code});
    busy.release();
    if (!pupils || !marks) {
        messenger.error(m_services.data.connectionLost()
                            ? Tdata::lostConnectionMessage()
                            : MarksActions::readFailedMessage(ctx.currentTest));
        return false;
    }
    QHash<qint64, QString> markOf;
    for (const PupilMarks& p : *marks)
        markOf.insert(p.pupilId, p.marks.value(0).toString());

    MarkSheet sheet;
    sheet.school = m_services.data.config().schoolName;
    sheet.test = ctx.currentTest;
    sheet.className = ctx.chosenClass;
    sheet.subject = subjectText;
    for (int r = 0; r < pupils->rowCount(); ++r) {
        const qint64 id = pupils->value(r, QStringLiteral("ID")).toLongLong();
        sheet.lines << MarkSheet::Line{id, pupils->text(r, QStringLiteral("NamaMurid")),
                                       pupils->text(r, QStringLiteral("NoSijilLahir")),
                                       markOf.value(id)};
    }
    if (const std::optional<QString> problem = sheet.write(path)) {
        messenger.error(*problem);
        return false;
    }
    messenger.information(sheetWrittenMessage(path, int(sheet.lines.size())));
    return true;
}

QStringList MarkSheetTransfer::headerFaults(const QList<QStringList>& rows, const QString& test,
                                            const QString& classCode, const QString& code)
{
    QStringList faults;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        // The header stands above the title line.
        for (int c = 0; c < row.size(); ++c)
            if (cellAt(row, c).compare(MarkSheet::titles().first(), Qt::CaseInsensitive) == 0)
                return faults;
        const QString label = cellAt(row, 0);
        const QString value = cellAt(row, 1);
        if (value.isEmpty())
            continue;
        const QString at = QStringLiteral("Baris %1: ").arg(r + 1);
        auto is = [&label](const char* name) {
            return label.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("Ujian") && value.compare(test, Qt::CaseInsensitive) != 0)
            faults << at + QStringLiteral("hamparan ini bagi ujian %1, bukan %2.").arg(value, test);
        else if (is("Kelas") && value.compare(classCode, Qt::CaseInsensitive) != 0)
            faults << at + QStringLiteral("hamparan ini bagi kelas %1, bukan %2.")
                               .arg(value, classCode);
        else if (is("Mata Pelajaran") && value.left(2) != code)
            faults << at + QStringLiteral("hamparan ini bagi mata pelajaran %1, bukan %2.")
                               .arg(value, code);
    }
    return faults;
}

std::optional<MarkSheetTransfer::Filled> MarkSheetTransfer::readFilled(const QString& path,
                                                                       const QString& encoding)
{
    Messenger& messenger = m_services.messenger;
    sheets::SheetReadOptions options;
    options.encoding = encoding;
    sheets::SheetReadResult read = sheets::SheetReader::read(path, options);
    if (!read.ok()) {
        messenger.error(read.message);
        return std::nullopt;
    }
    const std::optional<FilledMarkSheet> lines = FilledMarkSheet::parse(read.sheet->rows);
    if (!lines) {
        messenger.error(noTitleMessage(path));
        return std::nullopt;
    }
    if (lines->lines.isEmpty()) {
        messenger.error(noLinesMessage(path));
        return std::nullopt;
    }
    return Filled{path, read.sheet->encoding, std::move(read.sheet->rows), *lines};
}

std::optional<int> MarkSheetTransfer::importSheet(const QString& code, const Filled& filled)
{
    const LoginContext& ctx = m_services.context;
    Messenger& messenger = m_services.messenger;
    const TestRows table(m_services.data, ctx.currentTest);
    BusyCursor busy(m_services.cursor);
    ScopedTransaction transaction(m_services.data);
    auto readFailed = [&](const QString& message) {
        transaction.rollback();
        busy.release();
        messenger.error(m_services.data.connectionLost() ? Tdata::lostConnectionMessage()
                                                         : message);
        return std::nullopt;
    };
    const std::optional<GradingScheme> scheme = GradingScheme::load(m_services.data);
    if (!scheme)
        return readFailed(QStringLiteral("Gagal membaca senarai mata pelajaran."));
    // The stored marks are read in the transaction that writes, under the table's write
    // lock, so that what is counted as new or changed is what the write replaces.
    if (!transaction.begin() || !table.lockForWriting())
        return readFailed(MarksActions::saveFailedMessage());
    const std::optional<QList<PupilMarks>> rows = table.rowsOfClass(ctx.chosenClass, {code});
    if (!rows)
        return readFailed(MarksActions::readFailedMessage(ctx.currentTest));

    QList<MarkImportCheck::Pupil> pupils;
    QHash<qint64, MarkImportCheck::Stored> stored;
    QHash<qint64, qint64> rowOfPupil;
    for (const PupilMarks& p : *rows) {
        pupils << MarkImportCheck::Pupil{p.pupilId, p.namaMurid};
        stored.insert(p.pupilId, {p.marks.value(0), p.grades.value(0)});
        rowOfPupil.insert(p.pupilId, p.id);
    }
    const MarkImportCheck::Result checked =
        MarkImportCheck::check(filled.sheet, pupils, stored, *scheme, code);
    const QStringList faults =
        headerFaults(filled.rows, ctx.currentTest, ctx.chosenClass, code) + checked.faults;
    if (!faults.isEmpty()) {
        transaction.rollback();
        busy.release();
        messenger.error(refusedMessage(filled.path, int(faults.size())));
        for (const QString& fault : faults)
            messenger.error(fault);
        return std::nullopt;
    }

    QList<RowMarks> write;
    for (const MarkImportCheck::MarkLine& m : checked.marks)
        write << RowMarks{rowOfPupil.value(m.id), {m.mark}, {m.grade}};
    // The write joins the transaction above; nothing is stored until it commits.
    if (!write.isEmpty() &&
        !MarksActions::writeSubject(m_services, code, write, MarkChangeAction::Import))
        return std::nullopt;
    if (!transaction.commit())
        return readFailed(MarksActions::saveFailedMessage());
    busy.release();
    messenger.information(writtenMessage(checked.added, checked.changed, checked.leftEmpty));
    return int(write.size());
}

} // namespace markora
