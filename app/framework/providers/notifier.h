// Notifier<T>: a holder of state with methods that change it; build() gives the first state
// and runs again when a provider it watches changes.
#pragma once

#include "framework/providers/ref.h"
#include "framework/providers/state_element.h"

#include <stdexcept>

namespace vd {

template <typename N>
class NotifierElement;

template <typename T>
class Notifier {
  public:
    using State = T;

    Notifier() = default;
    virtual ~Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    virtual T build(Ref& ref) = 0;

    // The current state; throws before the first build has finished.
    const T& state() const {
        const T* current = _element ? _element->current() : nullptr;
        if (!current) throw std::logic_error("Notifier state read before build");
        return *current;
    }

    // Listeners and dependents hear of it unless the state is equal to the current one.
    void setState(T next) { element().replaceValue(std::move(next)); }

  protected:
    Ref& ref() const { return element().ref(); }

  private:
    template <typename N, typename Base>
    friend class NotifierElementBase;

    StateElement<T>& element() const {
        if (!_element) throw std::logic_error("Notifier is not attached to a provider");
        return *_element;
    }

    StateElement<T>* _element = nullptr;
};

}  // namespace vd
