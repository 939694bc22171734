#include "ui/showcase/screen_source/showcase_clip_length.h"

#include <cstdio>
#include <cstdlib>

namespace vd {

std::string showcaseClipLength(int64_t ms) {
    // Halves away from zero in whole milliseconds, without a trip through floating point.
    const int64_t s = ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
    const int64_t minutes = s / 60;
    int64_t seconds = s % 60;
    if (seconds < 0) seconds += 60;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(seconds));
    return text;
}

}  // namespace vd
