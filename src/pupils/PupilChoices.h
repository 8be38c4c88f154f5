#pragma once

#include <QStringList>

namespace markora {

// The fixed values the profile window offers for four of the pupil's columns; they are
// stored as shown.
class PupilChoices
{
public:
    static QStringList genders();   // Jantina
    static QStringList races();     // Ras, labelled "Keturunan"
    static QStringList religions(); // Agama
    static QStringList states();    // Negeri, kept sorted
};

} // namespace markora
