#pragma once

namespace markora::icons {

class Canvas;

// The icons of the class and pupil actions.
void drawEditProfile(Canvas& c);
void drawDeleteProfile(Canvas& c);
void drawChangeClassIndividual(Canvas& c);
void drawChangeClassGroup(Canvas& c);
void drawClassSetting(Canvas& c);
void drawImportPupils(Canvas& c);

} // namespace markora::icons
