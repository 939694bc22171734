// Whether the chain of work running now is still wanted. Whoever starts work that can outlive its
// reason (a viewport's icon render, worthless once its project is replaced) runs it inside a
// WorkCancelScope of its token; the chain's steps read workCancelled() at their check points and
// stop (throwIfWorkCancelled), and a step that hands work to another thread takes the flag along
// (currentWorkCancelFlag) and opens a scope of it there. Cancelling never interrupts a step in the
// middle: work nobody cancels never sees a flag and never pays for one.
#pragma once

#include "framework/async/async_context.h"

#include <atomic>
#include <memory>
#include <stdexcept>

namespace vd {

using WorkCancelFlag = std::shared_ptr<const std::atomic<bool>>;

// The flag shared by whoever may stop the work and the work; copies share it, any thread may
// read or raise it.
class WorkCancelToken {
  public:
    void cancel() const { _flag->store(true, std::memory_order_relaxed); }
    bool cancelled() const { return _flag->load(std::memory_order_relaxed); }
    WorkCancelFlag flag() const { return _flag; }

  private:
    std::shared_ptr<std::atomic<bool>> _flag = std::make_shared<std::atomic<bool>>(false);
};

// What a step throws once its chain's flag is raised; nobody reports it as a failure.
class WorkCancelled : public std::runtime_error {
  public:
    WorkCancelled() : std::runtime_error("the work was cancelled: nobody waits for it any more") {}
};

// The flag of the chain of work running on this thread now; null when nobody cancels it.
WorkCancelFlag currentWorkCancelFlag();
bool workCancelled(const WorkCancelFlag& flag);
bool workCancelled();
void throwIfWorkCancelled();

// The chain of work started inside the scope (on this thread) carries the flag; a null flag
// keeps the one in effect.
class WorkCancelScope {
  public:
    explicit WorkCancelScope(WorkCancelFlag flag);
    explicit WorkCancelScope(const WorkCancelToken& token) : WorkCancelScope(token.flag()) {}

  private:
    AsyncScope<WorkCancelFlag> _scope;
};

}  // namespace vd
