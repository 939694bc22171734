// The two JSON-RPC response envelopes, members in protocol order.
#pragma once

#include "framework/values/json.h"

#include <string>

namespace vd {

// {"jsonrpc":"2.0","id":id,"result":result}
Json mcpResult(const Json& id, Json result);
// {"jsonrpc":"2.0","id":id,"error":{"code":code,"message":message}}
Json mcpErrorResponse(const Json& id, int code, const std::string& message);

}  // namespace vd
