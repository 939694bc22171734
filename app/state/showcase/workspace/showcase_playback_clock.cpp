/*
 * Works out playback time from plain numbers, without state of its own: the caller passes the
 * start and elapsed time, and gets back a playhead and whether to pause.
 */
#include "state/showcase/workspace/showcase_playback_clock.h"

namespace vd {

int64_t showcasePlaybackStart(int64_t playheadMs, int64_t durationMs) {
    return playheadMs >= 0 && playheadMs < durationMs ? playheadMs : 0;
}

ShowcasePlaybackTick showcasePlaybackTick(int64_t startMs, int64_t elapsedUs, int64_t durationMs, bool loop) {
    const int64_t t = startMs + elapsedUs / 1000;
    if (t < durationMs) return {t, false};
    // An empty video has nothing to wrap into.
    if (!loop || durationMs <= 0) return {durationMs > 0 ? durationMs : 0, !loop};
    // Starting at 900 with 250000 µs elapsed and a length of 1000, t is 1150, which wraps to 150.
    return {t % durationMs, false};
}

}  // namespace vd
