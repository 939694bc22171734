// Hash mixing for the fill values (boost-style combine).
#pragma once

#include <cstddef>

namespace vd::fill_detail {

inline size_t mixHash(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace vd::fill_detail
