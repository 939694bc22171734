/*
 * Keeps a magnifier's fields within their limits and lets the layer be copied, compared and
 * hashed. Fields enter through the constructor or copyWith, and both pass them through clamped, so
 * equality and hash work on limited values. A non-finite number throws std::invalid_argument
 * instead of being limited.
 */
#include "layers/overlay/magnifier_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/base/layer_render_context.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("MagnifierLayer: ") + what + " must be finite");
    // Turns -0.0 into 0.0, so two fields that compare equal also hold the same zero when hashed.
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

MagnifierFields MagnifierFields::clamped() const {
    MagnifierFields c = *this;
    // The finite check must come first, because std::clamp would let NaN through. A zoom of 0.5
    // becomes 1.1, and 20 becomes 16.
    c.zoom = std::clamp(finite(zoom, "zoom"), 1.1, 16.0);
    // No upper limit here, since it depends on the lens size; magnifierLensPath applies it.
    c.cornerRadius = std::max(finite(cornerRadius, "cornerRadius"), 0.0);
    c.refraction = std::clamp(finite(refraction, "refraction"), 0.0, 3.0);
    c.surfaceReach = std::clamp(finite(surfaceReach, "surfaceReach"), 0.0, 1.0);
    c.dispersion = std::clamp(finite(dispersion, "dispersion"), 0.0, 1.0);
    c.borderWidth = std::clamp(finite(borderWidth, "borderWidth"), 0.0, 40.0);
    return c;
}

size_t MagnifierFields::hash() const {
    size_t h = static_cast<size_t>(shapeType);
    for (double v : {zoom, cornerRadius, refraction, surfaceReach, dispersion, borderWidth})
        h = hashCombine(h, hashDouble(v));
    return hashCombine(h, borderColor);
}

MagnifierLayer::MagnifierLayer(LayerCommon common, MagnifierFields fields)
    : EditorLayerKind(std::move(common)), _fields(fields.clamped()) {}

void MagnifierLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    // Painted on its own, without what lies below, a lens shows only its ring.
    paintLayerBody(*this, canvas, context);
}

std::shared_ptr<const MagnifierLayer> MagnifierLayer::copyWith(std::optional<MagnifierFields> fields) const {
    // The copy is changed before it is handed out as const. If clamped throws, this layer is
    // unaffected.
    auto copy = std::make_shared<MagnifierLayer>(*this);
    if (fields) copy->_fields = fields->clamped();
    return copy;
}

bool MagnifierLayer::equalsOwn(const EditorLayer& other) const {
    // The cast is unchecked, so other must already be known to be a MagnifierLayer.
    return _fields == static_cast<const MagnifierLayer&>(other)._fields;
}

size_t MagnifierLayer::hashOwn() const {
    return _fields.hash();
}

}  // namespace vd
