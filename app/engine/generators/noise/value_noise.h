// Two-dimensional value noise over a seeded permutation table: smooth, repeating every 256
// units on each axis, equal to a table value over 255 at every lattice point.
#pragma once

#include <array>
#include <cstdint>

namespace vd {

class ValueNoise {
  public:
    using Table = std::array<uint8_t, 512>;

    // A shuffle of 0..255 by a 31-bit xorshift, repeated once. Seed 0 starts as 2654435769;
    // only the low 31 bits of the seed count.
    static Table buildPerm(int64_t seed);

    explicit ValueNoise(int64_t seed) : _table(buildPerm(seed)) {}

    // Where a coordinate falls on one axis of the lattice: worked once for a whole row or column
    // of samples that share it.
    struct Axis {
        uint32_t index = 0;  // the lattice point below, wrapped to 0..255
        double ease = 0;     // the smoothstep of the fraction past it
    };
    static Axis axis(double coordinate);

    // In [0, 1].
    double noise2(double x, double y) const { return noise2(axis(x), axis(y)); }
    double noise2(const Axis& x, const Axis& y) const;
    const Table& table() const { return _table; }

  private:
    Table _table;
};

}  // namespace vd
