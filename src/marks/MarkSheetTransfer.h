#pragma once

#include "marks/MarkSheet.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

struct AppServices;

// The fill-in sheets of the chosen class (login context: the current test and the chosen
// class), after the gate of entry by subject and the class's row preparation. Every message
// goes through the services' messenger.
class MarkSheetTransfer
{
public:
    explicit MarkSheetTransfer(AppServices& services);

    // Writes the fill-in sheet of subject `code` (`subjectText`: "01 - BAHASA MELAYU") to
    // `path` (.xlsx or .csv): one line per pupil of the class who has a row, by name, with the
    // mark now stored. False when it was not written (said).
    bool writeSheet(const QString& code, const QString& subjectText, const QString& path);

    // A filled sheet as read from its file.
    struct Filled
    {
        QString path;
        QString encoding;        // of a text file, as read (empty for a workbook)
        QList<QStringList> rows; // every row of the sheet read
        FilledMarkSheet sheet;   // the lines under the title line
    };
    // Reads a filled sheet: nullopt (said) for a file that is not a spreadsheet or CSV, one
    // without the title line, or one without a line under it. `encoding`: of a CSV file, by
    // name (sheets::textEncodingName); empty detects it.
    std::optional<Filled> readFilled(const QString& path, const QString& encoding = {});

    // Imports a filled sheet of subject `code`: its lines are checked against the class's
    // pupils that have a row and every mark goes through the mark rule of entry by subject. A
    // sheet with any fault is refused whole and nothing is written; otherwise one transaction
    // reads the stored marks and writes those of its lines that are new or differ. An empty
    // mark cell leaves the stored mark and grade. The number of marks written, nullopt when
    // refused or failed (said).
    std::optional<int> importSheet(const QString& code, const Filled& filled);

    static QString noTitleMessage(const QString& path)
    {
        return QStringLiteral("Fail %1 bukan hamparan markah: baris tajuk \"ID, Nama Murid, "
                              "No Sijil Lahir, Markah\" tiada.")
            .arg(path);
    }
    static QString noLinesMessage(const QString& path)
    {
        return QStringLiteral("Fail %1 tiada baris murid di bawah baris tajuk.").arg(path);
    }
    static QString refusedMessage(const QString& path, int faults)
    {
        return QStringLiteral("Fail %1 ditolak (%2 kesalahan). Tiada markah disimpan.")
            .arg(path)
            .arg(faults);
    }
    // `added` marks where none was stored, `changed` over a different one; `leftEmpty` empty
    // cells whose pupils keep what is stored.
    static QString writtenMessage(int added, int changed, int leftEmpty)
    {
        return QStringLiteral("%1 markah disimpan (%2 baru, %3 diubah); %4 sel kosong dibiarkan.")
            .arg(added + changed)
            .arg(added)
            .arg(changed)
            .arg(leftEmpty);
    }
    static QString sheetWrittenMessage(const QString& path, int lines)
    {
        return QStringLiteral("Hamparan %1 telah ditulis (%2 murid).").arg(path).arg(lines);
    }

    // The header of a filled sheet (the lines "Ujian", "Kelas" and "Mata Pelajaran" above the
    // title line) against what is imported: a fault per line that names another test, class
    // or subject. A sheet without these lines has none.
    static QStringList headerFaults(const QList<QStringList>& rows, const QString& test,
                                    const QString& classCode, const QString& code);

private:
    AppServices& m_services;
};

} // namespace markora
