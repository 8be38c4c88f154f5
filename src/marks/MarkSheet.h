#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

// The fill-in sheet of one class for one subject, which a teacher fills at home and the
// office imports: a header naming the school, the test, the class and the subject, then the
// title line "ID, Nama Murid, No Sijil Lahir, Markah" and one line per pupil.
struct MarkSheet
{
    struct Line
    {
        qint64 id = 0;
        QString name;
        QString birthCertificate;
        QString mark; // as stored; empty when none
    };

    QString school;
    QString test;
    QString className;
    QString subject; // "01 - BAHASA MELAYU"
    QList<Line> lines;

    static const QStringList& titles();

    // Writes the sheet as .xlsx or .csv, by the file's suffix. In the .xlsx only the marks can
    // be typed (the other cells are locked, without a password: it guards against slips, not
    // people), the mark column holds text and accepts 0 to 100 or T. The .csv is UTF-8 with a
    // byte-order mark, so that spreadsheet programs read names in any script. Returns the
    // reason in Malay when the file cannot be written.
    std::optional<QString> write(const QString& path) const;
};

// The lines of a filled sheet as a spreadsheet reader gives its rows (cell texts): found
// under the title line, wherever it stands, with the columns taken by their titles.
struct FilledMarkSheet
{
    struct Line
    {
        int lineNumber = 0; // in the file, from 1
        QString id;
        QString name;
        QString mark;
    };
    QList<Line> lines;

    // nullopt when the rows hold no title line with the columns ID, Nama Murid and Markah.
    static std::optional<FilledMarkSheet> parse(const QList<QStringList>& rows);
};

} // namespace markora
