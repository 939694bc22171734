/*
 * Noise comes from a shuffled byte table: axis splits a coordinate into lattice index and eased
 * fraction, and noise2 hashes the four surrounding corners through the table and blends them.
 */
#include "engine/generators/noise/value_noise.h"

#include <cmath>
#include <numeric>
#include <utility>

namespace vd {
namespace {

// Lattice coordinates wrap every 256, so only their low bits matter; reducing first keeps huge
// and non-finite inputs defined.
uint32_t latticeIndex(double floored) {
    if (!std::isfinite(floored)) return 0;
    // fmod keeps the sign; masking turns -1 into 255.
    return static_cast<uint32_t>(static_cast<int64_t>(std::fmod(floored, 256.0)) & 255);
}

}  // namespace

ValueNoise::Table ValueNoise::buildPerm(int64_t seed) {
    std::array<uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), 0);
    // Zero is replaced because a xorshift state of zero never changes.
    uint32_t s = static_cast<uint32_t>(seed == 0 ? 2654435769u : static_cast<uint64_t>(seed)) & 0x7FFFFFFFu;
    for (uint32_t i = 255; i >= 1; --i) {
        s ^= (s << 13) & 0x7FFFFFFFu;
        s ^= s >> 7;
        s ^= (s << 17) & 0x7FFFFFFFu;
        // A Fisher-Yates shuffle from the top, so the table remains a permutation.
        std::swap(p[i], p[s % (i + 1)]);
    }
    Table table{};
    // The second copy covers sums of two bytes, at most 510, without wrapping.
    for (size_t k = 0; k < table.size(); ++k) table[k] = p[k & 255];
    return table;
}

ValueNoise::Axis ValueNoise::axis(double coordinate) {
    const double floored = std::floor(coordinate);
    const double fraction = coordinate - floored;
    // The ease is flat at both ends, so cells join smoothly: 0.25 becomes 0.15625.
    return {latticeIndex(floored), fraction * fraction * (3 - 2 * fraction)};
}

double ValueNoise::noise2(const Axis& x, const Axis& y) const {
    const uint32_t xi = x.index, yi = y.index;
    const uint32_t a = _table[xi];
    const uint32_t b = _table[(xi + 1) & 255];
    const uint32_t y1 = (yi + 1) & 255;
    const double q00 = _table[(a + yi) & 511] / 255.0;
    const double q10 = _table[(b + yi) & 511] / 255.0;
    const double q01 = _table[(a + y1) & 511] / 255.0;
    const double q11 = _table[(b + y1) & 511] / 255.0;
    const double top = q00 + (q10 - q00) * x.ease;
    const double bottom = q01 + (q11 - q01) * x.ease;
    return top + (bottom - top) * y.ease;
}

}  // namespace vd
