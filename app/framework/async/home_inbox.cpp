#include "framework/async/home_inbox.h"

#include "framework/async/thread_hop.h"

#include <QAbstractEventDispatcher>

namespace vd {

namespace {

// Without an event loop on the home thread, kept calls wait for runKept.
std::function<void(std::function<void()>)> wakeUpOfThisThread() {
    if (!QAbstractEventDispatcher::instance(QThread::currentThread())) return {};
    return postBackToCurrentThread();
}

}  // namespace

HomeInbox::HomeInbox() : _toHome(wakeUpOfThisThread()), _home(QThread::currentThread()) {}

bool HomeInbox::callOrKeep(std::function<void()> call) {
    if (QThread::currentThread() == _home) {
        call();
        return true;
    }
    {
        const MutexLock lock(_kept->mutex);
        _kept->calls.push_back(std::move(call));
    }
    // The wake-up does nothing once the inbox has gone.
    if (_toHome)
        _toHome([weak = std::weak_ptr<Kept>(_kept)] {
            if (const std::shared_ptr<Kept> kept = weak.lock()) run(*kept);
        });
    return false;
}

void HomeInbox::runKept() {
    run(*_kept);
}

void HomeInbox::run(Kept& kept) {
    std::vector<std::function<void()>> calls;
    {
        const MutexLock lock(kept.mutex);
        calls.swap(kept.calls);
    }
    for (std::function<void()>& call : calls) call();
}

}  // namespace vd
