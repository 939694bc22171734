// Concentric wavy rings about the corner, or about the canvas centre, fading with the distance.
// Drawn without randomness.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

#include <vector>

namespace vd {

class RipplesArt final : public CornerArt {
  public:
    struct Ring {
        double radius;
        double strength;  // the fade factor of its colour
    };

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    // The rings drawn, innermost first.
    static std::vector<Ring> rings(const ParamValues& art, QSizeF size);
};

}  // namespace vd
