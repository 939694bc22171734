#include "engine/filters/engine/pixel_job.h"

#include "framework/async/worker_pool.h"

namespace vd {

namespace {

// Jobs mostly wait for the shared pool's rows; a few at once keep every core busy.
constexpr int kPixelJobThreads = 4;

}  // namespace

Executor pixelJobExecutor() {
    // A pool of its own: its threads are not the shared pool's, so the kernels a job calls still
    // split their rows across the shared one instead of running inline.
    static WorkerPool jobs(kPixelJobThreads);
    return [](std::function<void()> work) { jobs.post(std::move(work)); };
}

}  // namespace vd
