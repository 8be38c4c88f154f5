#pragma once

#include "core/SortKey.h"

#include <QString>

namespace markora {

class ReportRunner;
class ReportDialogs;
class SortPicker;

// The three prints that serve the running of an examination, read from the pupil register
// alone (no test, so the main window's gate shows no test picker and checks no results): a blank
// mark sheet, desk labels and guardians' envelopes for the classes chosen in the class-group
// picker. Each returns true when its preview was shown.
//
// The examination name typed for the desk labels is remembered for as long as this object
// lives (the program's lifetime) and proposed again the next time; it is never stored.
class ClassAdminPrints
{
public:
    ClassAdminPrints(ReportRunner& runner, SortPicker& sort, ReportDialogs& dialogs);

    // acPrintMarkSheet: classes, sort order, the pupils (information box "Tiada rekod." when
    // none), then borangmarkah.frf with "Sekolah", "UserName", "Keterangan" and an empty "Tajuk";
    // a page of its own for each class when the order begins with the class.
    bool printMarkSheet();
    // acPrintTableSlips: classes, the pupils by index number (error box "Tiada rekod." when
    // none), the examination name, then labelmeja.frf with "Sekolah" and "Peperiksaan".
    bool printTableSlips();
    // acPrintEnvelopes: classes, the guardians' names and addresses by guardian's name (one
    // envelope per pupil, no check for none), then sampulalamatwaris.frf; no object written.
    bool printEnvelopes();

    const QString& examName() const { return m_examName; }

    static QString markSheetTemplate() { return QStringLiteral("borangmarkah.frf"); }
    static QString tableSlipsTemplate() { return QStringLiteral("labelmeja.frf"); }
    static QString envelopesTemplate() { return QStringLiteral("sampulalamatwaris.frf"); }

    static QString markSheetHeading() { return QStringLiteral("BORANG MARKAH MURID"); }
    // The mark sheet's group of one class: each class on pages of its own, numbered from 1,
    // when the chosen order begins with the class; otherwise one list.
    static QString markSheetClassGroup() { return QStringLiteral("KumpulanKelas"); }
    static bool ordersByClassFirst(const SortOrder& order);
    static QString noRecordMessage() { return QStringLiteral("Tiada rekod."); }
    static QString examNameCaption() { return QStringLiteral("Nama Peperiksaan"); }
    static QString examNamePrompt() { return QStringLiteral("Nama Peperiksaan: "); }

private:
    ReportRunner& m_runner;
    SortPicker& m_sort;
    ReportDialogs& m_dialogs;
    QString m_examName;
};

} // namespace markora
