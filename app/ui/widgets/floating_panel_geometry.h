// Where a floating panel stands and how large it is shown: the default cascade position, the
// limits that keep it reachable, and resizing from its corners.
#pragma once

#include <QPointF>
#include <QSizeF>

namespace vd {

enum class PanelCorner { topLeft, topRight, bottomLeft, bottomRight };

struct FloatingPanelGeometry {
    double width = 0;
    double height = 0;
    double minWidth = 0;
    double minHeight = 0;
    double cascadeOffset = 0;

    QPointF defaultPos(const QSizeF& window) const;
    QPointF clampToScreen(const QPointF& p, const QSizeF& window) const;
    // The height shown with the top at y: never below 240, never past 24 px above the bottom.
    double shownHeight(double y, const QSizeF& window) const;
    // Resizes from corner by (dx, dy) with the panel at pos; returns the new position.
    QPointF resize(PanelCorner corner, const QPointF& delta, const QPointF& pos, const QSizeF& window);
};

}  // namespace vd
