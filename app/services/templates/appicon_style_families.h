// The fifteen style families of app-icon looks: each turns a brand palette and a seeded random
// source into a draft, drawing in a fixed order so that a look comes back from its seed.
#pragma once

#include "engine/color/brand_palette.h"
#include "services/templates/appicon_candidate.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class SeededRandom;

struct IconStyleFamily {
    IconStyleFamilyId id = IconStyleFamilyId::flat;
    std::string label;
    IconCandidateTone tone = IconCandidateTone::either;
    bool gradientGround = false;
    bool dimensional = false;
    double minInkContrast = 3;
    // `force` is read only by families of either tone.
    std::function<IconCandidateDraft(const BrandPalette&, SeededRandom&, std::optional<IconCandidateTone> force)>
        build;
};

// In the order of IconStyleFamilyId.
const std::vector<IconStyleFamily>& iconStyleFamilies();
const IconStyleFamily& iconStyleFamilyById(IconStyleFamilyId id);

}  // namespace vd
