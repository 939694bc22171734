#include "ui/showcase/viewport_tools/showcase_region_geometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

ShowcaseRegionOnFrame showcaseRegionOnFrame(const QRectF& frame, const ShowcaseBlurKey& key) {
    const double shorter = std::min(frame.width(), frame.height());
    const double outer = key.radius() * shorter;
    return {frame.topLeft() + QPointF(key.cx() * frame.width(), key.cy() * frame.height()), outer * (1 - key.feather()),
            outer};
}

QPointF showcaseRegionKnob(QPointF centre, double outer) {
    const double angle = -std::numbers::pi / 4;
    return centre + QPointF(outer * std::cos(angle), outer * std::sin(angle));
}

std::optional<ShowcaseRegionHandle> showcaseRegionHit(QPointF position, const QRectF& frame,
                                                      const ShowcaseBlurKey& key) {
    const ShowcaseRegionOnFrame region = showcaseRegionOnFrame(frame, key);
    if (QLineF(position, showcaseRegionKnob(region.centre, region.outer)).length() <= 12)
        return ShowcaseRegionHandle::resize;
    const double d = QLineF(position, region.centre).length();
    if (std::abs(d - region.outer) <= 8) return ShowcaseRegionHandle::resize;
    if (d < region.outer) return ShowcaseRegionHandle::move;
    if (frame.contains(position)) return ShowcaseRegionHandle::draw;
    return std::nullopt;
}

ShowcaseBlurKey showcaseRegionThrough(const ShowcaseBlurKey& key, const QRectF& frame, QPointF position) {
    const double shorter = std::min(frame.width(), frame.height());
    if (shorter <= 0) return key;
    const QPointF centre = showcaseRegionOnFrame(frame, key).centre;
    ShowcaseBlurKey next = key;
    next.rawRadius = QLineF(centre, position).length() / shorter;
    return next;
}

ShowcaseBlurKey showcaseRegionCentredAt(const ShowcaseBlurKey& key, const QRectF& frame, QPointF position) {
    if (frame.width() <= 0 || frame.height() <= 0) return key;
    ShowcaseBlurKey next = key;
    next.rawCx = (position.x() - frame.left()) / frame.width();
    next.rawCy = (position.y() - frame.top()) / frame.height();
    return next;
}

}  // namespace vd
