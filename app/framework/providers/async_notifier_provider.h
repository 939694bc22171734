// AsyncNotifierProvider<N>: provides the AsyncValue state of an AsyncNotifier N.
#pragma once

#include "framework/providers/async_notifier.h"
#include "framework/providers/notifier_provider_base.h"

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
class AsyncNotifierProvider : public NotifierProviderBase<N, AsyncNotifierElement<N>> {
public:
    using ValueType = typename N::ValueType;
    using NotifierProviderBase<N, AsyncNotifierElement<N>>::NotifierProviderBase;
};

}  // namespace vd
