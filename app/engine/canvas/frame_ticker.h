// One callback per displayed frame with the time since the ticker started, for the canvas's
// animations. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace vd {

class FrameTicker {
  public:
    using Tick = std::function<void(std::int64_t elapsedUs)>;

    virtual ~FrameTicker() = default;
    // Starts counting from 0 and calls tick on every frame until stop.
    virtual void start(Tick tick) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

using FrameTickerFactory = std::function<std::unique_ptr<FrameTicker>()>;

// A ticker on the UI thread's event loop, one frame every 16 ms.
std::unique_ptr<FrameTicker> makeFrameTicker();

}  // namespace vd
