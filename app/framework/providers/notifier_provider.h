// NotifierProvider<N>: provides the state of a Notifier N; the notifier itself is reached
// with container.notifier(provider) or ref.notifier(provider).
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/provider_container.h"

#include <functional>
#include <memory>

namespace vd {

template <typename N>
class NotifierElement : public StateElement<typename N::State> {
public:
    using Factory = std::function<std::unique_ptr<N>()>;

    NotifierElement(ProviderContainer& container, Factory factory)
        : StateElement<typename N::State>(container), _factory(std::move(factory)) {}

    N& notifier() {
        if (!_notifier)
            throw std::logic_error("Notifier is not built yet");
        return *_notifier;
    }

protected:
    // The notifier outlives rebuilds: build() runs again on the same object.
    void performBuild() override {
        if (!_notifier) {
            _notifier = _factory();
            _notifier->_element = this;
        }
        this->storeFromBuild(_notifier->build(this->ref()));
    }

private:
    Factory _factory;
    std::unique_ptr<N> _notifier;
};

template <typename N>
class NotifierProvider {
public:
    using State = typename N::State;
    using NotifierType = N;
    using Element = NotifierElement<N>;
    using Factory = typename Element::Factory;

    // Declare as a long-lived object: its address is its identity.
    NotifierProvider() : NotifierProvider(Factory([] { return std::make_unique<N>(); })) {}
    explicit NotifierProvider(Factory factory) : _key(this), _factory(std::move(factory)) {}
    NotifierProvider(ProviderKey key, Factory factory) : _key(std::move(key)), _factory(std::move(factory)) {}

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
