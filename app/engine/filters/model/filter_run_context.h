// What a filter run receives besides its image and values: the cancellation test, and the two
// ways a run ends without a result.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace vd {

// Thrown by a run that noticed its context was cancelled; carries nothing.
class FilterCancelledSignal : public std::exception {
  public:
    const char* what() const noexcept override { return "FilterCancelledSignal"; }
};

// A filter declining to run; the message is a short sentence for the user.
class FilterRefusal : public std::runtime_error {
  public:
    explicit FilterRefusal(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
    std::string toString() const { return "FilterRefusal: " + message(); }
};

struct FilterRunContext {
    // Answers true once the run is to stop; an empty function never does. Called from the
    // thread that drives the run and from the workers its steps run on.
    std::function<bool()> isCancelled;

    bool cancelled() const { return isCancelled && isCancelled(); }
    // Runs call this at their own check points.
    void throwIfCancelled() const {
        if (cancelled()) throw FilterCancelledSignal();
    }

    // The context of a run nobody cancels.
    static const FilterRunContext& never() {
        static const FilterRunContext context{[] { return false; }};
        return context;
    }
};

// The flag shared by whoever may stop a run and the contexts handed to it; copies share it, and
// any thread may read or set it.
class FilterCancelToken {
  public:
    void cancel() const { _cancelled->store(true, std::memory_order_relaxed); }
    bool cancelled() const { return _cancelled->load(std::memory_order_relaxed); }
    FilterRunContext context() const {
        return FilterRunContext{[flag = _cancelled] { return flag->load(std::memory_order_relaxed); }};
    }

  private:
    std::shared_ptr<std::atomic<bool>> _cancelled = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace vd
