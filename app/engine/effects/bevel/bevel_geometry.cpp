/*
 * Works out how far a bevel reaches around the silhouette's edge and turns that into the padding
 * and cache key of its distance field. The end of the stroke band feeds the pad and the pad feeds
 * the key, so fields padded differently have separate entries.
 */
#include "engine/effects/bevel/bevel_geometry.h"

#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/effect_reach.h"
#include "engine/effects/effect_seams.h"

#include <cmath>

namespace vd {
namespace {

// Size 20 adds 7 pixels for smooth, 2.4 for chiselSoft and none for chiselHard.
double techniqueExtra(const BevelEmbossEffect& effect) {
    switch (effect.technique) {
        case BevelTechnique::smooth: return effect.size * 0.35;
        case BevelTechnique::chiselHard: return 0;
        case BevelTechnique::chiselSoft: return effect.size * 0.12;
    }
    return 0;
}

}  // namespace

std::pair<double, double> bevelStrokeBand(const std::vector<LayerEffect>& effects) {
    for (const LayerEffect& effect : effects) {
        const auto* stroke = effect.get<StrokeEffect>();
        if (!stroke) continue;
        const double w = stroke->width;
        // A stroke 10 wide with offset 0 gives (-10, 0) inside, (0, 10) outside and (-5, 5)
        // otherwise.
        const double inset = stroke->position == StrokePosition::inside   ? -w
                             : stroke->position == StrokePosition::outside ? 0
                                                                           : -w / 2;
        return {stroke->offset + inset, stroke->offset + inset + w};
    }
    return {0, 0};
}

int bevelFieldPad(const BevelEmbossEffect& effect, double strokeBandEnd) {
    const double reach = bevelOutwardBand(effect, strokeBandEnd) + techniqueExtra(effect) + 2;
    const double steps = std::ceil(reach / kBevelPadStep);
    // A reach of 40 needs two steps and gives 64. A reach that is not finite counts as one step,
    // as converting it to int would be undefined.
    return std::max(kBevelPadStep, int(std::isfinite(steps) ? steps : 1) * kBevelPadStep);
}

std::string bevelFieldKey(const BevelContext& context, int pad) {
    return BevelFieldCache::keyFor(context.layerId, context.rasterScale) + "|p" + std::to_string(pad);
}

}  // namespace vd
