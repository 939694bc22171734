/*
 * Checks, compares, hashes and copies the value of a text layer. Fields enter a layer through the
 * constructor or copyWith, and both pass them through TextLayerFields::checked, so the stored
 * numbers are finite and the runs fit the content. Equality and hash cover the fields and the
 * deformations, but not the layout memo. Each layer, copies included, starts with a memo of its
 * own.
 */
#include "layers/text/text_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/text/text_layout_memo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace vd {
namespace {

// The last line turns -0.0 into 0.0: the two compare equal, so they should not be stored as
// different bits.
double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("TextLayer: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

TextLayerFields TextLayerFields::checked() const {
    TextLayerFields c = *this;
    c.fontSize = finite(fontSize, "fontSize");
    if (strokeWidth) c.strokeWidth = finite(*strokeWidth, "strokeWidth");
    c.shadowOffset = QPointF(finite(shadowOffset.x(), "shadowOffset"), finite(shadowOffset.y(), "shadowOffset"));
    c.shadowBlurRadius = finite(shadowBlurRadius, "shadowBlurRadius");
    c.letterSpacing = finite(letterSpacing, "letterSpacing");
    if (lineHeight) c.lineHeight = finite(*lineHeight, "lineHeight");
    c.pathStartOffset = finite(pathStartOffset, "pathStartOffset");
    // The finite check comes first because clamp would let NaN through. A slant of 40 is stored as
    // 30.
    c.slantDeg = std::clamp(finite(slantDeg, "slantDeg"), -30.0, 30.0);
    c.runs = normalizeRuns(runs, content.size());
    return c;
}

// The shadow offset is compared by coordinate because QPointF's own equality is approximate, which
// would let values with different hashes count as equal.
bool TextLayerFields::operator==(const TextLayerFields& o) const {
    return content == o.content && fontSize == o.fontSize && fontWeight == o.fontWeight && fillStyle == o.fillStyle &&
           fontFamily == o.fontFamily && fontStyle == o.fontStyle && textAlign == o.textAlign &&
           hasFixedWidth == o.hasFixedWidth && hasFixedHeight == o.hasFixedHeight && strokeWidth == o.strokeWidth &&
           strokeStyle == o.strokeStyle && shadowOffset.x() == o.shadowOffset.x() &&
           shadowOffset.y() == o.shadowOffset.y() && shadowBlurRadius == o.shadowBlurRadius &&
           shadowColor == o.shadowColor && letterSpacing == o.letterSpacing && lineHeight == o.lineHeight &&
           textPath == o.textPath && pathBaseline == o.pathBaseline && pathStartOffset == o.pathStartOffset &&
           flipPath == o.flipPath && underline == o.underline && lineThrough == o.lineThrough && runs == o.runs &&
           slantDeg == o.slantDeg && ignoreWrap == o.ignoreWrap && fitLinesToWidth == o.fitLinesToWidth &&
           wrapObstacles == o.wrapObstacles;
}

// Wrap obstacles are left out: layers that differ only in them share a hash and are told apart by
// equality.
size_t TextLayerFields::hash() const {
    size_t h = qHash(content);
    h = hashCombine(h, std::hash<std::string>{}(fontFamily));
    h = hashCombine(h, fillStyle.hash());
    h = hashCombine(h, strokeStyle ? strokeStyle->hash() : 1);
    for (double v : {fontSize, shadowOffset.x(), shadowOffset.y(), shadowBlurRadius, letterSpacing, pathStartOffset,
                     slantDeg, strokeWidth.value_or(-1.5), lineHeight.value_or(-2.5)})
        h = hashCombine(h, hashDouble(v));
    // An unset width or line height was hashed above as -1.5 or -2.5; these bits separate it from
    // a field really set to that number.
    h = hashCombine(h, (strokeWidth ? 1 : 0) | (lineHeight ? 2 : 0) | (textPath ? 4 : 0));
    if (textPath) h = hashCombine(h, textPath->hash());
    for (const TextStyleRun& run : runs) h = hashCombine(h, run.hash());
    // The factors keep the parts from overlapping, as style and alignment are both below 8: weight
    // 400, italic and center give 25600 + 8 + 2 = 25610.
    h = hashCombine(
        h, static_cast<size_t>(fontWeight) * 64 + static_cast<size_t>(fontStyle) * 8 + static_cast<size_t>(textAlign));
    h = hashCombine(h, static_cast<size_t>(shadowColor) * 4 + static_cast<size_t>(pathBaseline));
    return hashCombine(h, (hasFixedWidth ? 1 : 0) | (hasFixedHeight ? 2 : 0) | (flipPath ? 4 : 0) |
                              (underline ? 8 : 0) | (lineThrough ? 16 : 0) | (ignoreWrap ? 32 : 0) |
                              (fitLinesToWidth ? 64 : 0));
}

TextLayer::TextLayer(LayerCommon common, TextLayerFields fields, LayerDeformations deformations)
    : DeformableLayerKind(std::move(common), std::move(deformations)),
      _fields(fields.checked()),
      _memo(std::make_shared<TextLayoutMemo>()) {}

TextLayer::TextLayer(const TextLayer& other)
    : DeformableLayerKind(other),
      LegacyTextBox(other),
      _fields(other._fields),
      _memo(std::make_shared<TextLayoutMemo>()) {}

TextLayer::~TextLayer() = default;

std::shared_ptr<const TextLayer> TextLayer::copyWith(std::optional<TextLayerFields> fields,
                                                     std::optional<WarpSpec> warp,
                                                     std::optional<DistortQuad> distortQuad, bool clearWarp,
                                                     bool clearDistortQuad) const {
    // The copy constructor brings a new memo, so changing the fields afterwards cannot leave a
    // layout of the old ones behind. The fields are replaced as a whole, so a caller changing one
    // starts from fields().
    auto copy = std::make_shared<TextLayer>(*this);
    if (fields) copy->_fields = fields->checked();
    copy->changeDeformations(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    return copy;
}

// The cast is unchecked, so the other layer must already be known to be a text layer.
bool TextLayer::equalsOwn(const EditorLayer& other) const {
    const auto& text = static_cast<const TextLayer&>(other);
    return _fields == text._fields && deformations() == text.deformations();
}

size_t TextLayer::hashOwn() const {
    size_t h = _fields.hash();
    return hashCombine(h, deformations().hash());
}

}  // namespace vd
