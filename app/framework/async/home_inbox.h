// Calls for a store one thread owns, made from any thread: run at once on that home thread;
// from elsewhere kept, and run on the home thread's next turn of its event loop, or earlier when
// the home thread asks for them (a render that waits for what its playback asked for). A home
// thread without an event loop runs them only when it asks.
#pragma once

#include "framework/threads/mutex.h"

#include <QThread>

#include <functional>
#include <memory>
#include <vector>

namespace vd {

class HomeInbox {
  public:
    // Made on the home thread.
    HomeInbox();

    // Runs call at once on the home thread, answering true; elsewhere keeps it and answers false.
    bool callOrKeep(std::function<void()> call);
    // Runs the kept calls in the order they were made. Home thread.
    void runKept();

  private:
    struct Kept {
        Mutex mutex;
        std::vector<std::function<void()>> calls GUARDED_BY(mutex);
    };

    static void run(Kept& kept);

    std::function<void(std::function<void()>)> _toHome;
    QThread* _home;
    std::shared_ptr<Kept> _kept = std::make_shared<Kept>();
};

}  // namespace vd
