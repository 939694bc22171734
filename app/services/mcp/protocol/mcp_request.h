// One decoded JSON-RPC request: the id as sent (null when absent), the method and the params.
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vd {

struct McpRequest {
    Json id;
    std::string method;
    Json params;

    // A request with an id that is not null is answered; anything else is a notification.
    bool expectsAnswer() const;
};

// None unless value is an object whose "method" is a non-empty string. "params" is kept only when
// it is an object (else an empty object); "jsonrpc" is not examined. The params are moved out of
// value, not copied: a request may carry megabytes.
std::optional<McpRequest> parseMcpRequest(Json value);

}  // namespace vd
