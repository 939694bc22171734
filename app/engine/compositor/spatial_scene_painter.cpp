/*
 * Paints a spatial group's projected children in runs, breaking the list wherever a child casts a
 * contact shadow. Each run goes through paintLayerSiblings as a list of its own, and the shadow is
 * drawn between the finished run and the one its caster opens. Without shadows all children form a
 * single run.
 */
#include "engine/compositor/spatial_scene_painter.h"

#include "engine/compositor/layer_tree_painter.h"
#include "engine/compositor/sibling_compositor.h"
#include "framework/canvas/canvas.h"
#include "layers/group/group_layer.h"
#include "engine/spatial/spatial_projection.h"
#include "engine/spatial/spatial_shadow_placement.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vd {
namespace {

void paintRun(Canvas& canvas, const std::vector<LayerPtr>& run, QSizeF size, const LayerRenderContext& context,
              const std::optional<std::string>& editingLayerId) {
    if (run.empty()) return;
    SiblingPaintOptions options;
    options.editingLayerId = editingLayerId;
    options.enableBackdrop = false;
    paintLayerSiblings(canvas, run, size, context, options);
}

}  // namespace

void paintContactShadow(Canvas& canvas, QSizeF size, const EditorLayer& caster, const SpatialShadowPlacement& placement,
                        const LayerRenderContext& context) {
    // Written as a negation so that a NaN opacity also returns here.
    if (!(placement.opacity > 0)) return;
    Paint paint;
    // srcIn keeps the caster's alpha shape and replaces its colour with black at this alpha. An
    // opacity of 0.5 gives lround(127.5) = 128, so the colour is 0x80000000.
    const auto alpha = static_cast<std::uint32_t>(std::lround(std::clamp(placement.opacity, 0.0, 1.0) * 255));
    paint.colorFilter = ColorFilter::mode(alpha << 24, BlendMode::srcIn);
    if (placement.blurSigma > 0) paint.imageFilter = ImageFilter::blur(placement.blurSigma, placement.blurSigma);
    // Three sigmas cover nearly all of a Gaussian's spread, so the layer's edge does not cut the
    // blur visibly; a sigma of 4 grows each side by 13.
    const double grow = 3 * placement.blurSigma + 1;
    const QRectF rect = GroupLayer::transformRect(caster.common().transform, caster.bounds())
                            .translated(placement.offset)
                            .adjusted(-grow, -grow, grow, grow);
    // The rectangle already includes the shadow's offset, so the layer is opened before the canvas
    // is translated.
    canvas.saveLayer(rect, paint);
    canvas.translate(placement.offset.x(), placement.offset.y());
    paintLayerTree(canvas, caster, size, context);
    canvas.restore();
}

void paintSpatialScene(Canvas& canvas, const GroupLayer& group, QSizeF size, const LayerRenderContext& context,
                       const std::optional<std::string>& editingLayerId) {
    const std::vector<LayerPtr> children = projectedSpatialChildren(group);
    const std::map<std::string, SpatialShadowPlacement> placements = spatialShadowPlacements(group);
    if (placements.empty()) {
        paintRun(canvas, children, size, context, editingLayerId);
        return;
    }
    // A caster starts a new run, so no clip chain or knockout reaches across its shadow.
    std::vector<LayerPtr> run;
    for (const LayerPtr& child : children) {
        // With children A, B, C and a shadow for B, the order is A, B's shadow, then B and C
        // together.
        if (const auto placement = placements.find(child->id()); placement != placements.end()) {
            paintRun(canvas, run, size, context, editingLayerId);
            run.clear();
            paintContactShadow(canvas, size, *child, placement->second, context);
        }
        run.push_back(child);
    }
    // The last run has no later caster to flush it.
    paintRun(canvas, run, size, context, editingLayerId);
}

}  // namespace vd
