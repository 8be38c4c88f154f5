#pragma once

#include "data/ResultWriter.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace markora {

// One subject of one row of a test table, as the result computations read it: its code, its
// mark and grade as stored (null is not empty), the subject's AmbilKira in matapelajaran$
// (a null text when the subject is not there) and whether it is the compulsory subject
// (kedudukan$.WajibLulusPMR).
struct SubjectValue
{
    QString code;
    StoredText mark;
    StoredText grade;
    QString ambilKira;
    bool compulsory = false;
};

// What a row holds before the computation in the columns that it may leave as they are.
struct EarlierResults
{
    QVariant mpGagalSatu{};
    QVariant jumlah{};
    QVariant peratus{};
};

// The school test (exam level 1): `subjects` are the subjects of the row in the table's column
// order. Only a subject whose AmbilKira is exactly "YA" and whose mark is not null counts: its
// grade A to E or T adds to that grade's count; a mark "T" counts in JumlahMP, a text that is as
// a whole a decimal whole number (digits only: no sign, no blank) in Jumlah, JumlahMP and the
// divisor of GP, any other mark in neither. Peratus is Jumlah / JumlahMP and GP the grade average
// over the subjects with a whole number, both unrounded and 0 where nothing was divided. WajibLulus
// is 1 when the compulsory subject's grade lies from "A" to "C".
ResultColumns computeSchoolTest(const QList<SubjectValue>& subjects, const EarlierResults& earlier);

// The real examination (exam level 2): every grade column counts, AmbilKira plays no part.
// JumlahMP counts the grades other than T, R and empty, and GP is the grade average over it;
// Jumlah and Peratus stay as they were. WajibLulus is 1 when the compulsory subject's grade lies
// from "A" to "D".
ResultColumns computeRealExam(const QList<SubjectValue>& subjects, const EarlierResults& earlier);

} // namespace markora
