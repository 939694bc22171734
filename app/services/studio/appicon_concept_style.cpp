#include "services/studio/appicon_concept_style.h"

namespace vd {
namespace {

// `auto` is a keyword, so the value is spelled autoStyle and named "auto".
constexpr std::array<std::string_view, 6> kNames = {"auto", "flat", "glass", "threeD", "gradient", "minimal"};

}  // namespace

std::string_view appIconConceptStyleName(AppIconConceptStyle style) {
    return kNames[static_cast<size_t>(style)];
}

std::optional<AppIconConceptStyle> appIconConceptStyleFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<AppIconConceptStyle>(i);
    }
    return std::nullopt;
}

}  // namespace vd
