/*
 * Assembles its texts from tagged parts: hashes of effects and layers, generation tags from the
 * cache, and readiness digits. tagPrefixFor runs first, because the bevel and stroke contexts work
 * its text into their signatures and effectKey takes the prefix together with both contexts. Seams
 * may add parts; where one is unset, its part is left out or replaced by a plain fallback. The
 * parts are joined in a fixed order, so equal inputs give equal text.
 */
#include "engine/effects/effect_cache_key.h"

#include "engine/effects/contour_lut_textures.h"
#include "engine/effects/contour_map_shader.h"
#include "engine/effects/layer_effect_cache.h"
#include "layers/base/editor_layer.h"
#include "layers/group/group_layer.h"
#include "layers/materials/layer_material.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <sstream>

namespace vd {
namespace {

static_assert(sizeof(std::size_t) == 8, "effect keys need 64-bit hashes");

std::string hex(std::uint64_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

// The shortest decimal form with at least one digit after the point.
std::string number(double value) {
    std::ostringstream out;
    // Seventeen significant digits keep any two different finite doubles apart in the key.
    out.precision(17);
    out << value;
    std::string text = out.str();
    // So 2 becomes 2.0, while 0.5 and 1e+20 stay as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Adds nothing for a layer that is not a group. In a group each child's tag comes before those of
// its own children, so the text also changes when layers are reordered.
void collectGenerations(const EditorLayer& layer, const LayerEffectCache& cache, std::string& out) {
    const auto* group = dynamic_cast<const GroupLayer*>(&layer);
    if (!group) return;
    for (const LayerPtr& child : group->children()) {
        out += "," + cache.generationTag(child->id());
        collectGenerations(*child, cache, out);
    }
}

// Changes with the generations of the layer or those below it, with the picked effects or with the
// prefix. The callers pick only the effects that should make their slow input stale.
std::string signatureOf(const EditorLayer& layer, const std::vector<LayerEffect>& picked, const std::string& tagPrefix,
                        const LayerEffectCache& cache) {
    return subtreeGenerations(layer, cache) + "|" + effectsHash(picked) + tagPrefix;
}

bool contourReady(const std::optional<EffectContour>& contour, bool antiAliased) {
    // Without the shader no contour can be painted, so even a linear one counts as not ready.
    if (!ContourMapShader::instance().isReady()) return false;
    // A missing or linear contour needs no lookup table; any other waits for its own.
    return !contour || contour->isLinear() || ContourLutTextures::instance().lutReady(*contour, antiAliased);
}

// Empty and false differ: an effect that does not use the contour map adds no digit, one that is
// not ready adds 0.
std::optional<bool> contourDigit(const LayerEffect& effect) {
    const std::optional<ContourUse> use = contourUseOf(effect);
    if (!use) return std::nullopt;
    return contourReady(*use->contour, use->antiAliased);
}

bool hasRipple(const std::vector<LayerEffect>& effects) {
    for (const LayerEffect& effect : effects)
        if (const auto* r = effect.get<ReflectionEffect>(); r && r->style == ReflectionStyle::ripple) return true;
    return false;
}

}  // namespace

// std::hash promises equal results only within one run of the program, so these texts must not be
// stored for a later run.
std::string hashText(const std::string& text) {
    return hex(std::hash<std::string>{}(text));
}

std::string effectsHash(const std::vector<LayerEffect>& effects) {
    Json list = Json::array();
    for (const LayerEffect& effect : effects)
        if (effect.isEnabled()) list.push_back(effect.toJson());
    // Disabled effects were left out above, so editing one keeps the hash. The order of the
    // enabled ones counts.
    return list.empty() ? std::string() : hashText(list.dump());
}

std::string subtreeGenerations(const EditorLayer& layer, const LayerEffectCache& cache) {
    std::string out = cache.generationTag(layer.id());
    collectGenerations(layer, cache, out);
    return out;
}

std::string contourTagFor(const std::vector<LayerEffect>& effects) {
    // A ready glow followed by a satin that is not ready gives |ct=10. Once the satin's table is
    // built the tag turns into |ct=11, and images kept under the old key no longer match.
    std::string digits;
    for (const LayerEffect& effect : effects)
        if (const std::optional<bool> ready = contourDigit(effect)) digits += *ready ? '1' : '0';
    return digits.empty() ? std::string() : "|ct=" + digits;
}

std::string bodyTagFor(const EditorLayer& layer) {
    // Works on a copy, and what is reset here stops counting: name, transform, position, effects
    // and opacity. A new field that does not alter the body's look must be reset here too, or each
    // edit of it renders the effects again.
    LayerCommon common = layer.common();
    common.name.clear();
    // The whole transform goes, so rotating or scaling the layer keeps the tag as moving it does.
    common.transform = LayerCommon{}.transform;
    // moveTo keeps the size, so resizing the bounds still changes the tag.
    common.bounds.moveTo(0, 0);
    common.effects.clear();
    common.opacity = 1;
    return "|l=" + hex(layer.copyWithCommon(std::move(common))->hash());
}

// A solid stroke at offset 0 needs no traced contour.
bool usesTracedEdge(const StrokeEffect& stroke) {
    return stroke.dashStyle != StrokeDashStyle::solid || stroke.offset != 0;
}

std::optional<BevelContext> bevelContextFor(const EditorLayer& layer, const std::vector<LayerEffect>& effects,
                                            const std::string& tagPrefix, double rasterScale,
                                            const LayerEffectCache& cache) {
    std::vector<LayerEffect> reflections;
    bool bevel = false;
    for (const LayerEffect& effect : effects) {
        bevel = bevel || effect.get<BevelEmbossEffect>();
        // Of the effects only reflections enter the signature, so changing the bevel's own
        // settings does not make its field stale.
        if (effect.get<ReflectionEffect>()) reflections.push_back(effect);
    }
    if (!bevel) return std::nullopt;
    const auto& transform = layer.common().transform;
    // Scale and position travel in fields of their own, apart from the signature.
    return BevelContext{layer.id(), signatureOf(layer, reflections, tagPrefix, cache), rasterScale,
                        QPointF(transform[3][0], transform[3][1]), layer.bounds().topLeft()};
}

std::optional<StrokeContourContext> strokeContourContextFor(const EditorLayer& layer,
                                                            const std::vector<LayerEffect>& effects,
                                                            const std::string& tagPrefix, double rasterScale,
                                                            const LayerEffectCache& cache) {
    std::vector<LayerEffect> others;
    bool traced = false;
    for (const LayerEffect& effect : effects) {
        const auto* stroke = effect.get<StrokeEffect>();
        traced = traced || (stroke && usesTracedEdge(*stroke));
        // No stroke enters the signature, traced or not: editing a stroke leaves it alone, editing
        // another effect changes it.
        if (!stroke) others.push_back(effect);
    }
    if (!traced) return std::nullopt;
    return StrokeContourContext{layer.id(), rasterScale, signatureOf(layer, others, tagPrefix, cache)};
}

std::string tagPrefixFor(const EditorLayer& layer) {
    const auto& generatorTag = EffectSeams::current().generatorTag;
    return (generatorTag ? generatorTag(layer) : std::string()) + bodyTagFor(layer);
}

// Values at their default, such as a fill opacity or raster scale of 1, add no part, which keeps
// the usual key short.
std::string effectKey(const EffectKeyInput& in) {
    const EffectSeams& seams = EffectSeams::current();
    const EditorLayer& layer = in.layer;
    const auto& material = layer.common().material;
    const std::string materialHash = MaterialRegistry::hashOf(material);
    std::string key = effectsHash(in.effects);
    if (!materialHash.empty()) key += "|m=" + materialHash;
    // The dereference relies on the hash being empty for a layer without a material.
    if (!materialHash.empty() && seams.materialTags) key += seams.materialTags(*material);
    key += in.tagPrefix;
    if (layer.common().fillOpacity != 1) key += "|f=" + number(layer.common().fillOpacity);
    // The shader's state matters to ripple reflections alone, so other keys do not change when it
    // loads.
    if (hasRipple(in.effects)) key += seams.waterShaderTag ? seams.waterShaderTag() : "|wr=0";
    if (in.stroke)
        key += seams.strokeDashTag ? seams.strokeDashTag(*in.stroke) : "|sd=" + hashText(in.stroke->signature);
    if (in.bevel) {
        std::vector<LayerEffect> scaled;
        // The effects arrive unscaled, but the bevel tag is given lengths in raster pixels: at a
        // raster scale of 2 each effect is doubled first.
        for (const LayerEffect& effect : in.effects)
            scaled.push_back(in.rasterScale == 1 ? effect : effect.scaledBy(in.rasterScale));
        key += seams.bevelTag ? seams.bevelTag(*in.bevel, scaled) : "|bv=" + hashText(in.bevel->signature);
    }
    key += contourTagFor(in.effects);
    if (seams.displacementTag) key += seams.displacementTag(layer);
    // A null rectangle means none was given. One equal to the raster bounds is left out as well,
    // so both cases share a key.
    if (!in.bodyRect.isNull() && in.bodyRect != layer.rasterBounds())
        key += "|br=" + number(in.bodyRect.left()) + "," + number(in.bodyRect.top()) + "," +
               number(in.bodyRect.width()) + "," + number(in.bodyRect.height());
    if (in.rasterScale != 1) key += "|rs=" + number(in.rasterScale);
    // Has to stay the last part: a key made while the backdrop was pending, with the tag appended
    // later, must equal the key built here.
    if (in.backdrop && !in.backdrop->pending()) key += backdropKeyTag(in.backdrop->image);
    return key;
}

std::string backdropKeyTag(const QImage& backdrop) {
    // cacheKey identifies the QImage's data and not its look, so two backdrops with equal pixels
    // rastered separately get different tags.
    return "|b=" + hex(std::uint64_t(backdrop.cacheKey()));
}

}  // namespace vd
