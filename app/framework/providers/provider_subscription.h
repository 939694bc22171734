// A listener registration on a provider; closing it (or destroying it) stops the callbacks.
#pragma once

#include <functional>
#include <utility>

namespace vd {

class ProviderSubscription {
public:
    ProviderSubscription() = default;
    explicit ProviderSubscription(std::function<void()> close) : _close(std::move(close)) {}
    ProviderSubscription(ProviderSubscription&& other) noexcept : _close(std::exchange(other._close, {})) {}
    ProviderSubscription& operator=(ProviderSubscription&& other) noexcept {
        if (this != &other) {
            close();
            _close = std::exchange(other._close, {});
        }
        return *this;
    }
    ProviderSubscription(const ProviderSubscription&) = delete;
    ProviderSubscription& operator=(const ProviderSubscription&) = delete;
    ~ProviderSubscription() { close(); }

    // Safe after the provider or its container is gone.
    void close() {
        if (auto close = std::exchange(_close, {}))
            close();
    }

private:
    std::function<void()> _close;
};

}  // namespace vd
