#include "ui/showcase/viewport_tools/showcase_focus_painter.h"

#include "services/showcase/camera/showcase_focus.h"
#include "ui/showcase/viewport_tools/showcase_focus_geometry.h"
#include "ui/showcase/viewport_tools/showcase_overlay_strokes.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr double kPxPerStep = 6;

QFont sized(QFont font, double size, int weight) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QColor black(double alpha) {
    QColor c(0, 0, 0);
    c.setAlphaF(alpha);
    return c;
}

// A text on a dark rounded pill; returns the pill.
QRectF pill(QPainter& painter, const QFont& font, const QString& text, QPointF centre, double growW, double growH,
            double radius) {
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRectF box(centre.x() - (textSize.width() + growW) / 2, centre.y() - (textSize.height() + growH) / 2,
                     textSize.width() + growW, textSize.height() + growH);
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.55));
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
    return box;
}

}  // namespace

void ShowcaseFocusPainter::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool ringDragged = dragged == ShowcaseFocusHandle::ring;

    QPainterPath ring;
    ring.addEllipse(point, ringRadius, ringRadius);
    strokeShowcaseOverlay(painter, ring, ringDragged ? 2 : 1.5);

    const double knobRadius = ringDragged ? 7 : 6;
    fillShowcaseOverlayDisc(painter, showcaseFocusKnob(point, ringRadius), knobRadius, knobRadius + 1.5);

    QPainterPath ticks;
    for (const QPointF dir : {QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0), QPointF(0, -1)}) {
        ticks.moveTo(point + dir * 4);
        ticks.lineTo(point + dir * 13);
    }
    strokeShowcaseOverlay(painter, ticks, dragged == ShowcaseFocusHandle::crosshair ? 2 : 1.5);
    fillShowcaseOverlayDisc(painter, point, 1.2, 2.2);

    paintRuler(painter);
    painter.restore();
}

void ShowcaseFocusPainter::paintRuler(QPainter& painter) const {
    const QRectF r = showcaseFocusRulerRect(point, ringRadius);
    const double c = r.center().x();
    const bool rulerDragged = dragged == ShowcaseFocusHandle::ruler;

    painter.setPen(Qt::NoPen);
    painter.setBrush(black(rulerDragged ? 0.65 : 0.45));
    painter.drawRoundedRect(r.adjusted(-2, -2, 2, 2), 5, 5);

    // Ticks: one per step, 6 px apart, the focus offset under the centre marker.
    const double step = fine ? 0.0001 : 0.001;
    const double half = (r.width() / 2) / kPxPerStep * step;
    const auto first = static_cast<long long>(std::floor((focusOffsetM - half) / step));
    const auto last = static_cast<long long>(std::ceil((focusOffsetM + half) / step));
    painter.save();
    painter.setClipRect(r);
    const QFont labelFont = sized(font, 8, 500);
    painter.setFont(labelFont);
    for (long long i = first; i <= last; ++i) {
        const double x = c + (static_cast<double>(i) * step - focusOffsetM) / step * kPxPerStep;
        double h = 0.28;
        if (i == 0)
            h = 1.0;
        else if (i % 10 == 0)
            h = 0.7;
        else if (i % 5 == 0)
            h = 0.5;
        QColor colour = Qt::white;
        if (i != 0) colour.setAlphaF(0.8);
        painter.setPen(QPen(colour, i == 0 ? 1.6 : 1.0));
        painter.drawLine(QPointF(x, r.bottom()), QPointF(x, r.bottom() - h * r.height()));
        if (i % 10 == 0 && i != 0) {
            const double mm = static_cast<double>(i) * step * 1000;
            const QString text = fine ? QString::number(mm, 'f', 1) : QString::number(std::llround(mm));
            painter.setPen(Qt::white);
            painter.drawText(QPointF(x + 2, r.top() + QFontMetricsF(labelFont).ascent()), text);
        }
    }
    painter.restore();

    // The centre marker.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({QPointF(c - 4, r.top() - 3), QPointF(c + 4, r.top() - 3), QPointF(c, r.top() + 3)}));
    painter.setPen(QPen(Qt::white, 1.2));
    painter.drawLine(QPointF(c, r.top() + 3), QPointF(c, r.bottom()));

    // The depth-of-field bar.
    if (nearOffsetM && farOffsetM) {
        const QRectF track(r.left(), r.bottom() + 4, r.width(), 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(black(0.35));
        painter.drawRoundedRect(track, 2, 2);
        const double nearX = c + *nearOffsetM / step * kPxPerStep;
        const double farX = std::isinf(*farOffsetM) ? r.right() : c + *farOffsetM / step * kPxPerStep;
        const bool cutLeft = nearX < r.left();
        const bool cutRight = std::isinf(*farOffsetM) || farX > r.right();
        double left = std::max(nearX, r.left());
        double right = std::min(farX, r.right());
        if (right - left > 0) {
            if (right - left < 2) {
                left -= 0.5;
                right += 0.5;
            }
            QColor band = Qt::white;
            band.setAlphaF(0.9);
            painter.setBrush(band);
            painter.drawRoundedRect(QRectF(left, track.top(), right - left, track.height()), 2, 2);
        }
        const double cy = track.center().y();
        painter.setPen(QPen(Qt::white, 1.2));
        painter.setBrush(Qt::NoBrush);
        if (cutLeft)
            painter.drawPolyline(
                QPolygonF({QPointF(r.left() - 2, cy - 3), QPointF(r.left() - 5, cy), QPointF(r.left() - 2, cy + 3)}));
        if (cutRight)
            painter.drawPolyline(QPolygonF(
                {QPointF(r.right() + 2, cy - 3), QPointF(r.right() + 5, cy), QPointF(r.right() + 2, cy + 3)}));
    }

    // The caption and the tags.
    const QFont captionFont = sized(font, 11, 600);
    const QString caption = QString::fromStdString(showcaseFStopLabel(fStop)) + QStringLiteral("  \u00b7  ") +
                            showcaseFocusOffsetLabel(focusOffsetM);
    const double captionY = r.bottom() + 14 + QFontMetricsF(captionFont).height() / 2;
    pill(painter, captionFont, caption, QPointF(c, captionY), 12, 4, 6);
    const QFont tagFont = sized(font, 9, 500);
    const QFontMetricsF tagMetrics(tagFont);
    const double nearW = tagMetrics.horizontalAdvance(nearTag) + 8;
    const double farW = tagMetrics.horizontalAdvance(farTag) + 8;
    pill(painter, tagFont, nearTag, QPointF(r.left() + nearW / 2, captionY), 8, 2, 4);
    pill(painter, tagFont, farTag, QPointF(r.right() - 8 - farW / 2, captionY), 8, 2, 4);
}

}  // namespace vd
