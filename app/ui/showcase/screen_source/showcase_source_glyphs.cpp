/*
 * Draws one of seven small glyphs with QPainter strokes and paths. The glyph enum picks a case,
 * and each case places its shapes as fractions of one square centred in the box, so the drawing
 * scales with the size alone. One pen is set up before the switch, and the painter's state is
 * saved and restored around it all, so callers keep their own pen and brush.
 */
#include "ui/showcase/screen_source/showcase_source_glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace vd {

// The box gives only the centre; nothing is clipped or stretched to it. With a box 18 wide and 20
// high and size 18, the square fills the width and leaves 1 above and below.
void paintShowcaseSourceGlyph(QPainter& painter, const QRectF& box, ShowcaseSourceGlyph glyph, double size,
                              const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = box.center();
    const double s = size;
    const QRectF g(c.x() - s / 2, c.y() - s / 2, s, s);
    // The stroke is a twelfth of the size but at least 1: size 18 gives 1.5, while size 10 would
    // give 0.83 and is raised to 1.
    QPen pen(color, std::max(1.0, s / 12.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // There is no default case, so a new enum value draws nothing until it gets a case here.
    switch (glyph) {
        case ShowcaseSourceGlyph::picture: {
            const QRectF frame = g.adjusted(s * 0.08, s * 0.18, -s * 0.08, -s * 0.18);
            painter.drawRoundedRect(frame, s * 0.08, s * 0.08);
            QPainterPath hills;
            hills.moveTo(frame.left() + s * 0.06, frame.bottom() - s * 0.06);
            hills.lineTo(frame.left() + s * 0.34, frame.top() + frame.height() * 0.45);
            hills.lineTo(frame.left() + s * 0.52, frame.top() + frame.height() * 0.7);
            hills.lineTo(frame.left() + s * 0.66, frame.top() + frame.height() * 0.55);
            hills.lineTo(frame.right() - s * 0.06, frame.bottom() - s * 0.06);
            painter.drawPath(hills);
            painter.drawEllipse(QPointF(frame.right() - s * 0.2, frame.top() + s * 0.17), s * 0.06, s * 0.06);
            break;
        }
        case ShowcaseSourceGlyph::video: {
            const QRectF body(g.left() + s * 0.06, g.top() + s * 0.26, s * 0.6, s * 0.48);
            painter.drawRoundedRect(body, s * 0.08, s * 0.08);
            QPainterPath lens;
            // At size 100 the body ends at 66 and the lens runs from 70 to 94, flaring from 12
            // high to 36 high.
            lens.moveTo(body.right() + s * 0.04, c.y() - s * 0.06);
            lens.lineTo(g.right() - s * 0.06, c.y() - s * 0.18);
            lens.lineTo(g.right() - s * 0.06, c.y() + s * 0.18);
            lens.lineTo(body.right() + s * 0.04, c.y() + s * 0.06);
            lens.closeSubpath();
            painter.drawPath(lens);
            break;
        }
        case ShowcaseSourceGlyph::appIcon: {
            const QRectF tile = g.adjusted(s * 0.14, s * 0.14, -s * 0.14, -s * 0.14);
            painter.drawRoundedRect(tile, s * 0.18, s * 0.18);
            painter.drawEllipse(tile.center(), s * 0.12, s * 0.12);
            break;
        }
        case ShowcaseSourceGlyph::play: {
            QPainterPath tri;
            tri.moveTo(g.left() + s * 0.22, g.top() + s * 0.12);
            tri.lineTo(g.right() - s * 0.12, c.y());
            tri.lineTo(g.left() + s * 0.22, g.bottom() - s * 0.12);
            tri.closeSubpath();
            // The one filled glyph: the pen goes, so the outline adds no width, and the brush
            // takes the colour.
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawPath(tri);
            break;
        }
        case ShowcaseSourceGlyph::plus:
            painter.drawLine(QPointF(c.x(), g.top() + s * 0.15), QPointF(c.x(), g.bottom() - s * 0.15));
            painter.drawLine(QPointF(g.left() + s * 0.15, c.y()), QPointF(g.right() - s * 0.15, c.y()));
            break;
        case ShowcaseSourceGlyph::cross:
            painter.drawLine(g.topLeft() + QPointF(s * 0.2, s * 0.2), g.bottomRight() - QPointF(s * 0.2, s * 0.2));
            painter.drawLine(QPointF(g.right() - s * 0.2, g.top() + s * 0.2),
                             QPointF(g.left() + s * 0.2, g.bottom() - s * 0.2));
            break;
        case ShowcaseSourceGlyph::deviceScreen: {
            const QRectF phone(c.x() - s * 0.28, g.top() + s * 0.04, s * 0.56, s * 0.92);
            painter.drawRoundedRect(phone, s * 0.12, s * 0.12);
            // A short bar near the foot of the phone, 16 long at size 100.
            painter.drawLine(QPointF(c.x() - s * 0.08, phone.bottom() - s * 0.12),
                             QPointF(c.x() + s * 0.08, phone.bottom() - s * 0.12));
            break;
        }
    }
    painter.restore();
}

}  // namespace vd
