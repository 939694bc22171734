// The colour steps after a RAW develop, on 8-bit sRGB RGBA in place: highlights pulled down,
// shadows lifted or deepened, then contrast about mid-grey and saturation against luma.
#pragma once

#include "runner/services/raw_develop_params.h"

#include <cstdint>
#include <span>

namespace vd {

void applyRawColorSteps(std::span<uint8_t> rgba, const RawDevelopParams& params);

}  // namespace vd
