// The prefiltered environment the device layer's CPU renderer lights with: a small radiance map,
// its irradiance harmonics and the key light turned to the studio azimuth.
#pragma once

#include <array>
#include <vector>

namespace vd {

struct EnvMapData {
    int width = 0;
    int height = 0;
    // width x height x 3 linear RGB, rows from the zenith down, u from 0 to 1 along a row.
    std::vector<float> pixels;
    // 9 coefficients x RGB, value index = coefficient x 3 + channel (radiance projection).
    std::vector<float> sh;
    // Turns about the vertical axis, subtracted from u when sampling.
    double rotationOffset = 0.0;
    std::array<double, 3> keyLightDirection{0.0, 1.0, 0.0};
    std::array<double, 3> keyLightColor{1.0, 1.0, 1.0};

    bool operator==(const EnvMapData&) const = default;

    // Diffuse light a white matt surface of this unit normal reflects, per channel: each
    // coefficient's normalisation times its band's cosine-lobe factor over pi. Negative channels
    // become 0. The prefilter scales its output through this, so both agree.
    void evaluateSh(float out[3], double x, double y, double z) const;
};

// Direction (y up) of the equirectangular point (u, v); v = 0 is the zenith.
void equirectUvToDir(double out[3], double u, double v);

}  // namespace vd
