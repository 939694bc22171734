// A ChangeNotifier holding one value: listeners hear of each change to an unequal value.
#pragma once

#include "framework/notify/change_notifier.h"

#include <concepts>
#include <utility>

namespace vd {

template <typename T>
class ValueNotifier : public ChangeNotifier {
  public:
    explicit ValueNotifier(T value) : _value(std::move(value)) {}

    const T& value() const { return _value; }

    // Notifies unless the new value equals the current one (types without == always notify).
    void setValue(T value) {
        if constexpr (std::equality_comparable<T>)
            if (value == _value) return;
        _value = std::move(value);
        notifyListeners();
    }

  private:
    T _value;
};

}  // namespace vd
