// Puppet warp settings: the pins, the solve mode, the mesh density and expansion, and the
// silhouette contours the mesh is built inside. Points are fractions of the layer's
// deformation rectangle. Stored as a positional list.
#pragma once

#include "framework/values/json.h"

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class PuppetMode { rigid, normal, distort };
enum class PuppetDensity { fewer, normal, more };

std::string_view puppetModeName(PuppetMode mode);
std::string_view puppetDensityName(PuppetDensity density);
// "PuppetMode." / "PuppetDensity." followed by the value's name.
std::string puppetModeText(PuppetMode mode);
std::string puppetDensityText(PuppetDensity density);

struct PuppetPin {
    QPointF rest{};
    QPointF position{};
    std::optional<double> rotation{};  // none: automatic
    int depth = 0;

    // Throws std::invalid_argument for a non-finite number.
    PuppetPin copyWith(std::optional<QPointF> rest = std::nullopt, std::optional<QPointF> position = std::nullopt,
                       std::optional<double> rotation = std::nullopt, std::optional<int> depth = std::nullopt,
                       bool clearRotation = false) const;

    // Within 1e-6 of its rest point and without a rotation of 1e-6 or more.
    bool isAtRest() const;

    // Exact comparison of the points (QPointF's own == is fuzzy), so not defaulted.
    bool operator==(const PuppetPin& other) const;
    size_t hash() const;

    // rest.x, rest.y, position.x, position.y, rotation (0 when none), 1 or 0 for a rotation, depth.
    Json toList() const;
};

using PuppetContour = std::vector<QPointF>;

struct PuppetSpec {
    // The most silhouette points a puppet reads, over all its contours: the mesh tests every point
    // it places against each of them while a layer paints.
    static constexpr size_t kMaxContourPoints = 4096;

    std::vector<PuppetPin> pins{};
    PuppetMode mode = PuppetMode::normal;
    PuppetDensity density = PuppetDensity::normal;
    double expansion = 0;
    std::vector<PuppetContour> contours{};

    // Throws std::invalid_argument for a non-finite number.
    PuppetSpec copyWith(std::optional<std::vector<PuppetPin>> pins = std::nullopt,
                        std::optional<PuppetMode> mode = std::nullopt,
                        std::optional<PuppetDensity> density = std::nullopt,
                        std::optional<double> expansion = std::nullopt,
                        std::optional<std::vector<PuppetContour>> contours = std::nullopt) const;

    // No contours, or every pin at rest.
    bool isIdentity() const;
    // The distinct pin depths ascending; [0] without pins.
    std::vector<int> depthLevels() const;
    std::vector<PuppetContour> contoursIn(const QRectF& rect) const;
    // At least one contour, the first with at least three points.
    bool hasSilhouette() const;
    // "density|contour count|signed hex FNV-1a of the contour points": the key of the mesh.
    std::string meshSignature() const;

    bool operator==(const PuppetSpec& other) const;
    size_t hash() const;

    // [mode, density, expansion, flat pins (7 numbers each), flat contours (count, then x, y ...)].
    Json toList() const;
    // None for a list of four entries or fewer or any wrongly typed entry; nothing is reported.
    // Throws std::invalid_argument for contours of more than kMaxContourPoints points in all.
    static std::optional<PuppetSpec> fromList(const Json& list);
};

}  // namespace vd
