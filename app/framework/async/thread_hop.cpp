#include "framework/async/thread_hop.h"

#include <QThread>

namespace vd {

std::function<void(std::function<void()>)> postBackToCurrentThread() {
    // The event dispatcher is a QObject living on its thread, so a queued call to it runs
    // there; without one this thread cannot be resumed later.
    QPointer<QAbstractEventDispatcher> home = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!home)
        throw std::logic_error("Cannot await off-thread work: this thread has no Qt event loop");
    return [home](std::function<void()> fn) {
        if (QAbstractEventDispatcher* target = home.data())
            QMetaObject::invokeMethod(target, std::move(fn), Qt::QueuedConnection);
    };
}

}  // namespace vd
