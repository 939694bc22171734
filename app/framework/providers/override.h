// A replacement for a provider (or every member of a family) inside one container.
#pragma once

#include "framework/providers/provider_key.h"

#include <functional>
#include <memory>

namespace vd {

class ProviderContainer;
class ProviderElement;

class Override {
  public:
    using MakeElement = std::function<std::unique_ptr<ProviderElement>(ProviderContainer&, const ProviderKey&)>;

    Override(ProviderKey key, bool wholeFamily, MakeElement make)
        : _key(std::move(key)), _wholeFamily(wholeFamily), _make(std::move(make)) {}

    bool matchesExactly(const ProviderKey& key) const { return !_wholeFamily && _key == key; }
    // Compares only the origins of the two keys, so one family override answers for every member;
    // a key that is not a family member never matches, even if its origin is the same.
    bool matchesFamilyOf(const ProviderKey& key) const {
        return _wholeFamily && key.isFamilyMember() && key.origin() == _key.origin();
    }
    // Passes on the requested key, not _key, so a family override can build each member for its
    // own key.
    std::unique_ptr<ProviderElement> makeElement(ProviderContainer& container, const ProviderKey& key) const {
        return _make(container, key);
    }

  private:
    ProviderKey _key;
    bool _wholeFamily;
    MakeElement _make;
};

}  // namespace vd
