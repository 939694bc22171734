// Provider<T>: a value computed from other providers by a function of Ref.
#pragma once

#include "framework/providers/provider_container.h"

#include <functional>
#include <memory>

namespace vd {

template <typename T>
class ComputedElement : public StateElement<T> {
public:
    ComputedElement(ProviderContainer& container, std::function<T(Ref&)> create)
        : StateElement<T>(container), _create(std::move(create)) {}

protected:
    void performBuild() override { this->storeFromBuild(_create(this->ref())); }

private:
    std::function<T(Ref&)> _create;
};

template <typename T>
class Provider {
public:
    using State = T;
    using Element = ComputedElement<T>;
    using Create = std::function<T(Ref&)>;

    // Declare as a long-lived object: its address is its identity.
    explicit Provider(Create create) : _key(this), _create(std::move(create)) {}
    Provider(ProviderKey key, Create create) : _key(std::move(key)), _create(std::move(create)) {}

    const ProviderKey& key() const { return _key; }
    std::unique_ptr<Element> createElement(ProviderContainer& container) const {
        return std::make_unique<Element>(container, _create);
    }

    Override overrideWith(Create create) const {
        return Override(_key, false, [create](ProviderContainer& container, const ProviderKey&) {
            return std::unique_ptr<ProviderElement>(std::make_unique<Element>(container, create));
        });
    }
    Override overrideWithValue(T value) const {
        return overrideWith([value](Ref&) { return value; });
    }

private:
    ProviderKey _key;
    Create _create;
};

}  // namespace vd
