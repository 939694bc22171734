/*
 * Reads fills from JSON without letting a standard exception escape, and writes them back. Both
 * readers go through `readFill`, which delegates parsing to FillStyle and then rejects unusable
 * gradients; the gradient reader additionally refuses a fill of another kind.
 */
#include "services/showcase/timeline/showcase_fill_json.h"

#include "services/showcase/timeline/showcase_hash.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>

namespace vd {
namespace {

bool isFinite(const GradientFill& gradient) {
    if (!std::isfinite(gradient.angle) || !std::isfinite(gradient.radius) || !std::isfinite(gradient.center.x()) ||
        !std::isfinite(gradient.center.y()))
        return false;
    for (const GradientStop& stop : gradient.stops) {
        if (!std::isfinite(stop.position)) return false;
    }
    return true;
}

std::optional<FillStyle> readFill(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    try {
        // The layer model's reader works on the unordered JSON type.
        FillStyle fill = FillStyle::fromJson(nlohmann::json(value));
        if (const GradientFill* gradient = fill.gradient()) {
            // The reader's success is not enough here: a gradient with one stop, or with a NaN
            // angle, counts as no fill.
            if (gradient->stops.size() < 2 || !isFinite(*gradient)) return std::nullopt;
        }
        return fill;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<GradientFill> showcaseGradientFromJson(const Json& value) {
    std::optional<FillStyle> fill = readFill(value);
    if (!fill || !fill->isGradient()) return std::nullopt;
    // Dereferencing copies the gradient out, as the pointer refers to the local `fill`.
    return *fill->gradient();
}

std::optional<FillStyle> showcaseFillFromJson(const Json& value) {
    return readFill(value);
}

Json showcaseFillToJson(const FillStyle& fill) {
    return Json(fill.toJson());
}

}  // namespace vd
