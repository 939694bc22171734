// The endpoint's bearer token: minted from the system's secure random source at every start,
// never logged, checked in constant time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// 32 random bytes in URL-safe base64 without padding: 43 characters of [A-Za-z0-9_-].
std::string mintMcpToken();

// True only for an authorization value of exactly "Bearer " followed by the token; nothing is
// trimmed. Takes the same time for every candidate of the token's length.
bool mcpAuthorized(const std::optional<std::string>& token, const std::string* authorization);

}  // namespace vd
