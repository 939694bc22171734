// Work that belongs to one thread (a store the UI thread owns) reached from any thread.
#pragma once

#include <functional>

namespace vd {

// Made on the home thread; runs work at once when called there, else queues it on the home
// thread's event loop (in the order queued; dropped once that loop has gone).
std::function<void(std::function<void()>)> runOnThisThread();

}  // namespace vd
