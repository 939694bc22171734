#include "services/showcase/timeline/showcase_timeline_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vd {

double ShowcaseTimelineGeometry::msAt(double x) const {
    return std::clamp((x - inset) / pxPerMs(), 0.0, static_cast<double>(durationMs));
}

int64_t ShowcaseTimelineGeometry::tickStepMs() const {
    for (const int64_t step : {100, 250, 500, 1000, 2000, 5000, 10000}) {
        if (static_cast<double>(step) * pxPerMs() >= 56.0) return step;
    }
    return 10000;
}

int64_t ShowcaseTimelineGeometry::snapKey(int fps, int64_t playheadMs, double ms) const {
    // Pointer arithmetic can hand over anything; keep the rounding below defined.
    ms = std::isnan(ms) ? 0.0 : std::clamp(ms, -1e12, 1e12);
    if (std::abs(ms - static_cast<double>(playheadMs)) * pxPerMs() <= 6.0) return playheadMs;
    const double frame = 1000.0 / std::max(fps, 1);
    const double n = std::round(ms / frame);
    const int64_t t = std::llround(n * frame);
    return std::clamp<int64_t>(t, 0, durationMs);
}

std::string showcaseTimecode(double ms) {
    // The view never shows a negative time; keep the text well-formed if one comes.
    const long long c = std::max(0LL, std::llround(ms / 10.0));
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld.%02lld", c / 6000, (c / 100) % 60, c % 100);
    return buffer;
}

}  // namespace vd
