/*
 * Maps warp styles and shape parameters to text through tables indexed by enumerator value, and
 * tells which styles respond to orientation and to shape parameters.
 */
#include "layers/warp/warp_style.h"

#include <array>

namespace vd {
namespace {

// Entries must keep the enumerator order, because lookups cast between position and style: index
// 17 is "banner" and WarpStyle::banner is 17. A name out of step would mislabel every style after
// it.
constexpr std::array<std::string_view, kWarpStyleCount> kNames{
    "none", "arc",  "arcLower", "arcUpper", "arch",    "bulge", "shellLower", "shellUpper", "flag",   "wave",
    "fish", "rise", "fisheye",  "inflate",  "squeeze", "twist", "cylinder",   "banner",     "valley", "slope",
};

constexpr std::array<std::string_view, 3> kParamNames{"balance", "tilt", "curve"};

}  // namespace

std::string_view warpStyleName(WarpStyle style) {
    return kNames[static_cast<size_t>(style)];
}

std::optional<WarpStyle> warpStyleFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<WarpStyle>(i);
    return std::nullopt;
}

std::string warpStyleText(WarpStyle style) {
    return "WarpStyle." + std::string(warpStyleName(style));
}

std::string warpShapeParamText(WarpShapeParam param) {
    return "WarpShapeParam." + std::string(kParamNames[static_cast<size_t>(param)]);
}

bool warpStyleSupportsOrientation(WarpStyle style) {
    switch (style) {
        case WarpStyle::none:
        case WarpStyle::fisheye:
        case WarpStyle::inflate:
        case WarpStyle::squeeze:
        case WarpStyle::twist:
            return false;
        // A newly added style lands here and counts as orientable unless it is listed above.
        default:
            return true;
    }
}

bool warpStyleUsesShapeParam(WarpStyle style, WarpShapeParam param) {
    if (style == WarpStyle::banner || style == WarpStyle::valley) return true;
    if (style == WarpStyle::slope) return param != WarpShapeParam::tilt;
    return false;
}

// Must agree with warpStyleUsesShapeParam: true exactly for the styles that use at least one
// parameter there.
bool warpStyleUsesShapeParams(WarpStyle style) {
    return style == WarpStyle::banner || style == WarpStyle::valley || style == WarpStyle::slope;
}

}  // namespace vd
