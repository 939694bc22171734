// Halving pyramid of an equirectangular picture with trilinear lookups by direction, the source
// of every cube texel the Showcase bakes write.
#pragma once

#include "engine/hdri/decoder/equirect_hdr.h"

#include <array>
#include <vector>

namespace vd::ibl {

// 2 x 2 box mean at half the width and height; an odd last row or column is dropped.
EquirectHdr halfOf(const EquirectHdr& picture);

class EnvPyramid {
  public:
    // top, half of top, ... up to and including the first level at most 8 rows high.
    static EnvPyramid fromTop(EquirectHdr top);
    // Just the picture, for lookups at level 0 only.
    static EnvPyramid single(EquirectHdr picture);
    // Halves while wider than 1024, then fromTop.
    static EnvPyramid from(const EquirectHdr& picture);

    const std::vector<EquirectHdr>& levels() const { return _levels; }
    const EquirectHdr& first() const { return _levels.front(); }
    // The first level at most 128 wide, else the last.
    const EquirectHdr& levelAtMost() const;

    // Trilinear lookup of a unit direction (y up) at a fractional level.
    std::array<double, 3> sample(double level, double x, double y, double z) const;

  private:
    std::vector<EquirectHdr> _levels;
};

inline double luminance(double r, double g, double b) {
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

}  // namespace vd::ibl
