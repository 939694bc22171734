// How a polygon corner is finished: rounded outwards, notched inwards, or cut straight.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vd {

enum class CornerStyle : uint8_t { round, inverted, chamfer };

std::string_view cornerStyleName(CornerStyle style);
// The style whose name equals a text exactly; `round` for anything else.
CornerStyle cornerStyleFromJson(const Json& value);
CornerStyle cornerStyleFromName(std::string_view name);
// "CornerStyle.chamfer".
std::string toString(CornerStyle style);

}  // namespace vd
