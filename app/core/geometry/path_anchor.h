// One anchor of an editable vector path: a point with optional absolute handles.
#pragma once

#include "framework/values/json.h"

#include <QPointF>

#include <cstddef>
#include <optional>

namespace vd {

struct PathAnchor {
    QPointF point{};
    // Control point of the segment arriving here, absolute (same space as `point`).
    std::optional<QPointF> inHandle{};
    // Control point of the segment leaving here, absolute.
    std::optional<QPointF> outHandle{};
    // Whether the handles move as mirror images; carried for the editor, unused here.
    bool mirror = true;

    // Throws std::invalid_argument for a non-finite coordinate.
    PathAnchor copyWith(std::optional<QPointF> point = std::nullopt, std::optional<QPointF> inHandle = std::nullopt,
                        std::optional<QPointF> outHandle = std::nullopt, std::optional<bool> mirror = std::nullopt,
                        bool clearInHandle = false, bool clearOutHandle = false) const;

    // Exact comparison of coordinates (QPointF's own == is fuzzy), so not defaulted.
    bool operator==(const PathAnchor& other) const;
    size_t hash() const;

    // Members in the order x, y, inX, inY, outX, outY, mirror; a handle's pair only when the
    // handle exists, mirror only when false.
    Json toJson() const;
    // Throws std::invalid_argument for a value that is not a map, a missing x or y, or a
    // coordinate that is not a finite number.
    static PathAnchor fromJson(const Json& json);
};

}  // namespace vd
