// Splits row loops of the pixel kernels across the worker pool once they are big enough to
// pay for it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace vd::kernels {

// Calls body(begin, end) over bands covering [0, rows). Runs inline when rows x costPerRow
// (roughly pixels touched) is small; otherwise in parallel, one band per task, bandsPerThread
// bands for each thread: more where rows differ widely in cost, so that no thread is left with
// the dearest band after the others are done (and the machine's other programs slow some threads).
inline constexpr int kEvenBandsPerThread = 2;
inline constexpr int kUnevenBandsPerThread = 8;
void forEachBand(int rows, std::int64_t costPerRow, const std::function<void(int begin, int end)>& body,
                 int bandsPerThread = kEvenBandsPerThread);

// How many bands forEachBand makes of these rows: 1 where it runs inline.
int bandCount(int rows, std::int64_t costPerRow, int bandsPerThread = kEvenBandsPerThread);

// The rows [begin, end) of band `band` of count over rows.
inline std::pair<int, int> bandRows(int rows, int band, int count) {
    return {int(std::int64_t(rows) * band / count), int(std::int64_t(rows) * (band + 1) / count)};
}

}  // namespace vd::kernels
