// Loops of the pixel generators: rows spread over the worker pool, and shape boxes clipped to
// the raster without converting an out-of-range double to an integer.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>

namespace vd::gen {

// Calls row(y) for every row; large rasters spread their rows over the worker pool. Each row
// depends only on its own index, so the bytes equal those of a single-thread run. Within a
// RowsStopWhen on the calling thread, rows not yet begun are passed over once its flag is raised.
void forEachRow(int height, int64_t costPerRow, const std::function<void(int y)>& row);

// The flag that stops the row loops this thread starts while the scope lives (a bake nobody wants
// any more); null stops none.
class RowsStopWhen {
  public:
    explicit RowsStopWhen(const std::atomic<bool>* flag);
    ~RowsStopWhen();
    RowsStopWhen(const RowsStopWhen&) = delete;
    RowsStopWhen& operator=(const RowsStopWhen&) = delete;

  private:
    const std::atomic<bool>* _outer;
};

// floor(v) and ceil(v) clamped to [lo, hi]; NaN gives lo.
inline int floorIn(double v, int lo, int hi) {
    const double f = std::floor(v);
    return f > lo ? (f < hi ? static_cast<int>(f) : hi) : lo;
}
inline int ceilIn(double v, int lo, int hi) {
    const double c = std::ceil(v);
    return c > lo ? (c < hi ? static_cast<int>(c) : hi) : lo;
}

// The pixel range [begin, end) a box from lo to hi covers on an axis of `size` pixels, taking
// floor(lo) to ceil(hi) inclusive.
struct Span {
    int begin = 0;
    int end = 0;
};
inline Span spanOf(double lo, double hi, int size) {
    return {floorIn(lo, 0, size), ceilIn(hi, -1, size - 1) + 1};
}

}  // namespace vd::gen
