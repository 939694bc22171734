// The blur region's circle on the viewport's frame, what a press on it does, and the keys a
// drag makes from it.
#pragma once

#include "services/showcase/timeline/showcase_blur_key.h"

#include <QPointF>
#include <QRectF>

#include <optional>

namespace vd {

// What a press does: move the circle (inside it), resize it (on it or its knob), draw a new one.
enum class ShowcaseRegionHandle { move, resize, draw };

struct ShowcaseRegionOnFrame {
    QPointF centre;
    double inner = 0;  // sharp within
    double outer = 0;  // blurred from
};

// From the key's clamped values.
ShowcaseRegionOnFrame showcaseRegionOnFrame(const QRectF& frame, const ShowcaseBlurKey& key);
QPointF showcaseRegionKnob(QPointF centre, double outer);
std::optional<ShowcaseRegionHandle> showcaseRegionHit(QPointF position, const QRectF& frame,
                                                      const ShowcaseBlurKey& key);
// The radius through `position`, the centre kept; the key clamps it when read.
ShowcaseBlurKey showcaseRegionThrough(const ShowcaseBlurKey& key, const QRectF& frame, QPointF position);
// The centre at `position`, which may lie outside the frame; the key clamps it when read.
ShowcaseBlurKey showcaseRegionCentredAt(const ShowcaseBlurKey& key, const QRectF& frame, QPointF position);

}  // namespace vd
