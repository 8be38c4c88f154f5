#pragma once

namespace markora::icons {

class Canvas;

// The icons of the marks and results actions.
void drawEditMarkahBySubject(Canvas& c);
void drawEditMarkIndividual(Canvas& c);
void drawDeleteMarks(Canvas& c);
void drawProcessMarks(Canvas& c);
void drawProcessResults(Canvas& c);
void drawModifySubjects(Canvas& c);
void drawModifyPositionSetting(Canvas& c);
void drawSetGradeDescriptions(Canvas& c);

} // namespace markora::icons
