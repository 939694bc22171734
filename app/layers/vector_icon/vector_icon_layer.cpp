/*
 * Draws an icon from SVG path data, filling first and stroking on top. The outline is derived from
 * the path data, view box and bounds on each render, with parsing left to SvgPathCache, so changed
 * fields leave no stale outline in the layer. Changes are made by copying: copyWith edits a fresh
 * copy and hands it out as const. A new field has to be carried through copyWith, equalsOwn and
 * hashOwn together.
 */
#include "layers/vector_icon/vector_icon_layer.h"

#include "core/geometry/svg_path.h"
#include "core/geometry/svg_path_cache.h"
#include "framework/canvas/canvas.h"
#include "framework/values/hash_combine.h"
#include "core/fill/fill_paint.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace vd {
namespace {

// -0.0 compares equal to 0.0, so the return turns either into positive zero and the stored field
// has one form of it.
double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("VectorIconLayer: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

QSizeF finite(QSizeF size) {
    return QSizeF(finite(size.width(), "viewBox"), finite(size.height(), "viewBox"));
}

}  // namespace

// A non-finite view box or stroke width throws before a layer exists, while zero and negative
// values are accepted. The text wrap has no parameter here: it starts empty and is set through
// copyWith.
VectorIconLayer::VectorIconLayer(LayerCommon common, std::string svgPath, QSizeF viewBox,
                                 std::optional<FillStyle> fillStyle, std::optional<FillStyle> strokeStyle,
                                 double strokeWidth, std::optional<std::string> catalogId, Deformations deformations)
    : DeformableLayerKind(std::move(common), std::move(deformations)),
      _svgPath(std::move(svgPath)),
      _viewBox(finite(viewBox)),
      _fillStyle(std::move(fillStyle)),
      _strokeStyle(std::move(strokeStyle)),
      _strokeWidth(finite(strokeWidth, "strokeWidth")),
      _catalogId(std::move(catalogId)) {}

QPainterPath VectorIconLayer::buildPath() const {
    return fitSvgPath(SvgPathCache::parse(_svgPath), _viewBox, bounds());
}

void VectorIconLayer::render(Canvas& canvas, const LayerRenderContext&) const {
    const QRectF box = bounds();
    // The negated test also returns for NaN edges, for which < is false.
    if (!(box.left() < box.right() && box.top() < box.bottom())) return;
    const QPainterPath outline = buildPath();
    if (_fillStyle) canvas.drawPath(outline, fillPaintOf(*_fillStyle, box));
    if (!_strokeStyle || !(_strokeWidth > 0)) return;
    // Round joins; open sub-paths end flat where their data ends, as the icon's drawing has them.
    Paint stroke = strokePaintOf(*_strokeStyle, box, _strokeWidth);
    stroke.strokeCap = StrokeCap::butt;
    canvas.drawPath(outline, stroke);
}

QRectF VectorIconLayer::rasterBounds() const {
    // Uses the same stroke condition as render, so the area grows only when a stroke is drawn. A
    // width of 4 gives a reach of 3 on each side.
    if (!_strokeStyle || !(_strokeWidth > 0)) return paintBounds();
    const double reach = _strokeWidth / 2 + 1;
    return paintBounds().adjusted(-reach, -reach, reach, reach);
}

std::shared_ptr<const VectorIconLayer> VectorIconLayer::copyWith(
    std::optional<std::string> svgPath, std::optional<QSizeF> viewBox, std::optional<std::string> catalogId,
    std::optional<FillStyle> fillStyle, std::optional<FillStyle> strokeStyle, std::optional<double> strokeWidth,
    std::optional<WarpSpec> warp, std::optional<DistortQuad> distortQuad, bool clearFill, bool clearStroke,
    bool clearWarp, bool clearDistortQuad, std::optional<TextWrap> textWrap, bool clearTextWrap) const {
    auto copy = std::make_shared<VectorIconLayer>(*this);
    if (svgPath) copy->_svgPath = std::move(*svgPath);
    if (viewBox) copy->_viewBox = finite(*viewBox);
    // This field has no clear flag, so an id can be replaced here but not removed.
    if (catalogId) copy->_catalogId = std::move(catalogId);
    if (fillStyle) copy->_fillStyle = std::move(fillStyle);
    // Each reset runs after the assignment of the same field, which is what lets the clear flag
    // win.
    if (clearFill) copy->_fillStyle.reset();
    if (strokeStyle) copy->_strokeStyle = std::move(strokeStyle);
    if (clearStroke) copy->_strokeStyle.reset();
    if (strokeWidth) copy->_strokeWidth = finite(*strokeWidth, "strokeWidth");
    copy->changeDeformations(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    if (textWrap) copy->_textWrap = std::move(textWrap);
    if (clearTextWrap) copy->_textWrap.reset();
    return copy;
}

// The cast is unchecked: the caller must already know that other is a VectorIconLayer. The view
// box sides are compared one by one because QSizeF's own == is approximate, which would let layers
// with different hashes compare equal.
bool VectorIconLayer::equalsOwn(const EditorLayer& other) const {
    const auto& icon = static_cast<const VectorIconLayer&>(other);
    return _svgPath == icon._svgPath && _viewBox.width() == icon._viewBox.width() &&
           _viewBox.height() == icon._viewBox.height() && _fillStyle == icon._fillStyle &&
           _strokeStyle == icon._strokeStyle && _strokeWidth == icon._strokeWidth && _catalogId == icon._catalogId &&
           deformations() == icon.deformations() && _textWrap == icon._textWrap;
}

// Covers the same fields as equalsOwn. The constants 1 to 4 stand in for absent optionals, a
// different one for each field.
size_t VectorIconLayer::hashOwn() const {
    size_t h = std::hash<std::string>{}(_svgPath);
    h = hashCombine(h, hashDouble(_viewBox.width()));
    h = hashCombine(h, hashDouble(_viewBox.height()));
    h = hashCombine(h, _fillStyle ? _fillStyle->hash() : 1);
    h = hashCombine(h, _strokeStyle ? _strokeStyle->hash() : 2);
    h = hashCombine(h, hashDouble(_strokeWidth));
    h = hashCombine(h, _catalogId ? std::hash<std::string>{}(*_catalogId) : 3);
    h = hashCombine(h, deformations().hash());
    return hashCombine(h, _textWrap ? _textWrap->hash() : 4);
}

}  // namespace vd
