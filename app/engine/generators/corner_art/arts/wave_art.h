// Layered wave bands coming in from one edge of the canvas, deeper bands first, with sine
// crests and optional accent lines. Seeded. The stored anchor is not applied: the edge places
// the bands.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

namespace vd {

class WaveArt final : public CornerArt {
  public:
    static constexpr int64_t kSeedForZero = 2654435769;

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
};

}  // namespace vd
