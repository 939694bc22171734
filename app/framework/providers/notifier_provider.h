// NotifierProvider<N>: provides the state of a Notifier N; the notifier itself is reached
// with container.notifier(provider) or ref.notifier(provider).
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider_base.h"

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
class NotifierProvider : public NotifierProviderBase<N, NotifierElement<N>> {
public:
    using NotifierProviderBase<N, NotifierElement<N>>::NotifierProviderBase;
};

}  // namespace vd
