// Holds the live state of providers. A child container reads its parent's providers except
// those it overrides. Single-threaded: use it on the UI thread only.
#pragma once

#include "framework/providers/async_value.h"
#include "framework/providers/override.h"
#include "framework/providers/provider_element.h"
#include "framework/providers/provider_key.h"
#include "framework/providers/provider_subscription.h"
#include "framework/providers/ref.h"
#include "framework/providers/state_element.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace vd {

class ProviderContainer {
public:
    explicit ProviderContainer(std::vector<Override> overrides = {});
    ProviderContainer(ProviderContainer& parent, std::vector<Override> overrides = {});
    // Disposes the container.
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    // The provider's up-to-date value; valid until that value next changes.
    template <typename P>
    const typename P::State& read(const P& provider) {
        return elementFor(provider).value();
    }

    template <typename P>
    typename P::NotifierType& notifier(const P& provider) {
        auto& element = elementFor(provider);
        element.ensureFresh();
        return element.notifier();
    }

    // onChange(previous, next) after each change of the provider's value; unequal values only
    // where the value type has ==.
    template <typename P, typename Callback>
    ProviderSubscription listen(const P& provider, Callback onChange) {
        auto& element = elementFor(provider);
        element.ensureFresh();
        return element.addListener(std::move(onChange));
    }

    template <typename P>
    void invalidate(const P& provider) {
        elementFor(provider).invalidate();
    }

    // For providers whose value is an AsyncValue<T>: waits until it is no longer loading and
    // returns the value, or throws the error (also when the container ends first).
    template <typename P>
    QCoro::Task<typename P::ValueType> future(const P& provider);

    // Disposes child containers, then every provider in reverse order of creation: onDispose
    // callbacks run and notifiers are destroyed. Reading afterwards throws.
    void dispose();
    bool isDisposed() const { return _disposed; }

    // The element of provider in the container that owns it, created on first use.
    template <typename P>
    typename P::Element& elementFor(const P& provider) {
        ProviderElement& element = obtain(provider.key(), [&provider](ProviderContainer& owner) {
            return std::unique_ptr<ProviderElement>(provider.createElement(owner));
        });
        return static_cast<typename P::Element&>(element);
    }

private:
    friend class ProviderElement;
    using MakeDefault = std::function<std::unique_ptr<ProviderElement>(ProviderContainer&)>;

    ProviderElement& obtain(const ProviderKey& key, const MakeDefault& makeDefault);
    ProviderContainer& ownerFor(const ProviderKey& key);
    const Override* overrideFor(const ProviderKey& key) const;
    ProviderContainer& root();
    void collectElements(std::vector<std::pair<std::weak_ptr<void>, ProviderElement*>>& out);

    // Called by elements.
    void noteFirstBuild(ProviderElement* element);
    void enterBuild();
    void leaveBuild();
    void queueDelivery(ProviderElement* element);
    void flush();
    void flushPass();

    ProviderContainer* _parent = nullptr;
    std::vector<ProviderContainer*> _children;
    std::vector<Override> _overrides;
    std::unordered_map<ProviderKey, std::unique_ptr<ProviderElement>, ProviderKeyHash> _elements;
    std::vector<ProviderElement*> _order;
    bool _disposed = false;

    // Kept on the root container only.
    int _building = 0;
    bool _flushing = false;
    std::vector<std::pair<std::weak_ptr<void>, ProviderElement*>> _deliveries;
};

namespace detail {

// Resumes a coroutine at the next change of a provider's value, or when it ends. Copies
// share one subscription (QCoro may copy an awaiter).
template <typename S>
class NextChange {
public:
    explicit NextChange(StateElement<S>& element) : _element(&element) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        auto fired = std::make_shared<bool>(false);
        auto resume = [fired, waiting] {
            if (std::exchange(*fired, true))
                return;
            waiting.resume();
        };
        *_subscription = _element->addListener([resume](const S&, const S&) { resume(); }, resume);
    }
    void await_resume() { _subscription->close(); }

private:
    StateElement<S>* _element;
    std::shared_ptr<ProviderSubscription> _subscription = std::make_shared<ProviderSubscription>();
};

}  // namespace detail

template <typename P>
QCoro::Task<typename P::ValueType> ProviderContainer::future(const P& provider) {
    using S = typename P::State;
    for (;;) {
        if (_disposed)
            throw std::logic_error("ProviderContainer is disposed");
        auto& element = elementFor(provider);
        const S& state = element.value();
        if (!state.isLoading())
            co_return state.value();
        detail::NextChange<S> change(element);
        co_await change;
    }
}

template <typename P>
const typename P::State& Ref::watch(const P& provider) {
    if (!_element.isBuilding())
        throw std::logic_error("Ref::watch is only allowed while the provider builds");
    auto& dependency = container().elementFor(provider);
    try {
        dependency.ensureFresh();
    } catch (...) {
        _element.addDependency(dependency);
        throw;
    }
    _element.addDependency(dependency);
    return dependency.value();
}

template <typename P>
const typename P::State& Ref::read(const P& provider) {
    return container().read(provider);
}

template <typename P>
typename P::NotifierType& Ref::notifier(const P& provider) {
    return container().notifier(provider);
}

template <typename P, typename Callback>
void Ref::listen(const P& provider, Callback onChange) {
    _element.keepSubscription(container().listen(provider, std::move(onChange)));
}

template <typename P>
void Ref::invalidate(const P& provider) {
    container().invalidate(provider);
}

}  // namespace vd
