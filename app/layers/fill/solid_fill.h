// A fill of one colour (32-bit ARGB).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vd {

struct SolidFill {
    const uint32_t color = 0;

    bool operator==(const SolidFill& other) const = default;
    size_t hash() const { return std::hash<uint32_t>{}(color); }
};

}  // namespace vd
