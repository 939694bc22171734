// FutureProvider<T>: an AsyncValue<T> from a coroutine of Ref; it runs again when a provider
// it watched (before its first co_await) changes, or when invalidated.
#pragma once

#include "framework/providers/async_element.h"
#include "framework/providers/provider_container.h"

#include <functional>
#include <memory>
#include <optional>

namespace vd {

template <typename T>
class FutureElement : public AsyncElement<T> {
public:
    using Create = std::function<QCoro::Task<T>(Ref&)>;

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

template <typename T>
class FutureProvider {
public:
    using State = AsyncValue<T>;
    using ValueType = T;
    using Element = FutureElement<T>;
    using Create = typename Element::Create;

    // Declare as a long-lived object: its address is its identity. The coroutine should not
    // rely on lambda captures after its first co_await (the element may be gone by then).
    explicit FutureProvider(Create create) : _key(this), _create(std::move(create)) {}
    FutureProvider(ProviderKey key, Create create) : _key(std::move(key)), _create(std::move(create)) {}

    const ProviderKey& key() const { return _key; }
    std::unique_ptr<Element> createElement(ProviderContainer& container) const {
        return std::make_unique<Element>(container, _create);
    }

    Override overrideWith(Create create) const {
        return Override(_key, false, [create](ProviderContainer& container, const ProviderKey&) {
            return std::unique_ptr<ProviderElement>(std::make_unique<Element>(container, create));
        });
    }
    Override overrideWithValue(AsyncValue<T> value) const {
        return Override(_key, false, [value](ProviderContainer& container, const ProviderKey&) {
            return std::unique_ptr<ProviderElement>(std::make_unique<Element>(container, value));
        });
    }

private:
    ProviderKey _key;
    Create _create;
};

}  // namespace vd
