// Which outline a shape layer draws (spotlights and magnifiers reuse it for their hole or lens).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class ShapeType : uint8_t { rectangle, ellipse, star };

std::string_view shapeTypeName(ShapeType type);
std::optional<ShapeType> shapeTypeFromName(std::string_view name);
// "ShapeType.star".
std::string toString(ShapeType type);

}  // namespace vd
