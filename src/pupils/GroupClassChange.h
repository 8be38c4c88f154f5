#pragma once

#include <QString>
#include <QStringList>

namespace markora {

class Tdata;
struct LoginContext;
class Messenger;
class CursorControl;

// Whole classes moved to another class code: the state behind the group change window. It
// keeps three lists, each sorted with its heading line first: the old classes, the mappings
// ("5A <-------> 6A") and the new classes. Codes are narrowed to the user's Darjah for a
// Darjah supervisor (level 3).
//
// States: ready (both code lists enabled, no mapping) -> map() -> mapped (both lists
// disabled, one mapping) -> apply() carried out, or refresh() -> ready. A cancelled
// confirmation keeps the mapped state; apply() in the ready state gives "Tiada perubahan".
class GroupClassChange
{
public:
    enum class Outcome
    {
        NoChange,
        Cancelled,
        Changed,
        Failed
    };

    GroupClassChange(Tdata& data, const LoginContext& context, Messenger& messenger,
                     CursorControl& cursor);

    // On creation: the headings, the old classes (the pupils' distinct Kelas values, also
    // those without a class row) and the new classes (the codes of kelas$).
    void create();

    const QStringList& oldClasses() const { return m_old; }
    const QStringList& mappings() const { return m_mappings; }
    const QStringList& newClasses() const { return m_new; }
    bool listsEnabled() const { return m_enabled; }

    // "Map Kelas": both items must be selected (not empty) and neither a heading, and the
    // lists enabled; otherwise nothing happens (false). Adds the mapping line, takes the old
    // class out of its list and disables both lists.
    bool map(const QString& oldItem, const QString& newItem);
    // "Refresh": empties the mappings and refills the old classes (levels 4 and 5: only those
    // that have a class row), enables both lists. The new classes stay as they are.
    void refresh();
    // "Ubah": "Tiada perubahan" without a mapping; the confirmation; then every mapping in
    // list order in one transaction, the codes bound. Any failure (the transaction cannot
    // start, a statement, the commit) rolls back and says so; success gives the count.
    // Afterwards (not after Cancel or "Tiada perubahan") the lists are enabled and the
    // mappings emptied; the old classes are not refilled.
    Outcome apply();
    int lastTotal() const { return m_total; }

    static bool isHeading(const QString& item) { return item.startsWith(QStringLiteral("//")); }
    static QString oldHeading() { return QStringLiteral("//Kelas Asal"); }
    static QString mappingHeading() { return QStringLiteral("//Mapping Kelas"); }
    static QString newHeading() { return QStringLiteral("//Kelas Baru"); }
    static QString separator() { return QStringLiteral(" <-------> "); }
    static QString mappingLine(const QString& oldCode, const QString& newCode);
    // The codes of a mapping line: the text before " <" and the text after "> ".
    static QString oldCodeOf(const QString& line);
    static QString newCodeOf(const QString& line);
    // Headings first, then the items by text, letter case aside.
    static void sortList(QStringList& list);

    static QString noChangeMessage() { return QStringLiteral("Tiada perubahan"); }
    static QString confirmMessage()
    {
        return QStringLiteral("Pasti anda ingin mengubah kelas murid\rtersebut ke kelas baru?");
    }
    static QString failedMessage() { return QStringLiteral("Transaksi gagal"); }
    static QString notStartedMessage() { return QStringLiteral("Transaksi gagal."); }
    static QString changedMessage(int total);

private:
    QStringList pupilClasses(bool onlyWithClassRow) const;
    QStringList classCodes() const;
    void fillOld(bool onlyWithClassRow);
    void reset();

    Tdata& m_data;
    const LoginContext& m_context;
    Messenger& m_messenger;
    CursorControl& m_cursor;
    QStringList m_old;
    QStringList m_mappings;
    QStringList m_new;
    bool m_enabled = true;
    int m_total = 0;
};

} // namespace markora
