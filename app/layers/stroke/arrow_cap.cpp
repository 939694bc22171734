/*
 * Converts arrow caps to and from names through one table; an unknown name gives nullopt, not
 * ArrowCap::none.
 */
#include "layers/stroke/arrow_cap.h"

#include <array>

namespace vd {
namespace {

// Must keep the order of ArrowCap's enumerators, since both directions convert by index.
constexpr std::array<std::string_view, 6> kNames = {"none", "triangle", "openV", "dot", "square", "triangleNode"};

}  // namespace

std::string_view arrowCapName(ArrowCap cap) {
    return kNames[static_cast<size_t>(cap)];
}

std::optional<ArrowCap> arrowCapFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<ArrowCap>(i);
    return std::nullopt;
}

std::string toString(ArrowCap cap) {
    return "ArrowCap." + std::string(arrowCapName(cap));
}

}  // namespace vd
