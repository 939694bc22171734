#include "framework/async/worker_pool.h"

#include "framework/async/thread_hop.h"
#include "framework/logging/log.h"
#include "framework/threads/mutex.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vd {

namespace {

// The pool whose worker runs on this thread, if any.
thread_local const void* t_pool = nullptr;

// One parallelFor call: runs of indices are claimed by the caller and by helpers; a run
// is several indices when there are many, so that claiming costs little beside the work.
struct LoopState {
    LoopState(int count, int participants, const std::function<void(int)>& body)
        : count(count), grain(std::max(1, count / (participants * 8))), body(body) {}

    const int count;
    const int grain;
    const std::function<void(int)>& body;
    std::atomic<long long> next{0};
    std::atomic<bool> failed{false};
    std::atomic<int> completed{0};
    Mutex mutex;
    std::condition_variable allDone;
    std::exception_ptr firstError GUARDED_BY(mutex);

    // Runs indices until none are left; body is only touched while a run is claimed, so a
    // helper that starts after the caller has returned does nothing.
    void drain() {
        for (long long start = next.fetch_add(grain); start < count; start = next.fetch_add(grain)) {
            const int end = static_cast<int>(std::min<long long>(count, start + grain));
            std::exception_ptr error;
            for (int i = static_cast<int>(start); i < end && !failed.load(std::memory_order_relaxed); ++i) {
                try {
                    body(i);
                } catch (...) {
                    error = std::current_exception();
                    failed = true;
                }
            }
            finishRun(end - static_cast<int>(start), error);
        }
    }

    void finishRun(int indices, std::exception_ptr error) {
        if (error) {
            MutexLock lock(mutex);
            if (!firstError) firstError = error;
        }
        if (completed.fetch_add(indices) + indices == count) {
            MutexLock lock(mutex);
            allDone.notify_all();
        }
    }

    // The first error, once every index is done. Handed over, not shared: a helper may hold
    // the state a little longer, and the error belongs to the caller's thread.
    std::exception_ptr waitAll() {
        MutexLock lock(mutex);
        lock.wait(allDone, [this] { return completed.load() == count; });
        return std::exchange(firstError, nullptr);
    }
};

// Every live pool, so the application can wait for all of them before it goes.
struct LivePools {
    Mutex mutex;
    std::vector<WorkerPool::Impl*> pools GUARDED_BY(mutex);
};

LivePools& livePools() {
    static LivePools* live = new LivePools();  // never destroyed: pools may outlive other statics
    return *live;
}

// Background work gives way to the thread that answers the window: where the cores are all
// taken, a decode or render on every worker would otherwise hold the UI thread's events back.
// On Linux a nice value belongs to a thread.
void yieldToTheWindow() {
    constexpr int kWorkerNice = 5;
    static_cast<void>(setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice));
}

}  // namespace

class WorkerPool::Impl {
  public:
    explicit Impl(int workerCount) {
        if (workerCount < 1) throw std::invalid_argument("WorkerPool needs at least one worker");
        {
            MutexLock lock(livePools().mutex);
            livePools().pools.push_back(this);
        }
        _threads.reserve(workerCount);
        for (int i = 0; i < workerCount; ++i)
            _threads.emplace_back([this] {
                t_pool = this;
                yieldToTheWindow();
                workLoop();
            });
    }

    ~Impl() {
        {
            MutexLock lock(livePools().mutex);
            std::erase(livePools().pools, this);
        }
        {
            MutexLock lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (auto& thread : _threads) thread.join();
    }

    int workerCount() const { return static_cast<int>(_threads.size()); }

    void post(std::function<void()> work) {
        {
            MutexLock lock(_mutex);
            _queue.push_back(std::move(work));
        }
        _wake.notify_one();
    }

    bool waitUntilIdle(std::chrono::milliseconds limit) {
        MutexLock lock(_mutex);
        return lock.waitFor(_idle, limit, [this]() REQUIRES(_mutex) { return _queue.empty() && _running == 0; });
    }

    // Queues copies under one lock and wakes the workers with one call.
    void postCopies(int copies, const std::function<void()>& work) {
        {
            MutexLock lock(_mutex);
            for (int i = 0; i < copies; ++i) _queue.push_back(work);
        }
        _wake.notify_all();
    }

  private:
    // Queued work is finished before the threads stop, so nothing posted is lost.
    void workLoop() {
        for (;;) {
            std::function<void()> work;
            {
                MutexLock lock(_mutex);
                lock.wait(_wake, [this]() REQUIRES(_mutex) { return _stopping || !_queue.empty(); });
                if (_queue.empty()) return;
                work = std::move(_queue.front());
                _queue.pop_front();
                ++_running;
            }
            try {
                work();
            } catch (...) {
                logFailure("WorkerPool", "Background job failed", std::current_exception());
            }
            work = nullptr;
            MutexLock lock(_mutex);
            if (--_running == 0 && _queue.empty()) _idle.notify_all();
        }
    }

    std::vector<std::thread> _threads;
    Mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue GUARDED_BY(_mutex);
    int _running GUARDED_BY(_mutex) = 0;
    bool _stopping GUARDED_BY(_mutex) = false;
};

Executor workerPoolExecutor() {
    return [](std::function<void()> work) { WorkerPool::shared().post(std::move(work)); };
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1));
    return pool;
}

WorkerPool::WorkerPool(int workerCount) : _impl(std::make_unique<Impl>(workerCount)) {}

WorkerPool::~WorkerPool() = default;

int WorkerPool::workerCount() const {
    return _impl->workerCount();
}

bool WorkerPool::ownsCurrentThread() const {
    return t_pool == _impl.get();
}

bool WorkerPool::waitUntilAllIdle(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    MutexLock lock(livePools().mutex);
    for (Impl* pool : livePools().pools) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!pool->waitUntilIdle(std::max(left, std::chrono::milliseconds(0)))) return false;
    }
    return true;
}

void WorkerPool::post(std::function<void()> work) {
    _impl->post(std::move(work));
}

void WorkerPool::parallelFor(int count, const std::function<void(int)>& body) {
    if (count <= 0) return;
    if (ownsCurrentThread() || count == 1) {
        for (int i = 0; i < count; ++i) body(i);
        return;
    }
    const int helpers = std::min(workerCount(), count - 1);
    auto state = std::make_shared<LoopState>(count, helpers + 1, body);
    _impl->postCopies(helpers, [state] { state->drain(); });
    state->drain();
    if (std::exception_ptr error = state->waitAll()) std::rethrow_exception(error);
}

Task<QByteArray> WorkerPool::run(std::function<QByteArray(QByteArray)> job, QByteArray input) {
    // A named awaiter: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
    OffThreadAwaiter<QByteArray> finished([this](std::function<void()> work) { post(std::move(work)); },
                                          [job = std::move(job), input = std::move(input)] { return job(input); });
    co_return co_await finished;
}

}  // namespace vd
