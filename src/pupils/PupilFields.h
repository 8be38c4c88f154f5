#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

// The pupil's columns of murid$ as the profile window names them, for what shows or matches
// them without the window: the import's mapping, its headings and its coded values.
class PupilFields
{
public:
    struct Field
    {
        QString column;  // the murid$ column, "NamaMurid"
        QString caption; // its name for the user, "Nama Murid"
        QString label;   // the profile window's label beside it; empty when it has none
    };

    // Every column a pupil is given (PupilStore::insertColumns()), in that order.
    static const QList<Field>& all();
    // The caption of `column` (any letter case); the column itself when it is not a pupil's.
    static QString caption(const QString& column);
    // The label the profile window shows beside `column`'s field; empty when none.
    static QString label(const QString& column);

    // A text as headings are compared: letter case, blanks and punctuation do not count
    // ("No. Sijil Lahir" and "NoSijilLahir" are the same).
    static QString comparable(const QString& text);
    // The column that `heading` names, by its name, caption or label compared as above; empty
    // when it names none.
    static QString columnOfHeading(const QString& heading);

    // The fixed list the profile window offers for `column` (Jantina, Ras, Agama, Negeri);
    // empty for a column typed freely.
    static QStringList choices(const QString& column);
    // `text` as `column`'s list holds it, compared as headings are; for Jantina also its first
    // letter ("L", "p"). nullopt when nothing in the list matches.
    static std::optional<QString> choiceOf(const QString& column, const QString& text);
};

} // namespace markora
