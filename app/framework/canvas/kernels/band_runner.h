// Splits row loops of the pixel kernels across the worker pool once they are big enough to
// pay for it.
#pragma once

#include <cstdint>
#include <functional>

namespace vd::kernels {

// Calls body(begin, end) over bands covering [0, rows). Runs inline when rows x costPerRow
// (roughly pixels touched) is small; otherwise in parallel, one band per task, bandsPerThread
// bands for each thread taking part (more bands even out threads the machine slows down).
void forEachBand(int rows, std::int64_t costPerRow, const std::function<void(int begin, int end)>& body,
                 int bandsPerThread = 2);

}  // namespace vd::kernels
