/*
 * Gives the art value types their copying, comparison and hashing. Each copyWith builds a new
 * value from the arguments that are present and the current fields for the rest, so the source is
 * never changed. The hashes nest: an art folds in the hash of each element, and a shape folds in
 * those of its fill and stroke. Builders are function pointers that are compared and hashed here
 * but never called.
 */
#include "core/constants/layered_art.h"

#include "framework/values/hash_combine.h"

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace vd {

std::string markLivenessText(MarkLiveness liveness) {
    static constexpr std::array<std::string_view, 3> kNames{"fixed", "daily", "live"};
    // The enum value is the index, so the names must keep the order of MarkLiveness: daily is 1
    // and gives "MarkLiveness.daily".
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
    // An empty optional means keep, so it cannot ask for removal. The two clear flags do that, and
    // they win even when a new stroke or blend mode is passed as well.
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
    // Adding 5 to a set mode keeps its number clear of the 3 and 4 used for the shadow; 5000
    // stands for no mode.
    return hashCombine(h, blendMode ? static_cast<size_t>(*blendMode) + 5 : 5000);
}

TextElement TextElement::copyWith(std::optional<ArtTextBuilder> newText, std::optional<double> newSizeFraction,
                                  std::optional<int> newFontWeight, std::optional<uint32_t> newColor,
                                  std::optional<QPointF> newCenter) const {
    // Only the numbers passed in are checked; values kept from this element are copied as they
    // are.
    if ((newSizeFraction && !std::isfinite(*newSizeFraction)) ||
        (newCenter && (!std::isfinite(newCenter->x()) || !std::isfinite(newCenter->y()))))
        throw std::invalid_argument("TextElement: numbers must be finite");
    return TextElement{newText.value_or(text), newSizeFraction.value_or(sizeFraction),
                       newFontWeight.value_or(fontWeight), newColor.value_or(color), newCenter.value_or(center)};
}

bool TextElement::operator==(const TextElement& other) const {
    return text == other.text && sizeFraction == other.sizeFraction && fontWeight == other.fontWeight &&
           color == other.color && center.x() == other.center.x() && center.y() == other.center.y();
}

size_t TextElement::hash() const {
    size_t h = std::hash<ArtTextBuilder>{}(text);
    h = hashCombine(h, hashDouble(sizeFraction));
    h = hashCombine(h, static_cast<size_t>(fontWeight));
    h = hashCombine(h, color);
    // Hashes x and y separately, the same parts that operator== compares exactly.
    h = hashCombine(h, hashDouble(center.x()));
    return hashCombine(h, hashDouble(center.y()));
}

LayeredArt LayeredArt::copyWith(std::optional<QSizeF> newSize, std::optional<std::vector<ArtElement>> newElements,
                                std::optional<MarkLiveness> newLiveness) const {
    return LayeredArt{newSize.value_or(size), newElements ? std::move(*newElements) : elements,
                      newLiveness.value_or(liveness)};
}

bool LayeredArt::operator==(const LayeredArt& other) const {
    return size.width() == other.size.width() && size.height() == other.size.height() && elements == other.elements &&
           liveness == other.liveness;
}

size_t LayeredArt::hash() const {
    size_t h = hashCombine(hashDouble(size.width()), hashDouble(size.height()));
    // Elements are folded in list order, which operator== also respects, since the order belongs
    // to the art's identity.
    for (const ArtElement& element : elements)
        h = hashCombine(h, std::visit([](const auto& kind) { return kind.hash(); }, element));
    return hashCombine(h, static_cast<size_t>(liveness));
}

}  // namespace vd
