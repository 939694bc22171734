#include "ui/menus/menu_bar_adapter.h"

#include "ui/menus/menu_bar_look.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vd {

QString MenuBarAdapter::label(const AppMenuItem& item, bool indent) {
    if (item.checked.has_value()) return (*item.checked ? QStringLiteral("✓ ") : QStringLiteral("   ")) + item.label;
    return indent ? QStringLiteral("   ") + item.label : item.label;
}

bool MenuBarAdapter::isEmptyGroup(const AppMenuEntry& entry) {
    const auto* group = std::get_if<AppMenuGroup>(&entry);
    if (!group) return false;
    for (const auto& inner : group->entries)
        if (!isEmptyGroup(inner)) return false;
    return true;
}

bool MenuBarAdapter::hasCheckable(const std::vector<AppMenuEntry>& entries) {
    for (const auto& entry : entries) {
        if (const auto* item = std::get_if<AppMenuItem>(&entry); item && item->checked.has_value()) return true;
        if (const auto* group = std::get_if<AppMenuGroup>(&entry); group && hasCheckable(group->entries)) return true;
    }
    return false;
}

void MenuBarAdapter::convert(const std::vector<AppMenu>& menus, QMenuBar& bar) const {
    // The old menus and their actions go with the bar's previous contents.
    for (QAction* action : bar.actions()) {
        bar.removeAction(action);
        if (QMenu* menu = action->menu()) menu->deleteLater();
    }
    for (const auto& menu : menus) bar.addMenu(makeMenu(menu, false, &bar));
}

QMenu* MenuBarAdapter::makeMenu(const AppMenu& menu, bool indent, QWidget* parent) const {
    auto* native = new QMenu(indent ? QStringLiteral("   ") + menu.title : menu.title, parent);
    native->setSeparatorsCollapsible(true);
    shapeMenuWindow(*native);
    fillMenu(*native, menu.entries, hasCheckable(menu.entries));
    // Sections are separated from what follows them; the last one has nothing to separate.
    while (!native->actions().isEmpty() && native->actions().last()->isSeparator())
        native->removeAction(native->actions().last());
    return native;
}

void MenuBarAdapter::fillMenu(QMenu& menu, const std::vector<AppMenuEntry>& entries, bool indent) const {
    for (const auto& entry : entries) {
        if (isEmptyGroup(entry)) continue;
        addEntry(menu, entry, indent);
    }
}

void MenuBarAdapter::addEntry(QMenu& menu, const AppMenuEntry& entry, bool indent) const {
    if (const auto* sub = std::get_if<AppMenu>(&entry)) {
        menu.addMenu(makeMenu(*sub, indent, &menu));
        return;
    }
    if (const auto* group = std::get_if<AppMenuGroup>(&entry)) {
        if (!menu.actions().isEmpty() && !menu.actions().last()->isSeparator()) menu.addSeparator();
        fillMenu(menu, group->entries, indent);
        menu.addSeparator();
        return;
    }
    const auto& item = std::get<AppMenuItem>(entry);
    auto* action = menu.addAction(label(item, indent));
    if (item.shortcut) action->setShortcut(*item.shortcut);
    action->setEnabled(static_cast<bool>(item.onSelected));
    if (item.onSelected) {
        auto run = item.onSelected;
        auto guard = _isModalOpen;
        QObject::connect(action, &QAction::triggered, action, [run, guard] {
            if (guard && guard()) return;
            run();
        });
    }
}

}  // namespace vd
