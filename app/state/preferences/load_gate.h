// A one-time "done" that coroutines can wait for: a holder's first load, say.
#pragma once

#include "framework/async/task.h"

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

namespace vd {

class LoadGate {
  public:
    void open() {
        _state->done = true;
        for (std::coroutine_handle<> waiter : std::exchange(_state->waiters, {})) waiter.resume();
    }
    bool isOpen() const { return _state->done; }

    // Completes once open() has run (at once when it has).
    Task<void> wait() const {
        auto state = _state;
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
            void await_resume() const noexcept {}
        };
        Awaiter awaiter{std::move(state)};
        co_await awaiter;
    }

  private:
    struct State {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace vd
