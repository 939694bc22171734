// What the elements of notifier providers share: the notifier, made once by the factory and
// kept across rebuilds (build() runs again on the same object), bound to the element.
#pragma once

#include "framework/providers/provider_container.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace vd {

template <typename N, typename Base>
class NotifierElementBase : public Base {
  public:
    using Factory = std::function<std::unique_ptr<N>()>;

    NotifierElementBase(ProviderContainer& container, Factory factory)
        : Base(container), _factory(std::move(factory)) {}

    N& notifier() {
        if (!_notifier) throw std::logic_error("Notifier is not built yet");
        return *_notifier;
    }

  protected:
    N& boundNotifier() {
        if (!_notifier) {
            _notifier = _factory();
            _notifier->_element = this;
        }
        return *_notifier;
    }

  private:
    Factory _factory;
    std::unique_ptr<N> _notifier;
};

}  // namespace vd
