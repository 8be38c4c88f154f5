#pragma once

#include "core/ActionId.h"
#include "core/ActionSpec.h"

#include <QList>
#include <QStringList>

namespace markora {

// Every action of the program, in menu order, with the menu's separators and the toolbar's
// order. The main window builds its menus and toolbar from it; the gate and the
// command-line tool read the same rows.
class ActionTable
{
public:
    struct MenuItem
    {
        enum class Kind
        {
            Action,
            Separator,
            SubmenuStart,
            SubmenuEnd
        } kind;
        QString name; // action name, or the submenu's caption
        QString hint; // the submenu's hint
    };
    struct Menu
    {
        QString title;
        QList<MenuItem> items;
    };

    static const QList<ActionSpec>& actions();
    static const ActionSpec* find(const QString& name);
    static const ActionSpec& find(ActionId id);
    static const QList<Menu>& menus();
    // Toolbar entries in order: an action name, "|" for a grooved spacer, or "tbTaburan".
    static const QStringList& toolbar();

    static QString distributionButton() { return QStringLiteral("tbTaburan"); }
    static QString distributionHint() { return QStringLiteral("Cetak taburan bilangan murid"); }
    static QString distributionCaption() { return QStringLiteral("Cetak Taburan Bilangan Murid"); }
    // Whether the action is enabled in the given state (the access level is tested only when
    // an action starts).
    static bool enabled(const ActionSpec& actionRow, bool loggedIn);
};

} // namespace markora
