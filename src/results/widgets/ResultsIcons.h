#pragma once

namespace markora::icons {

class Canvas;

// The icons of the results actions.
void drawProcessMarks(Canvas& c);
void drawProcessResults(Canvas& c);
void drawModifySubjects(Canvas& c);
void drawModifyPositionSetting(Canvas& c);
void drawSetGradeDescriptions(Canvas& c);

} // namespace markora::icons
