// The three shapes of a tool result. Expected failures of a tool are results with "isError",
// not JSON-RPC errors.
#pragma once

#include "framework/values/json.h"

#include <string>

namespace vd {

// {"content":[{"type":"text","text":text}]} plus "isError": true when isError.
Json mcpToolResult(const std::string& text, bool isError = false);
// The value written with a two-space indent as the text, then "structuredContent" when it is an object.
Json mcpJsonToolResult(const Json& value, bool isError = false);
// An error result whose structured content carries the members of details, then code and message.
Json mcpCodedErrorResult(const std::string& message, const std::string& code);
Json mcpCodedErrorResult(const std::string& message, const std::string& code, const Json& details);

}  // namespace vd
