/*
 * Paints icons by two routes: a code point is drawn as one character of the icon font, except the
 * copy glyph, which is stroked as a path. The spinner is a plain arc that keeps no time of its
 * own, so its caller must repaint it with a new angle to turn it.
 */
#include "ui/widgets/icon_glyph.h"

#include "core/theme/app_theme_option.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace vd {

namespace {

void paintCopyGlyph(QPainter& painter, const QRectF& box, double size, const QColor& color) {
    // Two overlapping sheets, the front one whole, the back one showing its top and right edges.
    const double s = size / 16.0;
    // The shape is laid out on a grid of 16 units, scaled by s and centred on the box. At size 24,
    // s is 1.5 and the grid starts 12 px left of and above the centre.
    const QPointF o = box.center() - QPointF(8 * s, 8 * s);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.4 * s);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(o + QPointF(2 * s, 5 * s), QSizeF(9 * s, 9 * s)), 1.8 * s, 1.8 * s);
    QPainterPath back;
    back.moveTo(o + QPointF(5 * s, 3.2 * s));
    back.lineTo(o + QPointF(5 * s, 3.6 * s));
    back.moveTo(o + QPointF(5 * s, 3.2 * s));
    // Qt counts angles counterclockwise from three o'clock, so 180 with a sweep of -90 runs
    // clockwise from the left side to the top and rounds the corner.
    back.arcTo(QRectF(o + QPointF(5 * s, 2 * s), QSizeF(2.4 * s, 2.4 * s)), 180, -90);
    back.lineTo(o + QPointF(12.8 * s, 2 * s));
    back.arcTo(QRectF(o + QPointF(11.6 * s, 2 * s), QSizeF(2.4 * s, 2.4 * s)), 90, -90);
    back.lineTo(o + QPointF(14 * s, 10 * s));
    back.arcTo(QRectF(o + QPointF(11.6 * s, 8.8 * s), QSizeF(2.4 * s, 2.4 * s)), 0, -90);
    back.lineTo(o + QPointF(12.4 * s, 11.2 * s));
    painter.drawPath(back);
    painter.restore();
}

}  // namespace

void paintGlyph(QPainter& painter, const QRectF& box, char32_t codePoint, double size, const QColor& color) {
    if (codePoint == glyphs::copy) {
        paintCopyGlyph(painter, box, size, color);
        return;
    }
    QFont font(QString::fromUtf8(kPhosphorRegularFamily.data(), qsizetype(kPhosphorRegularFamily.size())));
    // Rounds to the nearest whole pixel, as the font takes an integer size, which must be above
    // zero.
    font.setPixelSize(std::max(1, int(size + 0.5)));
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
    painter.restore();
}

void paintSpinner(QPainter& painter, const QRectF& box, double stroke, const QColor& color, double angle) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so half a stroke of inset keeps the ring's outer edge within
    // the box.
    const QRectF arc = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Angles are in sixteenths of a degree. The minus sign makes a growing angle turn the arc
    // clockwise, and the span of 270 leaves a quarter open.
    painter.drawArc(arc, int(-angle * 16), 270 * 16);
    painter.restore();
}

}  // namespace vd
