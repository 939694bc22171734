// A secure key-value store for the few secrets that must survive restarts but never sit in
// the plain preference file (install and analytics identifiers, the session token).
#pragma once

#include "framework/async/task.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace vd {

// A keychain operation failed for a reason other than a missing item.
class SecureStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SecureStore {
  public:
    virtual ~SecureStore() = default;

    // The stored text, or nullopt when the key holds nothing. Throws SecureStoreError.
    virtual Task<std::optional<std::string>> read(std::string key) = 0;
    virtual Task<void> write(std::string key, std::string value) = 0;
    // Removing a missing key succeeds.
    virtual Task<void> remove(std::string key) = 0;
};

}  // namespace vd
