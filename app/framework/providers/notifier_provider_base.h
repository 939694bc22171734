// What a provider of a notifier's state shares whatever the notifier's kind: by default it
// makes the notifier with N's default constructor; an override may make a subclass (a fake).
#pragma once

#include "framework/providers/element_provider.h"

#include <functional>
#include <memory>

namespace vd {

template <typename N, typename E>
class NotifierProviderBase : public ElementProvider<E, std::function<std::unique_ptr<N>()>> {
  public:
    using State = typename N::State;
    using NotifierType = N;
    using Factory = std::function<std::unique_ptr<N>()>;
    using ElementProvider<E, Factory>::ElementProvider;

    explicit NotifierProviderBase(ProviderLifetime lifetime = ProviderLifetime::KeepAlive)
        : ElementProvider<E, Factory>(Factory([] { return std::make_unique<N>(); }), lifetime) {}
};

}  // namespace vd
