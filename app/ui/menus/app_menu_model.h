// A small menu model the root screen rebuilds on every change: menus, sections and items.
// It knows nothing of the toolkit; the menu bar adapter turns it into QMenus.
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vd {

struct AppMenu;
struct AppMenuGroup;

// Without onSelected the item is shown disabled. checked absent: not checkable.
struct AppMenuItem {
    QString label;
    std::optional<QKeySequence> shortcut;
    std::function<void()> onSelected;
    std::optional<bool> checked;
};

using AppMenuEntry = std::variant<AppMenu, AppMenuGroup, AppMenuItem>;

// A menu of the bar, or a submenu when it stands inside another menu.
struct AppMenu {
    QString title;
    std::vector<AppMenuEntry> entries;
};

// A section; sections are separated in the converted menu.
struct AppMenuGroup {
    std::vector<AppMenuEntry> entries;
};

}  // namespace vd
