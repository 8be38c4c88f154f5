#pragma once

#include "core/RecordTable.h"

namespace markora {

struct LoginContext;

// The pupils of the chosen class as the profile window works on them: murid$ filtered to the
// pupils whose Kelas is the login context's chosen class, keyed by the numbered ID, in name
// order. It is the one table object the profile window and its controls share, so the rules
// below hold for every insert, change and delete made through it.
//
// Rights, before an insert, a change or a delete begins (the same rule for all three):
//   level below 2 refused; level 2 only when the user's class is the chosen class; level 3
//   only when the user's Darjah is the first character of the chosen class; levels 4 and 5
//   always. A refusal shows refusalMessage() and cancels the operation: the record and the
//   table stay as they were.
// Storing a pupil:
//   "Nama mesti diisi."   the name is empty or only blanks (the record stays in editing);
//   otherwise Kelas becomes the chosen class, so a pupil added here joins the class shown.
//   An empty birth-certificate number is stored as NULL: the column is unique, and several
//   pupils without a number must not collide.
// The engine refusing the record (a birth-certificate number another pupil has) gives
// postFailedMessage(); the record stays in editing.
class PupilTable : public RecordTable
{
    Q_OBJECT
public:
    PupilTable(Tdata& data, Messenger& messenger, const LoginContext& context,
               QObject* parent = nullptr);

    // The columns the window reads and writes, in their order.
    static QStringList columns();

    // Opens the table filtered to the chosen class. False (with the message shown) when the
    // pupils cannot be read.
    bool openForChosenClass();
    // What closing the window does: the filter is removed, which ends a pending edit the way
    // moving to another pupil does (a changed record is stored through the rules, an
    // unchanged one dropped), then the table is closed. False, with the table still open and
    // the record in editing, when the rules refuse the pending record.
    bool unfilterAndClose();

    // The rights rule: whether this login may insert, change or delete pupils of `classCode`.
    static bool mayChange(const LoginContext& context, const QString& classCode);

    static QString refusalMessage();
    static QString nameMissingMessage();
    static QString postFailedMessage();

protected:
    bool beforeInsert() override;
    bool beforeEdit() override;
    bool beforeDelete() override;
    bool writeWithDelete(QString* error) override;
    bool beforePost() override;
    void onPostError(const QString& engineError) override;

private:
    bool allowed();

    const LoginContext& m_context;
};

} // namespace markora
