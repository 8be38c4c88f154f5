#pragma once

#include "core/ExamLevel.h"
#include "core/ResultListOrder.h"

#include <array>
#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

// The rules of the result lists' sort-order dialog "Pilih kaedah susunan", without a window:
// the five extra-column check boxes and the four cascading sort lists of one exam level.
//
// For the real examination (level 2) every box but "Gred Purata" is disabled and unticked.
// List 1 is shown from the start with no choice; each later list is shown once the list
// above it has a choice and offers the keys of the exam level that the lists above have not
// taken. A choice made in a list refills every list below it with nothing chosen.
class ResultSortChoices
{
public:
    static constexpr int listCount = 4;

    // The captions of the check boxes, in slot order ("Jumlah" ... "Kedudukan Dlm Darjah").
    static QString columnCaption(ResultColumn column);
    // The captions of the sort keys as the lists show them ("Analisa Gred" ... ).
    static QString keyCaption(ResultSortKey key);
    // The key of a caption; nullopt for anything else.
    static std::optional<ResultSortKey> keyOf(const QString& caption);
    // The keys an exam level offers, in list order (1 "UPSR", 2 "UPSR SEBENAR").
    static QList<ResultSortKey> keysOffered(ExamLevel examLevel);
    static QStringList captionsOffered(ExamLevel examLevel);

    explicit ResultSortChoices(ExamLevel examLevel);

    ExamLevel examLevel() const { return m_examLevel; }

    bool isEnabled(ResultColumn column) const;
    bool isTicked(ResultColumn column) const;
    // Ticks or unticks a box; false, and nothing changes, for a disabled box.
    bool tick(ResultColumn column, bool ticked);

    QStringList items(int list) const;
    QString chosen(int list) const; // empty: nothing chosen
    bool isShown(int list) const;
    // Chooses `caption` in `list` (empty clears it) and resets every list below. False, and
    // nothing changes, when the list is hidden or does not offer the caption.
    bool choose(int list, const QString& caption);

    // The ticked boxes in slot order and the chosen keys of lists 1 to 4 (lists without a
    // choice skipped; none when list 1 has no choice).
    ResultListOrder result() const;

private:
    static bool valid(int list) { return list >= 0 && list < listCount; }
    void refillFrom(int list);

    ExamLevel m_examLevel;
    QList<ResultColumn> m_ticked;
    std::array<QStringList, listCount> m_items;
    std::array<QString, listCount> m_chosen;
    std::array<bool, listCount> m_shown{true, false, false, false};
};

} // namespace markora
