// The deformations a vector, text, drawing or still image layer may carry besides its body.
#pragma once

#include "layers/base/puppet_spec.h"
#include "layers/distort/distort_quad.h"
#include "services/warp/warp_spec.h"

#include <optional>

namespace vd {

struct LayerDeformations {
    std::optional<WarpSpec> warp{};
    std::optional<PuppetSpec> puppet{};
    std::optional<DistortQuad> distortQuad{};

    bool operator==(const LayerDeformations& other) const = default;
};

}  // namespace vd
