// The end decorations of line and path layers, stored by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class ArrowCap : uint8_t { none, triangle, openV, dot, square, triangleNode };

std::string_view arrowCapName(ArrowCap cap);
std::optional<ArrowCap> arrowCapFromName(std::string_view name);
// "ArrowCap.openV".
std::string toString(ArrowCap cap);

}  // namespace vd
