// Turns the menu model into the window's QMenuBar: labels line up behind a check column in
// menus that hold checkable items, empty sections vanish, and every action is refused while a
// modal dialog is open.
#pragma once

#include "ui/menus/app_menu_model.h"

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

namespace vd {

class MenuBarAdapter {
  public:
    // True while a modal dialog or overlay is open; selecting an item then does nothing.
    using ModalCheck = std::function<bool()>;

    explicit MenuBarAdapter(ModalCheck isModalOpen) : _isModalOpen(std::move(isModalOpen)) {}

    // Replaces bar's menus with the converted list.
    void convert(const std::vector<AppMenu>& menus, QMenuBar& bar) const;

    // "✓ " before a checked item, three spaces before an unchecked one, and before any other
    // item of a menu that has checkable items; the plain label otherwise.
    static QString label(const AppMenuItem& item, bool indent);
    // A section all of whose entries are empty sections (no entries at all included).
    static bool isEmptyGroup(const AppMenuEntry& entry);
    // An item with checked set, in this list or in its sections at any depth; submenus do not count.
    static bool hasCheckable(const std::vector<AppMenuEntry>& entries);

  private:
    void fillMenu(QMenu& menu, const std::vector<AppMenuEntry>& entries, bool indent) const;
    void addEntry(QMenu& menu, const AppMenuEntry& entry, bool indent) const;
    QMenu* makeMenu(const AppMenu& menu, bool indent, QWidget* parent) const;

    ModalCheck _isModalOpen;
};

}  // namespace vd
