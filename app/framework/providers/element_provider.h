// What every kind of provider shares: its identity, the function its element is made from,
// and the override that swaps that function in one container.
#pragma once

#include "framework/providers/provider_container.h"

#include <memory>

namespace vd {

// KeepAlive: built on first use and kept while the container lives. AutoDispose: dropped once
// nothing watches it, and built afresh when used again.
enum class ProviderLifetime { KeepAlive, AutoDispose };

template <typename E, typename Create>
class ElementProvider {
  public:
    using Element = E;

    // Declare as a long-lived object: its address is its identity.
    explicit ElementProvider(Create create, ProviderLifetime lifetime = ProviderLifetime::KeepAlive)
        : _key(this), _create(std::move(create)), _lifetime(lifetime) {}
    ElementProvider(ProviderKey key, Create create, ProviderLifetime lifetime = ProviderLifetime::KeepAlive)
        : _key(std::move(key)), _create(std::move(create)), _lifetime(lifetime) {}

    const ProviderKey& key() const { return _key; }
    bool autoDisposes() const { return _lifetime == ProviderLifetime::AutoDispose; }
    std::unique_ptr<Element> createElement(ProviderContainer& container) const {
        return std::make_unique<Element>(container, _create);
    }

    Override overrideWith(Create create) const { return overrideWithElementOf(std::move(create)); }

  protected:
    // An override whose element is made from arg, whatever the element accepts.
    template <typename Arg>
    Override overrideWithElementOf(Arg arg) const {
        return Override(_key, false, [arg](ProviderContainer& container, const ProviderKey&) {
            return std::unique_ptr<ProviderElement>(std::make_unique<Element>(container, arg));
        });
    }

  private:
    ProviderKey _key;
    Create _create;
    ProviderLifetime _lifetime;
};

}  // namespace vd
