#pragma once

#include <QString>
#include <QtGlobal>

namespace markora {

class Tdata;

// The marks of a sample school's test, drawn from a seed, so that the screens, the prints and
// the re-grading have something to show. Runs within the caller's transaction (the school's).
//   a school test (exam level 1): every pupil gets a row and a mark in each subject of the
//       test, a pupil of Darjah 1 to 3 none in Sejarah (09: mark and grade stay null). The
//       marks spread around a mean of the subject's own and the pupil's ability, which he
//       keeps from subject to subject and test to test; about 2% are "T" (absent) and about
//       1% are left blank (null). Each grade is the mark-to-grade rule's on the subjects'
//       bounds in matapelajaran$.
//   a real examination (exam level 2): the pupils of Darjah 6 only get a row, with a grade
//       A to E in each subject (about 1% "T" and 0.5% "R") and no mark.
// The results stay unprocessed (GP null). The same seed and school give the same marks, on
// either engine: they are drawn by pupil ID and subject code, not in the order rows are read.
class DemoMarks
{
public:
    static constexpr char sejarah[] = "09";
    static constexpr int lastDarjahWithoutSejarah = 3;
    static constexpr int examinationDarjah = 6;

    // False, with the engine's text or the reason in `error`, when the test is not registered,
    // has no subject, or a statement failed; the caller then rolls back.
    static bool fill(Tdata& data, const QString& testName, quint32 seed, QString* error = nullptr);
};

} // namespace markora
