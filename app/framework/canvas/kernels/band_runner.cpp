/*
 * Decides whether a row loop is worth sharing out, then runs its body inline or as tasks on the
 * shared worker pool. Bands do not overlap, so a body that writes just its own rows needs no lock.
 */
#include "framework/canvas/kernels/band_runner.h"

#include "framework/async/worker_pool.h"

#include <algorithm>

namespace vd::kernels {

namespace {

// Below about this many pixel operations a hand-off to the pool costs more than it saves.
constexpr std::int64_t kParallelThreshold = 1 << 15;

}  // namespace

int bandCount(int rows, std::int64_t costPerRow, int bandsPerThread) {
    if (rows <= 0) return 0;
    WorkerPool& pool = WorkerPool::shared();
    // A loop started from one of the pool's own threads stays inline, so nested loops add no
    // further tasks.
    if (rows < 2 || std::int64_t(rows) * costPerRow < kParallelThreshold || pool.ownsCurrentThread()) return 1;
    return std::min(rows, (pool.workerCount() + 1) * std::max(1, bandsPerThread));
}

void forEachBand(int rows, std::int64_t costPerRow, const std::function<void(int begin, int end)>& body,
                 int bandsPerThread) {
    const int bands = bandCount(rows, costPerRow, bandsPerThread);
    if (bands == 0) return;
    if (bands == 1) {
        body(0, rows);
        return;
    }
    WorkerPool::shared().parallelFor(bands, [&](int band) {
        // Ten rows in four bands give 0-2, 2-5, 5-7 and 7-10.
        const auto [begin, end] = bandRows(rows, band, bands);
        if (begin < end) body(begin, end);
    });
}

}  // namespace vd::kernels
