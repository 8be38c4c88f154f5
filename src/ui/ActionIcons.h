#pragma once

#include "core/ActionId.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace markora {

namespace icons {
class Canvas;
}

// The icons of the menu and toolbar actions. Each subsystem's feature registers the icon of
// every action of its own beside the action's handler (ActionHandlers), drawn with the kit of
// ui/IconKit.h; the main window builds its menus and toolbar from this registry. Each icon is
// drawn afresh at 16, 24, 32 and 48 pixels so that thin strokes stay on whole pixels at every
// size, and made once.
class ActionIcons
{
public:
    using Painter = void (*)(icons::Canvas&);

    // Registers the action's icon. An action has one icon: a second registration is a
    // programming error and is refused (false).
    bool add(ActionId id, Painter paint);
    // The icon of the toolbar's distribution drop-down (ActionTable::distributionButton()).
    bool addDistributionButton(Painter paint);

    // The icon of the named action (or of the drop-down); a null icon for a name without one.
    QIcon icon(const QString& name) const;
    QIcon icon(ActionId id) const { return icon(actionName(id)); }
    // The named icon drawn at size x size pixels; a null pixmap for a name without one.
    QPixmap pixmap(const QString& name, int size) const;
    // Every name that has an icon: the toolbar's in toolbar order first (the drop-down
    // followed by the actions it offers), then the others in the order of the action table.
    QStringList names() const;

private:
    bool addNamed(const QString& name, Painter paint);

    QHash<QString, Painter> m_painters;
    mutable QHash<QString, QIcon> m_made;
};

} // namespace markora
