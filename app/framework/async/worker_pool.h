// A fixed set of worker threads for background jobs that take and return plain byte
// buffers, and for splitting a loop across cores.
#pragma once

#include "framework/async/task.h"
#include "framework/async/thread_hop.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>

namespace vd {

class WorkerPool {
  public:
    // max(1, cores - 1) workers, created on first use; lives until the process exits.
    static WorkerPool& shared();

    explicit WorkerPool(int workerCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int workerCount() const;

    // Runs body(i) for every i in [0, count); the calling thread takes part; returns when all
    // are done. Called from inside a worker it runs inline (no deadlock). Exceptions from body
    // are rethrown on the caller (first one); once one is thrown no further indices start.
    void parallelFor(int count, const std::function<void(int)>& body);

    // A byte-buffer job on a worker; awaiting it resumes on the thread that awaited (UI thread).
    // An exception thrown by job is rethrown there.
    Task<QByteArray> run(std::function<QByteArray(QByteArray)> job, QByteArray input);

    // Queues work on a worker without waiting for it; an exception it throws is logged.
    void post(std::function<void()> work);

    // Returns once no pool (the shared one, serial queues' threads) has a job queued or running,
    // or after `limit` (false then). Called before the application object goes, so no job is
    // still inside Qt (image plugins, fonts) while Qt shuts down; never from a worker.
    static bool waitUntilAllIdle(std::chrono::milliseconds limit);

    // True on one of this pool's threads.
    bool ownsCurrentThread() const;

    class Impl;

  private:
    std::unique_ptr<Impl> _impl;
};

// The shared pool as an Executor, for the caches and stores that take one.
Executor workerPoolExecutor();

}  // namespace vd
