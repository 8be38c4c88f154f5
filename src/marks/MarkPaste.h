#pragma once

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

// A column of marks or grades pasted into an entry grid, as a spreadsheet copies a column:
// plain text, one cell per line (CRLF, LF or CR), the cells of a row separated by tabs. Only
// the first cell of each line is taken; the break after the last line makes no value.
class MarkPaste
{
public:
    static QStringList column(const QString& text);

    struct Refused
    {
        int row = 0;
        QString value;
    };
    // What a paste did: the values refused (their rows left empty) and how many values found
    // no row below the last one (not pasted).
    struct Outcome
    {
        QList<Refused> refused;
        int pastLastRow = 0;
    };

    // The one message about a paste, naming each refused value by its row's name; empty
    // when every value was pasted.
    static QString message(const Outcome& outcome, const std::function<QString(int)>& rowName);
};

} // namespace markora
