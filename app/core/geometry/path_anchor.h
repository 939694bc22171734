// One anchor of an editable vector path: a point with optional absolute handles.
#pragma once

#include <QPointF>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>

namespace vd {

struct PathAnchor {
    const QPointF point{};
    // Control point of the segment arriving here, absolute (same space as `point`).
    const std::optional<QPointF> inHandle{};
    // Control point of the segment leaving here, absolute.
    const std::optional<QPointF> outHandle{};
    // Whether the handles move as mirror images; carried for the editor, unused here.
    const bool mirror = true;

    PathAnchor copyWith(std::optional<QPointF> point = std::nullopt, std::optional<QPointF> inHandle = std::nullopt,
                        std::optional<QPointF> outHandle = std::nullopt, std::optional<bool> mirror = std::nullopt,
                        bool clearInHandle = false, bool clearOutHandle = false) const;

    // Exact comparison of coordinates; NaN never equals.
    bool operator==(const PathAnchor& other) const;
    size_t hash() const;

    // Members x, y, inX/inY and outX/outY when the handle exists, mirror only when false.
    nlohmann::json toJson() const;
    // Throws std::invalid_argument for a value that is not a map, a missing x or y, or a
    // coordinate that is not a number.
    static PathAnchor fromJson(const nlohmann::json& json);
};

}  // namespace vd
