// Region blur of a Showcase frame: sharp inside a circle, blurred outside it, with a soft ring
// between. The live preview and the export build the effect from the same parameters.
#pragma once

#include "framework/canvas/image_filter.h"
#include "framework/canvas/shader.h"
#include "services/showcase/timeline/showcase_blur_key.h"

#include <QByteArray>
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <functional>

namespace vd {

class Canvas;

struct ShowcaseRegionBlurParams {
    double sigma = 0;  // Gaussian sigma in pixels, both axes
    QPointF center;
    double innerRadius = 0;  // fully sharp within
    double outerRadius = 0;  // fully blurred from

    static ShowcaseRegionBlurParams of(QSizeF size, const ShowcaseBlurKey& key);

    // Transparent inside the inner radius, opaque black from the outer one on.
    Shader mask(QPointF origin = {}) const;
    // A Gaussian blur that clamps at the frame's edges instead of darkening them.
    ImageFilter filter() const;

    bool operator==(const ShowcaseRegionBlurParams&) const = default;
};

// Paints the sharp frame and, unless the sigma is 0, a blurred copy masked to the outside of
// the region. paintSource draws the sharp frame.
void paintShowcaseRegionBlur(Canvas& canvas, QSizeF size, const ShowcaseBlurKey& key,
                             const std::function<void(Canvas&)>& paintSource);

// An opaque RGBA frame (rows top first) with the region blur applied.
QByteArray showcaseRegionBlurred(const QByteArray& rgba, QSize size, const ShowcaseBlurKey& key);

}  // namespace vd
