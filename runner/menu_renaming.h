// Menu titles of the host spell the codebase's name; this swaps in the application's own.
#pragma once

#include <QString>

class QMenuBar;

namespace vd {

// Replaces every "Tessaryn" in the titles of the menu bar's menus and items, submenus
// included, with applicationName. Does nothing without a menu bar or when the name is
// "Tessaryn" itself.
void renameMenusForThisApp(QMenuBar* menuBar, const QString& applicationName);

}  // namespace vd
