/*
 * Turns a layer's effect list into an ordered list of passes. planPasses picks the outer effects
 * that need an image of their own, asks hollowInteriorPasses about the interior when the layer is
 * hollow, and puts the outer passes before the body or the interior passes that replace it.
 * Interior effects travel as pairs of an effect and the blend of its pass, and where that blend is
 * not source-over the mode is moved from the effect to the pass. Passes hold copies of the
 * effects, and nothing is kept between calls.
 */
#include "engine/effects/effect_pass_plan.h"

#include "layers/base/editor_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vd {
namespace {

constexpr std::array kPassBlendModes{
    BlendMode::srcOver,    BlendMode::darken,     BlendMode::multiply, BlendMode::colorBurn,  BlendMode::lighten,
    BlendMode::screen,     BlendMode::colorDodge, BlendMode::overlay,  BlendMode::softLight,  BlendMode::hardLight,
    BlendMode::difference, BlendMode::exclusion,  BlendMode::hue,      BlendMode::saturation, BlendMode::color,
    BlendMode::luminosity, BlendMode::plus,
};

// Source-over has to be ruled out by name, because isPassBlendMode accepts it too.
bool takesOwnPass(BlendMode mode) {
    return mode != BlendMode::srcOver && isPassBlendMode(mode);
}

// A mode outside the table becomes source-over for the pass; addInterior then leaves the effect's
// own mode as it was.
BlendMode passBlendOf(BlendMode mode) {
    return isPassBlendMode(mode) ? mode : BlendMode::srcOver;
}

// The canvas mode that looks most like each extended mode, by the group it sits in.
BlendMode nearestCanvasMode(ExtendedBlendMode mode) {
    switch (mode) {
        case ExtendedBlendMode::linearBurn:
        case ExtendedBlendMode::darkerColor:
            return BlendMode::multiply;
        case ExtendedBlendMode::linearDodge:
        case ExtendedBlendMode::lighterColor:
            return BlendMode::screen;
        case ExtendedBlendMode::linearLight:
        case ExtendedBlendMode::vividLight:
        case ExtendedBlendMode::pinLight:
        case ExtendedBlendMode::hardMix:
            return BlendMode::hardLight;
        case ExtendedBlendMode::subtract:
        case ExtendedBlendMode::divide:
            return BlendMode::difference;
        case ExtendedBlendMode::dissolve:
            return BlendMode::srcOver;
    }
    // Reached by a value that no case above names.
    return BlendMode::srcOver;
}

using Pair = std::pair<LayerEffect, BlendMode>;

// For a multiply overlay the pair is a source-over copy of it and multiply, so the mode sits on
// the pass alone.
void addInterior(std::vector<Pair>& pairs, const LayerEffect& effect) {
    const BlendMode pass = passBlendOf(effect.blendMode());
    pairs.emplace_back(
        pass == BlendMode::srcOver ? effect : effect.copyWith(std::nullopt, std::nullopt, BlendMode::srcOver), pass);
}

// A bevel has two blends but a pass has one, so it is split into a highlight copy and a shadow
// copy, each with the other side's opacity at 0. A side whose opacity is not above 0 gives no
// pair: a screen highlight at 0.75 with a shadow at 0 yields one pair, with screen.
void addBevelSides(std::vector<Pair>& pairs, const BevelEmbossEffect& bevel) {
    const BlendMode lit = passBlendOf(bevelPassBlendMode(bevel.highlightBlend));
    const BlendMode shaded = passBlendOf(bevelPassBlendMode(bevel.shadowBlend));
    if (bevel.highlightOpacity > 0) {
        BevelEmbossEffect copy = bevel;
        copy.shadowOpacity = 0;
        if (lit != BlendMode::srcOver) copy.highlightBlend = NativeBlend{BlendMode::srcOver};
        pairs.emplace_back(LayerEffect(std::move(copy)), lit);
    }
    if (bevel.shadowOpacity > 0) {
        BevelEmbossEffect copy = bevel;
        copy.highlightOpacity = 0;
        if (shaded != BlendMode::srcOver) copy.shadowBlend = NativeBlend{BlendMode::srcOver};
        pairs.emplace_back(LayerEffect(std::move(copy)), shaded);
    }
}

// The order of the loops is the paint order: fills, inner effects other than bevels, borders, then
// bevels, each group in the layer's own order. Outer effects are left to planPasses.
std::vector<Pair> interiorPairs(const std::vector<LayerEffect>& effects) {
    std::vector<Pair> pairs;
    for (const LayerEffect& e : effects)
        if (e.category() == EffectCategory::fill) addInterior(pairs, e);
    for (const LayerEffect& e : effects)
        if (e.category() == EffectCategory::inner && !e.get<BevelEmbossEffect>()) addInterior(pairs, e);
    for (const LayerEffect& e : effects)
        if (e.category() == EffectCategory::border) addInterior(pairs, e);
    for (const LayerEffect& e : effects)
        if (const auto* bevel = e.get<BevelEmbossEffect>()) addBevelSides(pairs, *bevel);
    return pairs;
}

}  // namespace

