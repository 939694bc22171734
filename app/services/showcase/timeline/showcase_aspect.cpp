/*
 * Looks up an output aspect's label and ratio by enum value, and finds the aspect again from its
 * label.
 */
#include "services/showcase/timeline/showcase_aspect.h"

#include <array>

namespace vd {
namespace {

// Both tables follow the enumerators' order, so a new aspect needs an entry at the same index in
// each.
constexpr std::array<std::string_view, 4> kLabels = {"9:16", "4:5", "1:1", "16:9"};
constexpr std::array<double, 4> kRatios = {9.0 / 16.0, 4.0 / 5.0, 1.0, 16.0 / 9.0};

}  // namespace

std::string_view showcaseAspectLabel(ShowcaseAspect aspect) {
    return kLabels[static_cast<size_t>(aspect)];
}

double showcaseAspectRatio(ShowcaseAspect aspect) {
    return kRatios[static_cast<size_t>(aspect)];
}

std::optional<ShowcaseAspect> showcaseAspectFromLabel(std::string_view label) {
    for (size_t i = 0; i < kLabels.size(); ++i) {
        if (kLabels[i] == label) return static_cast<ShowcaseAspect>(i);
    }
    return std::nullopt;
}

}  // namespace vd
