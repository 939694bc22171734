// Traces fuzzed alpha and offsets the loops at a fuzzed distance: the input's first two bytes are
// the width and height (1 to 64), the third the distance (-32 to 31.75 in quarter pixels), the rest
// the alpha plane (missing bytes transparent).
#include "engine/effects/stroke_contour/alpha_contour_trace.h"
#include "engine/effects/stroke_contour/offset_contour.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
    const double distance = (int(data[2]) - 128) / 4.0;
    QByteArray rgba(qsizetype(width) * height * 4, 0);
    for (qsizetype i = 0; i < qsizetype(width) * height && std::size_t(3 + i) < size; ++i)
        rgba[4 * i + 3] = char(data[3 + i]);
    const std::vector<vd::ContourLoop> loops = vd::traceAlphaContours(rgba, width, height);
    for (const vd::ContourLoop& loop : loops) {
        if (loop.size() < 3) __builtin_trap();
        for (const QPointF& p : loop)
            if (p.x() < 0 || p.y() < 0 || p.x() > width + 1 || p.y() > height + 1) __builtin_trap();
    }
    const QPainterPath offset = vd::offsetContourPath(loops, distance);
    const QRectF bounds = offset.boundingRect();
    if (!offset.isEmpty() && !(std::isfinite(bounds.width()) && std::isfinite(bounds.height()))) __builtin_trap();
    static_cast<void>(vd::contoursToPath(loops));
    return 0;
}
