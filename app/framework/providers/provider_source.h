// What a provider hands its container: its identity, its lifetime and how to make its element.
// The making goes through a function chosen where the provider is constructed, so the element's
// code is compiled once there instead of in every file that reads, watches or listens to it.
#pragma once

#include "framework/providers/provider_key.h"

#include <memory>

namespace vd {

class ProviderContainer;
class ProviderElement;

// KeepAlive: built on first use and kept while the container lives. AutoDispose: dropped once
// nothing watches it, and built afresh when used again.
enum class ProviderLifetime { KeepAlive, AutoDispose };

class ProviderSource {
  public:
    const ProviderKey& key() const { return _key; }
    bool autoDisposes() const { return _lifetime == ProviderLifetime::AutoDispose; }
    std::unique_ptr<ProviderElement> createElement(ProviderContainer& container) const {
        return _make(*this, container);
    }

  protected:
    using Make = std::unique_ptr<ProviderElement> (*)(const ProviderSource& source, ProviderContainer& container);
    ProviderSource(ProviderKey key, ProviderLifetime lifetime, Make make)
        : _key(std::move(key)), _lifetime(lifetime), _make(make) {}

  private:
    ProviderKey _key;
    ProviderLifetime _lifetime;
    Make _make;
};

}  // namespace vd
