// The live loop: the GPU renders continuously only while a change settles (long enough for
// temporal anti-aliasing to converge) and is then switched off, so an unchanged scene costs
// nothing. Tested first 400 ms after the latest change, then every 100 ms; it goes idle once more
// than five frames were drawn since the change, or five seconds passed.
#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>

namespace vd {

class ShowcaseLiveLoop {
  public:
    // startRendering: switch rendering on and resume the frame loop; stopRendering: the reverse.
    ShowcaseLiveLoop(std::function<void()> startRendering, std::function<void()> stopRendering,
                     std::function<int64_t()> nowMicros = {});

    // A change was shown: render live from now, measuring frames and time from now.
    void renderLive(bool hasTexture);
    void setPaused(bool paused, bool hasTexture);
    void frameDrawn() { ++_frameCount; }
    void goIdle();

    bool paused() const { return _paused; }
    bool rendering() const { return _rendering; }
    int64_t frameCount() const { return _frameCount; }
    bool settling() const { return _idleTimer.isActive(); }

    // Run by the idle timer; public for tests that drive the clock themselves.
    void settleOrWait();

  private:
    std::function<void()> _startRendering;
    std::function<void()> _stopRendering;
    std::function<int64_t()> _nowMicros;
    QTimer _idleTimer;
    bool _paused = false;
    bool _rendering = false;
    int64_t _frameCount = 0;
    int64_t _frameCountAtChange = 0;
    int64_t _changeMicros = 0;
};

}  // namespace vd
