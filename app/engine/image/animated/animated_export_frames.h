// The frames an export run draws its animated layers with: one forward-stepping decoder of its
// own per playing animated layer, stepped to the frame due at the export's time before each
// picture is painted. An export steps forward through time, so each step decodes only the frames
// between. The shared frame cache is not used: its frame may lag the time it was asked for.
#pragma once

#include "framework/async/task.h"
#include "layers/base/editor_layer.h"
#include "layers/base/layer_render_context.h"
#include "engine/image/decode/srgb_decode.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vd {

class AnimatedFrameStream;
class AnimatedImageLayer;

class AnimatedExportFrames : public AnimatedFrameSource {
  public:
    // Opens a decoder for each playing animated layer of the tree (groups included) and steps it to
    // the frame due at timeMs, off the UI thread. A layer whose picture does not decode has no
    // frame: it paints its poster.
    static Task<std::shared_ptr<AnimatedExportFrames>> prepare(std::vector<LayerPtr> layers, double timeMs);
    // Whether the tree (groups included) holds a playing animated layer.
    static bool anyPlaying(const std::vector<LayerPtr>& layers);

    // Steps every decoder to the frames due at timeMs, off the UI thread; true when a layer now
    // shows another frame than before (always after the first step), false when every layer's
    // frame was already the one due, which costs no step at all.
    Task<bool> seekTo(double timeMs);
    // The layer's frame at the last step; none once disposed or for a layer without a decoder.
    std::shared_ptr<const QImage> frameOf(const std::string& layerId) const override;
    // Lets every decoder and frame go; frameOf answers none from then on.
    void dispose();
    bool isDisposed() const { return _disposed; }

  private:
    struct Entry {
        std::shared_ptr<const AnimatedImageLayer> layer;
        std::shared_ptr<AnimatedFrameStream> stream;
        ImagePtr frame;
        int index = -1;
    };

    std::map<std::string, Entry> _entries;
    bool _first = true;
    bool _disposed = false;
};

}  // namespace vd
