// A one-shot completion that any number of coroutines may await: the Showcase facade's chains
// and the libraries' loads are made of these. Single-threaded (the UI thread).
#pragma once

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

namespace vd {

class OneShotGate {
  public:
    bool isOpen() const { return _open; }

    // Resumes every waiter in the order they came; later awaits pass straight through.
    void open() {
        if (_open) return;
        _open = true;
        std::vector<std::coroutine_handle<>> waiters = std::exchange(_waiters, {});
        for (std::coroutine_handle<> waiter : waiters) waiter.resume();
    }

    auto operator co_await() noexcept {
        struct Awaiter {
            OneShotGate& gate;
            bool await_ready() const noexcept { return gate._open; }
            void await_suspend(std::coroutine_handle<> handle) { gate._waiters.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

    static std::shared_ptr<OneShotGate> opened() {
        auto gate = std::make_shared<OneShotGate>();
        gate->_open = true;
        return gate;
    }

  private:
    bool _open = false;
    std::vector<std::coroutine_handle<>> _waiters{};
};

}  // namespace vd
