// A seeded bundle of parallel curved strokes sweeping up across the canvas, each in its own ramp
// colour and fainter than the one before.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

#include <vector>

namespace vd {

class SwooshArt final : public CornerArt {
  public:
    static constexpr int64_t kSeedForZero = 0x1234567;

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    // The colour of each stroke, first stroke first.
    static std::vector<uint32_t> strokeColors(const ParamValues& art, const ArtStyle& style);
};

}  // namespace vd
