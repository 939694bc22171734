// The candidate guard: fixed repairs of a style family's draft in a fixed order, then the glyph
// ink's worst contrast over the ground where the glyph sits. Draws no random numbers.
#pragma once

#include "services/templates/appicon_candidate.h"

#include <QPointF>

#include <array>
#include <optional>
#include <utility>

namespace vd {

struct IconStyleFamily;

struct GuardResult {
    std::optional<IconCandidateDraft> draft{};
    double inkContrast = 0;
};

GuardResult guardCandidate(const IconCandidateDraft& draft, const IconStyleFamily& family);

// The centre and four corners of where a glyph of this scale sits, in unit coordinates.
std::array<QPointF, 5> glyphProbeUvs(double scale);

// The worst contrast of the ink over the ground (with the decor blended in) at the glyph probes,
// and the ground colour where it occurs.
std::pair<double, uint32_t> worstInkAgainstGround(const FillStyle& ground, const std::optional<IconDecor>& decor,
                                                  uint32_t ink, double scale);

// The mean HSL lightness over a 5 x 5 grid of cell centres.
double meanGroundLightness(const FillStyle& fill);

}  // namespace vd
