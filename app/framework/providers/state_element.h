// A provider element holding a typed value and the listeners of that value. Values are kept
// behind shared pointers so a listener can be told about a change while newer ones happen.
#pragma once

#include "framework/logging/error_sink.h"
#include "framework/providers/provider_element.h"
#include "framework/providers/selection.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vd {

template <typename S>
class StateElement : public ProviderElement {
  public:
    using Listener = std::function<void(const S& previous, const S& next)>;

    using ProviderElement::ProviderElement;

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
        auto record = std::make_shared<Record>(Record{std::move(onChange), std::move(onDisposed)});
        _listeners.push_back(record);
        return ProviderSubscription([this, alive = aliveToken(), record] {
            record->active = false;
            if (!alive) return;
            std::erase(_listeners, record);
            noteLostUse();
        });
    }

    bool hasListeners() const override { return !_listeners.empty(); }

    // A new value from outside a build (a notifier's setState, an async result).
    void replaceValue(S next) {
        if (_value && sameProviderValue(*_value, next)) return;
        auto previous = std::exchange(_value, std::make_shared<const S>(std::move(next)));
        if (previous) announce(std::move(previous));
        requestFlush();
    }

  protected:
    // The value a build produced; the first build tells no one.
    void storeFromBuild(S next) {
        if (_value && sameProviderValue(*_value, next)) return;
        auto previous = std::exchange(_value, std::make_shared<const S>(std::move(next)));
        if (previous) announce(std::move(previous));
    }

  private:
    struct Record {
        Listener onChange;
        std::function<void()> onDisposed;
        bool active = true;
    };

    void announce(std::shared_ptr<const S> previous) {
        markDependentsDirty();
        _pending.emplace_back(std::move(previous), _value);
        queueDelivery();
    }

    void deliver() override {
        auto pending = std::exchange(_pending, {});
        for (auto& [previous, next] : pending) {
            auto listeners = _listeners;
            for (auto& record : listeners)
                if (record->active) tell(*record, *previous, *next);
        }
    }

    // A failing listener must not keep the change from the others.
    static void tell(Record& record, const S& previous, const S& next) {
        try {
            record.onChange(previous, next);
        } catch (...) {
            ErrorSink::report(ErrorOrigin::Listener, "ProviderContainer", "A provider listener failed",
                              std::current_exception());
        }
    }

    void disposeListeners() override {
        auto listeners = std::exchange(_listeners, {});
        _pending.clear();
        for (auto& record : listeners) {
            record->active = false;
            if (record->onDisposed) record->onDisposed();
        }
    }

    std::shared_ptr<const S> _value;
    std::vector<std::pair<std::shared_ptr<const S>, std::shared_ptr<const S>>> _pending;
    std::vector<std::shared_ptr<Record>> _listeners;
};

}  // namespace vd
