#pragma once

#include "core/ResultListOrder.h"
#include "core/SortPicker.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

// The lists the commands take as one comma-separated argument. Each gives nullopt and the
// problem, in the words of the usage message, for a list it refuses.

// "01,03" -> {"01", "03"}: two-digit codes, each once.
std::optional<QStringList> parseCodes(const QString& text, QString* problem);
// "1A,1b" -> {"1A", "1B"}: class codes as the class list holds them, each once.
std::optional<QStringList> parseClasses(const QString& text, QString* problem);
// --sort "Kelas,Nama": the sort-order dialog's choices, first priority first, each by its
// caption or the caption's first word (ignoring case), chosen through the dialog's rules.
std::optional<SortOrder> parseSort(const QString& text, QString* problem);
// --columns "Jumlah,GP": the result lists' extra columns, each by its check box's name
// (Jumlah, Peratus, GP, KedKelas, KedTingkatan) or caption, ignoring case; each once.
std::optional<QList<ResultColumn>> parseColumns(const QString& text, QString* problem);

} // namespace markora
