// Hashing of the doubles of adjustment values: -0.0 and 0.0 hash alike, as they compare equal.
#pragma once

#include "framework/values/hash_combine.h"

#include <cstddef>
#include <functional>
#include <initializer_list>

namespace vd {

inline size_t combineDouble(size_t seed, double value) {
    return hashCombine(seed, hashDouble(value));
}

template <typename List>
size_t hashDoubles(size_t seed, const List& values) {
    for (double value : values) seed = combineDouble(seed, value);
    return seed;
}

inline size_t hashDoubles(size_t seed, std::initializer_list<double> values) {
    for (double value : values) seed = combineDouble(seed, value);
    return seed;
}

}  // namespace vd