bool isPassBlendMode(BlendMode mode) {
    for (BlendMode m : kPassBlendModes)
        if (m == mode) return true;
    return false;
}

// An extended blend has no canvas mode of its own, so it is mapped: linearBurn gives multiply, for
// example.
BlendMode bevelPassBlendMode(const BlendChoice& choice) {
    if (const auto* native = std::get_if<NativeBlend>(&choice)) return native->mode;
    return nearestCanvasMode(std::get<ExtendedBlend>(choice).mode);
}

std::vector<CompositePass> hollowInteriorPasses(const std::vector<LayerEffect>& effects) {
    const std::vector<Pair> pairs = interiorPairs(effects);
    bool blends = false;
    for (const Pair& pair : pairs) blends = blends || pair.second != BlendMode::srcOver;
    // An empty result tells planPasses to keep the ordinary body pass, even when there are
    // interior effects.
    if (!blends) return {};
    std::vector<CompositePass> passes;
    std::vector<LayerEffect> batch;
    // Clearing after the move puts the batch back into a known empty state for the next run of
    // effects.
    const auto closeBatch = [&] {
        if (!batch.empty()) passes.push_back(CompositePass{BlendMode::srcOver, {}, false, std::move(batch)});
        batch.clear();
    };
    for (const auto& [effect, blend] : pairs) {
        if (blend == BlendMode::srcOver) {
            batch.push_back(effect);
            continue;
        }
        // What was gathered so far must be emitted first or the paint order would change:
        // source-over A, multiply B, source-over C become three passes in that order.
        closeBatch();
        passes.push_back(CompositePass{blend, {}, false, {effect}});
    }
    closeBatch();
    return passes;
}

std::vector<CompositePass> planPasses(const std::vector<LayerEffect>& effects, bool hollow) {
    // Pointers into effects, so that the search further down tells two equal effects apart by
    // address.
    std::vector<const LayerEffect*> outer;
    for (const LayerEffect& e : effects)
        if (e.category() == EffectCategory::outer) outer.push_back(&e);
    std::vector<const LayerEffect*> own;
    // The first three in the layer's order win; a fourth blending effect is batched with the
    // source-over ones and keeps its mode in the effect.
    for (const LayerEffect* e : outer)
        if (own.size() < 3 && takesOwnPass(e->blendMode())) own.push_back(e);
    std::vector<CompositePass> interior = hollow ? hollowInteriorPasses(effects) : std::vector<CompositePass>{};
    // With nothing to separate, one pass carries the outer effects and the body together.
    if (own.empty() && interior.empty()) {
        CompositePass single{BlendMode::srcOver, {}, true, {}};
        for (const LayerEffect* e : outer) single.outerEffects.push_back(*e);
        return {std::move(single)};
    }
    std::vector<CompositePass> passes;
    std::vector<LayerEffect> batch;
    const auto closeBatch = [&] {
        if (!batch.empty()) passes.push_back(CompositePass{BlendMode::srcOver, std::move(batch), false, {}});
        batch.clear();
    };
    for (const LayerEffect* e : outer) {
        if (std::find(own.begin(), own.end(), e) == own.end()) {
            batch.push_back(*e);
            continue;
        }
        closeBatch();
        passes.push_back(CompositePass{e->blendMode(), {*e}, false, {}});
    }
    closeBatch();
    // Exactly one of the two is added after the outer passes: the body, or the interior passes in
    // its place.
    if (interior.empty())
        passes.push_back(CompositePass{BlendMode::srcOver, {}, true, {}});
    else
        for (CompositePass& pass : interior) passes.push_back(std::move(pass));
    return passes;
}

bool isHollow(const EditorLayer& layer) {
    const LayerCommon& common = layer.common();
    // A NaN opacity counts as not hollow.
    return !std::isnan(common.fillOpacity) && common.fillOpacity <= 0 && !common.material;
}

}  // namespace vd
