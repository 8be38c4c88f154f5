#pragma once

#include "core/ChoiceItem.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

// The questions the print actions ask besides the pickers, as their flows see them. The
// program shows input boxes; tests and the command-line tool answer from a script.
class ReportDialogs
{
public:
    virtual ~ReportDialogs() = default;

    // The desk labels' input box "Nama Peperiksaan" (prompt "Nama Peperiksaan: "), proposing
    // `proposed`. OK gives the text as typed (it may be empty); Batal gives nullopt.
    virtual std::optional<QString> askExamName(const QString& proposed) = 0;

    // The best pupils' input box "Bilangan" (prompt "Bilangan murid dikehendaki: "),
    // proposing `proposed`. OK gives the text as typed, which the caller checks; Batal gives
    // nullopt.
    virtual std::optional<QString> askPupilCount(const QString& proposed) = 0;

    // The mark history's pupil picker "Pilih Murid": "Semua murid" or one of `pupils`
    // (code the ID, text "ID - NAMA"). The chosen pupil's ID, 0 for every pupil, nullopt on
    // Batal.
    virtual std::optional<qint64> pickHistoryPupil(const QList<ChoiceItem>& pupils) = 0;
};

} // namespace markora
