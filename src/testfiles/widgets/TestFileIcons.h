#pragma once

namespace markora::icons {

class Canvas;

// The icons of the test-file actions.
void drawCreateTest(Canvas& c);
void drawDeleteTest(Canvas& c);
void drawChangeDescription(Canvas& c);
void drawAddSubjects(Canvas& c);
void drawDeleteSubjects(Canvas& c);

} // namespace markora::icons
