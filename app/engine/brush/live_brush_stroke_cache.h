// The brush strokes being drawn on layers, shown over the layer before they are baked into it.
// No brush tool of this program draws into it yet, so it stays empty; painting and the effect
// renderer still ask it, and the disposer ends a layer's strokes and empties it. UI thread only.
#pragma once

#include "framework/notify/change_notifier.h"

#include <QPainterPath>

#include <map>
#include <string>
#include <vector>

namespace vd {

struct LiveStroke {
    QPainterPath path{};
};

class LiveBrushStrokeCache : public ChangeNotifier {
  public:
    using Strokes = std::map<std::string, std::vector<LiveStroke>>;

    static LiveBrushStrokeCache& instance();

    // What painting draws over each layer, and the strokes still being baked.
    const Strokes& painted() const { return _painted; }
    const Strokes& baking() const { return _baking; }
    void draw(const std::string& layerId, LiveStroke stroke);

    bool hasStroke(const std::string& layerId) const;
    // Forgets the layer's strokes in both maps.
    void end(const std::string& layerId);
    // Empties both maps; tells the listeners only when there was something to forget.
    void clear();

  private:
    Strokes _painted;
    Strokes _baking;
};

}  // namespace vd
