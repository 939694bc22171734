// Jobs that run one after another on a thread of their own (a host media service), with
// results handed back on the thread that asked: through a callback or by awaiting.
#pragma once

#include "framework/async/outcome.h"
#include "framework/async/task.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>

namespace vd {

class SerialQueue {
  public:
    // Jobs already queued still run when the queue is destroyed; it waits for them.
    SerialQueue() : _thread(1) {}

    // Runs job on the queue's thread; the awaiting coroutine resumes on its own thread with
    // the value, or with the job's exception rethrown.
    template <typename Job, typename T = std::invoke_result_t<Job&>>
    Task<T> run(Job job) {
        // A named awaiter: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
        OffThreadAwaiter<T> finished(executor(), std::function<T()>(std::move(job)));
        co_return co_await finished;
    }

    // Runs job on the queue's thread and calls onDone with its outcome on the calling thread
    // (where context must live); nothing is called if context is destroyed first. onDone and
    // the outcome are destroyed on the calling thread too: the worker only carries them across.
    template <typename Job, typename T = std::invoke_result_t<Job&>>
    void submit(Job job, QObject* context, std::type_identity_t<std::function<void(Outcome<T>)>> onDone) {
        auto postBack = postBackToCurrentThread();
        auto delivery = std::make_shared<Delivery<T>>(Delivery<T>{QPointer<QObject>(context), std::move(onDone)});
        _thread.post([job = std::function<T()>(std::move(job)), postBack, delivery = std::move(delivery)]() mutable {
            // Moved, not copied: once posted, the only owner is the call queued for the home thread.
            postBack([delivery = std::move(delivery), outcome = Outcome<T>::capture(job)]() mutable {
                if (delivery->receiver) delivery->onDone(std::move(outcome));
            });
        });
    }

    bool ownsCurrentThread() const { return _thread.ownsCurrentThread(); }

    // Lets the queue finish the jobs it holds and go, without the caller waiting for them: a
    // thread of its own destroys it. Results still come back to whoever awaits them. Before the
    // application quits, WorkerPool::waitUntilAllIdle waits for these jobs like any others.
    static void retire(std::unique_ptr<SerialQueue> queue);

  private:
    template <typename T>
    struct Delivery {
        QPointer<QObject> receiver;
        std::function<void(Outcome<T>)> onDone;
    };

    Executor executor() {
        return [this](std::function<void()> work) { _thread.post(std::move(work)); };
    }

    WorkerPool _thread;
};

}  // namespace vd
