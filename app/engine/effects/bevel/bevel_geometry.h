// Where a bevel's relief lies: the stroke band it follows, the pad its distance field needs beyond
// the silhouette (a multiple of 32, so small edits keep the field) and the field's key.
#pragma once

#include "layers/effects/layer_effect.h"

#include <string>
#include <utility>
#include <vector>

namespace vd {

struct BevelContext;

inline constexpr int kBevelPadStep = 32;

// (start, end) in pixels outwards from the edge, from the first stroke; (0, 0) without one.
std::pair<double, double> bevelStrokeBand(const std::vector<LayerEffect>& effects);
int bevelFieldPad(const BevelEmbossEffect& effect, double strokeBandEnd);
std::string bevelFieldKey(const BevelContext& context, int pad);

}  // namespace vd
