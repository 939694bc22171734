// AsyncNotifier<T>: a notifier whose first state comes from a coroutine; its state is an
// AsyncValue<T> (loading, data, error) that its methods may replace.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/async_element.h"
#include "framework/providers/ref.h"

#include <stdexcept>

namespace vd {

template <typename N>
class AsyncNotifierElement;

template <typename T>
class AsyncNotifier {
  public:
    using ValueType = T;
    using State = AsyncValue<T>;

    AsyncNotifier() = default;
    virtual ~AsyncNotifier() = default;
    AsyncNotifier(const AsyncNotifier&) = delete;
    AsyncNotifier& operator=(const AsyncNotifier&) = delete;

    // Watch other providers before the first co_await only.
    virtual Task<T> build(Ref& ref) = 0;

    const AsyncValue<T>& state() const {
        const AsyncValue<T>* current = _element ? _element->current() : nullptr;
        if (!current) throw std::logic_error("AsyncNotifier state read before build");
        return *current;
    }

    // Replaces the state; a build still running will no longer overwrite it.
    void setState(AsyncValue<T> next) { element().setFromOutside(std::move(next)); }

  protected:
    Ref& ref() const { return element().ref(); }

  private:
    template <typename N, typename Base>
    friend class NotifierElementBase;

    AsyncElement<T>& element() const {
        if (!_element) throw std::logic_error("AsyncNotifier is not attached to a provider");
        return *_element;
    }

    AsyncElement<T>* _element = nullptr;
};

}  // namespace vd
