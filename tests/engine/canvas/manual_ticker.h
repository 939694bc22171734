// A frame ticker the test drives by hand, observed through a handle that outlives it.
#pragma once

#include "engine/canvas/frame_ticker.h"

#include <memory>

namespace vd::test {

struct TickerProbe {
    FrameTicker::Tick tick;
    bool running = false;
    int starts = 0;

    // One frame at the given ticker time, if the ticker runs.
    void frame(std::int64_t us) {
        if (const FrameTicker::Tick copy = running ? tick : nullptr) copy(us);
    }
};

class ManualTicker : public FrameTicker {
  public:
    explicit ManualTicker(std::shared_ptr<TickerProbe> probe) : _probe(std::move(probe)) {}
    ~ManualTicker() override { _probe->running = false; }
    void start(Tick tick) override {
        _probe->tick = std::move(tick);
        _probe->running = true;
        ++_probe->starts;
    }
    void stop() override { _probe->running = false; }
    bool running() const override { return _probe->running; }

  private:
    std::shared_ptr<TickerProbe> _probe;
};

}  // namespace vd::test
