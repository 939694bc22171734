#include "core/isolate/run_isolated.h"

#include "framework/async/worker_pool.h"

#include <pthread.h>

#include <array>

namespace vd {
namespace {

// Names the worker thread for debuggers and process listings while a job runs on it.
class ThreadNameScope {
  public:
    explicit ThreadNameScope(const std::string& name) : _active(!name.empty()) {
        if (!_active) return;
        pthread_getname_np(pthread_self(), _previous.data(), _previous.size());
        // Linux keeps at most 15 bytes of a thread name.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    }
    ~ThreadNameScope() {
        if (_active) pthread_setname_np(pthread_self(), _previous.data());
    }
    ThreadNameScope(const ThreadNameScope&) = delete;
    ThreadNameScope& operator=(const ThreadNameScope&) = delete;

  private:
    bool _active;
    std::array<char, 16> _previous{};
};

}  // namespace

Task<QByteArray> runIsolated(std::function<QByteArray(QByteArray)> computation, QByteArray input,
                             std::string debugName) {
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<QByteArray(QByteArray)> job = [computation = std::move(computation),
                                                 name = std::move(debugName)](QByteArray bytes) {
        const ThreadNameScope scope(name);
        return computation(std::move(bytes));
    };
    co_return co_await WorkerPool::shared().run(std::move(job), std::move(input));
}

}  // namespace vd
