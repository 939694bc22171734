// Reads fuzzer bytes as a stream of little-endian floats (any bit pattern: NaN, infinities,
// huge values), for the geometry targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vd::fuzz {

inline std::vector<double> floatsOf(const uint8_t* data, size_t size) {
    std::vector<double> out;
    for (size_t at = 0; at + 4 <= size; at += 4) {
        float value;
        std::memcpy(&value, data + at, 4);
        out.push_back(value);
    }
    return out;
}

}  // namespace vd::fuzz
