#pragma once

#include "data/MarkHistoryStore.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class ClassPickers;
class ReportDialogs;
class ReportRunner;

// acPrintMarkHistory ("Sejarah Perubahan Markah", sejarahmarkah.frf), after the gate has chosen
// the test: the classes (a class teacher's own class, which the gate has put in chosenClass;
// others pick among the classes whose pupils have rows in the test, and every one of them
// means the whole trail of the test, pupils no longer in the register too), then for one class
// optionally one of the pupils with changes, then every change newest first.
class MarkHistoryReport
{
public:
    MarkHistoryReport(ReportRunner& runner, ClassPickers& classes, ReportDialogs& dialogs);

    // The pickers, then the report. True when the preview was shown.
    bool print();
    // The report of what `query` reads (the command line's options); its classes are named
    // in the class line (none: "SEMUA KELAS").
    bool print(const MarkHistoryQuery& query);

    // The trail of `query` under the busy cursor; a failure is reported and gives nullopt.
    std::optional<QList<MarkHistoryEntry>> read(const MarkHistoryQuery& query);

    static QString templateName() { return QStringLiteral("sejarahmarkah.frf"); }
    static QString title() { return QStringLiteral("SEJARAH PERUBAHAN MARKAH"); }
    static QString readFailedMessage()
    {
        return QStringLiteral("Gagal membaca sejarah perubahan markah.");
    }
    // The filter line under the class line: the pupil and the first day, when given.
    static QString filterLine(const MarkHistoryQuery& query, const QString& pupilName);

private:
    bool show(const QList<MarkHistoryEntry>& entries, const MarkHistoryQuery& query,
              const QString& pupilName);

    ReportRunner& m_runner;
    ClassPickers& m_classes;
    ReportDialogs& m_dialogs;
};

} // namespace markora
