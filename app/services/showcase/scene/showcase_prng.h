// The generator of prop layouts: a Weyl sequence passed through MurmurHash3's 32-bit finaliser,
// so a seed always gives the same layout.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vd {

class ShowcasePrng {
  public:
    explicit ShowcasePrng(int64_t seed) : _state(static_cast<uint32_t>(static_cast<uint64_t>(seed))) {}

    uint32_t next32() {
        _state += 0x9E3779B9u;
        uint32_t h = _state;
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
        return h;
    }
    // 0 to just under 1.
    double next() { return next32() / 4294967296.0; }
    double between(double a, double b) { return a + next() * (b - a); }
    int nextInt(int n) { return std::clamp(static_cast<int>(std::floor(next() * n)), 0, std::max(n - 1, 0)); }

  private:
    uint32_t _state{};
};

}  // namespace vd
