/*
 * Each job gets its own detached thread that nothing here joins, so jobs may overlap and finish in
 * any order.
 */
#include "services/vireldeck/vireldeck_save_thread.h"

#include <pthread.h>

#include <thread>

namespace vd {

Executor onVireldeckSaveThread() {
    return [](std::function<void()> work) {
        std::thread([work = std::move(work)] {
            pthread_setname_np(pthread_self(), "vireldeck-save");
            work();
        }).detach();
    };
}

}  // namespace vd
