#pragma once

#include "prints/DistributionTable.h"

#include <QString>

namespace markora {

class ClassPickers;
class ReportRunner;

// The three distributions on taburanbilangan.frf (acTaburanBIlA, acTaburanLulus,
// acTaburanGagal), after the gate has chosen the test and checked its results: the classes
// whose pupils have rows in the test, the group counts of those classes, the value columns of
// the whole test, and the cross table bound to frDBDataSet1. Column slot K (fnK heading, fK
// cell) takes the K-th value field, from the highest value down; the slots past the last value
// keep their lines and lose their frames and fill, so no empty column shows. Each returns true
// when the preview was shown.
class DistributionReports
{
public:
    DistributionReports(ReportRunner& runner, ClassPickers& classes);

    bool printGradeA();
    bool printMinimum();
    bool printFailed();
    bool print(DistributionTable::Kind kind);

    static QString templateName() { return QStringLiteral("taburanbilangan.frf"); }
    static QString noRecordMessage() { return QStringLiteral("Tiada rekod"); }
    static QString tooManyValuesMessage()
    {
        return QStringLiteral("Tidak cukup ruang untuk mencetak.");
    }
    static QString headingObject(int slot) { return QStringLiteral("fn%1").arg(slot); }
    static QString cellObject(int slot) { return QStringLiteral("f%1").arg(slot); }

private:
    bool fillSlots(const QStringList& valueFields);

    ReportRunner& m_runner;
    ClassPickers& m_classes;
};

} // namespace markora
