// The one seeded pseudo-random generator of generated pictures and decorative art. Designs
// store seeds, not pixels, so its sequence is frozen: splitmix64, doubles from the top 53 bits
// and unbiased integers below a bound by rejection. Never replace it with a standard-library
// distribution, whose output differs between libraries.
#pragma once

#include <cstdint>

namespace vd {

class SeededRandom {
  public:
    // Negative seeds count by their two's-complement bits.
    explicit SeededRandom(int64_t seed) : _state(static_cast<uint64_t>(seed)) {}

    uint64_t nextU64() {
        uint64_t z = (_state += kGamma);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double nextDouble() { return static_cast<double>(nextU64() >> 11) * 0x1.0p-53; }
    // In [0, bound); 0 when bound is 0.
    uint64_t nextInt(uint64_t bound);
    bool nextBool() { return (nextU64() >> 63) != 0; }
    // Moves on as n calls of nextU64 (or nextDouble) would, at once: each draw depends only on
    // its position in the sequence, so rows of a picture can start their draws in parallel.
    void discard(uint64_t n) { _state += n * kGamma; }

  private:
    static constexpr uint64_t kGamma = 0x9E3779B97F4A7C15ull;
    uint64_t _state;
};

}  // namespace vd
