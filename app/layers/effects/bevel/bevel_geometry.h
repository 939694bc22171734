// Where a bevel's relief lies: the stroke band it follows, the pad its distance field needs beyond
// the silhouette (a multiple of 32, so small edits keep the field), the field's key, and the
// canvas blend mode of a highlight or shadow pass.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "layers/effects/blend_choice.h"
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
BlendMode bevelPassBlendMode(const BlendChoice& choice);

}  // namespace vd
