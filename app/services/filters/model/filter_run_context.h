// What a filter run receives besides its image and values: the cancellation test, and the two
// ways a run ends without a result.
#pragma once

#include <exception>
#include <functional>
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
    // Answers true once the run is to stop; an empty function never does.
    std::function<bool()> isCancelled;

    bool cancelled() const { return isCancelled && isCancelled(); }
    // Runs call this at their own check points.
    void throwIfCancelled() const {
        if (cancelled()) throw FilterCancelledSignal();
    }

    // The context of smart filters: never cancelled.
    static const FilterRunContext& never() {
        static const FilterRunContext context{[] { return false; }};
        return context;
    }
};

}  // namespace vd
