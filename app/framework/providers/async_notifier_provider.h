// AsyncNotifierProvider<N>: provides the AsyncValue state of an AsyncNotifier N.
#pragma once

#include "framework/providers/async_notifier.h"
#include "framework/providers/provider_container.h"

#include <functional>
#include <memory>

namespace vd {

template <typename N>
class AsyncNotifierElement : public AsyncElement<typename N::ValueType> {
public:
    using Factory = std::function<std::unique_ptr<N>()>;

    AsyncNotifierElement(ProviderContainer& container, Factory factory)
        : AsyncElement<typename N::ValueType>(container), _factory(std::move(factory)) {}

    N& notifier() {
        if (!_notifier)
            throw std::logic_error("AsyncNotifier is not built yet");
        return *_notifier;
    }

protected:
    void performBuild() override {
        if (!_notifier) {
            _notifier = _factory();
            _notifier->_element = this;
        }
        this->startBuild([this] { return _notifier->build(this->ref()); });
    }

private:
    Factory _factory;
    std::unique_ptr<N> _notifier;
};

template <typename N>
class AsyncNotifierProvider {
public:
    using State = typename N::State;
    using ValueType = typename N::ValueType;
    using NotifierType = N;
    using Element = AsyncNotifierElement<N>;
    using Factory = typename Element::Factory;

    // Declare as a long-lived object: its address is its identity.
    AsyncNotifierProvider() : AsyncNotifierProvider(Factory([] { return std::make_unique<N>(); })) {}
    explicit AsyncNotifierProvider(Factory factory) : _key(this), _factory(std::move(factory)) {}
    AsyncNotifierProvider(ProviderKey key, Factory factory) : _key(std::move(key)), _factory(std::move(factory)) {}

    const ProviderKey& key() const { return _key; }
    std::unique_ptr<Element> createElement(ProviderContainer& container) const {
        return std::make_unique<Element>(container, _factory);
    }

    Override overrideWith(Factory factory) const {
        return Override(_key, false, [factory](ProviderContainer& container, const ProviderKey&) {
            return std::unique_ptr<ProviderElement>(std::make_unique<Element>(container, factory));
        });
    }

private:
    ProviderKey _key;
    Factory _factory;
};

}  // namespace vd
