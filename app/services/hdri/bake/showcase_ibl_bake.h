// The Showcase's image-based lighting and sky backgrounds baked from a Radiance HDR panorama:
// pure functions of their input, run on background workers by the environment stores.
#pragma once

#include "engine/hdri/decoder/equirect_hdr.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vd {

struct ShowcaseIblBake {
    std::vector<uint8_t> ktx;
    std::array<double, 3> keyDirection{0.0, 1.0, 0.0};
    std::array<double, 3> keyColor{1.0, 1.0, 1.0};
    double directional = 0.0;
};

// Five prefiltered levels (faces 256..16) for roughness 0, 0.13, 0.3, 0.5 and 1, with the key
// light of the unclamped picture. Decoder failures (HdrFormatException) pass through.
ShowcaseIblBake bakeShowcaseIbl(std::span<const uint8_t> hdrBytes);
ShowcaseIblBake bakeShowcaseIblFrom(const EquirectHdr& picture);

// One level of 768 px faces; with both numbers (50 and 0.72) scaled like the IBL of the same
// picture, with neither at the picture's own scale.
struct SkyNormalisation {
    double clampFactor = 50.0;
    double targetLuminance = 0.72;
};
std::vector<uint8_t> bakeShowcaseSky(std::span<const uint8_t> hdrBytes, std::optional<SkyNormalisation> normalise);
std::vector<uint8_t> bakeShowcaseSkyFrom(const EquirectHdr& picture, std::optional<SkyNormalisation> normalise);

}  // namespace vd
