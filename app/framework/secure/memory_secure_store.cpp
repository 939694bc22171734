/*
 * Answers the awaitable SecureStore operations from a map through the plain get, set and erase,
 * without suspending on anything. An absent key reads as nullopt, while a stored empty text comes
 * back as text.
 */
#include "framework/secure/memory_secure_store.h"

namespace vd {

std::optional<std::string> MemorySecureStore::get(const std::string& key) const {
    auto found = _values.find(key);
    return found == _values.end() ? std::nullopt : std::optional<std::string>(found->second);
}

Task<std::optional<std::string>> MemorySecureStore::read(std::string key) {
    co_return get(key);
}

Task<void> MemorySecureStore::write(std::string key, std::string value) {
    set(key, std::move(value));
    co_return;
}

Task<void> MemorySecureStore::remove(std::string key) {
    erase(key);
    co_return;
}

}  // namespace vd
