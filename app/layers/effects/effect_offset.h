// A 2D displacement in layer pixels (x right, y down), compared exactly.
#pragma once

#include "framework/values/hash_combine.h"

#include <cstddef>
#include <functional>

namespace vd {

struct EffectOffset {
    double dx = 0.0;
    double dy = 0.0;

    bool operator==(const EffectOffset& other) const = default;
    EffectOffset operator*(double factor) const { return {dx * factor, dy * factor}; }
    size_t hash() const { return hashCombine(hashDouble(dx), hashDouble(dy)); }
};

}  // namespace vd
