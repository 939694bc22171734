/*
 * Wraps the longer initialisers of fills, shapes and layered art so that the tile tables stay
 * short; the functions hold no state.
 */
#include "core/constants/art_fills.h"

#include <numbers>

namespace vd::art {

FillStyle topToBottom(uint32_t top, uint32_t bottom) {
    // The angle of minus a quarter turn makes the gradient run downwards, so the stop at 0 lies on
    // the top edge.
    return GradientFill{GradientType::linear, {{top, 0}, {bottom, 1}}, -std::numbers::pi / 2};
}

FillStyle radialFill(uint32_t inner, uint32_t outer, QPointF centre) {
    return GradientFill{GradientType::radial, {{inner, 0}, {outer, 1}}, std::numbers::pi / 2, centre};
}

ShapeElement shape(ArtPathBuilder path, FillStyle fill) {
    return ShapeElement{path, std::move(fill)};
}

ShapeElement markShape(ArtPathBuilder path, FillStyle fill) {
    // The nullopt leaves the optional third member unset, to reach the anchor that follows it.
    return ShapeElement{path, std::move(fill), std::nullopt, GradientAnchor::mark};
}

LayeredArt boxArt(std::vector<ArtElement> elements, MarkLiveness liveness) {
    return LayeredArt{QSizeF(100, 100), std::move(elements), liveness};
}

}  // namespace vd::art
