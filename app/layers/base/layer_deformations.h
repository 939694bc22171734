// The deformations a vector, text, drawing or still image layer may carry besides its body.
#pragma once

#include "layers/base/puppet_spec.h"
#include "layers/distort/distort_quad.h"
#include "layers/warp/warp_spec.h"

#include <cstddef>
#include <optional>

namespace vd {

struct LayerDeformations {
    std::optional<WarpSpec> warp{};
    std::optional<PuppetSpec> puppet{};
    std::optional<DistortQuad> distortQuad{};

    // The warp and the distort quad are what a copy of a layer may change; the puppet stays.
    LayerDeformations copyWith(std::optional<WarpSpec> warp = std::nullopt,
                               std::optional<DistortQuad> distortQuad = std::nullopt, bool clearWarp = false,
                               bool clearDistortQuad = false) const;

    bool operator==(const LayerDeformations& other) const = default;
    size_t hash() const;
};

}  // namespace vd
