// The twenty preset shapes of the envelope warp, and the shape parameters three of them use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class WarpStyle {
    none,
    arc,
    arcLower,
    arcUpper,
    arch,
    bulge,
    shellLower,
    shellUpper,
    flag,
    wave,
    fish,
    rise,
    fisheye,
    inflate,
    squeeze,
    twist,
    cylinder,
    banner,
    valley,
    slope,
};

inline constexpr int kWarpStyleCount = 20;

enum class WarpShapeParam { balance, tilt, curve };

std::string_view warpStyleName(WarpStyle style);
// The style whose name is exactly `name`, or none.
std::optional<WarpStyle> warpStyleFromName(std::string_view name);
// "WarpStyle." / "WarpShapeParam." followed by the value's name.
std::string warpStyleText(WarpStyle style);
std::string warpShapeParamText(WarpShapeParam param);

// False for none, fisheye, inflate, squeeze and twist: their result ignores vertical, h and v.
bool warpStyleSupportsOrientation(WarpStyle style);
// banner and valley use all three shape parameters, slope balance and curve.
bool warpStyleUsesShapeParam(WarpStyle style, WarpShapeParam param);
bool warpStyleUsesShapeParams(WarpStyle style);

}  // namespace vd
