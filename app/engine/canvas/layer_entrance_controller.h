// The running entrance animation of an opened document: its entries and the time since it
// started. It runs a frame ticker until the last entrance has ended and notifies its listeners
// on every frame. The session manager arms it when it opens a session; the document resource
// disposer removes a closed session's layers and finishes it when no document is left. UI
// thread only.
#pragma once

#include "framework/notify/change_notifier.h"
#include "engine/canvas/frame_ticker.h"
#include "engine/canvas/layer_entrance_timeline.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vd {

class LayerEntranceController : public ChangeNotifier {
  public:
    explicit LayerEntranceController(FrameTickerFactory tickers = &makeFrameTicker);

    static LayerEntranceController& instance();

    // Finishes any running animation, then arms the entrances of every page (the layers of one
    // page each, in painting order) on the active page's canvas size. True when there is any.
    bool arm(const std::vector<std::vector<LayerPtr>>& pages, QSizeF canvasSize);
    void finish();
    // Drops the layer's entries; the animation finishes when none is left.
    void remove(const std::string& layerId);

    const std::vector<LayerEntranceEntry>& entries() const { return _entries; }
    std::chrono::microseconds elapsed() const { return _elapsed; }
    std::chrono::microseconds total() const { return _total; }
    bool ticking() const { return _ticker != nullptr; }

  private:
    void onFrame(std::int64_t elapsedUs);

    FrameTickerFactory _tickers;
    std::vector<LayerEntranceEntry> _entries;
    std::chrono::microseconds _elapsed{0};
    std::chrono::microseconds _total{0};
    std::unique_ptr<FrameTicker> _ticker;
};

}  // namespace vd
