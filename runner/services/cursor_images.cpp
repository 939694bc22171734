#include "runner/services/cursor_images.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace vd {

namespace {

// A painter in drawing coordinates: origin at the lower left, y up.
class CursorCanvas {
  public:
    explicit CursorCanvas(int side) : image(side, side, QImage::Format_ARGB32_Premultiplied) {
        image.fill(Qt::transparent);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, side);
        painter.scale(1, -1);
    }

    void stroke(const QPainterPath& path, const QColor& colour, double width, Qt::PenCapStyle cap = Qt::RoundCap,
                Qt::PenJoinStyle join = Qt::RoundJoin) {
        painter.strokePath(path, QPen(colour, width, Qt::SolidLine, cap, join));
    }
    void fill(const QPainterPath& path, const QColor& colour) { painter.fillPath(path, colour); }

    QImage finish() {
        painter.end();
        return image;
    }

    QImage image;
    QPainter painter;
};

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QPainterPath circleIn(double x, double y, double side) {
    QPainterPath path;
    path.addEllipse(QRectF(x, y, side, side));
    return path;
}

}  // namespace

CursorImage zoomCursorImage(bool zoomIn) {
    CursorCanvas canvas(24);
    const QPainterPath lens = circleIn(3, 7, 14);
    canvas.fill(lens, QColor(255, 255, 255, static_cast<int>(std::lround(0.9 * 255))));
    canvas.stroke(lens, Qt::black, 1.5);
    canvas.stroke(line({14.9497, 9.0503}, {20.9497, 3.0503}), Qt::black, 2.5);
    canvas.stroke(line({6, 14}, {14, 14}), Qt::black, 1.5);
    if (zoomIn) canvas.stroke(line({10, 10}, {10, 18}), Qt::black, 1.5);
    return {canvas.finish(), QPoint(10, 10)};
}

CursorImage eyedropperCursorImage() {
    CursorCanvas canvas(24);
    const QPainterPath pipette = line({3, 3}, {14, 14});
    const QPainterPath collar = line({11, 17}, {17, 11});
    canvas.stroke(pipette, Qt::white, 6.5);
    canvas.stroke(collar, Qt::white, 6.5);
    canvas.fill(circleIn(12.5, 12.5, 10), Qt::white);
    canvas.stroke(pipette, Qt::black, 4);
    canvas.stroke(line({4.5, 4.5}, {14, 14}), Qt::white, 1.6);
    canvas.stroke(collar, Qt::black, 3);
    canvas.fill(circleIn(13.9, 13.9, 7.2), Qt::black);
    return {canvas.finish(), QPoint(3, 21)};
}

CursorImage rotateCursorImage(int octant) {
    CursorCanvas canvas(24);
    canvas.painter.translate(12, 12);
    // Drawing coordinates are y up, so a negative angle turns clockwise.
    canvas.painter.rotate(-(octant & 7) * 45.0);
    QPainterPath arc;
    // Radius 9 about (0, -6), from 140 degrees clockwise over the top to 40 degrees.
    for (int step = 0; step <= 50; ++step) {
        const double angle = (140.0 - step * 2.0) * std::numbers::pi / 180.0;
        const QPointF point(9 * std::cos(angle), -6 + 9 * std::sin(angle));
        if (step == 0)
            arc.moveTo(point);
        else
            arc.lineTo(point);
    }
    QPainterPath heads;
    heads.addPolygon(QPolygonF{{-9.787, -3.662}, {-9.499, 1.971}, {-4.290, -2.400}});
    heads.closeSubpath();
    heads.addPolygon(QPolygonF{{9.787, -3.662}, {9.499, 1.971}, {4.290, -2.400}});
    heads.closeSubpath();
    canvas.stroke(arc, Qt::white, 4.5);
    canvas.stroke(heads, Qt::white, 3);
    canvas.stroke(arc, Qt::black, 1.8);
    canvas.fill(heads, Qt::black);
    return {canvas.finish(), QPoint(12, 12)};
}

}  // namespace vd
