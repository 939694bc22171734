// Drives Qt's animations by hand: a test steps the clock instead of waiting on the wall clock.
#pragma once

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>

namespace vd::test {

class SteppedAnimationClock : public QAnimationDriver {
  public:
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }

    // Lets animations that were just started register (they take their start on a tick), then
    // moves time on by ms in frames of at most 10 ms, as a screen would.
    void step(int ms) {
        QCoreApplication::processEvents();
        advance();
        while (ms > 0) {
            const int frame = ms < 10 ? ms : 10;
            _elapsed += frame;
            ms -= frame;
            advance();
            QCoreApplication::processEvents();
        }
    }
    qint64 elapsed() const override { return _elapsed; }

  protected:
    // Qt reads the driver's time from the moment it starts.
    void start() override {
        _elapsed = 0;
        QAnimationDriver::start();
    }

  private:
    qint64 _elapsed = 0;
};

}  // namespace vd::test
