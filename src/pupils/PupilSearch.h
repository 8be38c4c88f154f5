#pragma once

#include <functional>
#include <QString>

namespace markora {

class Messenger;
class PupilTable;

// "Cari" of the profile window: a name search within the pupils shown. The last text searched
// for is remembered for as long as this object lives (the program's lifetime); it is empty at
// start and never stored.
class PupilSearch
{
public:
    // The input box "Cari Murid" with its prompt: shows the proposed text and gives back the
    // answer; a cancelled box gives back the proposed text.
    using InputBox = std::function<QString(const QString& title, const QString& prompt,
                                           const QString& proposed)>;

    enum class Outcome
    {
        NoAnswer,
        Found,
        NotFound
    };

    // An empty answer ends the search without a message. Otherwise the answer is remembered
    // and the first pupil shown (in the table's order) whose name begins with it, letter case
    // aside, becomes current; none: the error "Tiada rekod." and the current pupil stays.
    Outcome run(PupilTable& table, Messenger& messenger, const InputBox& inputBox);
    // The same over any list of pupils: `firstMatch` gives the row of the first name that
    // begins with the answer (-1: none), `goTo` moves there.
    Outcome run(const std::function<int(const QString&)>& firstMatch,
                const std::function<void(int)>& goTo, Messenger& messenger,
                const InputBox& inputBox);

    QString remembered() const { return m_remembered; }

    // The row of the first name beginning with `text`, letter case aside; -1 when none.
    static int firstMatch(const PupilTable& table, const QString& text);

    static QString title() { return QStringLiteral("Cari Murid"); }
    static QString prompt() { return QStringLiteral("Nama murid: "); }
    static QString notFoundMessage() { return QStringLiteral("Tiada rekod."); }

private:
    QString m_remembered;
};

} // namespace markora
