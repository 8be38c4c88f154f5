#pragma once

namespace markora::icons {

class Canvas;

// The icons of the marks entry actions.
void drawEditMarkahBySubject(Canvas& c);
void drawEditMarkIndividual(Canvas& c);
void drawDeleteMarks(Canvas& c);

} // namespace markora::icons
