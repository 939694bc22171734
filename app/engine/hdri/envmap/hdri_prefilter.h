// The environment of an installed HDRI: a 256 x 128 radiance map and its harmonics, exposed to
// one mean diffuse brightness, with the brightest direction as key light turned to the studio
// azimuth. Pure; runs in the install's background bake.
#pragma once

#include "engine/hdri/decoder/equirect_hdr.h"
#include "engine/hdri/envmap/env_map_data.h"

#include <vector>

namespace vd {

// atan2(0.43, -0.5): where every environment's key light ends up.
double studioAzimuth();

EnvMapData prefilterHdri(const EquirectHdr& hdr);

namespace hdri_detail {
// Plain box means onto W x H (whole-number box bounds; a smaller source repeats texels).
std::vector<float> areaResample(const EquirectHdr& hdr, int width, int height);
// Radiance projection of a 64 x 32 map, sin-weighted and normalised to 4 pi.
std::vector<float> projectSh(const std::vector<float>& map64x32);
}  // namespace hdri_detail

}  // namespace vd
