// A registration of a listener; closing or destroying it stops the callbacks. Closing is safe
// after the thing listened to is gone.
#pragma once

#include <functional>
#include <utility>

namespace vd {

class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> close) : _close(std::move(close)) {}
    Subscription(Subscription&& other) noexcept : _close(std::exchange(other._close, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            close();
            _close = std::exchange(other._close, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { close(); }

    bool isOpen() const { return static_cast<bool>(_close); }

    void close() {
        if (auto close = std::exchange(_close, {})) close();
    }

  private:
    std::function<void()> _close;
};

}  // namespace vd
