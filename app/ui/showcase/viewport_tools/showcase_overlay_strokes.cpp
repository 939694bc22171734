#include "ui/showcase/viewport_tools/showcase_overlay_strokes.h"

#include <QColor>
#include <QPen>

namespace vd {
namespace {

// A Gaussian blur of a thin stroke, approximated by a few widening passes of falling opacity;
// the overlays are redrawn on every frame, so a real blur per stroke would cost too much.
constexpr int kPasses = 3;

}  // namespace

void strokeShowcaseOverlay(QPainter& painter, const QPainterPath& path, double width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (int i = kPasses - 1; i >= 0; --i) {
        QColor shadow(0, 0, 0);
        shadow.setAlphaF(0.45 / (i + 1));
        painter.setPen(QPen(shadow, width + 1 + 2.0 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}

void fillShowcaseOverlayDisc(QPainter& painter, QPointF centre, double radius, double shadowRadius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = kPasses - 1; i >= 0; --i) {
        QColor shadow(0, 0, 0);
        shadow.setAlphaF(0.45 / (i + 1));
        painter.setBrush(shadow);
        const double r = shadowRadius + i;
        painter.drawEllipse(centre, r, r);
    }
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

}  // namespace vd
