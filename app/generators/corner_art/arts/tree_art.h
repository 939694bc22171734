// One tree standing on the bottom of the canvas: recursively forking branches or a conifer's
// tiers, tapered branches in the bark colour and lit leaf ovals. Seeded. The stored anchor is
// not applied: the tree always stands at the bottom centre.
#pragma once

#include "generators/corner_art/corner_art.h"

#include <vector>

namespace vd {

class TreeArt final : public CornerArt {
  public:
    static constexpr int64_t kSeedForZero = 32485;

    // The grown tree in its own units, before fitting.
    struct Growth {
        int levels = 0;
        size_t branches = 0;
        size_t twigs = 0;
        int leavesPerTwig = 0;  // 0 when no leaves are drawn
    };

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    static Growth growth(const ParamValues& art, int64_t seed);
};

}  // namespace vd
