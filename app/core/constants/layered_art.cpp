#include "core/constants/layered_art.h"

#include "framework/values/hash_combine.h"

#include <array>
#include <functional>
#include <string_view>

namespace vd {

std::string markLivenessText(MarkLiveness liveness) {
    static constexpr std::array<std::string_view, 3> kNames{"fixed", "daily", "live"};
    return "MarkLiveness." + std::string(kNames[static_cast<size_t>(liveness)]);
}

size_t StrokeSpec::hash() const {
    size_t h = hashDouble(widthFraction);
    h = hashCombine(h, static_cast<size_t>(cap));
    return hashCombine(h, static_cast<size_t>(join));
}

ShapeElement ShapeElement::copyWith(std::optional<ArtPathBuilder> newPath, std::optional<FillStyle> newFill,
                                    std::optional<StrokeSpec> newStroke, std::optional<GradientAnchor> newAnchor,
                                    std::optional<bool> newShadow, std::optional<BlendMode> newBlendMode,
                                    bool clearStroke, bool clearBlendMode) const {
    return ShapeElement{newPath.value_or(path),
                        newFill ? std::move(*newFill) : fill,
                        clearStroke ? std::nullopt : (newStroke ? newStroke : stroke),
                        newAnchor.value_or(anchor),
                        newShadow.value_or(shadow),
                        clearBlendMode ? std::nullopt : (newBlendMode ? newBlendMode : blendMode)};
}

size_t ShapeElement::hash() const {
    size_t h = std::hash<ArtPathBuilder>{}(path);
    h = hashCombine(h, fill.hash());
    h = hashCombine(h, stroke ? stroke->hash() : 1);
    h = hashCombine(h, static_cast<size_t>(anchor));
    h = hashCombine(h, shadow ? 3 : 4);
    return hashCombine(h, blendMode ? static_cast<size_t>(*blendMode) + 5 : 5000);
}

}  // namespace vd
