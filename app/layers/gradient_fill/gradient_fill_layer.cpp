/*
 * Holds the settings of a gradient fill and turns them into the two points its ramp runs between.
 * Fields pass through checked() in the constructor and again in copyWith(), so a stored set has
 * only finite numbers, and comparing and hashing lean on that. render() hands the whole layer to
 * paintLayerBody(), while points() works from the current bounds at each call and caches nothing.
 */
#include "layers/gradient_fill/gradient_fill_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/base/layer_render_context.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vd {
namespace {

// Turns -0.0 into 0.0: the two compare equal but differ in their bits, and equal fields must give
// equal hashes.
double finite(double value, const char* what) {
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string("GradientFillLayer: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

GradientFillFields GradientFillFields::checked() const {
    GradientFillFields c = *this;
    c.origin = QPointF(finite(origin.x(), "origin"), finite(origin.y(), "origin"));
    c.angleDeg = finite(angleDeg, "angleDeg");
    c.scale = finite(scale, "scale");
    c.aspect = finite(aspect, "aspect");
    return c;
}

bool GradientFillFields::operator==(const GradientFillFields& other) const {
    // QPointF's own == is fuzzy; numbers compare exactly here.
    return ramp == other.ramp && shape == other.shape && origin.x() == other.origin.x() &&
           origin.y() == other.origin.y() && angleDeg == other.angleDeg && scale == other.scale &&
           aspect == other.aspect && reverse == other.reverse && dither == other.dither;
}

size_t GradientFillFields::hash() const {
    size_t h = hashCombine(ramp.hash(), static_cast<size_t>(shape));
    for (double v : {origin.x(), origin.y(), angleDeg, scale, aspect}) h = hashCombine(h, hashDouble(v));
    return hashCombine(h, (reverse ? 1 : 0) | (dither ? 2 : 0));
}

double gradientReferenceLength(const QRectF& rect) {
    const double length = std::max(std::abs(rect.width()), std::abs(rect.height()));
    // Without the 1, a rectangle with no size would draw start and end together at any scale.
    return length > 0 ? length : 1.0;
}

std::pair<QPointF, QPointF> gradientPointsFor(const QRectF& rect, QPointF origin, double angleDeg, double scale) {
    // With a 200 by 100 rectangle at (0, 0), origin (0.5, 0.5), angle 90 and scale 0.5, the start
    // is (100, 50), the length 200 * 0.5 = 100 and the end (100, 150), straight down since y grows
    // downwards.
    const QPointF start(rect.left() + rect.width() * origin.x(), rect.top() + rect.height() * origin.y());
    const double length = gradientReferenceLength(rect) * scale;
    const double theta = angleDeg * std::numbers::pi / 180.0;
    const QPointF end = start + QPointF(std::cos(theta) * length, std::sin(theta) * length);
    return {end, start};
}

GradientFillLayer::GradientFillLayer(LayerCommon common, GradientFillFields fields, std::optional<LayerMask> mask)
    : EditorLayerKind(std::move(common)), _fields(fields.checked()), _mask(std::move(mask)) {}

void GradientFillLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    // The ramp program is the engine's, whose owner installs the painter.
    paintLayerBody(*this, canvas, context);
}

std::pair<QPointF, QPointF> GradientFillLayer::points() const {
    return gradientPointsFor(bounds(), _fields.origin, _fields.angleDeg, _fields.scale);
}

std::shared_ptr<const GradientFillLayer> GradientFillLayer::copyWith(std::optional<GradientFillFields> fields,
                                                                     std::optional<LayerMask> mask,
                                                                     bool clearMask) const {
    // Starts from a full copy, so an argument left out keeps its present value. clearMask is
    // applied last and wins over a mask passed in the same call.
    auto copy = std::make_shared<GradientFillLayer>(*this);
    if (fields) copy->_fields = fields->checked();
    if (mask) copy->_mask = std::move(mask);
    if (clearMask) copy->_mask.reset();
    return copy;
}

bool GradientFillLayer::equalsOwn(const EditorLayer& other) const {
    // The cast is unchecked, so `other` must already be known to be a gradient fill.
    const auto& fill = static_cast<const GradientFillLayer&>(other);
    return _fields == fill._fields && _mask == fill._mask;
}

size_t GradientFillLayer::hashOwn() const {
    return hashCombine(_fields.hash(), _mask ? _mask->hash() : 7);
}

}  // namespace vd
