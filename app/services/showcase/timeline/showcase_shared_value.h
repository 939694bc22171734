// A value held behind a shared pointer: copies share it, and it compares and hashes by value.
// Lets settings hold values that are not assignable themselves (the fills) and stay assignable.
#pragma once

#include <memory>
#include <utility>

namespace vd {

template <typename T>
class ShowcaseSharedValue {
  public:
    ShowcaseSharedValue(T value) : _value(std::make_shared<const T>(std::move(value))) {}

    const T& get() const { return *_value; }
    const T& operator*() const { return *_value; }
    const T* operator->() const { return _value.get(); }

    bool operator==(const ShowcaseSharedValue& other) const {
        return _value == other._value || *_value == *other._value;
    }

  private:
    std::shared_ptr<const T> _value{};
};

}  // namespace vd
