// How a layer's enabled effects are split into composite passes: an outer effect that blends with
// a separable mode other than source-over must blend with what lies beneath the layer, so it gets
// an image of its own (at most three do); the rest share source-over passes; the body pass comes
// last. A hollow layer's interior effects that blend get passes of their own instead of the body.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "layers/effects/layer_effect.h"

#include <vector>

namespace vd {

class EditorLayer;

struct CompositePass {
    BlendMode passBlend = BlendMode::srcOver;
    std::vector<LayerEffect> outerEffects;
    bool paintsBody = false;
    std::vector<LayerEffect> interiorEffects;
};

// The 17 modes that can give an effect a pass of its own (source-over among them).
bool isPassBlendMode(BlendMode mode);
// A bevel side's canvas mode: a native blend's own, an extended blend's nearest.
BlendMode bevelPassBlendMode(const BlendChoice& choice);

// effects: the enabled effects after light resolution, in the layer's order. Never empty.
std::vector<CompositePass> planPasses(const std::vector<LayerEffect>& effects, bool hollow);
// The interior passes of a hollow layer, or empty when none of its interior effects blends.
std::vector<CompositePass> hollowInteriorPasses(const std::vector<LayerEffect>& effects);
// Fill opacity at or below 0 and no material.
bool isHollow(const EditorLayer& layer);

}  // namespace vd
