// A std::mutex that clang's thread-safety analysis knows as a lock, with its scoped holder.
// libstdc++'s own mutex carries no annotations, so GUARDED_BY members need this one.
#pragma once

#include "framework/threads/thread_annotations.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vd {

class CAPABILITY("mutex") Mutex {
  public:
    void lock() ACQUIRE() { _mutex.lock(); }
    void unlock() RELEASE() { _mutex.unlock(); }
    bool try_lock() TRY_ACQUIRE(true) { return _mutex.try_lock(); }

    // For waiting on a condition variable while the lock is held.
    std::mutex& native() { return _mutex; }

  private:
    std::mutex _mutex;
};

class SCOPED_CAPABILITY MutexLock {
  public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : _mutex(mutex) { _mutex.lock(); }
    ~MutexLock() RELEASE() { _mutex.unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    // Waits until `ready` holds; the lock is released while waiting and held again on return.
    template <typename Predicate>
    void wait(std::condition_variable& condition, Predicate ready) {
        std::unique_lock<std::mutex> lock(_mutex.native(), std::adopt_lock);
        condition.wait(lock, ready);
        lock.release();
    }

    // As wait, giving up after `limit`; answers whether `ready` holds.
    template <typename Predicate>
    bool waitFor(std::condition_variable& condition, std::chrono::milliseconds limit, Predicate ready) {
        std::unique_lock<std::mutex> lock(_mutex.native(), std::adopt_lock);
        const bool held = condition.wait_for(lock, limit, ready);
        lock.release();
        return held;
    }

  private:
    Mutex& _mutex;
};

}  // namespace vd
