// Perspective warp: pins as laid out and as moved, and quadrilateral planes over them by pin
// index. Points are fractions of the layer's deformation rectangle.
#pragma once

#include "framework/values/json.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

struct PwPlane {
    int topLeft = 0;
    int topRight = 0;
    int bottomRight = 0;
    int bottomLeft = 0;

    std::array<int, 4> pins() const { return {topLeft, topRight, bottomRight, bottomLeft}; }
    // (tl, tr), (tr, br), (bl, br), (tl, bl).
    std::array<std::pair<int, int>, 4> edges() const {
        return {{{topLeft, topRight}, {topRight, bottomRight}, {bottomLeft, bottomRight}, {topLeft, bottomLeft}}};
    }

    bool operator==(const PwPlane& other) const = default;
    size_t hash() const;
    // "PwPlane(tl, tr, br, bl)".
    std::string toString() const;
};

struct PerspectiveWarpSpec {
    static constexpr size_t kMaxPlanes = 12;

    std::vector<QPointF> rest{};
    std::vector<QPointF> pins{};
    std::vector<PwPlane> planes{};

    // Throws std::invalid_argument for a non-finite point.
    PerspectiveWarpSpec copyWith(std::optional<std::vector<QPointF>> rest = std::nullopt,
                                 std::optional<std::vector<QPointF>> pins = std::nullopt,
                                 std::optional<std::vector<PwPlane>> planes = std::nullopt) const;

    // The bounding box of the moved pins laid over rect; the empty rectangle at the origin
    // without pins.
    QRectF envelope(const QRectF& rect) const;

    // Exact comparison of the points (QPointF's own == is fuzzy), so not defaulted.
    bool operator==(const PerspectiveWarpSpec& other) const;
    size_t hash() const;

    // {"rest": [x, y, ...], "pins": [...], "planes": [[i0, i1, i2, i3], ...]}.
    Json toJson() const;
    // None unless the value is a map of two finite point lists of one length and at most 12
    // planes of four indices into them.
    static std::optional<PerspectiveWarpSpec> fromJson(const Json& value);
};

}  // namespace vd
