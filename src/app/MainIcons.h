#pragma once

namespace markora::icons {

class Canvas;

// The icons of the main window's own actions and of the database maintenance.
void drawStop(Canvas& c);
void drawCompactDatabase(Canvas& c);
void drawCheckIntegrity(Canvas& c);
void drawInsertLogo(Canvas& c);
void drawHelp(Canvas& c);
void drawAbout(Canvas& c);

} // namespace markora::icons
