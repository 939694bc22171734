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

// A menu's window cut to its rounded panel, without the square frame behind its corners.
void shapeMenuWindow(QMenu& menu);

}  // namespace vd
