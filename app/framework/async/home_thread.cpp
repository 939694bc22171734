#include "framework/async/home_thread.h"

#include "framework/async/thread_hop.h"

#include <QThread>

namespace vd {

std::function<void(std::function<void()>)> runOnThisThread() {
    return [home = QThread::currentThread(), post = postBackToCurrentThread()](std::function<void()> work) {
        if (QThread::currentThread() == home)
            work();
        else
            post(std::move(work));
    };
}

}  // namespace vd
