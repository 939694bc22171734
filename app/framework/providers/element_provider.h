// What every kind of provider shares: its identity, the function its element is made from,
// and the override that swaps that function in one container.
#pragma once

#include "framework/providers/provider_container.h"
#include "framework/providers/provider_source.h"

#include <memory>

namespace vd {

template <typename E, typename Create>
class ElementProvider : public ProviderSource {
  public:
    using Element = E;

    // Declare as a long-lived object: its address is its identity.
    explicit ElementProvider(Create create, ProviderLifetime lifetime = ProviderLifetime::KeepAlive)
        : ProviderSource(ProviderKey(this), lifetime, &makeElement), _create(std::move(create)) {}
    ElementProvider(ProviderKey key, Create create, ProviderLifetime lifetime = ProviderLifetime::KeepAlive)
        : ProviderSource(std::move(key), lifetime, &makeElement), _create(std::move(create)) {}

    Override overrideWith(Create create) const { return overrideWithElementOf(std::move(create)); }

  protected:
    // An override whose element is made from arg, whatever the element accepts.
    template <typename Arg>
    Override overrideWithElementOf(Arg arg) const {
        return Override(key(), false, [arg](ProviderContainer& container, const ProviderKey&) {
            return std::unique_ptr<ProviderElement>(std::make_unique<Element>(container, arg));
        });
    }

  private:
    static std::unique_ptr<ProviderElement> makeElement(const ProviderSource& source, ProviderContainer& container) {
        return std::make_unique<Element>(container, static_cast<const ElementProvider&>(source)._create);
    }

    Create _create;
};

}  // namespace vd
