/*
 * Maps camera anchors to their text identifiers and back through one table indexed by the enum's
 * value.
 */
#include "services/showcase/timeline/showcase_anchor.h"

#include <nlohmann/json.hpp>

#include <array>

namespace vd {
namespace {

// Must stay in the order of the enumerators, because both directions convert between index and
// value by a cast.
constexpr std::array<std::string_view, 4> kIds = {"icon.dock", "icon.grid", "device.center", "device.screen"};

}  // namespace

std::string_view showcaseAnchorId(ShowcaseAnchor anchor) {
    return kIds[static_cast<size_t>(anchor)];
}

std::optional<ShowcaseAnchor> showcaseAnchorParse(std::string_view id) {
    for (size_t i = 0; i < kIds.size(); ++i) {
        if (kIds[i] == id) return static_cast<ShowcaseAnchor>(i);
    }
    return std::nullopt;
}

std::optional<ShowcaseAnchor> showcaseAnchorParse(const Json& value) {
    // Checked first because get_ref throws on a value of another type.
    if (!value.is_string()) return std::nullopt;
    return showcaseAnchorParse(std::string_view(value.get_ref<const std::string&>()));
}

}  // namespace vd
