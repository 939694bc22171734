#include "generators/noise/seeded_random.h"

namespace vd {

uint64_t SeededRandom::nextU64() {
    uint64_t z = (_state += kGamma);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SeededRandom::nextDouble() {
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

uint64_t SeededRandom::nextInt(uint64_t bound) {
    if (bound == 0) return 0;
    // Draws below the largest multiple of bound keep every remainder equally likely.
    const uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const uint64_t r = nextU64();
        if (r >= threshold) return r % bound;
    }
}

}  // namespace vd
