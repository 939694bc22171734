#include "services/showcase/renderer/showcase_frame_stats.h"

namespace vd {

bool ShowcaseSpikeStats::enabled = false;

void FrameStats::add(std::chrono::microseconds interval) {
    samples.push_back(static_cast<double>(interval.count()) / 1000.0);
    while (static_cast<int>(samples.size()) > capacity) samples.pop_front();
}

ShowcaseSpikeStats& ShowcaseSpikeStats::instance() {
    static ShowcaseSpikeStats stats;
    return stats;
}

void ShowcaseSpikeStats::addFrame(std::chrono::microseconds interval) {
    _live.add(interval);
    _changed.setValue(_changed.value() + 1);
}

}  // namespace vd
