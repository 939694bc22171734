#include "services/showcase/renderer/showcase_live_loop.h"

#include <chrono>
#include <utility>

namespace vd {
namespace {

constexpr int kFirstTestMs = 400;
constexpr int kNextTestMs = 100;
constexpr int64_t kSettledFrames = 5;  // more than this many frames settle the picture
constexpr int64_t kSettledMicros = 5'000'000;

int64_t steadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

ShowcaseLiveLoop::ShowcaseLiveLoop(std::function<void()> startRendering, std::function<void()> stopRendering,
                                   std::function<int64_t()> nowMicros)
    : _startRendering(std::move(startRendering)),
      _stopRendering(std::move(stopRendering)),
      _nowMicros(nowMicros ? std::move(nowMicros) : std::function<int64_t()>(steadyMicros)) {
    _idleTimer.setSingleShot(true);
    _idleTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&_idleTimer, &QTimer::timeout, [this] { settleOrWait(); });
    _changeMicros = _nowMicros();
}

void ShowcaseLiveLoop::renderLive(bool hasTexture) {
    if (!hasTexture || _paused) return;
    _idleTimer.stop();
    if (!_rendering) {
        _rendering = true;
        _startRendering();
    }
    _frameCountAtChange = _frameCount;
    _changeMicros = _nowMicros();
    _idleTimer.start(kFirstTestMs);
}

void ShowcaseLiveLoop::setPaused(bool paused, bool hasTexture) {
    _paused = paused;
    if (paused)
        goIdle();
    else
        renderLive(hasTexture);
}

void ShowcaseLiveLoop::goIdle() {
    _idleTimer.stop();
    if (!_rendering) return;
    _rendering = false;
    _stopRendering();
}

void ShowcaseLiveLoop::settleOrWait() {
    if (_paused) return;
    if (_frameCount - _frameCountAtChange > kSettledFrames || _nowMicros() - _changeMicros >= kSettledMicros) {
        goIdle();
        return;
    }
    _idleTimer.start(kNextTestMs);
}

}  // namespace vd
