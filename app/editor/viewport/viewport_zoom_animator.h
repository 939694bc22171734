// Moves the canvas viewport's zoom and pan from where it is to a target in 120 ms on an
// ease-out cubic curve, one frame at a time; the last frame applies the target state whole. A
// transition started while another runs restarts its time at 0. UI thread only.
#pragma once

#include "engine/canvas/frame_ticker.h"
#include "state/documents/viewport/viewport_animator.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vd {

class ViewportZoomAnimator : public ViewportAnimator {
  public:
    static constexpr std::int64_t kDurationUs = 120'000;

    explicit ViewportZoomAnimator(ViewportSetter apply, std::unique_ptr<FrameTicker> ticker = makeFrameTicker());
    ~ViewportZoomAnimator() override;

    void animate(const ViewportState& from, const ViewportState& target) override;
    void stop() override;
    std::optional<ViewportState> target() const override { return _target; }
    void dispose() override;

  private:
    void onFrame(std::int64_t tickerUs);
    void advanceTo(std::int64_t elapsedUs);

    ViewportSetter _apply;
    std::unique_ptr<FrameTicker> _ticker;
    std::optional<ViewportState> _from;
    std::optional<ViewportState> _target;
    std::optional<std::int64_t> _lastTick;
    std::int64_t _accumulated = 0;
    bool _disposed = false;
};

// Makes every viewport notifier animate its page moves with a ViewportZoomAnimator.
void installViewportZoomAnimator();

}  // namespace vd
