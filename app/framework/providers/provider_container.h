// Holds the live state of providers. A child container reads its parent's providers except
// those it overrides. Single-threaded: use it on the UI thread only.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/alive_token.h"
#include "framework/logging/error_sink.h"
#include "framework/providers/async_value.h"
#include "framework/providers/override.h"
#include "framework/providers/provider_element.h"
#include "framework/providers/provider_key.h"
#include "framework/providers/provider_source.h"
#include "framework/providers/provider_subscription.h"
#include "framework/providers/ref.h"
#include "framework/providers/selection.h"
#include "framework/providers/state_element.h"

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

    // onChange(previous, next) (or onChange(next)) after each change of the provider's value,
    // or of the selected part for a select(); unequal values only where the type has ==.
    // Watching keeps an auto-disposing provider alive until the subscription closes.
    template <typename P, typename Callback>
    ProviderSubscription listen(const P& provider, Callback onChange, ListenOptions options = {}) {
        if constexpr (isSelection<P>)
            return listenToPart(provider, std::move(onChange), options);
        else
            return listenToWhole(provider, std::move(onChange), options);
    }

    template <typename P>
    void invalidate(const P& provider) {
        elementFor(provider).invalidate();
    }

    // For providers whose value is an AsyncValue<T>: waits until it is no longer loading and
    // returns the value, or throws the error (also when the container ends first).
    template <typename P>
    Task<typename P::ValueType> future(const P& provider);

    // Disposes child containers, then every provider in reverse order of creation: onDispose
    // callbacks run and notifiers are destroyed. Reading afterwards throws.
    void dispose();
    bool isDisposed() const { return _disposed; }

    // The element of provider in the container that owns it, created on first use.
    template <typename P>
    typename P::Element& elementFor(const P& provider) {
        return static_cast<typename P::Element&>(elementOf(provider));
    }
    ProviderElement& elementOf(const ProviderSource& provider);

    // How many providers are alive in this container (not its parent).
    std::size_t elementCount() const { return _elements.size(); }

  private:
    friend class ProviderElement;

    template <typename P, typename Callback>
    ProviderSubscription listenToWhole(const P& provider, Callback onChange, ListenOptions options);
    template <typename P, typename Callback>
    ProviderSubscription listenToPart(const P& selection, Callback onChange, ListenOptions options);

    ProviderContainer& ownerFor(const ProviderKey& key);
    const Override* overrideFor(const ProviderKey& key) const;
    ProviderContainer& root();
    void collectElements(std::vector<std::pair<AliveToken, ProviderElement*>>& out);
    void remove(ProviderElement* element);
    void scheduleUnusedCheck(ProviderElement* element);
    void disposeUnused();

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
    std::vector<std::pair<AliveToken, ProviderElement*>> _unused;
    bool _unusedCheckPosted = false;
    AliveFlag _alive;

    // Kept on the root container only.
    int _building = 0;
    bool _flushing = false;
    std::vector<std::pair<AliveToken, ProviderElement*>> _deliveries;
};

namespace detail {

// Tells a listener safely: what it throws goes to the error sink, not to the caller.
template <typename Callback, typename S>
void tellListener(Callback& onChange, const S& previous, const S& next) {
    try {
        callListener(onChange, previous, next);
    } catch (...) {
        ErrorSink::report(ErrorOrigin::Listener, "ProviderContainer", "A provider listener failed",
                          std::current_exception());
    }
}

}  // namespace detail

template <typename P, typename Callback>
ProviderSubscription ProviderContainer::listenToWhole(const P& provider, Callback onChange, ListenOptions options) {
    using S = typename P::State;
    auto& element = elementFor(provider);
    element.ensureFresh();
    auto shared = std::make_shared<Callback>(std::move(onChange));
    ProviderSubscription subscription =
        element.addListener([shared](const S& previous, const S& next) { callListener(*shared, previous, next); });
    if (options.fireImmediately) detail::tellListener(*shared, element.value(), element.value());
    return subscription;
}

template <typename P, typename Callback>
ProviderSubscription ProviderContainer::listenToPart(const P& selection, Callback onChange, ListenOptions options) {
    using S = typename P::SourceState;
    using V = typename P::Value;
    auto& element = elementFor(selection.provider());
    element.ensureFresh();
    struct Watch {
        P selection;
        Callback onChange;
        V last;
    };
    auto watch = std::make_shared<Watch>(Watch{selection, std::move(onChange), selection.apply(element.value())});
    ProviderSubscription subscription = element.addListener([watch](const S&, const S& next) {
        V part = watch->selection.apply(next);
        if (sameProviderValue(part, watch->last)) return;
        V previous = std::exchange(watch->last, part);
        callListener(watch->onChange, previous, part);
    });
    if (options.fireImmediately) {
        const V current = watch->last;
        detail::tellListener(watch->onChange, current, current);
    }
    return subscription;
}

namespace detail {

// Resumes a coroutine at the next change of a provider's value, or when it ends. Copies
// share one subscription (an awaiter may be copied).
template <typename S>
class NextChange {
  public:
    explicit NextChange(StateElement<S>& element) : _element(&element) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        // Either the change or the end resumes, once: the first closes the subscription.
        auto resume = [subscription = _subscription, waiting] {
            if (!subscription->isOpen()) return;
            subscription->close();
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
Task<typename P::ValueType> ProviderContainer::future(const P& provider) {
    using S = typename P::State;
    for (;;) {
        if (_disposed) throw std::logic_error("ProviderContainer is disposed");
        auto& element = elementFor(provider);
        const S& state = element.value();
        if (!state.isLoading()) co_return state.value();
        detail::NextChange<S> change(element);
        co_await change;
    }
}

template <typename P>
const typename P::State& Ref::watch(const P& provider) {
    if (!_element.isBuilding()) throw std::logic_error("Ref::watch is only allowed while the provider builds");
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

template <typename P, typename F>
typename Selection<P, F>::Value Ref::watch(const Selection<P, F>& selection) {
    using Value = typename Selection<P, F>::Value;
    if (!_element.isBuilding()) throw std::logic_error("Ref::watch is only allowed while the provider builds");
    auto& dependency = container().elementFor(selection.provider());
    try {
        dependency.ensureFresh();
    } catch (...) {
        _element.addDependency(dependency);
        throw;
    }
    Value seen = selection.apply(dependency.value());
    _element.addPartDependency(dependency, [&dependency, selection, seen] {
        const auto* current = dependency.current();
        return !current || !sameProviderValue(selection.apply(*current), seen);
    });
    return seen;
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
void Ref::listen(const P& provider, Callback onChange, ListenOptions options) {
    _element.keepSubscription(container().listen(provider, std::move(onChange), options));
}

template <typename P>
void Ref::invalidate(const P& provider) {
    container().invalidate(provider);
}

}  // namespace vd
