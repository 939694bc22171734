#include "engine/canvas/frame_ticker.h"

#include <QElapsedTimer>
#include <QTimer>

namespace vd {
namespace {

constexpr int kFrameMs = 16;

class TimerTicker : public FrameTicker {
  public:
    TimerTicker() : _timer(new QTimer) {
        _timer->setTimerType(Qt::PreciseTimer);
        _timer->setInterval(kFrameMs);
        QObject::connect(_timer, &QTimer::timeout, [this] {
            // A copy: the callback may stop or drop this ticker.
            if (const Tick tick = _tick) tick(_clock.nsecsElapsed() / 1000);
        });
    }
    // A frame's callback may drop its ticker: the timer, still delivering that frame, goes later.
    ~TimerTicker() override {
        _timer->stop();
        _timer->disconnect();
        _timer->deleteLater();
    }

    void start(Tick tick) override {
        _tick = std::move(tick);
        _clock.start();
        _timer->start();
    }
    void stop() override {
        _timer->stop();
        _tick = nullptr;
    }
    bool running() const override { return _timer->isActive(); }

  private:
    QTimer* _timer;
    QElapsedTimer _clock;
    Tick _tick;
};

}  // namespace

std::unique_ptr<FrameTicker> makeFrameTicker() { return std::make_unique<TimerTicker>(); }

}  // namespace vd
