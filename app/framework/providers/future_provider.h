// FutureProvider<T>: an AsyncValue<T> from a coroutine of Ref; it runs again when a provider
// it watched (before its first co_await) changes, or when invalidated.
#pragma once

#include "framework/providers/async_element.h"
#include "framework/providers/element_provider.h"
#include "framework/providers/provider_container.h"

#include <functional>
#include <memory>
#include <optional>

namespace vd {

template <typename T>
class FutureElement : public AsyncElement<T> {
  public:
    using Create = std::function<Task<T>(Ref&)>;

    FutureElement(ProviderContainer& container, Create create)
        : AsyncElement<T>(container), _create(std::move(create)) {}
    FutureElement(ProviderContainer& container, AsyncValue<T> fixed)
        : AsyncElement<T>(container), _fixed(std::move(fixed)) {}

  protected:
    void performBuild() override {
        if (_fixed)
            this->storeFromBuild(*_fixed);
        else
            this->startBuild([this] { return _create(this->ref()); });
    }

  private:
    Create _create;
    std::optional<AsyncValue<T>> _fixed;
};

// The coroutine should not rely on lambda captures after its first co_await (the element may
// be gone by then).
template <typename T>
class FutureProvider : public ElementProvider<FutureElement<T>, typename FutureElement<T>::Create> {
  public:
    using State = AsyncValue<T>;
    using ValueType = T;
    using Create = typename FutureElement<T>::Create;
    using ElementProvider<FutureElement<T>, Create>::ElementProvider;

    Override overrideWithValue(AsyncValue<T> value) const { return this->overrideWithElementOf(std::move(value)); }
};

}  // namespace vd
