/*
 * Chooses the area and resolution for a layer's body and paints it into an offscreen image for the
 * mesh renderers. rasterizeDeformationSource takes its scale from rasterScaleFor, which starts
 * from the layer kind's native scale and then limits it. rasterInnerRect finds the painted area
 * again from the image size alone, so both must use the same margin.
 */
#include "engine/deform/body_raster.h"

#include "framework/canvas/canvas.h"
#include "layers/base/editor_layer.h"
#include "layers/base/layer_seams.h"
#include "layers/distort/distort_quad.h"
#include "layers/generator/generator_layer.h"
#include "layers/image/image_layer.h"
#include "layers/perspective_warp/perspective_warp_spec.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/smart_object/smart_filter_outsets.h"
#include "engine/smart_object/smart_filter_raster_cache.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr double kDefaultScale = 2;

// Unlike QRectF::united, this also counts a rectangle of zero size, which is how
// deformationSourceRect adds single corner points.
QRectF grownToInclude(const QRectF& r, const QRectF& other) {
    return QRectF(QPointF(std::min(r.left(), other.left()), std::min(r.top(), other.top())),
                  QPointF(std::max(r.right(), other.right()), std::max(r.bottom(), other.bottom())));
}

// An image 3000 pixels wide drawn over 1000 units gives 3; a zero, negative or NaN size on either
// side gives the default.
double ratioOr2(double pixels, double units) { return pixels > 0 && units > 0 ? pixels / units : kDefaultScale; }

// Raster pixels per layer unit of the raster a smart object paints now, placed as it paints it;
// no bake is asked for.
double smartObjectScale(const SmartObjectLayer& layer) {
    const std::optional<SmartRaster> raster = SmartFilterRasterCache::instance().rasterFor(layer, false);
    // Until the cache has a raster to give, the smart object counts as a layer without a native
    // resolution.
    if (!raster || !raster->image || raster->image->isNull()) return kDefaultScale;
    const SmartObjectPlacement placed = smartObjectDrawRects(layer, raster->size(), raster->padding);
    return ratioOr2(placed.src.width(), placed.dst.width());
}

// Only widths are compared, so an image stretched in height alone keeps the same scale.
double nativeScale(const EditorLayer& layer, const QRectF& rect) {
    if (const auto* image = dynamic_cast<const ImageLayer*>(&layer))
        return ratioOr2(image->visibleSrcRect().width(), rect.width());
    if (const auto* smart = dynamic_cast<const SmartObjectLayer*>(&layer)) return smartObjectScale(*smart);
    if (const auto* generator = dynamic_cast<const GeneratorLayer*>(&layer))
        return ratioOr2(generator->rasterSize().width, rect.width());
    return kDefaultScale;
}

}  // namespace

QRectF deformationSourceRect(const EditorLayer& layer) {
    // The first match decides: a surface mesh hides the other two, and a perspective warp with
    // planes keeps the distort quad from being looked at.
    if (const SurfaceMesh* mesh = layer.surfaceMesh()) return mesh->envelope();
    const QRectF r = layer.deformationBounds();
    if (const PerspectiveWarpSpec* warp = layer.perspectiveWarp(); warp && !warp->planes.empty())
        return grownToInclude(r, warp->envelope(layer.bounds()));
    if (const DistortQuad* quad = layer.distortQuad(); quad && !quad->isIdentity()) {
        QRectF grown = r;
        for (const QPointF& corner : quad->toLocalCorners(layer.bounds()))
            grown = grownToInclude(grown, QRectF(corner, corner));
        return grown;
    }
    return r;
}

double rasterScaleFor(const EditorLayer& layer, const QRectF& rect) {
    double scale = nativeScale(layer, rect);
    // Infinity, NaN, zero and negative scales are replaced before they can reach the size
    // arithmetic.
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    const double longSide = std::max(rect.width(), rect.height());
    // Taking off both margins leaves 4092 pixels, so a long side of 10000 units gets at most
    // 0.4092.
    if (longSide > 0) scale = std::min(scale, (kMaxRasterSide - 2 * kRasterMargin) / longSide);
    // The floor comes after the cap and wins for sides above 4,092,000 units; the min() calls in
    // rasterizeDeformationSource then limit the pixel size.
    return std::max(scale, 0.001);
}

std::optional<QImage> rasterizeDeformationSource(const EditorLayer& layer, const QRectF& rect,
                                                 const BodyPainter& bodyPainter) {
    if (!(rect.width() > 0) || !(rect.height() > 0)) return std::nullopt;
    const double scale = rasterScaleFor(layer, rect);
    // std::round rounds half away from zero; the cap keeps both sides far inside int range.
    const int w = int(std::round(std::min(rect.width() * scale, double(kMaxRasterSide))));
    const int h = int(std::round(std::min(rect.height() * scale, double(kMaxRasterSide))));
    if (w <= 0 || h <= 0) return std::nullopt;
    QImage raster(w + 2 * kRasterMargin, h + 2 * kRasterMargin, QImage::Format_RGBA8888_Premultiplied);
    if (raster.isNull()) return std::nullopt;
    raster.fill(Qt::transparent);
    Canvas canvas(raster);
    // The margin stays transparent, so clamped sampling fades the mesh's outline to nothing.
    canvas.clipRect(QRectF(kRasterMargin, kRasterMargin, w, h), ClipOp::intersect, false);
    canvas.translate(kRasterMargin, kRasterMargin);
    // Rounding makes each axis need its own factor: 100.3 units at scale 2 give 201 pixels, and
    // 201 / 100.3 makes the rectangle fill the inner area exactly.
    canvas.scale(w / rect.width(), h / rect.height());
    // Canvas transforms reach a point in reverse order: the rectangle's corner is subtracted, the
    // result scaled, then moved past the margin.
    canvas.translate(-rect.left(), -rect.top());
    bodyPainter(canvas);
    return raster;
}

QRectF rasterInnerRect(const QImage& raster) {
    return QRectF(kRasterMargin, kRasterMargin, raster.width() - 2 * kRasterMargin,
                  raster.height() - 2 * kRasterMargin);
}

}  // namespace vd
