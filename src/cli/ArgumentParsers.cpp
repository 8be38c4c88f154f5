/*
 * Turns the comma-separated text of an option into a checked list of codes, sort keys or columns.
 * Each parser splits the text, trims the parts and checks them one by one; the first part it
 * refuses ends the parse with a message in *problem. On success *problem is not touched, so a
 * caller must go by the returned optional. Sort keys and columns are compared with the dialogs'
 * own captions, so a changed caption changes what the option accepts.
 */
#include "cli/ArgumentParsers.h"

#include "core/SqlNames.h"
#include "pickers/ResultSortChoices.h"
#include "pickers/SortOrderChoices.h"

namespace markora {

std::optional<QStringList> parseCodes(const QString& text, QString* problem)
{
    QStringList codes;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString code = part.trimmed();
        // A gap as in "01,,03" is dropped by the split, but the blank in "01, ,03" is trimmed to
        // an empty code and judged here like the others.
        if (!SqlNames::isSubjectCode(code)) {
            *problem = QStringLiteral("Kod mata pelajaran tidak sah: %1").arg(code);
            return std::nullopt;
        }
        if (codes.contains(code)) {
            *problem =
                QStringLiteral("Kod mata pelajaran %1 diberi lebih daripada sekali.").arg(code);
            return std::nullopt;
        }
        codes << code;
    }
    // Empty text gives an empty list here, where parseClasses() refuses it.
    return codes;
}

std::optional<QStringList> parseClasses(const QString& text, QString* problem)
{
    QStringList codes;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Upper case comes before the duplicate check, so "1A,1a" is refused as the same class
        // twice.
        const QString code = part.trimmed().toUpper();
        if (code.isEmpty())
            continue;
        if (codes.contains(code)) {
            *problem = QStringLiteral("Kelas %1 diberi lebih daripada sekali.").arg(code);
            return std::nullopt;
        }
        codes << code;
    }
    if (codes.isEmpty()) {
        *problem = QStringLiteral("--classes memerlukan sekurang-kurangnya satu kod kelas.");
        return std::nullopt;
    }
    return codes;
}

std::optional<SortOrder> parseSort(const QString& text, QString* problem)
{
    SortOrderChoices dialog;
    const QStringList wanted = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (wanted.size() > SortOrderChoices::listCount) {
        *problem = QStringLiteral("--sort menerima paling banyak %1 pilihan.")
                       .arg(SortOrderChoices::listCount);
        return std::nullopt;
    }
    // The position in the text is the index of the dialog's list: in "Kelas,Nama", Kelas goes to
    // list 0 and Nama to list 1.
    for (int list = 0; list < wanted.size(); ++list) {
        const QString word = wanted.at(list).trimmed();
        QStringList matches;
        // A full caption replaces the matches instead of joining them, so it is not ambiguous when
        // a longer caption starts with the same word.
        for (const QString& caption : SortOrderChoices::choices())
            if (caption.compare(word, Qt::CaseInsensitive) == 0)
                matches = {caption};
        // Tried only when no full caption fits. A first word shared by two captions leaves two
        // matches, and the message below names both.
        if (matches.isEmpty())
            for (const QString& caption : SortOrderChoices::choices())
                if (caption.section(QLatin1Char(' '), 0, 0).compare(word, Qt::CaseInsensitive) == 0)
                    matches << caption;
        if (matches.size() != 1) {
            *problem = matches.isEmpty()
                           ? QStringLiteral("Susunan tidak dikenali: %1 (pilihan: %2).")
                                 .arg(word, SortOrderChoices::choices().join(QStringLiteral(", ")))
                           : QStringLiteral("Susunan %1 tidak jelas: tulis \"%2\".")
                                 .arg(word, matches.join(QStringLiteral("\" atau \"")));
            return std::nullopt;
        }
        if (!dialog.choose(list, matches.first())) {
            *problem = QStringLiteral("Susunan %1 telah dipilih.").arg(matches.first());
            return std::nullopt;
        }
    }
    return dialog.sortOrder();
}

std::optional<QList<ResultColumn>> parseColumns(const QString& text, QString* problem)
{
    // Runs parallel to allColumns(): the name at index i stands for the column at index i, so a
    // change of that list's order or length must be repeated here.
    const QStringList names = {QStringLiteral("Jumlah"), QStringLiteral("Peratus"),
                               QStringLiteral("GP"), QStringLiteral("KedKelas"),
                               QStringLiteral("KedTingkatan")};
    const QList<ResultColumn> all = ResultListOrder::allColumns();
    QList<ResultColumn> columns;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString word = part.trimmed();
        std::optional<ResultColumn> found;
        for (int i = 0; i < all.size(); ++i)
            if (names.at(i).compare(word, Qt::CaseInsensitive) == 0 ||
                ResultSortChoices::columnCaption(all.at(i)).compare(word, Qt::CaseInsensitive) == 0)
                found = all.at(i);
        if (!found) {
            *problem = QStringLiteral("Medan tidak dikenali: %1 (pilihan: %2).")
                           .arg(word, names.join(QStringLiteral(", ")));
            return std::nullopt;
        }
        // Compared by column, not by word, so a column given once by name and once by caption is
        // refused too.
        if (columns.contains(*found)) {
            *problem = QStringLiteral("Medan %1 diberi lebih daripada sekali.").arg(word);
            return std::nullopt;
        }
        columns << *found;
    }
    return columns;
}

} // namespace markora
