// Where a popup menu level goes: beside its anchor (a point or a rectangle), flipped to the
// other side when it would leave the window, and kept 8 px inside the window's edges.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <variant>

namespace vd {

enum class TessarynMenuAnchor { bottomStart, bottomEnd, aboveStart, aboveEnd, rightStart };

struct MenuRectAnchor {
    QRectF rect;
    TessarynMenuAnchor kind = TessarynMenuAnchor::bottomStart;
};

using MenuAnchor = std::variant<QPointF, MenuRectAnchor>;

struct MenuPlacement {
    QPointF offset;
    // The panel's corner nearest its anchor, where its opening grows from: each -1 or +1.
    int alignX = -1;
    int alignY = -1;

    bool operator==(const MenuPlacement&) const = default;
};

MenuPlacement computeMenuPlacement(const MenuAnchor& anchor, const QSizeF& size, const QSizeF& window);

}  // namespace vd
