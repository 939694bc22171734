// The sky picture of an installed HDRI: at most 2048 texels wide, exposed on its median
// luminance, Reinhard tone-mapped to sRGB and stored as a quality-88 JPEG.
#pragma once

#include "engine/hdri/decoder/equirect_hdr.h"

#include <cstdint>
#include <vector>

namespace vd {

std::vector<uint8_t> tonemapToJpg(const EquirectHdr& hdr);

namespace hdri_detail {
double medianLuminance(const EquirectHdr& hdr);
uint8_t encodeToneMapped(double value);
}  // namespace hdri_detail

}  // namespace vd
