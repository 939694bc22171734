// Provider<T>: a value computed from other providers by a function of Ref.
#pragma once

#include "framework/providers/element_provider.h"
#include "framework/providers/provider_container.h"

#include <functional>

namespace vd {

template <typename T>
class ComputedElement : public StateElement<T> {
  public:
    ComputedElement(ProviderContainer& container, std::function<T(Ref&)> create)
        : StateElement<T>(container), _create(std::move(create)) {}

  protected:
    // If _create throws, storeFromBuild() is never reached and the exception goes on to rebuild(),
    // which leaves the element Dirty.
    void performBuild() override { this->storeFromBuild(_create(this->ref())); }

  private:
    std::function<T(Ref&)> _create;
};

template <typename T>
class Provider : public ElementProvider<ComputedElement<T>, std::function<T(Ref&)>> {
  public:
    using State = T;
    using Create = std::function<T(Ref&)>;
    using ElementProvider<ComputedElement<T>, Create>::ElementProvider;

    // The lambda ignores its Ref, so the override watches nothing. Each build returns a new copy
    // of the captured value, which is why T must be copyable.
    Override overrideWithValue(T value) const {
        return this->overrideWith([value](Ref&) { return value; });
    }
};

}  // namespace vd
