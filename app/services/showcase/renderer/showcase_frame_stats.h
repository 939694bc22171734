// Frame-time statistics of the live loop: off unless switched on, at most 240 samples.
#pragma once

#include "framework/notify/value_notifier.h"

#include <chrono>
#include <deque>

namespace vd {

struct FrameStats {
    int capacity = 240;
    std::deque<double> samples{};  // frame intervals in milliseconds, oldest first

    void add(std::chrono::microseconds interval);
};

class ShowcaseSpikeStats {
  public:
    static ShowcaseSpikeStats& instance();
    static bool enabled;  // process-wide switch, off at start

    void addFrame(std::chrono::microseconds interval);
    const FrameStats& live() const { return _live; }
    const ValueNotifier<int>& changed() const { return _changed; }

  private:
    FrameStats _live{};
    ValueNotifier<int> _changed{0};
};

}  // namespace vd
