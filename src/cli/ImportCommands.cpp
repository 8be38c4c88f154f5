/*
 * Imports pupils from a sheet file in one pass: check the arguments, read the file, map its
 * columns, run the importer, then report. Each stage returns early with UsageError or Failure, so
 * the importer runs only after the options, the file and the mapping have been accepted. The
 * sheet's first row serves as headings for the mapping, and the import starts at the row after it.
 */
#include "cli/ImportCommands.h"

#include "core/Progress.h"
#include "importer/PupilImport.h"
#include "sheets/SheetReader.h"

#include <memory>

namespace markora {

int ImportCommands::importPupils()
{
    const QStringList valued = {QStringLiteral("--sheet"), QStringLiteral("--map"),
                                QStringLiteral("--log"), QStringLiteral("--encoding")};
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    const std::optional<QString> map = m_options.option(QStringLiteral("--map"));
    // Exactly one file and a --map are required; the mapping has no default.
    if (positional.size() != 1 || !map)
        return usage(QStringLiteral("Penggunaan: markora-cli --login LOGIN import-pupils "
                                    "FAIL.xlsx|.xls|.csv|.txt [--sheet N] [--encoding NAMA] "
                                    "--map \"NamaMurid=Nama,Kelas=Kelas,...\" [--log error.log]"));
    sheets::SheetReadOptions read;
    const std::optional<QString> encoding = textEncodingOption();
    if (!encoding)
        return Failure;
    read.encoding = *encoding;
    if (const std::optional<QString> sheet = m_options.option(QStringLiteral("--sheet"))) {
        bool ok = false;
        const int number = sheet->toInt(&ok);
        if (!ok || number < 1)
            return usage(QStringLiteral("Nombor helaian tidak sah: %1").arg(*sheet));
        // Sheets are numbered from 1 on the command line and from 0 in the reader: `--sheet 2`
        // sets sheetIndex 1. Without the option the default of SheetReadOptions stays.
        read.sheetIndex = number - 1;
    }
    const std::optional<QString> log = m_options.option(QStringLiteral("--log"));
    // The log path is checked before the sheet is read, so a log naming a file of the database in
    // use stops the command with nothing imported.
    if (log && !outputAllowed(*log))
        return Failure;
    // The file is read whole before anything is written: a file refused changes nothing.
    const QString path = positional.first();
    const sheets::SheetReadResult file = sheets::SheetReader::read(path, read);
    if (!file.ok()) {
        m_messenger->error(file.message);
        return Failure;
    }
    noteGuessedEncoding(read.encoding, file.sheet->encoding);
    // For a sheet without rows value(0) yields an empty list, where at(0) would be out of range;
    // parseMapping() then works with no headings.
    const QStringList headings = file.sheet->rows.value(0);
    QString problem;
    const std::optional<QList<ImportColumn>> mapping =
        PupilImporter::parseMapping(*map, headings, file.sheet->columnCount(), &problem);
    if (!mapping) {
        m_messenger->error(problem);
        return Failure;
    }
    PupilImportOptions options;
    options.firstRow = 1;
    options.workbookBooleans = file.sheet->format != sheets::SheetFormat::Text;
    options.logPath = m_options.option(QStringLiteral("--log")).value_or(QString());
    options.sourceName = path;
    std::unique_ptr<Progress> progress = m_progress.create();
    progress->setStatus(QStringLiteral("Mengimpot data murid..."));
    const PupilImportResult result = PupilImporter(m_data).run(file.sheet->rows, *mapping, options,
                                                               [&progress](int done, int total) {
                                                                   progress->rowDone(done, total);
                                                                   return true;
                                                               });
    // The progress line shares standard error with the refused rows below, so the progress object
    // is destroyed before they are printed.
    progress.reset();
    for (const RefusedRow& r : result.refused)
        printLine(m_err, QStringLiteral("Baris %1: %2").arg(r.line).arg(r.reason));
    const QString summary = PupilImporter::summary(result, options.logPath);
    if (result.outcome != PupilImportResult::Outcome::Done) {
        m_messenger->error(summary);
        return Failure;
    }
    // An import that is Done but whose log failed still ends in Failure, so the exit status shows
    // the log problem.
    if (result.logFailed) {
        m_messenger->error(summary);
        return Failure;
    }
    m_messenger->information(summary);
    return Success;
}

} // namespace markora
