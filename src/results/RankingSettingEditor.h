#pragma once

#include "data/RankingStore.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class Messenger;
class Tdata;
struct Subject;

// What the ranking settings window (TfrmSettingKedudukan) offers and stores, without the
// window: the criteria not chosen (left list) and the chosen ones in priority order (right
// list), each list led by its heading line, and the compulsory subject. Every change the
// window makes goes through here.
class RankingSettingEditor
{
public:
    static QString availableHeading() { return QStringLiteral("//Pilih dpd berikut:"); }
    // "Reset" writes the left heading with its own spelling.
    static QString resetAvailableHeading() { return QStringLiteral("//Pilih drp berikut:"); }
    static QString chosenHeading() { return QStringLiteral("//Setting utk kedudukan:"); }
    static QString noCompulsorySubject() { return QStringLiteral("(Tiada)"); }
    // An item whose text begins with "//" is a heading line, never a criterion.
    static bool isHeading(const QString& item);

    static QString nothingSelectedMessage()
    {
        return QStringLiteral("Sila pilih item untuk ditambah.");
    }
    static QString readFailedMessage() { return QStringLiteral("Gagal membuka fail."); }
    static QString storeFailedMessage() { return QStringLiteral("Cannot commit transaction."); }
    static QString reminderMessage();

    // The window as it opens over the stored setting: the chosen list holds the non-empty
    // criteria in Medan order, the other list the five criteria it does not hold. nullopt
    // (kedudukan$ unreadable): both lists hold their heading only. `subjects` are the
    // choices of the compulsory subject after "(Tiada)".
    RankingSettingEditor(const std::optional<RankingSetting>& stored,
                         const QList<Subject>& subjects);

    // The window's opening over the database: reads kedudukan$ ("Gagal membuka fail." when it
    // cannot be read, and the lists keep their headings only) and the subjects for the
    // compulsory subject (none offered when they cannot be read; a stored code stays chosen).
    static RankingSettingEditor load(Tdata& data, Messenger& messenger);

    const QStringList& available() const { return m_available; }
    const QStringList& chosen() const { return m_chosen; }

    enum class AddOutcome
    {
        Added,
        NothingSelected, // the caller shows nothingSelectedMessage()
        Heading          // nothing happens
    };
    // "Tambah" on row `selected` of the available list (-1: none selected). When added, the
    // item goes to the end of the chosen list and `selected` becomes the row that is
    // selected afterwards: the item that took its place, or the new last item.
    AddOutcome add(int& selected);
    // "Reset": every criterion back to the available list, in the order they are offered.
    void reset();

    // The compulsory subject's drop-down: "(Tiada)", then "Kod - MataPelajaran" per subject.
    const QStringList& compulsoryChoices() const { return m_compulsoryChoices; }
    int compulsoryIndex() const { return m_compulsoryIndex; }
    void setCompulsoryIndex(int index);

    // The criteria chosen by name, as "Reset" and then "Tambah" on each name in turn would
    // choose them: every name one of the five (compared without regard to case, kept in the
    // list's spelling), none twice, at most five. Empty when chosen; otherwise why not, and
    // the lists are as they were.
    QString chooseByName(const QStringList& names);
    // The compulsory subject by its code: one of the subjects offered (a code kept from the
    // setting but no longer a subject is refused), or nullopt for none. Empty when chosen;
    // otherwise why not, and the choice is as it was.
    QString chooseCompulsoryCode(const std::optional<QString>& code);

    static QString unknownCriterionMessage(const QString& name);
    static QString repeatedCriterionMessage(const QString& name);
    static QString tooManyCriteriaMessage();
    static QString unknownSubjectMessage(const QString& code);

    // What "OK" stores: the chosen items after the heading as Medan1, Medan2, ... (the rest
    // empty), and the compulsory subject's code (nullopt for "(Tiada)").
    RankingSetting setting() const;

    // "OK": stores `setting` in one transaction ("Cannot commit transaction." when it fails,
    // the old setting kept), then shows the reminder in every case. True when stored.
    // A setting that differs from the stored one makes every processed school test out of
    // date, put down to `login`, in the same transaction.
    static bool store(Tdata& data, const RankingSetting& setting, Messenger& messenger,
                      const QString& login = {});

private:
    QStringList m_available;
    QStringList m_chosen;
    QStringList m_compulsoryChoices;
    QStringList m_compulsoryCodes; // by choice; empty for "(Tiada)"
    int m_registeredSubjects = 0;  // the choices after "(Tiada)" that are subjects
    int m_compulsoryIndex = 0;
};

} // namespace markora
