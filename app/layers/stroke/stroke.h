// One freehand pen stroke of a drawing layer: the drawn points, optional recorded pressures,
// the pen's settings and an optional nib.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "core/fill/fill_style.h"
#include "layers/stroke/stroke_shape.h"

#include <QPointF>

#include <cstddef>
#include <optional>
#include <vector>

namespace vd {

// One input point of the freehand stroke outliner; no pressure lets the outliner's default apply.
struct PenInputPoint {
    double x = 0.0;
    double y = 0.0;
    std::optional<double> pressure{};

    bool operator==(const PenInputPoint& other) const = default;
};

struct Stroke {
    std::vector<QPointF> points{};  // layer space, drawing order
    FillStyle fillStyle = SolidFill{0xFF000000u};
    double strokeWidth = 4.0;
    double smoothing = 0.5;
    double streamline = 0.5;
    double thinning = 0.5;
    bool pressureSensitive = true;
    double opacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    bool taperStart = false;
    bool taperEnd = false;
    std::optional<std::vector<double>> pressures{};  // per point, by index
    std::optional<StrokeShape> shape{};

    bool hasRealPressure() const { return pressures && !pressures->empty(); }
    std::vector<PenInputPoint> toPointVectors() const;

    Stroke copyWith(std::optional<std::vector<QPointF>> points = std::nullopt,
                    std::optional<FillStyle> fillStyle = std::nullopt, std::optional<double> strokeWidth = std::nullopt,
                    std::optional<double> smoothing = std::nullopt, std::optional<double> streamline = std::nullopt,
                    std::optional<double> thinning = std::nullopt, std::optional<bool> pressureSensitive = std::nullopt,
                    std::optional<double> opacity = std::nullopt, std::optional<BlendMode> blendMode = std::nullopt,
                    std::optional<bool> taperStart = std::nullopt, std::optional<bool> taperEnd = std::nullopt,
                    std::optional<std::vector<double>> pressures = std::nullopt,
                    std::optional<StrokeShape> shape = std::nullopt, bool clearPressures = false,
                    bool clearShape = false) const;

    // Exact comparison of the points (QPointF's own == is fuzzy).
    bool operator==(const Stroke& other) const;
    size_t hash() const;

    Json toJson() const;
    // "points", "fillStyle" and "strokeWidth" are required; a wrong type, a blend index outside
    // 0..28 or a non-finite number throws std::invalid_argument.
    static Stroke fromJson(const Json& json);
};

}  // namespace vd
