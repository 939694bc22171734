// A ruler guide of a document: a line across the canvas on one axis, optionally tied to one
// studio frame.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vd {

enum class GuideAxis { horizontal, vertical };

struct Guide {
    std::string id;  // not empty
    GuideAxis axis = GuideAxis::horizontal;
    double position = 0;
    std::optional<int> frameIndex{};

    bool operator==(const Guide& other) const = default;
    size_t hash() const;
    // "Guide(id: g1, axis: GuideAxis.vertical, position: 12.5, frameIndex: null)".
    std::string toString() const;

    // {"id", "axis", "position", "frame" only with a frame index}.
    Json toJson() const;
    // None unless "id" is a non-empty text, "axis" names an axis exactly, "position" is a
    // finite number and "frame" is absent, null or an integer.
    static std::optional<Guide> fromJson(const Json& value);
};

// Not a list: no guides; otherwise the readable ones in order.
std::vector<Guide> guidesFromJson(const Json& value);

}  // namespace vd
