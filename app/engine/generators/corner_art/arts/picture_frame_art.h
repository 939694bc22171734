// An ornamental frame band around the whole canvas: rails, a repeated ornament (vine, vine with
// flowers, beads or scrolls), corner rosettes and an accent line. Seeded where leaves and
// flowers turn. The stored anchor is not applied: the frame always runs round the canvas.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

namespace vd {

class PictureFrameArt final : public CornerArt {
  public:
    static constexpr int64_t kSeedForZero = 62627;
    // Stored repeats are unbounded; each costs 16 vine points and a few shapes, so a bound keeps
    // a value from a file from stalling the painting thread.
    static constexpr int64_t kMaxRepeats = 2000;

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    // The number of ornament repeats painted round the frame.
    static int64_t repeatCount(const ParamValues& art);
};

}  // namespace vd
