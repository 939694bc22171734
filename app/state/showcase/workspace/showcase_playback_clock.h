// The arithmetic of the Showcase screen's playback ticker: where playback starts and what each
// tick does with the playhead, so the screen and its tests agree on wrapping and stopping.
#pragma once

#include <cstdint>

namespace vd {

struct ShowcasePlaybackTick {
    int64_t tMs = 0;     // hand to advanceTo
    bool pause = false;  // the end was reached without looping

    bool operator==(const ShowcasePlaybackTick&) const = default;
};

// Playback starts at the playhead, or at 0 when the playhead is at or past the end.
int64_t showcasePlaybackStart(int64_t playheadMs, int64_t durationMs);

// Start plus the elapsed time (microseconds, truncated to ms); at or past the end it wraps by the
// remainder when looping, else it holds the end and pauses.
ShowcasePlaybackTick showcasePlaybackTick(int64_t startMs, int64_t elapsedUs, int64_t durationMs, bool loop);

}  // namespace vd
