/*
 * Splits pasted text into one value per grid row, and words the report of what could not be
 * pasted.
 */
#include "marks/MarkPaste.h"

#include <QRegularExpression>

namespace markora {

QStringList MarkPaste::column(const QString& text)
{
    // CRLF is tried first, so that it counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // Only one empty last line goes. Blank lines inside stay as empty values and keep the rows
    // aligned: "80\n\n75\n" gives 80, empty, 75.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList values;
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        values << (tab < 0 ? line : line.left(tab)).trimmed();
    }
    return values;
}

QString MarkPaste::message(const Outcome& outcome, const std::function<QString(int)>& rowName)
{
    QStringList lines;
    if (!outcome.refused.isEmpty()) {
        lines << QStringLiteral("Nilai berikut tidak sah dan dibiarkan kosong:");
        for (const Refused& r : outcome.refused)
            lines << rowName(r.row) + QStringLiteral(": ") + r.value;
    }
    if (outcome.pastLastRow > 0)
        lines << QStringLiteral("%1 nilai selepas baris terakhir tidak ditampal.")
                     .arg(outcome.pastLastRow);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace markora
