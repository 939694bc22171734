// A SecureStore that keeps its values in this process only: the stand-in when no keyring runs,
// and the store of tests.
#pragma once

#include "framework/secure/secure_store.h"

#include <map>

namespace vd {

class MemorySecureStore : public SecureStore {
  public:
    Task<std::optional<std::string>> read(std::string key) override;
    Task<void> write(std::string key, std::string value) override;
    Task<void> remove(std::string key) override;

    // Without awaiting, for the keychain store's fallback.
    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, std::string value) { _values[key] = std::move(value); }
    void erase(const std::string& key) { _values.erase(key); }

  private:
    std::map<std::string, std::string> _values;
};

}  // namespace vd
