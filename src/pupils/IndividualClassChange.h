#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace markora {

class Tdata;
struct LoginContext;
class Messenger;
class CursorControl;
class ProgressFactory;

// The pupils' classes changed one pupil at a time. load() makes an in-memory copy of the
// pupils (ID, NamaMurid, Kelas in the order Kelas, NamaMurid) and the pick list of class
// codes, both narrowed to the user's Darjah for a Darjah supervisor (level 3); no row can be
// added to the copy afterwards, and a class can only be set to a code of the pick list.
// apply() writes every row, changed or not, one statement each with no transaction around
// them (a pupil whose class changed: his statement and his tests' results made out of date
// in one), showing the progress window by parts.
class IndividualClassChange
{
public:
    struct Row
    {
        QVariant id;
        QString name;
        QString kelas;
        QString was; // the class as loaded
    };

    struct Result
    {
        bool ok = true;
        int written = 0; // pupils whose update went through
        int total = 0;
    };

    IndividualClassChange(Tdata& data, const LoginContext& context, Messenger& messenger,
                          CursorControl& cursor, ProgressFactory& progress);

    // With the busy cursor: reads the pupils and the codes. False (with the message shown)
    // when they cannot be read.
    bool load();

    const QList<Row>& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    const QStringList& pickList() const { return m_codes; }
    // Sets a row's class to a code of the pick list; any other code is refused (false).
    bool setClass(int row, const QString& code);

    // "OK": the progress window with "Sila tunggu..", total = rows; for every row in order,
    // pending window events run, the bar advances one part and the pupil's Kelas is written.
    // A failed update stops there: the updates made stay, the message says how many pupils
    // were written, and the rest are not written.
    Result apply();

    static QString statusText() { return QStringLiteral("Sila tunggu.."); }
    static QString stoppedMessage(int written, int total);

private:
    Tdata& m_data;
    const LoginContext& m_context;
    Messenger& m_messenger;
    CursorControl& m_cursor;
    ProgressFactory& m_progress;
    QList<Row> m_rows;
    QStringList m_codes;
};

} // namespace markora
