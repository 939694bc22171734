// Geometry of the timeline view, free of drawing: milliseconds to pixels at a zoom, the ruler's
// tick step, snapping of dragged and clicked times, a track's segments and the timecode text.
#pragma once

#include "services/showcase/timeline/showcase_easing.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseTimelineGeometry {
    int64_t durationMs = 6000;
    double pxPerSecond = 120.0;  // 120 × the view's zoom (0.25..8)
    double inset = 12.0;         // empty pixels before 0 and after the end

    // The geometry at a zoom level, 1 being 120 pixels a second.
    static ShowcaseTimelineGeometry atZoom(int64_t durationMs, double zoom) { return {durationMs, 120.0 * zoom}; }

    double pxPerMs() const { return pxPerSecond / 1000.0; }
    // The x of a time; fractional times (the playhead) are fine.
    double xOf(double tMs) const { return tMs * pxPerMs() + inset; }
    // The time at an x, clamped to 0..duration.
    double msAt(double x) const;
    // The content width of the lanes.
    double width() const { return static_cast<double>(durationMs) * pxPerMs() + 2 * inset; }
    // The ruler's major tick step: the first of 100, 250, 500, 1000, 2000, 5000, 10000 ms that is
    // at least 56 pixels wide.
    int64_t tickStepMs() const;
    // The time a dragged or clicked `ms` snaps to: the playhead within 6 pixels of it, else the
    // nearest frame time, clamped to 0..duration.
    int64_t snapKey(int fps, int64_t playheadMs, double ms) const;
};

struct ShowcaseSegment {
    int64_t fromMs = 0;
    int64_t toMs = 0;
    ShowcaseEasing easing{};  // of the first key

    bool operator==(const ShowcaseSegment&) const = default;
};

struct ShowcaseLaneLayout {
    std::vector<ShowcaseSegment> segments{};
    std::vector<int64_t> loneKeys{};  // times of keys that start no segment and end none

    bool operator==(const ShowcaseLaneLayout&) const = default;
};

// Segments between consecutive keys whose first key does not hold; `keys` sorted by time.
template <typename Key>
ShowcaseLaneLayout showcaseLaneLayout(const ShowcaseTrack<Key>& keys) {
    ShowcaseLaneLayout layout{};
    std::vector<bool> inSegment(keys.size(), false);
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        if (keys[i].easing.kind == ShowcaseEasingKind::hold) continue;
        layout.segments.push_back({keys[i].tMs, keys[i + 1].tMs, keys[i].easing});
        inSegment[i] = true;
        inSegment[i + 1] = true;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!inSegment[i]) layout.loneKeys.push_back(keys[i].tMs);
    }
    return layout;
}

// "m:ss.hh", minutes unpadded, rounded to the nearest hundredth (halves away from zero).
std::string showcaseTimecode(double ms);

}  // namespace vd
