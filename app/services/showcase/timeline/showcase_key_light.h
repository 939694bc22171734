// A directional light as the renderer takes it.
#pragma once

#include "services/showcase/timeline/showcase_hash.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace vd {

struct ShowcaseKeyLight {
    glm::dvec3 direction{-0.4, -1.0, -0.6};  // where the light travels, towards the scene; not normalised
    double intensity = 60000.0;              // lux
    double softness = 6.0;                   // the sun's angular radius in degrees
    uint32_t color = 0xFFFFFFFFu;            // opaque sRGB

    // Used when neither the Showcase nor its environment has a key light.
    static ShowcaseKeyLight fallback() { return {}; }

    bool operator==(const ShowcaseKeyLight& other) const = default;
    size_t hash() const {
        return hashCombine(hashCombine(hashCombine(showcaseHashVector(direction), showcaseHashReal(intensity)),
                                       showcaseHashReal(softness)),
                           color);
    }
};

}  // namespace vd
