// Paints the blur region over the frame: the outer circle, the dashed feather ring and the
// resize knob, clipped to the frame.
#pragma once

#include "services/showcase/timeline/showcase_blur_key.h"
#include "ui/showcase/viewport_tools/showcase_region_geometry.h"

#include <QPainter>
#include <QRectF>

#include <optional>

namespace vd {

struct ShowcaseRegionPainter {
    QRectF frame;
    ShowcaseBlurKey key;  // compared on its clamped values
    std::optional<ShowcaseRegionHandle> dragged{};

    void paint(QPainter& painter) const;
    bool shouldRepaint(const ShowcaseRegionPainter& old) const { return !(*this == old); }
    bool operator==(const ShowcaseRegionPainter&) const = default;
};

}  // namespace vd
