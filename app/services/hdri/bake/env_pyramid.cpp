/*
 * Builds a chain of successively halved equirectangular pictures and reads colours from it by
 * direction. from() shrinks a wide picture first and hands it to fromTop(), which keeps halving
 * and stores each step; single() stores one picture alone. sample() blends bilinear lookups from
 * two neighbouring levels, so a caller chooses the blur through the level number. The factories
 * put at least one picture in _levels, and the lookups rely on that.
 */
#include "services/hdri/bake/env_pyramid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd::ibl {

EquirectHdr halfOf(const EquirectHdr& picture) {
    EquirectHdr half;
    half.width = picture.width / 2;
    half.height = picture.height / 2;
    half.pixels.resize(static_cast<size_t>(half.width) * half.height * 3);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            // The highest column read is 2 * half.width - 1, so an odd width stays inside its row:
            // width 5 halves to 2 and reads columns 0 to 3.
            const float* a = picture.pixel(2 * x, 2 * y);
            const float* b = picture.pixel(2 * x + 1, 2 * y);
            const float* c = picture.pixel(2 * x, 2 * y + 1);
            const float* d = picture.pixel(2 * x + 1, 2 * y + 1);
            float* out = half.pixels.data() + (static_cast<size_t>(y) * half.width + x) * 3;
            for (int ch = 0; ch < 3; ++ch) out[ch] = (a[ch] + b[ch] + c[ch] + d[ch]) * 0.25f;
        }
    }
    return half;
}

// A 1024 x 512 top gives seven levels, with heights 512, 256, 128, 64, 32, 16 and 8.
EnvPyramid EnvPyramid::fromTop(EquirectHdr top) {
    EnvPyramid pyramid;
    pyramid._levels.push_back(std::move(top));
    // A picture one pixel wide cannot be halved further, whatever its height.
    while (pyramid._levels.back().height > 8 && pyramid._levels.back().width >= 2)
        pyramid._levels.push_back(halfOf(pyramid._levels.back()));
    return pyramid;
}

EnvPyramid EnvPyramid::single(EquirectHdr picture) {
    EnvPyramid pyramid;
    pyramid._levels.push_back(std::move(picture));
    return pyramid;
}

EnvPyramid EnvPyramid::from(const EquirectHdr& picture) {
    // A picture under two rows high would halve to zero rows, so it goes in as it is, however
    // wide.
    if (picture.width <= 1024 || picture.height < 2) return fromTop(picture);
    EquirectHdr level = halfOf(picture);
    while (level.width > 1024 && level.height >= 2) level = halfOf(level);
    return fromTop(std::move(level));
}

const EquirectHdr& EnvPyramid::levelAtMost() const {
    for (const auto& level : _levels)
        if (level.width <= 128) return level;
    return _levels.back();
}

std::array<double, 3> EnvPyramid::sample(double level, double x, double y, double z) const {
    const int last = static_cast<int>(_levels.size()) - 1;
    // Level 2.25 mixes level 2 at 0.75 with level 3 at 0.25. Past the end both indices are the
    // last level, and below zero f is 0, so out-of-range levels give the nearest end.
    const int l0 = std::clamp(static_cast<int>(std::floor(level)), 0, last);
    const int l1 = std::clamp(l0 + 1, 0, last);
    const double f = std::clamp(level - l0, 0.0, 1.0);
    // +Z lands in the middle of the picture and +X a quarter of the way across. projectSh() uses
    // the inverse of this mapping, so the two must change together.
    const double phi = std::atan2(-x, z);
    const double theta = std::asin(std::clamp(y, -1.0, 1.0));
    std::array<double, 3> out{0.0, 0.0, 0.0};
    const int indices[2] = {l0, l1};
    const double weights[2] = {1.0 - f, f};
    for (int i = 0; i < 2; ++i) {
        if (weights[i] <= 0.0) continue;
        const EquirectHdr& pic = _levels[indices[i]];
        const int w = pic.width;
        const int h = pic.height;
        // The half-texel shift puts whole numbers on texel centres: with w = 8 and phi = 0, u is
        // 3.5, midway between columns 3 and 4.
        const double u = w * (phi / (2.0 * std::numbers::pi) + 0.5) - 0.5;
        const double v = h * (0.5 - theta / std::numbers::pi) - 0.5;
        const double fx0 = std::floor(u);
        const double fy0 = std::floor(v);
        const double fx = u - fx0;
        const double fy = v - fy0;
        const int x0 = static_cast<int>(fx0);
        const int y0 = static_cast<int>(fy0);
        // Columns wrap across the seam. The second modulo is needed because % keeps the sign: x0 =
        // -1 with w = 8 becomes 7. Rows do not wrap; they stop at the poles.
        const int cols[2] = {((x0 % w) + w) % w, (((x0 + 1) % w) + w) % w};
        const int rows[2] = {std::clamp(y0, 0, h - 1), std::clamp(y0 + 1, 0, h - 1)};
        const double wx[2] = {1.0 - fx, fx};
        const double wy[2] = {1.0 - fy, fy};
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) {
                const double wt = weights[i] * wx[c] * wy[r];
                const float* p = pic.pixel(cols[c], rows[r]);
                out[0] += wt * p[0];
                out[1] += wt * p[1];
                out[2] += wt * p[2];
            }
        }
    }
    return out;
}

}  // namespace vd::ibl
