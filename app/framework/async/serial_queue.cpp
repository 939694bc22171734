#include "framework/async/serial_queue.h"

#include <pthread.h>

#include <thread>

namespace vd {

void SerialQueue::retire(std::unique_ptr<SerialQueue> queue) {
    if (!queue) return;
    std::thread([queue = std::move(queue)]() mutable {
        pthread_setname_np(pthread_self(), "vd-queue-retire");
        queue.reset();
    }).detach();
}

}  // namespace vd
