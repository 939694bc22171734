#include "layers/shape/shape_type.h"

#include <array>

namespace vd {
namespace {

constexpr std::array<std::string_view, 3> kNames = {"rectangle", "ellipse", "star"};

}  // namespace

std::string_view shapeTypeName(ShapeType type) {
    return kNames[static_cast<size_t>(type)];
}

std::optional<ShapeType> shapeTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<ShapeType>(i);
    return std::nullopt;
}

std::string toString(ShapeType type) {
    return "ShapeType." + std::string(shapeTypeName(type));
}

}  // namespace vd
