/*
 * Removes the part of a raster that lies under the water lines of its reflections. submerge
 * chooses between two ways: level lines reduce to the highest one and shorten the image, while a
 * single tilted reflection sends all of them through half-plane clips that keep the image size.
 * Lines and bounds share one coordinate space, and offset is the raster's top left corner in it,
 * so it is subtracted before pixels are cut.
 */
#include "engine/effects/body_submerge.h"

#include "framework/canvas/canvas.h"
#include "engine/effects/effect_tint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Bounds with top 20 and height 200 and a waterline of 0.75 give 20 + 150 = 170.
double waterY(const ReflectionEffect& r, const QRectF& bounds) {
    return bounds.top() + std::clamp(r.waterline, 0.0, 1.0) * bounds.height();
}

bool hasTiltedReflection(const std::vector<LayerEffect>& effects) {
    for (const LayerEffect& effect : effects)
        if (const auto* r = effect.get<ReflectionEffect>(); r && r->isEnabled && r->waterlineAngle != 0) return true;
    return false;
}

}  // namespace

// Starting from infinity lets the first line found win. The result stays empty when no reflection
// qualifies, which submerge takes as nothing to cut.
std::optional<double> submergeLineFor(const std::vector<LayerEffect>& effects, const QRectF& boundsRect) {
    std::optional<double> line;
    for (const LayerEffect& effect : effects)
        if (const auto* r = effect.get<ReflectionEffect>(); r && r->isEnabled && r->waterline < 1)
            line = std::min(line.value_or(INFINITY), waterY(*r, boundsRect));
    return line;
}

QImage submergeBody(const QImage& image, double cut) {
    // A cut of 10.4 makes 11 rows, and the clip below covers only 0.4 of the last one.
    const int rows = static_cast<int>(std::ceil(cut));
    if (rows <= 0) return blankRaster(1, 1);
    QImage out = blankRaster(image.width(), rows);
    if (out.isNull()) return out;
    Canvas canvas(out);
    canvas.clipRect(QRectF(0, 0, image.width(), cut));
    canvas.drawImage(image, QPointF(0, 0));
    return out;
}

std::vector<SubmergePlane> submergePlanesFor(const std::vector<LayerEffect>& effects, const QRectF& boundsRect,
                                             double rasterBottom) {
    std::vector<SubmergePlane> planes;
    for (const LayerEffect& effect : effects) {
        const auto* r = effect.get<ReflectionEffect>();
        // A waterline of 1 or more is skipped only when level; a tilted one still cuts a corner,
        // pivoting on the raster's bottom instead of the bounds'.
        if (!r || !r->isEnabled || (r->waterline >= 1 && r->waterlineAngle == 0)) continue;
        const double y = r->waterline >= 1 ? rasterBottom : waterY(*r, boundsRect);
        planes.push_back({r->waterlineAngle * std::numbers::pi / 180, QPointF(boundsRect.center().x(), y)});
    }
    return planes;
}

QImage submergeBodyByPlanes(const QImage& image, QPointF offset, const std::vector<SubmergePlane>& planes) {
    QImage out = blankRaster(image.width(), image.height());
    if (out.isNull()) return out;
    // Makes the clip rectangle much larger than the raster, so that the side through the pivot
    // does the cutting: 300 x 100 gives 801.
    const double extent = 2.0 * (image.width() + image.height()) + 1;
    Canvas canvas(out);
    canvas.translate(-offset.x(), -offset.y());
    for (const SubmergePlane& plane : planes) {
        canvas.translate(plane.pivot.x(), plane.pivot.y());
        canvas.rotate(plane.angleRad);
        // In the plane's rotated axes the kept side is y below 0. Successive clips intersect, so a
        // pixel must be above every plane to remain.
        canvas.clipRect(QRectF(QPointF(-extent, -extent), QPointF(extent, 0)));
        // Undone in reverse order, so the next pivot is again measured in the shared space; the
        // clip already set stays.
        canvas.rotate(-plane.angleRad);
        canvas.translate(-plane.pivot.x(), -plane.pivot.y());
    }
    canvas.drawImage(image, offset);
    return out;
}

QImage submerge(const QImage& image, QPointF offset, const std::vector<LayerEffect>& effects,
                const QRectF& boundsRect) {
    if (hasTiltedReflection(effects))
        return submergeBodyByPlanes(image, offset, submergePlanesFor(effects, boundsRect, offset.y() + image.height()));
    const std::optional<double> line = submergeLineFor(effects, boundsRect);
    // With an offset of 20, a line at 170 and a height of 150, the line meets the raster's bottom
    // edge and the image is returned uncut.
    if (!line || *line - offset.y() >= image.height()) return image;
    return submergeBody(image, *line - offset.y());
}

}  // namespace vd
