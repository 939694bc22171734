// Up to four stacked wavy quarter-disc blobs growing out of the corner, each in its own ramp
// colour, with an optional accent line along one blob's edge. Seeded.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

namespace vd {

class CornerBlobArt final : public CornerArt {
  public:
    static constexpr int64_t kSeedForZero = 0x9E3779B9;

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    // The number of blobs drawn.
    static int blobCount(const ParamValues& art);
};

}  // namespace vd
