// The menu bar and its menus in the look of the application's own popup menus: surface panels
// with a faint border and 12 px corners, 36 px rows with the accent under the pointer, themed
// from the active palette.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QString>

class QMenu;

namespace vd {

// The style sheet of the bar; its menus inherit it.
QString menuBarStyleSheet(const TessarynPalette& palette);

// A menu's window without the system's frame: its panel rounded on a see-through window where a
// compositor runs, square with its whole border where none does.
void shapeMenuWindow(QMenu& menu);

}  // namespace vd
