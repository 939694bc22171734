#include "layers/base/layer_seams.h"

#include <algorithm>

namespace vd {

double effectOutwardReach(const std::vector<LayerEffectPtr>& effects, double height, double width) {
    double reach = 0;
    for (const LayerEffectPtr& effect : effects)
        if (effect && effect->isEnabled()) reach = std::max(reach, effect->outwardReach(height, width));
    return reach;
}

}  // namespace vd
