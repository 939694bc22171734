/*
 * Reduces a decoded picture to the data needed for lighting. The picture is box-averaged twice,
 * once for the radiance map and once smaller for the harmonics, and both results are then scaled
 * by one gain so that they stay consistent. The brightest texel of the scaled map becomes the key
 * light. The texels are not moved to bring that light to the studio azimuth: the turn is recorded
 * as an offset, and only the key direction is actually rotated.
 */
#include "engine/hdri/envmap/hdri_prefilter.h"

#include "engine/hdri/decoder/sh_basis.h"

#include <array>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr double kPi = std::numbers::pi;

double luminanceOf(double r, double g, double b) {
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

struct KeyTexel {
    double direction[3];
    double color[3];
};

KeyTexel keyLight(const std::vector<float>& map, int width, int height) {
    double best = -1;
    int bestRow = 0;
    int bestCol = 0;
    for (int row = 0; row < height; ++row) {
        // Rows near the poles cover less of the sphere, so their texels count for less; otherwise
        // a tiny patch at the zenith could outrank a larger light.
        const double weight = std::sin((row + 0.5) / height * kPi);
        for (int col = 0; col < width; ++col) {
            const float* p = map.data() + (static_cast<size_t>(row) * width + col) * 3;
            const double score = luminanceOf(p[0], p[1], p[2]) * weight;
            // The strict comparison keeps the first of equal texels, topmost and then leftmost.
            // Starting from -1 lets even an all-black map choose one.
            if (score > best) {
                best = score;
                bestRow = row;
                bestCol = col;
            }
        }
    }
    KeyTexel key{};
    equirectUvToDir(key.direction, (bestCol + 0.5) / width, (bestRow + 0.5) / height);
    const float* p = map.data() + (static_cast<size_t>(bestRow) * width + bestCol) * 3;
    const double l = luminanceOf(p[0], p[1], p[2]);
    // Divides brightness out, leaving a tint of luminance 1; a practically black texel gives white
    // instead of a division by almost zero.
    for (int c = 0; c < 3; ++c) key.color[c] = l > 1e-9 ? p[c] / l : 1.0;
    return key;
}

}  // namespace

// About 2.431 radians, or 139 degrees.
double studioAzimuth() {
    static const double azimuth = std::atan2(0.43, -0.5);
    return azimuth;
}

namespace hdri_detail {

std::vector<float> areaResample(const EquirectHdr& hdr, int width, int height) {
    const int64_t w = hdr.width;
    const int64_t h = hdr.height;
    std::vector<float> out(static_cast<size_t>(width) * height * 3);
    for (int64_t i = 0; i < height; ++i) {
        int64_t r0 = i * h / height;
        int64_t r1 = (i + 1) * h / height;
        // When enlarging, a box can come out empty: from 64 rows to 128, row 0 spans 0 to 0.
        // Widening it to one source row repeats that row.
        if (r1 <= r0) r1 = r0 + 1;
        for (int64_t j = 0; j < width; ++j) {
            int64_t c0 = j * w / width;
            int64_t c1 = (j + 1) * w / width;
            if (c1 <= c0) c1 = c0 + 1;
            double sum[3] = {0, 0, 0};
            int64_t count = 0;
            for (int64_t r = r0; r < r1 && r < h; ++r) {
                for (int64_t c = c0; c < c1 && c < w; ++c) {
                    const float* p = hdr.pixel(static_cast<int>(c), static_cast<int>(r));
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++count;
                }
            }
            float* o = out.data() + (static_cast<size_t>(i) * width + j) * 3;
            for (int c = 0; c < 3; ++c) o[c] = count > 0 ? static_cast<float>(sum[c] / count) : 0.0f;
        }
    }
    return out;
}

// The map must be exactly 64 x 32, as the loops index it without looking at its size. The angles
// follow equirectUvToDir, so the coefficients and the radiance map share one orientation.
std::vector<float> projectSh(const std::vector<float>& map) {
    std::vector<float> sh(27, 0.0f);
    double total = 0;
    for (int i = 0; i < 32; ++i) {
        const double theta = (i + 0.5) / 32 * kPi;
        const double s = std::sin(theta);
        for (int j = 0; j < 64; ++j) {
            const double phi = ((j + 0.5) / 64 - 0.5) * 2 * kPi;
            const double x = std::sin(phi) * s;
            const double y = std::cos(theta);
            const double z = -std::cos(phi) * s;
            const std::array<double, 9> basis = shBasis9(x, y, z);
            const float* p = map.data() + (static_cast<size_t>(i) * 64 + j) * 3;
            for (int k = 0; k < 9; ++k)
                for (int c = 0; c < 3; ++c) sh[k * 3 + c] = static_cast<float>(sh[k * 3 + c] + p[c] * basis[k] * s);
            total += s;
        }
    }
    // Makes the sine weights add up to the full sphere despite the coarse grid. A uniform map of 1
    // gives a first coefficient of 0.282095 * 4 pi, about 3.545.
    const double factor = 4 * kPi / total;
    for (float& v : sh) v = static_cast<float>(v * factor);
    return sh;
}

}  // namespace hdri_detail

EnvMapData prefilterHdri(const EquirectHdr& hdr) {
    EnvMapData map;
    map.width = 256;
    map.height = 128;
    map.pixels = hdri_detail::areaResample(hdr, 256, 128);
    map.sh = hdri_detail::projectSh(hdri_detail::areaResample(hdr, 64, 32));

    double sum = 0;
    for (int i = 0; i < 16; ++i) {
        const double theta = (i + 0.5) / 16 * kPi;
        for (int j = 0; j < 32; ++j) {
            const double phi = ((j + 0.5) / 32 - 0.5) * 2 * kPi;
            float e[3];
            map.evaluateSh(e, std::sin(phi) * std::sin(theta), std::cos(theta), -std::cos(phi) * std::sin(theta));
            sum += luminanceOf(e[0], e[1], e[2]);
        }
    }
    // Plain mean over the 16 x 32 directions, without sine weighting. A mean of 0.14 gives a gain
    // of 2, bringing it to 0.28; a black picture keeps gain 1.
    const double mean = sum / 512;
    const double gain = mean > 1e-9 ? 0.28 / mean : 1.0;
    for (float& v : map.sh) v = static_cast<float>(v * gain);
    for (float& v : map.pixels) v = static_cast<float>(v * gain);

    const KeyTexel key = keyLight(map.pixels, map.width, map.height);
    // Undoes equirectUvToDir: atan2(x, -z) gives back phi, which is 0 at the picture's centre.
    const double azimuth = std::atan2(key.direction[0], -key.direction[2]);
    const double r = studioAzimuth() - azimuth;
    // Radians to turns, the unit of u. A key light at azimuth 0 needs about 2.431 radians, so the
    // offset is about 0.387.
    map.rotationOffset = r / (2 * kPi);
    const double x = key.direction[0];
    const double z = key.direction[2];
    // Rotation by r about the vertical axis; the height stays, so only the azimuth changes.
    map.keyLightDirection = {x * std::cos(r) - z * std::sin(r), key.direction[1], z * std::cos(r) + x * std::sin(r)};
    map.keyLightColor = {key.color[0], key.color[1], key.color[2]};
    return map;
}

}  // namespace vd
