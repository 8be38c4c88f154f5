#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace markora {

// The icons of the menu and toolbar actions, drawn in code in the style of the program icon:
// rounded paper sheets, navy outlines and a few signal colours (green, red, amber), with a
// round badge at the lower right for the action's verb (add, remove, done, grade).
// Each icon is drawn afresh at 16, 24, 32 and 48 pixels so that thin strokes stay on whole
// pixels at every size; the icons are made once and kept.
class ActionIcons
{
public:
    // The icon of the named action; a null icon for a name without one.
    static QIcon icon(const QString& actionName);
    // The named icon drawn at size x size pixels; a null pixmap for a name without one.
    static QPixmap pixmap(const QString& actionName, int size);
    // Every action name that has an icon: the printed reports first, then the other actions.
    static QStringList names();
};

} // namespace markora
