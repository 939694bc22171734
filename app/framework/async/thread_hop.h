// Awaiting a job that runs elsewhere and resuming the awaiting coroutine on its own thread.
#pragma once

#include "framework/async/outcome.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QPointer>

#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>

namespace vd {

// Hands a piece of work to some thread; the executor decides which.
using Executor = std::function<void(std::function<void()>)>;

// Queues fn on the event loop of the thread that called this; fn is dropped if that
// thread's event loop has gone by the time it would run.
std::function<void(std::function<void()>)> postBackToCurrentThread();

// co_await OffThreadAwaiter<T>{executor, job}: runs job through the executor and resumes
// on the awaiting thread's event loop with the value, or rethrows what the job threw.
template <typename T>
class OffThreadAwaiter {
public:
    OffThreadAwaiter(Executor executor, std::function<T()> job)
        : _executor(std::move(executor)), _job(std::move(job)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        auto postBack = postBackToCurrentThread();
        _executor([job = std::move(_job), outcome = _outcome, postBack, awaiting] {
            *outcome = Outcome<T>::capture(job);
            postBack([awaiting] { awaiting.resume(); });
        });
    }

    T await_resume() { return _outcome->take(); }

private:
    Executor _executor;
    std::function<T()> _job;
    std::shared_ptr<Outcome<T>> _outcome = std::make_shared<Outcome<T>>();
};

}  // namespace vd
