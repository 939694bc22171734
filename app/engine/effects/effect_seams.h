// What the effect renderer asks of owners that come later: the bevel, the strokes and their
// traced edges, and reflections; the material renderer; the tags of generator bakes and
// displacement maps. Each owner sets its members at start-up (read current(), set, install());
// until then each member's fallback below holds. UI thread.
#pragma once

#include "layers/effects/layer_effect.h"

#include "framework/canvas/lazy_image.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class Canvas;
class EditorLayer;
class LayerMaterial;

// What a layer's bevel fields depend on, and where the layer sits.
struct BevelContext {
    std::string layerId;
    std::string signature;
    double rasterScale = 1;
    QPointF origin;  // the layer's translation
    // The top-left of the layer's bounds: with origin, where the body lies over a pattern that
    // is not linked to the layer.
    QPointF boundsOrigin;
};

// What a layer's traced edge depends on.
struct StrokeContourContext {
    std::string layerId;
    double rasterScale = 1;
    std::string signature;
};

// The backdrop a material sees, with the world rectangles it needs: the image, or while it is
// still to be rastered (where the picture plays) what makes it.
struct EffectBackdrop {
    QImage image;
    QRectF backdropWorldRect;
    QRectF bodyWorldRect;
    std::shared_ptr<const LazyImage> later{};

    bool pending() const { return image.isNull() && later; }
    // The image, made now when it was pending. Any thread.
    QImage resolved() const { return pending() ? later->get() : image; }
};

// An effect made ready where its layer records: it paints a silhouette whose top-left lies at
// offset, on any thread, from what was looked up then.
using SilhouettePaint = std::function<void(Canvas&, const QImage& silhouette, QPointF offset)>;
// A reflection made ready where its layer records: it paints from the body raster whose top-left
// lies at offset, in the mode, on any thread; bodyRect is the layer's bounds in raster pixels.
using ReflectionPaint =
    std::function<void(Canvas&, const QImage& body, QPointF offset, BlendMode mode, const QRectF& bodyRect)>;

struct EffectSeams {
    // Bevel and emboss, prepared on the UI thread; empty paints nothing. Fallback: no bevel. Key
    // tag fallback: "|bv=" and the signature's hash.
    std::function<SilhouettePaint(const BevelEmbossEffect&, const BevelContext&,
                                  const std::vector<LayerEffect>& effects)>
        prepareBevel;
    std::function<std::string(const BevelContext&, const std::vector<LayerEffect>& scaledEffects)> bevelTag;
    // A stroke: solid on the silhouette, or dashed or offset along the traced edge (context given
    // when the stroke uses it), prepared on the UI thread; empty paints nothing. Fallback: no stroke.
    std::function<SilhouettePaint(const StrokeEffect&, const StrokeContourContext* context)> prepareStroke;
    // The traced edge of the layer's body, or none while it is not traced. Fallback: none.
    std::function<std::optional<QPainterPath>(const StrokeContourContext&)> tracedEdge;
    // Key tag of the traced edge's freshness. Fallback: "|sd=" and the signature's hash.
    std::function<std::string(const StrokeContourContext&)> strokeDashTag;
    // A reflection from the body raster, prepared on the UI thread; empty paints nothing. Fallback:
    // none, and the body is not cut at its water lines.
    std::function<ReflectionPaint(const ReflectionEffect&)> prepareReflection;
    // Key tag of the water shader for a ripple reflection. Fallback: "|wr=0".
    std::function<std::string()> waterShaderTag;
    // The material over the body raster (the paint's silhouette is the body), prepared on the UI
    // thread with what it reads of the backdrop. Fallback: the body drawn plain.
    std::function<SilhouettePaint(const LayerMaterial&, const EffectBackdrop* backdrop, double rasterScale,
                                  bool isText)>
        prepareMaterial;
    // Key tags of a material's textures and frost noise. Fallback: empty.
    std::function<std::string(const LayerMaterial&)> materialTags;
    // Key tag of the generator bakes the layer (or its subtree) shows. Fallback: empty.
    std::function<std::string(const EditorLayer&)> generatorTag;
    // Key tag of the displacement maps of the layer (or its subtree). Fallback: empty.
    std::function<std::string(const EditorLayer&)> displacementTag;

    static const EffectSeams& current();
    static void install(EffectSeams seams);
};

}  // namespace vd
