#include "layers/base/layer_seams.h"

#include <atomic>
#include <cmath>

namespace vd {
namespace {

std::atomic<EffectReachProvider> reachProvider{nullptr};

}  // namespace

void setEffectReachProvider(EffectReachProvider provider) {
    reachProvider.store(provider);
}

double effectOutwardReach(const std::vector<LayerEffect>& effects, double height, double width) {
    const EffectReachProvider provider = reachProvider.load();
    if (provider == nullptr || effects.empty()) return 0;
    const double reach = provider(effects, height, width);
    return std::isfinite(reach) && reach > 0 ? reach : 0;
}

}  // namespace vd
