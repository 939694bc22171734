// A decoded equirectangular environment picture: linear RGB floats, rows from the zenith down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vd {

struct EquirectHdr {
    int width = 0;
    int height = 0;
    // 3 x width x height values, red, green, blue per pixel, top row first.
    std::vector<float> pixels;

    const float* pixel(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    bool operator==(const EquirectHdr&) const = default;
};

}  // namespace vd
