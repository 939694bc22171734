// The editable path value shared by path layers, text on a path, motion paths and brand
// regions: anchors in drawing order and a closed flag.
#pragma once

#include "core/geometry/path_anchor.h"

#include "framework/values/json.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <vector>

namespace vd {

struct VectorPath {
    // A read path holds at most this many: each costs its share of every outline, hit test and
    // dash, and traced or drawn paths hold thousands.
    static constexpr size_t kMaxAnchors = 100000;

    std::vector<PathAnchor> anchors{};
    bool closed = false;

    VectorPath copyWith(std::optional<std::vector<PathAnchor>> anchors = std::nullopt,
                        std::optional<bool> closed = std::nullopt) const;

    bool operator==(const VectorPath& other) const = default;
    size_t hash() const;

    // {"anchors": [...], "closed": bool}, both always written.
    Json toJson() const;
    // Throws std::invalid_argument for wrongly typed members (see PathAnchor::fromJson) and for
    // more than kMaxAnchors anchors.
    static VectorPath fromJson(const Json& json);

    // A move to the first anchor and one cubic per segment (straight sides included); a
    // closed path of three or more anchors adds the closing segment and a close. Filled
    // with the non-zero rule unless the caller sets another.
    QPainterPath toUiPath() const;

    // The exact bounds of the curve (handles off the curve do not count); the zero
    // rectangle without anchors.
    QRectF tightBounds() const;
};

}  // namespace vd
