// Awaiting a job that runs elsewhere and resuming the awaiting coroutine on its own thread.
#pragma once

#include "framework/async/outcome.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>

#include <coroutine>
#include <functional>
#include <stdexcept>

namespace vd {

// Hands a piece of work to some thread; the executor decides which.
using Executor = std::function<void(std::function<void()>)>;

// Queues fn on the event loop of the thread that called this; fn is dropped if that
// thread's event loop has gone by the time it would run. fn is destroyed on that thread.
std::function<void(std::function<void()>)> postBackToCurrentThread();

// co_await OffThreadAwaiter<T>{executor, job}: runs job through the executor and resumes
// on the awaiting thread's event loop with the value, or rethrows what the job threw.
// The job's result travels inside the posted call, so it is destroyed on the awaiting thread,
// never on the worker; the worker keeps only the job.
template <typename T>
class OffThreadAwaiter {
  public:
    OffThreadAwaiter(Executor executor, std::function<T()> job)
        : _executor(std::move(executor)), _job(std::move(job)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        auto postBack = postBackToCurrentThread();
        // The awaiter lives in the suspended frame until the posted call resumes it.
        Outcome<T>* slot = &_outcome;
        _executor([job = std::move(_job), postBack, awaiting, slot] {
            postBack([awaiting, slot, outcome = Outcome<T>::capture(job)]() mutable {
                *slot = std::move(outcome);
                awaiting.resume();
            });
        });
    }

    T await_resume() { return _outcome.take(); }

  private:
    Executor _executor;
    std::function<T()> _job;
    Outcome<T> _outcome;
};

}  // namespace vd
