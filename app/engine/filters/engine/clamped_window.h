// A window of positions center - radius .. center + radius clamped to 0 .. size - 1, visited as
// each distinct position with the number of times it occurs, so that a window far wider than the
// image costs no more than the image.
#pragma once

#include <algorithm>

namespace vd {

template <typename Visit>
void forClampedWindow(int center, int radius, int size, const Visit& visit) {
    const long low = long(center) - radius, high = long(center) + radius;
    const int first = int(std::clamp(low, 0L, long(size - 1))), last = int(std::clamp(high, 0L, long(size - 1)));
    for (int i = first; i <= last; ++i) {
        long count = 1;
        if (i == first && low < first) count += first - low;
        if (i == last && high > last) count += high - last;
        visit(i, int(count));
    }
}

}  // namespace vd
