#pragma once

#include "core/ExamLevel.h"

#include <optional>
#include <QList>
#include <QString>

namespace markora {

// The grade averages the subject analyses print beside the grade counts. A grade weighs its
// place in the scale (A 1, B 2, C 3, D 4, E 5); the lower the average, the better. Only the
// candidates with a grade A to E count: T (absent) and R have no weight.
class GradeAverages
{
public:
    // The subject grade average (GPMP): (1A + 2B + 3C + 4D + 5E) / (A + B + C + D + E);
    // nullopt when the subject has no candidate.
    static std::optional<double> gpmp(int a, int b, int c, int d, int e);

    // The sum of weights 1A + 2B + 3C + 4D + 5E, the numerator of the averages (the school
    // average GPS adds these up over its subjects and divides by their candidates).
    static long long weightSum(int a, int b, int c, int d, int e);

    // `part` as a percentage of `whole`; nullopt when `whole` is not above zero.
    static std::optional<double> percent(int part, int whole);

    // weights / candidates; nullopt when there is no candidate.
    static std::optional<double> average(long long weights, long long candidates);

    // One subject's grade counts (of one gender, or of all the pupils) as the school grade
    // average takes them, and whether the subject counts in it.
    struct SubjectGrades
    {
        bool counted = true;
        int a = 0, b = 0, c = 0, d = 0, e = 0;
    };
    // Whether the results of a test of `examLevel` count a subject (its total, percentage,
    // grade average, positions and the school grade average): in a school test only a
    // subject that counts (Subject::counts, as the result computation reads it); in the real
    // examination every subject.
    static bool countedInResults(const QString& ambilKira, ExamLevel examLevel);
    // The school grade average GPS, the one definition every report prints: the weights
    // (1A + 2B + 3C + 4D + 5E) of the counted subjects over their candidates (A to E);
    // nullopt when they have no candidate.
    static std::optional<double> gps(const QList<SubjectGrades>& subjects);
    // The footnote of every report that prints GPS, in the same words everywhere.
    static QString gpsNote();
    // The object of the templates that takes gpsNote().
    static QString gpsNoteObject() { return QStringLiteral("NotaGPS"); }
};

} // namespace markora
