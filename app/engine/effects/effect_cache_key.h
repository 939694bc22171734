// The key under which a layer's pass images are kept: a text spelling out everything the images
// depend on, readiness of late inputs included. Hashes are 64-bit.
#pragma once

#include "engine/effects/effect_seams.h"

#include <QRectF>

#include <optional>
#include <string>
#include <vector>

namespace vd {

class EditorLayer;
class LayerEffectCache;

// The hex hash of the JSON of the enabled effects; empty when none is enabled.
std::string effectsHash(const std::vector<LayerEffect>& effects);
// The lower-case hex form of a 64-bit hash of text.
std::string hashText(const std::string& text);
// The layer's generation tag, then for a group "," and each layer's below it, depth first.
std::string subtreeGenerations(const EditorLayer& layer, const LayerEffectCache& cache);
// "|ct=" and one readiness digit per contoured glow and satin; empty without one.
std::string contourTagFor(const std::vector<LayerEffect>& effects);
// What the body looks like apart from where it sits: the layer's own fields, size and content
// (a group's children), so that an edit to the body renders its effects again while a move
// reuses them.
std::string bodyTagFor(const EditorLayer& layer);

std::optional<BevelContext> bevelContextFor(const EditorLayer& layer, const std::vector<LayerEffect>& effects,
                                            const std::string& tagPrefix, double rasterScale,
                                            const LayerEffectCache& cache);
std::optional<StrokeContourContext> strokeContourContextFor(const EditorLayer& layer,
                                                            const std::vector<LayerEffect>& effects,
                                                            const std::string& tagPrefix, double rasterScale,
                                                            const LayerEffectCache& cache);
bool usesTracedEdge(const StrokeEffect& stroke);

// The generator tag and the body tag: what the slow inputs' signatures and the key share.
std::string tagPrefixFor(const EditorLayer& layer);

struct EffectKeyInput {
    const EditorLayer& layer;
    const std::vector<LayerEffect>& effects;  // enabled, light resolved, unscaled
    double rasterScale = 1;
    const EffectBackdrop* backdrop = nullptr;
    const std::string& tagPrefix;
    const std::optional<BevelContext>& bevel;
    const std::optional<StrokeContourContext>& stroke;
    // What the body paints (effectBodyRect): keyed where it is not the raster bounds.
    QRectF bodyRect{};
};
// A backdrop still to be rastered leaves its tag out: the passes painted over it are kept under
// the key with the tag of the image they were painted over.
std::string effectKey(const EffectKeyInput& input);
// The last part of an effect key with a backdrop: which image it is.
std::string backdropKeyTag(const QImage& backdrop);

}  // namespace vd
