// AsyncNotifierProvider<N>: provides the AsyncValue state of an AsyncNotifier N.
#pragma once

#include "framework/providers/async_notifier.h"
#include "framework/providers/notifier_element_base.h"
#include "framework/providers/notifier_provider_base.h"

namespace vd {

template <typename N>
class AsyncNotifierElement : public NotifierElementBase<N, AsyncElement<typename N::ValueType>> {
  public:
    using NotifierElementBase<N, AsyncElement<typename N::ValueType>>::NotifierElementBase;

  protected:
    void performBuild() override {
        N& notifier = this->boundNotifier();
        // The lambda runs inside startBuild, before it returns, so the captured reference is still
        // valid and an exception thrown while making the task becomes an error state. A coroutine
        // that finishes during that call has its result stored directly, with no loading state
        // first.
        this->startBuild([this, &notifier] { return notifier.build(this->ref()); });
    }
};

template <typename N>
class AsyncNotifierProvider : public NotifierProviderBase<N, AsyncNotifierElement<N>> {
  public:
    using ValueType = typename N::ValueType;
    using NotifierProviderBase<N, AsyncNotifierElement<N>>::NotifierProviderBase;
};

}  // namespace vd
