// What a provider of a notifier's state shares whatever the notifier's kind: its identity,
// the factory of the notifier and the override that swaps the factory.
#pragma once

#include "framework/providers/provider_container.h"

#include <functional>
#include <memory>

namespace vd {

template <typename N, typename E>
class NotifierProviderBase {
public:
    using State = typename N::State;
    using NotifierType = N;
    using Element = E;
    using Factory = std::function<std::unique_ptr<N>()>;

    // Declare as a long-lived object: its address is its identity.
    NotifierProviderBase() : NotifierProviderBase(Factory([] { return std::make_unique<N>(); })) {}
    explicit NotifierProviderBase(Factory factory) : _key(this), _factory(std::move(factory)) {}
    NotifierProviderBase(ProviderKey key, Factory factory) : _key(std::move(key)), _factory(std::move(factory)) {}

    const ProviderKey& key() const { return _key; }
    std::unique_ptr<Element> createElement(ProviderContainer& container) const {
        return std::make_unique<Element>(container, _factory);
    }

    // factory may make a subclass of N (a fake in tests).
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
