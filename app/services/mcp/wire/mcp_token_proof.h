// How the endpoint shows a bridge that it is the program the endpoint file names before the
// bridge sends it anything: a request that carries a challenge of the bridge's choosing is
// refused for want of a token as any other, and its refusal carries the HMAC-SHA256 of the
// challenge keyed with this run's token. Only a holder of the token can answer it, so a stranger
// on a port the program left learns neither the token nor a request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

inline constexpr const char* mcpChallengeHeader = "x-vireldeck-challenge";
inline constexpr const char* mcpProofHeader = "x-vireldeck-proof";

// A challenge is 16 to 128 characters of URL-safe base64; anything else is not answered.
bool isMcpChallenge(std::string_view challenge);

// URL-safe base64 without padding of HMAC-SHA256(token, "vireldeck-mcp-proof:" + challenge);
// none when the library could not compute it.
std::optional<std::string> mcpTokenProof(std::string_view token, std::string_view challenge);

}  // namespace vd
