// The white-on-soft-shadow strokes and discs the viewport's overlays are drawn with, so they read
// on light and dark pictures alike.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace vd {

// A soft dark shadow (black at 45 %, one pixel wider, blurred) under a white stroke.
void strokeShowcaseOverlay(QPainter& painter, const QPainterPath& path, double width);
// A soft dark disc of `radius` + 1.5 under a white disc of `radius`.
void fillShowcaseOverlayDisc(QPainter& painter, QPointF centre, double radius, double shadowRadius);

}  // namespace vd
