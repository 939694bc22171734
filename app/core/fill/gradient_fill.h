// A gradient fill: linear, radial or sweep, with its stops (kept in the given order), an
// angle in radians, and a centre and radius as fractions of the filled box.
#pragma once

#include "core/fill/gradient_stop.h"
#include "core/fill/gradient_type.h"

#include "framework/canvas/shader.h"
#include "framework/values/json.h"

#include <QPointF>
#include <QRectF>

#include <numbers>
#include <optional>
#include <vector>

namespace vd {

struct GradientFill {
    GradientType type = GradientType::linear;
    std::vector<GradientStop> stops{};
    double angle = std::numbers::pi / 2;
    QPointF center{0.5, 0.5};
    double radius = 0.5;

    // Throws std::invalid_argument for a non-finite number.
    GradientFill copyWith(std::optional<GradientType> type = std::nullopt,
                          std::optional<std::vector<GradientStop>> stops = std::nullopt,
                          std::optional<double> angle = std::nullopt, std::optional<QPointF> center = std::nullopt,
                          std::optional<double> radius = std::nullopt) const;

    // Exact comparison of every number (QPointF's own == is fuzzy), so not defaulted.
    bool operator==(const GradientFill& other) const;
    size_t hash() const;

    // {"type": "gradient", "gradientType", "stops", "angle", "centerX", "centerY", "radius"}, every key written.
    Json toJson() const;
    // Throws std::invalid_argument for a missing or wrongly typed "gradientType" or "stops", an unknown
    // gradient type, or a wrongly typed optional number.
    static GradientFill fromJson(const Json& json);

    // The canvas gradient of this fill laid over `box`: linear from the box's edge at
    // `angle` to the opposite one, radial about `center` with `radius` times the shorter
    // side, or sweeping clockwise from the right of `center`.
    Shader toPlatformGradient(const QRectF& box) const;

    // The gradient parameter at `point` (fractions of the box); `aspect` is width / height.
    std::optional<double> tAt(QPointF point, double aspect) const;

    // The ARGB colour of the fill at `point` (fractions of a square box).
    uint32_t sampleAt(QPointF point) const;
};

}  // namespace vd
