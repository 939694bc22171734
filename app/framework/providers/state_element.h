// A provider element holding a typed value and the listeners of that value. Values are kept
// behind shared pointers so a listener can be told about a change while newer ones happen.
#pragma once

#include "framework/providers/selection.h"
#include "framework/providers/state_element_base.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vd {

template <typename S>
class StateElement : public StateElementBase {
  public:
    using Listener = std::function<void(const S& previous, const S& next)>;

    using StateElementBase::StateElementBase;

    // The up-to-date value; the reference stays valid until the value next changes.
    const S& value() {
        ensureFresh();
        if (!_value) throw std::logic_error("Provider has no value yet");
        return *_value;
    }

    // The stored value without bringing it up to date; nullptr before the first build.
    const S* current() const { return _value.get(); }

    // Called with (previous, next) after each change of the value (not for equal values).
    // onDisposed runs if the element ends while the subscription is open.
    ProviderSubscription addListener(Listener onChange, std::function<void()> onDisposed = {}) {
        return addUntypedListener(
            [onChange = std::move(onChange)](const void* previous, const void* next) {
                onChange(*static_cast<const S*>(previous), *static_cast<const S*>(next));
            },
            std::move(onDisposed));
    }

    // A new value from outside a build (a notifier's setState, an async result).
    void replaceValue(S next) {
        if (store(std::move(next))) requestFlush();
    }

  protected:
    // The value a build produced; the first build tells no one.
    void storeFromBuild(S next) { store(std::move(next)); }

  private:
    // False when next equals the value held.
    bool store(S next) {
        if (_value && sameProviderValue(*_value, next)) return false;
        auto previous = std::exchange(_value, std::make_shared<const S>(std::move(next)));
        if (previous) announce(std::move(previous), _value);
        return true;
    }

    std::shared_ptr<const S> _value;
};

}  // namespace vd
