/*
 * Spreads rows over bands and lets a thread-local flag cut the loop short.
 */
#include "engine/generators/generator/pixel_loops.h"

#include "framework/canvas/kernels/band_runner.h"

namespace vd::gen {
namespace {

thread_local const std::atomic<bool>* t_rowsStop = nullptr;

}  // namespace

void forEachRow(int height, int64_t costPerRow, const std::function<void(int y)>& row) {
    // Read here on the calling thread, since a worker would see its own thread's t_rowsStop.
    const std::atomic<bool>* stop = t_rowsStop;
    kernels::forEachBand(height, costPerRow, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
            row(y);
        }
    });
}

RowsStopWhen::RowsStopWhen(const std::atomic<bool>* flag) : _outer(t_rowsStop) {
    t_rowsStop = flag;
}

RowsStopWhen::~RowsStopWhen() {
    // Putting the outer flag back lets scopes nest, provided they end in reverse order.
    t_rowsStop = _outer;
}

}  // namespace vd::gen
