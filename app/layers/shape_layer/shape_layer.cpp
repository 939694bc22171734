/*
 * Draws a rectangle, ellipse or star inside the layer's bounds. Fields go through clamped() both
 * on construction and in copyWith, so the path, painting and bounds code can rely on finite
 * numbers within their limits. render fills and then strokes the outline from buildPath, and
 * rasterBounds has to allow for the same skew and stroke. Equality and hashing cover the fields,
 * the deformations and the text wrap together.
 */
#include "layers/shape_layer/shape_layer.h"

#include "framework/canvas/canvas.h"
#include "framework/values/hash_combine.h"
#include "core/fill/fill_paint.h"
#include "layers/shape/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vd {
namespace {

double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("ShapeLayer: ") + what + " must be finite");
    // Minus zero compares equal to 0.0, so it leaves as plain zero and two equal values cannot
    // differ in sign.
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

ShapeLayerFields ShapeLayerFields::clamped() const {
    ShapeLayerFields c = *this;
    // Stroke width and corner radii are only checked for being finite. A width of zero or less is
    // kept but draws no stroke, and buildRectanglePath limits the radii once the box is known.
    c.strokeWidth = finite(strokeWidth, "strokeWidth");
    c.cornerTopLeft = finite(cornerTopLeft, "cornerTopLeft");
    c.cornerTopRight = finite(cornerTopRight, "cornerTopRight");
    c.cornerBottomLeft = finite(cornerBottomLeft, "cornerBottomLeft");
    c.cornerBottomRight = finite(cornerBottomRight, "cornerBottomRight");
    // Within 45 degrees the tangent stays at or below 1, so a skewed edge shifts by no more than
    // half the other side.
    c.skewX = std::clamp(finite(skewX, "skewX"), -45.0, 45.0);
    c.skewY = std::clamp(finite(skewY, "skewY"), -45.0, 45.0);
    // The star limits repeat those in buildStarPath, so the stored values are the ones drawn;
    // change both together.
    c.starPoints = std::clamp(starPoints, 3, 20);
    c.starInnerRatio = std::clamp(finite(starInnerRatio, "starInnerRatio"), 0.0, 1.0);
    c.starOuterRounding = std::clamp(finite(starOuterRounding, "starOuterRounding"), 0.0, 1.0);
    c.starInnerRounding = std::clamp(finite(starInnerRounding, "starInnerRounding"), 0.0, 1.0);
    return c;
}

size_t ShapeLayerFields::hash() const {
    size_t h = static_cast<size_t>(shapeType);
    // Fixed numbers take the place of an absent fill or stroke in the hash.
    h = hashCombine(h, fillStyle ? fillStyle->hash() : 1);
    h = hashCombine(h, strokeStyle ? strokeStyle->hash() : 2);
    for (double v : {strokeWidth, cornerTopLeft, cornerTopRight, cornerBottomLeft, cornerBottomRight, skewX, skewY,
                     starInnerRatio, starOuterRounding, starInnerRounding})
        h = hashCombine(h, hashDouble(v));
    for (CornerStyle s : {cornerStyleTopLeft, cornerStyleTopRight, cornerStyleBottomLeft, cornerStyleBottomRight})
        h = hashCombine(h, static_cast<size_t>(s));
    h = hashCombine(h, static_cast<size_t>(starPoints));
    // The two link flags share one number: only the star flag gives 2, both give 3.
    return hashCombine(h, (isCornerRadiusLinked ? 1 : 0) | (isStarRoundingLinked ? 2 : 0));
}

// Throws for a non-finite field, because clamped() runs while the members are initialized.
ShapeLayer::ShapeLayer(LayerCommon common, ShapeLayerFields fields, LayerDeformations deformations)
    : DeformableLayerKind(std::move(common), std::move(deformations)), _fields(fields.clamped()) {}

namespace {

// A NaN edge fails the comparison and so makes the box empty.
bool isEmptyBox(const QRectF& box) { return !(box.left() < box.right() && box.top() < box.bottom()); }

bool strokes(const ShapeLayerFields& f) { return f.strokeStyle && f.strokeWidth > 0; }

}  // namespace

