#include "framework/canvas/kernels/band_runner.h"

#include "framework/async/worker_pool.h"

#include <algorithm>

namespace vd::kernels {

namespace {

// Below about this many pixel operations a hand-off to the pool costs more than it saves.
constexpr std::int64_t kParallelThreshold = 1 << 15;

}  // namespace

void forEachBand(int rows, std::int64_t costPerRow, const std::function<void(int begin, int end)>& body,
                 int bandsPerThread) {
    if (rows <= 0) return;
    WorkerPool& pool = WorkerPool::shared();
    if (rows < 2 || std::int64_t(rows) * costPerRow < kParallelThreshold || pool.ownsCurrentThread()) {
        body(0, rows);
        return;
    }
    const int threads = pool.workerCount() + 1;
    const int bands = std::min(rows, threads * std::max(1, bandsPerThread));
    pool.parallelFor(bands, [&](int band) {
        const int begin = int(std::int64_t(rows) * band / bands);
        const int end = int(std::int64_t(rows) * (band + 1) / bands);
        if (begin < end) body(begin, end);
    });
}

}  // namespace vd::kernels
