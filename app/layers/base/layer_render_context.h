// What the compositor hands every kind's render for one painting pass, and the one way a kind
// whose caches live in a service gets its body painted: the service installs a body painter for
// the kind at start-up, and the kind's render calls paintLayerBody. Kinds that paint from their
// geometry alone draw in their own render instead.
#pragma once

#include "layers/base/global_light.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QImage;

namespace vd {

class Canvas;
class EditorLayer;

// The frames an export run draws animated layers with, chosen for the run's time by layer id.
class AnimatedFrameSource {
  public:
    virtual ~AnimatedFrameSource() = default;
    // The frame to draw for the layer, or null: the layer then shows its poster.
    virtual std::shared_ptr<const QImage> frameOf(const std::string& layerId) const = 0;
};

struct LayerRenderContext {
    // The light of effects that follow the global light; none: the ambient document light.
    std::optional<GlobalLight> globalLight{};
    // Output pixels per document unit: rasters made during the pass are made at this density.
    double rasterScale = 1;
    // Exports draw from the document itself, never from the live editor's layer caches.
    bool bypassLayerCaches = false;
    // The playback position of animated content in milliseconds; none draws the still poster.
    std::optional<double> playbackMs{};
    // An export's frames of animated layers: they win over the playback time.
    std::shared_ptr<const AnimatedFrameSource> exportFrames{};
    // The document's size in document units: layers that paint the whole document (spotlights)
    // cover it; 0 while unknown.
    double documentWidth = 0;
    double documentHeight = 0;

    bool operator==(const LayerRenderContext&) const = default;
};

// Paints a layer's body in its local coordinates.
using LayerBodyPainter = void (*)(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext& context);

// Installs the painter of the kind stored as `kind` (its kindName) for the whole process; null
// removes it.
void setLayerBodyPainter(std::string_view kind, LayerBodyPainter painter);

// Paints the layer through its kind's painter; nothing until one is installed.
void paintLayerBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext& context);

}  // namespace vd
