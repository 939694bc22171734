// Pixel work of a filter run or a bake away from the thread that drives it (the UI thread): on a
// few threads of their own, which are not the shared worker pool's, so the kernels a job calls
// still split their rows across that pool. The awaiting coroutine resumes on its own thread with
// the job's result, or with what the job threw.
#pragma once

#include "framework/async/task.h"
#include "framework/async/thread_hop.h"

#include <functional>

namespace vd {

// The executor the jobs run on.
Executor pixelJobExecutor();

// The job must capture only values it owns (images are shared, never written by the caller).
template <typename T>
Task<T> runPixelJob(std::function<T()> job) {
    // Named before the co_await: GCC 12 mishandles non-trivial temporaries inside one.
    OffThreadAwaiter<T> running(pixelJobExecutor(), std::move(job));
    co_return co_await running;
}

}  // namespace vd
