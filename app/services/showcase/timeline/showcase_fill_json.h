// The fills that Showcase settings hold (backdrop gradient, wallpaper), read forgivingly through
// the layer model's fill reader: anything it refuses, or that holds a number that is not finite,
// reads as none.
#pragma once

#include "framework/values/json.h"
#include "core/fill/fill_style.h"
#include "core/fill/gradient_fill.h"

#include <optional>

namespace vd {

// A gradient fill with at least two stops.
std::optional<GradientFill> showcaseGradientFromJson(const Json& value);
// A solid fill, or a gradient fill with at least two stops.
std::optional<FillStyle> showcaseFillFromJson(const Json& value);

Json showcaseFillToJson(const FillStyle& fill);

}  // namespace vd
