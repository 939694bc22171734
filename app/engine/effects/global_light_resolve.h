// Effects that follow the document's global light take its direction when they are painted; the
// stored effects never change.
#pragma once

#include "layers/base/global_light.h"
#include "layers/effects/layer_effect.h"

#include <vector>

namespace vd {

// The list with every following effect resolved; the very list (no copy) when nothing changes.
const std::vector<LayerEffect>& resolveGlobalLightAll(const std::vector<LayerEffect>& effects, const GlobalLight& light,
                                                      std::vector<LayerEffect>& storage);
// The effect resolved against the light, or none when it stays as it is.
std::optional<LayerEffect> resolveGlobalLight(const LayerEffect& effect, const GlobalLight& light);
// The offset of a shadow of this length cast by the light: (-cos a, sin a) x distance.
EffectOffset shadowOffsetFor(const GlobalLight& light, double distance);

}  // namespace vd
