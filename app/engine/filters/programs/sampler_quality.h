// The sampling quality a program's caller asks for, as the sampler filter that gives it.
#pragma once

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/tile_mode.h"

namespace vd {

inline SamplerFilter samplerFilterFor(FilterQuality quality) {
    switch (quality) {
        case FilterQuality::none: return SamplerFilter::nearest;
        case FilterQuality::high: return SamplerFilter::cubic;
        default: return SamplerFilter::linear;
    }
}

}  // namespace vd
