// What a provider's body (and a notifier) uses to reach other providers: watch (depend on),
// read (no dependency), listen, invalidate, and onDispose for cleanup.
#pragma once

#include "framework/providers/selection.h"

#include <functional>

namespace vd {

class ProviderContainer;
class ProviderElement;

class Ref {
  public:
    explicit Ref(ProviderElement& element) : _element(element) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // The provider's value; this provider rebuilds when it changes. Only while building
    // (in an async body: before its first co_await). Valid until that value next changes.
    template <typename P>
    const typename P::State& watch(const P& provider);

    // The selected part of a provider's value; this provider rebuilds only when that part changes.
    template <typename P, typename F>
    typename Selection<P, F>::Value watch(const Selection<P, F>& selection);

    // The provider's current value, without depending on it.
    template <typename P>
    const typename P::State& read(const P& provider);

    template <typename P>
    typename P::NotifierType& notifier(const P& provider);

    // Calls onChange(previous, next) on each change, until this provider rebuilds or ends.
    template <typename P, typename Callback>
    void listen(const P& provider, Callback onChange, ListenOptions options = {});

    template <typename P>
    void invalidate(const P& provider);

    // Runs before the next rebuild of this provider, or when it is disposed.
    void onDispose(std::function<void()> callback);

    ProviderContainer& container();

  private:
    ProviderElement& _element;
};

}  // namespace vd
