/*
 * Works out a panel's position and size in window coordinates by arithmetic alone. Only resize
 * changes the struct: it stores the new width and height and returns the position that goes with
 * them, so a caller must apply both together.
 */
#include "ui/widgets/floating_panel_geometry.h"

#include "ui/widgets/range_clamp.h"

#include <algorithm>

namespace vd {

QPointF FloatingPanelGeometry::defaultPos(const QSizeF& window) const {
    // A panel 300 wide in a window 1400 wide, with no cascade offset, stands at x = 816, y = 96.
    const double x = clampLowerWins(window.width() - width - 260 - 24 - cascadeOffset, 16, window.width());
    return {x, 96 + cascadeOffset};
}

QPointF FloatingPanelGeometry::clampToScreen(const QPointF& p, const QSizeF& window) const {
    // At least 96 px of the panel stay inside on the left and 80 px on the right, and its top
    // never goes above the window.
    const double x = clampLowerWins(p.x(), 96 - width, std::max(96 - width, window.width() - 80));
    const double y = clampLowerWins(p.y(), 0, std::max(0.0, window.height() - 60));
    return {x, y};
}

double FloatingPanelGeometry::shownHeight(double y, const QSizeF& window) const {
    // In a short window the available height is itself raised to 240, so the lower limit wins over
    // the bottom margin.
    const double available = clampLowerWins(window.height() - y - 24, 240, 4000);
    return clampLowerWins(height, 240, available);
}

QPointF FloatingPanelGeometry::resize(PanelCorner corner, const QPointF& delta, const QPointF& pos,
                                      const QSizeF& window) {
    const bool left = corner == PanelCorner::topLeft || corner == PanelCorner::bottomLeft;
    const bool top = corner == PanelCorner::topLeft || corner == PanelCorner::topRight;
    double x = pos.x();
    double y = pos.y();
    const double w = width;
    const double h = height;
    if (left) {
        // The limit puts the left edge at 16 at the furthest: width 300 at x = 100 dragged by -200
        // gives 384, not 500.
        width = clampLowerWins(w - delta.x(), minWidth, std::max(minWidth, w + x - 16));
        // Moving by the width really gained, not by delta, keeps the right edge still when a limit
        // stops the drag; here x becomes 16.
        x += w - width;
    } else {
        width = clampLowerWins(w + delta.x(), minWidth, std::max(minWidth, window.width() - x - 16));
    }
    if (top) {
        height = clampLowerWins(h - delta.y(), minHeight, std::max(minHeight, h + y));
        y += h - height;
    } else {
        height = clampLowerWins(h + delta.y(), minHeight, std::max(minHeight, window.height() - y - 24));
    }
    return {x, y};
}

}  // namespace vd
