// The look generator's entry: up to `count` guarded looks for a palette, each from a different
// style family; without preferred families a flat, a light, a dark, a gradient and a dimensional
// look come first. A pure function of its arguments.
#pragma once

#include "engine/color/brand_palette.h"
#include "services/templates/appicon_candidate.h"

#include <cstdint>
#include <vector>

namespace vd {

struct IconLookOptions {
    IconDecorPolicy decorPolicy = IconDecorPolicy::asDrawn;
    std::vector<IconStyleFamilyId> prefer{};
    bool preserveArtwork = false;
};

std::vector<IconCandidate> buildIconLooks(const BrandPalette& palette, int64_t count, int64_t seed,
                                          const IconLookOptions& options = {});

// The seed of a family's draft at an attempt, in [0, 2^30).
uint32_t derivedLookSeed(int64_t seed, IconStyleFamilyId family, int attempt);

}  // namespace vd
