// An exclusive lock on a file beside the instance socket, held while a start decides whether
// it becomes the running instance, so two starts never both take the socket. The lock goes
// with its process, so a crash leaves nothing to clean up.
#pragma once

#include <QString>

#include <chrono>

namespace vd {

class InstanceLock {
  public:
    // Waits up to timeout for the lock at path (created 0600 if missing).
    InstanceLock(const QString& path, std::chrono::milliseconds timeout);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class State {
        Held,
        // Another process held it for the whole time out.
        Busy,
        // The lock file cannot be opened, or is another user's where it cannot be replaced; the
        // caller goes on without it.
        Unavailable,
    };
    State state() const { return _state; }

  private:
    int _fd = -1;
    State _state = State::Unavailable;
};

}  // namespace vd
