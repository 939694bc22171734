/*
 * Paints a translucent colour over the whole document and cuts the layer's bounds out of it. Both
 * steps happen inside one offscreen canvas layer, so the cut removes only the overlay and leaves
 * the content below intact. The document's rectangle is first brought into local coordinates,
 * because drawing takes place under the layer's transform. Fields are clamped on construction and
 * on copying, and rendering relies on that.
 */
#include "layers/overlay/spotlight_layer.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/values/hash_combine.h"
#include "layers/base/layer_render_context.h"
#include "layers/overlay/spotlight_hole.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

double checkedFinite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("SpotlightLayer: ") + what + " must be finite");
    // Turns -0.0 into 0.0: the two compare equal, so they must not reach the hash as different
    // bits.
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

SpotlightFields SpotlightFields::clamped() const {
    SpotlightFields c = *this;
    // The finite check has to come first, since std::clamp would let a NaN through.
    c.darkness = std::clamp(checkedFinite(darkness, "darkness"), 0.0, 1.0);
    c.feather = std::clamp(checkedFinite(feather, "feather"), 0.0, 400.0);
    return c;
}

size_t SpotlightFields::hash() const {
    size_t h = static_cast<size_t>(shapeType);
    h = hashCombine(h, hashDouble(darkness));
    h = hashCombine(h, hashDouble(feather));
    return hashCombine(h, overlayColor);
}

SpotlightLayer::SpotlightLayer(LayerCommon common, SpotlightFields fields)
    : EditorLayerKind(std::move(common)), _fields(fields.clamped()) {}

void SpotlightLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    const QRectF& hole = bounds();
    // Empty or inverted bounds, or bounds with a NaN, paint nothing at all: the document is not
    // darkened either.
    if (!(hole.left() < hole.right() && hole.top() < hole.bottom())) return;
    const QRectF document = documentRectInLocal(context.documentWidth, context.documentHeight);
    // Without this layer the hole's dstOut would erase the document's own pixels along with the
    // overlay.
    canvas.saveLayer(paintRectIn(context.documentWidth, context.documentHeight), Paint{});
    // Darkness 0.6 gives alpha 153. The clamp to 0..1 keeps the value within the eight bits it is
    // shifted into below.
    const uint32_t alpha = uint32_t(std::lround(_fields.darkness * 255));
    canvas.drawRect(document, Paint::fill((_fields.overlayColor & 0x00FFFFFFu) | (alpha << 24)));
    cutSpotlightHole(canvas, hole, _fields.shapeType != ShapeType::rectangle, _fields.feather);
    canvas.restore();
}

QRectF SpotlightLayer::paintRectIn(double documentWidth, double documentHeight) const {
    const double grow = 2 + _fields.feather;
    return documentRectInLocal(documentWidth, documentHeight).adjusted(-grow, -grow, grow, grow);
}

QRectF SpotlightLayer::documentRectInLocal(double documentWidth, double documentHeight) const {
    const QRectF document(0, 0, documentWidth, documentHeight);
    const glm::dmat4& transform = common().transform;
    const double det = glm::determinant(transform);
    // A transform that is singular or nearly so, such as a scale of 0, has no usable inverse;
    // dividing by its determinant would give infinite or huge corners.
    if (!std::isfinite(det) || std::abs(det) < 1e-12) return document;
    const glm::dmat4 inverse = glm::inverse(transform);
    // All four corners are needed because a rotation can make any of them the extreme one. A 100
    // by 100 document under a layer turned by 45 degrees gets a box about 141 wide, larger than
    // the document but sure to cover it.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const QPointF& corner :
         {document.topLeft(), document.topRight(), document.bottomLeft(), document.bottomRight()}) {
        const glm::dvec4 mapped = inverse * glm::dvec4(corner.x(), corner.y(), 0.0, 1.0);
        minX = std::min(minX, mapped.x);
        minY = std::min(minY, mapped.y);
        maxX = std::max(maxX, mapped.x);
        maxY = std::max(maxY, mapped.y);
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

std::shared_ptr<const SpotlightLayer> SpotlightLayer::copyWith(std::optional<SpotlightFields> fields) const {
    auto copy = std::make_shared<SpotlightLayer>(*this);
    // Only new fields need clamping; those copied from this layer went through it already.
    if (fields) copy->_fields = fields->clamped();
    return copy;
}

bool SpotlightLayer::equalsOwn(const EditorLayer& other) const {
    // The cast requires other to be a SpotlightLayer; the caller has to establish that.
    return _fields == static_cast<const SpotlightLayer&>(other)._fields;
}

size_t SpotlightLayer::hashOwn() const {
    return _fields.hash();
}

}  // namespace vd
