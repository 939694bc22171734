/*
 * Splits a layer's two opacities between its body and its composite so that the body ends up at
 * the same product: opacity 0.8 with fill 0.5 gives 0.8 and 0.5 when separated, 0.4 and 1 when
 * not.
 */
#include "engine/effects/layer_fill_opacity.h"

#include "layers/base/editor_layer.h"

#include <algorithm>

namespace vd {

bool separatesFillOpacity(const EditorLayer& layer) {
    const std::vector<LayerEffect>& effects = layer.effects();
    return layer.common().material.has_value() ||
           std::any_of(effects.begin(), effects.end(), [](const LayerEffect& e) { return e.isEnabled(); });
}

double compositeAlphaFor(const EditorLayer& layer) {
    const LayerCommon& common = layer.common();
    return separatesFillOpacity(layer) ? common.opacity : common.opacity * common.fillOpacity;
}

double bodyAlphaFor(const EditorLayer& layer) {
    return separatesFillOpacity(layer) ? layer.common().fillOpacity : 1.0;
}

}  // namespace vd
