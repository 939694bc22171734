// NotifierProvider<N>: provides the state of a Notifier N; the notifier itself is reached
// with container.notifier(provider) or ref.notifier(provider).
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_element_base.h"
#include "framework/providers/notifier_provider_base.h"

namespace vd {

template <typename N>
class NotifierElement : public NotifierElementBase<N, StateElement<typename N::State>> {
  public:
    using NotifierElementBase<N, StateElement<typename N::State>>::NotifierElementBase;

  protected:
    void performBuild() override { this->storeFromBuild(this->boundNotifier().build(this->ref())); }
};

template <typename N>
class NotifierProvider : public NotifierProviderBase<N, NotifierElement<N>> {
  public:
    using NotifierProviderBase<N, NotifierElement<N>>::NotifierProviderBase;
};

}  // namespace vd
