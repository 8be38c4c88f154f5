#pragma once

namespace markora::icons {

class Canvas;

// The icons of the print actions and of the distribution drop-down.
void drawPrintSlips(Canvas& c);
void drawPrintSlipEcon(Canvas& c);
void drawPrintStudentsSubjects(Canvas& c);
void drawPrintGradesAnalysis(Canvas& c);
void drawPrintBestStudentMP(Canvas& c);
void drawPrintSubjects(Canvas& c);
void drawCetakPrestasiMarkahMPel(Canvas& c);
void drawCetakAnaSatuMP(Canvas& c);
void drawTaburan(Canvas& c);
void drawTaburanBilA(Canvas& c);
void drawTaburanLulus(Canvas& c);
void drawTaburanGagal(Canvas& c);
void drawPrintBilGagalSatu(Canvas& c);
void drawPrintSenaraiGagalSatu(Canvas& c);
void drawPrintMissingMarks(Canvas& c);
void drawPrintMarkHistory(Canvas& c);
void drawPrintOverallByGender(Canvas& c);
void drawPrintSubjectsByGender(Canvas& c);
void drawPrintMarkSheet(Canvas& c);
void drawPrintTableSlips(Canvas& c);
void drawPrintEnvelopes(Canvas& c);

} // namespace markora::icons
