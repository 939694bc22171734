// Mixing of member hashes for the hashes of value types.
#pragma once

#include <cstddef>
#include <functional>

namespace vd {

inline size_t hashCombine(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Numbers compare by value, so -0.0 must hash as 0.0 does.
inline size_t hashDouble(double value) {
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);
}

}  // namespace vd
