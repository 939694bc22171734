#include "services/export/showcase/showcase_export_size.h"

#include <algorithm>
#include <cmath>

namespace vd {

int evenExportSide(double x) {
    return static_cast<int>(std::llround(x)) & ~1;
}

QSize showcaseExportSize(ShowcaseAspect aspect, ShowcaseExportResolution resolution) {
    const int shortEdge = shortEdgeOf(resolution);
    const double ratio = showcaseAspectRatio(aspect);
    if (ratio >= 1) return QSize(evenExportSide(ratio * shortEdge), shortEdge);
    return QSize(shortEdge, evenExportSide(shortEdge / ratio));
}

std::vector<int64_t> showcaseFrameTimes(int64_t durationMs, int fps) {
    if (fps < 1 || durationMs < 0) return {int64_t{0}};
    const int64_t n = std::llround(static_cast<double>(durationMs * fps) / 1000.0);
    std::vector<int64_t> times;
    times.reserve(static_cast<size_t>(n + 1));
    for (int64_t i = 0; i <= n; ++i)
        times.push_back(std::clamp<int64_t>(std::llround(static_cast<double>(i) * 1000.0 / fps), 0, durationMs));
    return times;
}

}  // namespace vd
