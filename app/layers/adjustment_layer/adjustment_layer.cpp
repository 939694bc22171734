#include "layers/adjustment_layer/adjustment_layer.h"

#include "framework/values/hash_combine.h"

namespace vd {

LayerCommon AdjustmentLayer::fixedCommon(LayerCommon common) {
    common.bounds = QRectF();
    common.pivotNormalized = QPointF(0.5, 0.5);
    common.blending = LayerBlending{};
    common.extendedBlend.reset();
    common.material.reset();
    return common;
}

AdjustmentLayer::AdjustmentLayer(LayerCommon common, AdjustmentKind adjustmentKind, const ImageAdjustments& adjustments,
                                 std::optional<LayerMask> mask)
    : EditorLayerKind(fixedCommon(std::move(common))),
      _kind(adjustmentKind),
      _adjustments(sanitizeFor(adjustmentKind, adjustments)),
      _mask(std::move(mask)) {}

void AdjustmentLayer::render(Canvas&, const LayerRenderContext&) const {
    // The compositor grades the backdrop; the layer has no body to paint.
}

std::shared_ptr<const AdjustmentLayer> AdjustmentLayer::copyWith(std::optional<ImageAdjustments> adjustments,
                                                                 std::optional<LayerMask> mask, bool clearMask) const {
    auto copy = std::make_shared<AdjustmentLayer>(*this);
    if (adjustments) copy->_adjustments = sanitizeFor(_kind, *adjustments);
    if (mask) copy->_mask = std::move(mask);
    if (clearMask) copy->_mask.reset();
    return copy;
}

LayerPtr AdjustmentLayer::withCommon(LayerCommon common) const {
    // The fixed fields stay fixed whatever a copy of the base fields asks for.
    auto copy = std::make_shared<AdjustmentLayer>(*this);
    copy->setCommon(fixedCommon(std::move(common)));
    return copy;
}

bool AdjustmentLayer::equalsOwn(const EditorLayer& other) const {
    const auto& layer = static_cast<const AdjustmentLayer&>(other);
    return _kind == layer._kind && _adjustments == layer._adjustments && _mask == layer._mask;
}

size_t AdjustmentLayer::hashOwn() const {
    size_t h = hashCombine(static_cast<size_t>(_kind), _adjustments.hash());
    return hashCombine(h, _mask ? _mask->hash() : 7);
}

}  // namespace vd
