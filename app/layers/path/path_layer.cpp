/*
 * Holds a vector path with its fill, stroke, dashes and end caps, and draws them in that order.
 * The outline built from the path and its holes serves both fill and stroke, while bounds come
 * from the outer path alone. Bounds are stored in the common part, so whatever changes the fields
 * has to recompute them, as the constructor and copyWith do. Fields are checked for finite numbers
 * before they are stored.
 */
#include "layers/path/path_layer.h"

#include "core/geometry/dash_path.h"
#include "framework/canvas/canvas.h"
#include "framework/values/hash_combine.h"
#include "core/fill/fill_paint.h"
#include "layers/line/arrow_cap_painter.h"
#include "layers/line/line_layer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// Folds -0.0 into 0.0 so that fields which compare equal also hash equal.
double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("PathLayer: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

// Checks only that numbers are finite, not their range: a negative stroke width passes here and is
// dealt with when rendering. The points of the path and the holes are not checked.
PathLayerFields PathLayerFields::checked() const {
    PathLayerFields c = *this;
    c.strokeWidth = finite(strokeWidth, "strokeWidth");
    c.startCapLength = finite(startCapLength, "startCapLength");
    c.startCapWidth = finite(startCapWidth, "startCapWidth");
    c.endCapLength = finite(endCapLength, "endCapLength");
    c.endCapWidth = finite(endCapWidth, "endCapWidth");
    if (dash) c.dash = DashPattern{finite(dash->dashLength, "dashLength"), finite(dash->dashGap, "dashGap")};
    return c;
}

size_t PathLayerFields::hash() const {
    size_t h = path.hash();
    for (const VectorPath& hole : holes) h = hashCombine(h, hole.hash());
    // A missing style contributes a fixed number of its own, so an absent fill and an absent
    // stroke still take part in the hash at their places.
    h = hashCombine(h, fillStyle ? fillStyle->hash() : 1);
    h = hashCombine(h, strokeStyle ? strokeStyle->hash() : 2);
    for (double v : {strokeWidth, startCapLength, startCapWidth, endCapLength, endCapWidth})
        h = hashCombine(h, hashDouble(v));
    h = hashCombine(h, dash ? hashCombine(hashDouble(dash->dashLength), hashDouble(dash->dashGap)) : 8);
    // Packs two enums and a flag into one number: start cap 1, end cap 3 and non-zero fill give 32
    // + 6 + 1 = 39. The parts stay apart as long as end cap values are below 16.
    return hashCombine(h, static_cast<size_t>(startCap) * 32 + static_cast<size_t>(endCap) * 2 + (nonZeroFill ? 1 : 0));
}

QRectF PathLayer::computeBounds(const PathLayerFields& f) {
    if (f.path.anchors.empty()) return QRectF();
    QRectF base = f.path.tightBounds();
    // Only a box without any extent is replaced; a horizontal or vertical line keeps its zero
    // height or width and gains area from the margin.
    if (base.width() == 0 && base.height() == 0) {
        const PathAnchor& first = f.path.anchors.front();
        base = QRectF(first.point.x() - 0.5, first.point.y() - 0.5, 1, 1);
    }
    // Caps are drawn on open paths only, so a closed path reserves no room for them even if its
    // cap fields are set.
    const double reach = f.path.closed ? 0.0
                                       : std::max(arrowCapReach(f.startCap, f.startCapLength, f.startCapWidth),
                                                  arrowCapReach(f.endCap, f.endCapLength, f.endCapWidth));
    // A closed path with stroke 10 grows by 5 + 0 + 2 = 7 on each side.
    const double margin = f.strokeWidth / 2 + reach + 2;
    return base.adjusted(-margin, -margin, margin, margin);
}

// The fields are stored first, since the bounds are computed from the checked copy and not from
// the argument.
PathLayer::PathLayer(LayerCommon common, PathLayerFields fields, LayerDeformations deformations, bool keepBounds)
    : DeformableLayerKind(std::move(common), std::move(deformations)), _fields(fields.checked()) {
    if (!keepBounds) {
        LayerCommon withBounds = this->common();
        withBounds.bounds = computeBounds(_fields);
        setCommon(std::move(withBounds));
    }
}

QPainterPath PathLayer::buildPath() const {
    QPainterPath outline = _fields.path.toUiPath();
    if (_fields.holes.empty()) return outline;
    // Under even-odd a hole inside the outline is crossed twice and stays empty whichever way it
    // runs. Under non-zero winding it is empty only if it runs against the outline; running the
    // same way, the windings add up to 2 and it is filled.
    outline.setFillRule(_fields.nonZeroFill ? Qt::WindingFill : Qt::OddEvenFill);
    for (const VectorPath& hole : _fields.holes) outline.addPath(hole.toUiPath());
    return outline;
}

bool PathLayer::isFillable() const { return _fields.path.closed && _fields.path.anchors.size() >= 3; }

void PathLayer::render(Canvas& canvas, const LayerRenderContext&) const {
    const PathLayerFields& f = _fields;
    const std::vector<PathAnchor>& anchors = f.path.anchors;
    if (anchors.size() < 2) return;
    const QPainterPath outline = buildPath();
    // Fill and stroke paints get the same box, that of the geometry without stroke width or caps,
    // so it differs from the layer's bounds.
    const QRectF box = outline.boundingRect();
    if (f.fillStyle && isFillable()) canvas.drawPath(outline, fillPaintOf(*f.fillStyle, box));
    // Leaving here also skips the caps, which take their colour and width from the stroke.
    if (!f.strokeStyle || !(f.strokeWidth > 0)) return;
    canvas.drawPath(f.dash ? dashPath(outline, f.dash->dashLength, f.dash->dashGap) : outline,
                    strokePaintOf(*f.strokeStyle, box, f.strokeWidth));
    // Caps need one plain colour; a stroke style that yields none is drawn without them.
    const std::optional<std::uint32_t> colour = flatColourOf(*f.strokeStyle);
    if (f.path.closed || !colour) return;
    const PathAnchor& first = anchors.front();
    const PathAnchor& last = anchors.back();
    // The direction points from the end into the path, towards the handle or, lacking one, the
    // neighbouring anchor. A line from (0, 0) to (10, 0) without handles passes (10, 0) here and
    // (-10, 0) for the end cap. The neighbour exists because fewer than two anchors returned
    // early.
    drawArrowCap(canvas, {f.startCap, f.startCapLength, f.startCapWidth}, *colour, first.point,
                 first.outHandle.value_or(anchors[1].point) - first.point, f.strokeWidth);
    drawArrowCap(canvas, {f.endCap, f.endCapLength, f.endCapWidth}, *colour, last.point,
                 last.inHandle.value_or(anchors[anchors.size() - 2].point) - last.point, f.strokeWidth);
}

std::shared_ptr<const PathLayer> PathLayer::copyWith(std::optional<PathLayerFields> fields,
                                                     std::optional<WarpSpec> warp,
                                                     std::optional<DistortQuad> distortQuad, bool clearWarp,
                                                     bool clearDistortQuad, std::optional<TextWrap> textWrap,
                                                     bool clearTextWrap) const {
    // Copying the whole object carries over whatever the arguments do not mention.
    auto copy = std::make_shared<PathLayer>(*this);
    if (fields) {
        copy->_fields = fields->checked();
        LayerCommon withBounds = copy->common();
        // New fields replace bounds that were kept through keepBounds, too; a copy without new
        // fields leaves them alone.
        withBounds.bounds = computeBounds(copy->_fields);
        copy->setCommon(std::move(withBounds));
    }
    copy->changeDeformations(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    if (textWrap) copy->_textWrap = std::move(textWrap);
    // Runs after the assignment, so clearing wins when both are asked for.
    if (clearTextWrap) copy->_textWrap.reset();
    return copy;
}

bool PathLayer::equalsOwn(const EditorLayer& other) const {
    const auto& path = static_cast<const PathLayer&>(other);
    // Every member compared here should also enter hashOwn, and the reverse, or equal layers could
    // hash apart.
    return _fields == path._fields && deformations() == path.deformations() && _textWrap == path._textWrap;
}

size_t PathLayer::hashOwn() const {
    const size_t h = hashCombine(_fields.hash(), deformations().hash());
    return hashCombine(h, _textWrap ? _textWrap->hash() : 5);
}

}  // namespace vd
