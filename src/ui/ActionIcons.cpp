#include "ui/ActionIcons.h"

#include "core/ActionTable.h"
#include "ui/IconKit.h"

namespace markora {

namespace {

QPixmap render(ActionIcons::Painter paint, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 64.0, size / 64.0);
    icons::Canvas c(p, size);
    paint(c);
    return pm;
}

} // namespace

bool ActionIcons::addNamed(const QString& name, Painter paint)
{
    if (!paint || m_painters.contains(name))
        return false;
    m_painters.insert(name, paint);
    return true;
}

bool ActionIcons::add(ActionId id, Painter paint)
{
    return addNamed(actionName(id), paint);
}

bool ActionIcons::addDistributionButton(Painter paint)
{
    return addNamed(ActionTable::distributionButton(), paint);
}

QPixmap ActionIcons::pixmap(const QString& name, int size) const
{
    const Painter paint = m_painters.value(name);
    if (!paint || size <= 0)
        return QPixmap();
    return render(paint, size);
}

QIcon ActionIcons::icon(const QString& name) const
{
    const auto it = m_made.constFind(name);
    if (it != m_made.constEnd())
        return *it;
    const Painter paint = m_painters.value(name);
    if (!paint)
        return QIcon();
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(render(paint, size));
    m_made.insert(name, icon);
    return icon;
}

namespace {

// The actions of the distribution submenu, which the toolbar's drop-down offers.
QStringList distributionActions()
{
    QStringList names;
    for (const ActionTable::Menu& menu : ActionTable::menus()) {
        bool inside = false;
        for (const ActionTable::MenuItem& item : menu.items) {
            if (item.kind == ActionTable::MenuItem::Kind::SubmenuStart)
                inside = true;
            else if (item.kind == ActionTable::MenuItem::Kind::SubmenuEnd)
                inside = false;
            else if (inside && item.kind == ActionTable::MenuItem::Kind::Action)
                names << item.name;
        }
    }
    return names;
}

} // namespace

QStringList ActionIcons::names() const
{
    QStringList list;
    for (const QString& entry : ActionTable::toolbar()) {
        if (m_painters.contains(entry))
            list << entry;
        if (entry == ActionTable::distributionButton())
            for (const QString& name : distributionActions())
                if (m_painters.contains(name))
                    list << name;
    }
    for (const ActionSpec& actionRow : ActionTable::actions())
        if (m_painters.contains(actionRow.name) && !list.contains(actionRow.name))
            list << actionRow.name;
    return list;
}

} // namespace markora
