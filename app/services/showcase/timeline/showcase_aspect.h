// The output aspect of a Showcase.
#pragma once

#include <optional>
#include <string_view>

namespace vd {

enum class ShowcaseAspect { portrait9x16, portrait4x5, square, landscape16x9 };

// "9:16", "4:5", "1:1", "16:9": shown in the picker and written to JSON.
std::string_view showcaseAspectLabel(ShowcaseAspect aspect);
// Width divided by height.
double showcaseAspectRatio(ShowcaseAspect aspect);
// The aspect whose label is `label`, or none.
std::optional<ShowcaseAspect> showcaseAspectFromLabel(std::string_view label);

}  // namespace vd
