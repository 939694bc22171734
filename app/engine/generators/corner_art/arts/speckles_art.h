// Seeded random dots that crowd into the corner and thin out away from it.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

namespace vd {

class SpecklesArt final : public CornerArt {
  public:
    static constexpr int64_t kSeedForZero = 0x55AA55;

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    static int speckleCount(const ParamValues& art);
};

}  // namespace vd
