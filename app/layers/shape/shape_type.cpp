/*
 * Maps shape types to and from their names through one table; a name outside it gives no value,
 * not a default shape.
 */
#include "layers/shape/shape_type.h"

#include <array>

namespace vd {
namespace {

// Must keep the order of ShapeType, because positions are cast to and from the enum.
constexpr std::array<std::string_view, 3> kShapeNames = {"rectangle", "ellipse", "star"};

}  // namespace

std::string_view shapeTypeName(ShapeType type) {
    return kShapeNames[static_cast<size_t>(type)];
}

std::optional<ShapeType> shapeTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kShapeNames.size(); ++i)
        if (kShapeNames[i] == name) return static_cast<ShapeType>(i);
    return std::nullopt;
}

std::string toString(ShapeType type) {
    return "ShapeType." + std::string(shapeTypeName(type));
}

}  // namespace vd
