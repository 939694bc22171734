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
    return *fill->gradient();
}

std::optional<FillStyle> showcaseFillFromJson(const Json& value) {
    return readFill(value);
}

Json showcaseFillToJson(const FillStyle& fill) {
    return Json(fill.toJson());
}

size_t showcaseGradientHash(const GradientFill& gradient) {
    size_t h = std::hash<int>{}(static_cast<int>(gradient.type));
    for (const double value : {gradient.angle, gradient.center.x(), gradient.center.y(), gradient.radius})
        h = hashCombine(h, showcaseHashReal(value));
    for (const GradientStop& stop : gradient.stops)
        h = hashCombine(hashCombine(h, stop.color), showcaseHashReal(stop.position));
    return h;
}

size_t showcaseFillHash(const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) return hashCombine(1, solid->color);
    return hashCombine(2, showcaseGradientHash(*fill.gradient()));
}

}  // namespace vd