QPainterPath ShapeLayer::buildPath() const {
    const QRectF box = bounds();
    if (isEmptyBox(box)) return {};
    const ShapeLayerFields& f = _fields;
    switch (f.shapeType) {
    case ShapeType::rectangle:
        // RectangleCorners runs clockwise, so bottom-right comes before bottom-left, unlike the
        // order of the fields. Radii and styles must follow the same order.
        return buildRectanglePath(
            box,
            RectangleCorners{{f.cornerTopLeft, f.cornerTopRight, f.cornerBottomRight, f.cornerBottomLeft},
                             {f.cornerStyleTopLeft, f.cornerStyleTopRight, f.cornerStyleBottomRight,
                              f.cornerStyleBottomLeft}},
            f.skewX, f.skewY);
    case ShapeType::ellipse: {
        QPainterPath oval;
        oval.addEllipse(box);
        return oval;
    }
    case ShapeType::star:
        // While the roundings are linked the stored inner value is ignored but kept, so unlinking
        // brings it back.
        return buildStarPath(box, f.starPoints, f.starInnerRatio, f.starOuterRounding,
                             f.isStarRoundingLinked ? f.starOuterRounding : f.starInnerRounding);
    }
    return {};
}

void ShapeLayer::render(Canvas& canvas, const LayerRenderContext&) const {
    const QRectF box = bounds();
    if (isEmptyBox(box)) return;
    const QPainterPath outline = buildPath();
    // The fill goes first so that the stroke lies on top of it.
    if (_fields.fillStyle) canvas.drawPath(outline, fillPaintOf(*_fields.fillStyle, box));
    if (strokes(_fields)) canvas.drawPath(outline, strokePaintOf(*_fields.strokeStyle, box, _fields.strokeWidth));
}

QRectF ShapeLayer::rasterBounds() const {
    const QRectF box = bounds();
    double dx = 0, dy = 0;
    if (_fields.shapeType == ShapeType::rectangle) {
        constexpr double degree = std::numbers::pi / 180;
        // Matches the shift in buildRectanglePath: a box 100 high at skewX 45 overhangs by 50 on
        // each side. The absolute value is used because opposite edges move in opposite
        // directions, whatever the sign of the skew.
        dx = box.height() / 2 * std::tan(std::abs(_fields.skewX) * degree);
        dy = box.width() / 2 * std::tan(std::abs(_fields.skewY) * degree);
    }
    if (strokes(_fields)) {
        // Half the stroke lies outside the outline, plus one unit of margin: width 6 adds 4 on
        // each side.
        const double reach = _fields.strokeWidth / 2 + 1;
        dx += reach;
        dy += reach;
    }
    return paintBounds().adjusted(-dx, -dy, dx, dy);
}

std::shared_ptr<const ShapeLayer> ShapeLayer::copyWith(std::optional<ShapeLayerFields> fields,
                                                       std::optional<WarpSpec> warp,
                                                       std::optional<DistortQuad> distortQuad, bool clearWarp,
                                                       bool clearDistortQuad, std::optional<TextWrap> textWrap,
                                                       bool clearTextWrap) const {
    // Starting from a full copy carries over whatever the arguments do not replace, while this
    // layer stays unchanged.
    auto copy = std::make_shared<ShapeLayer>(*this);
    if (fields) copy->_fields = fields->clamped();
    copy->changeDeformations(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    if (textWrap) copy->_textWrap = std::move(textWrap);
    // Runs after the assignment above, which is what lets the clear flag win.
    if (clearTextWrap) copy->_textWrap.reset();
    return copy;
}

bool ShapeLayer::equalsOwn(const EditorLayer& other) const {
    // The cast is unchecked, so `other` must already be known to be a ShapeLayer.
    const auto& shape = static_cast<const ShapeLayer&>(other);
    return _fields == shape._fields && deformations() == shape.deformations() && _textWrap == shape._textWrap;
}

size_t ShapeLayer::hashOwn() const {
    const size_t h = hashCombine(_fields.hash(), deformations().hash());
    return hashCombine(h, _textWrap ? _textWrap->hash() : 5);
}

}  // namespace vd
