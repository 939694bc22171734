#include "engine/generators/noise/seeded_random.h"

namespace vd {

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
