// Building blocks for outlines in y-down coordinates. Every closed shape is added clockwise
// on screen, so shapes gathered in one path under the non-zero rule fill their union.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <span>

namespace vd {

struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
};

void addCircle(QPainterPath& path, QPointF centre, double radius);
void addOval(QPainterPath& path, const QRectF& rect);

// Circular corners; radii too large for a side are scaled down together, as the
// rounded rectangles of the editor's shapes are.
void addRoundedRect(QPainterPath& path, const QRectF& rect, const CornerRadii& radii);
void addRoundedRect(QPainterPath& path, const QRectF& rect, double radius);

// A polygon through `points`; a closed one is turned clockwise when given the other way.
void addPolygon(QPainterPath& path, std::span<const QPointF> points, bool closed);

// The controls and end of one cubic approximating the circular arc of `radius` about
// `centre` from angle `start` over `sweep` (radians, positive = clockwise on screen).
struct ArcCubic {
    QPointF control1;
    QPointF control2;
    QPointF end;
};
ArcCubic arcCubic(QPointF centre, double radius, double start, double sweep);

// That cubic appended; it starts from the path's current point, which should be the arc's
// start.
void appendArcCubic(QPainterPath& path, QPointF centre, double radius, double start, double sweep);

// The same arc as cubic segments of at most a quarter turn each.
void appendArc(QPainterPath& path, QPointF centre, double radius, double start, double sweep);

// The point at `angle` on the circle of `radius` about `centre`.
QPointF pointOnCircle(QPointF centre, double radius, double angle);

}  // namespace vd
