// Mixing of member hashes for the hashes of value types.
#pragma once

#include <cstddef>

namespace vd {

inline size_t hashCombine(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace vd
