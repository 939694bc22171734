// The Showcase write tool and the report of what a client's timeline held that the decoder did
// not keep, so that a dropped value never goes unnoticed.
#pragma once

#include "framework/values/json.h"
#include "services/mcp/protocol/mcp_tool.h"
#include "services/mcp/tools/mcp_showcase_access.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vd {

// The active document's Showcase, read at every call; null when there is no document session.
using McpShowcaseSource = std::function<std::shared_ptr<McpShowcaseAccess>()>;

McpTool mcpSetShowcaseTimelineTool(McpShowcaseSource source);
// Lists the built-in camera templates; "current" marks the one the open Showcase was made from.
McpTool mcpListShowcaseTemplatesTool(McpShowcaseSource source);

// The keys of the client's timeline object that decoding did not keep.
std::vector<std::string> showcaseUnreadKeys(const Json& client, const ShowcaseTimeline& decoded);

// The timeline to commit once its look is resolved, and what could not be read of the look.
std::pair<ShowcaseTimeline, std::vector<std::string>> showcaseResolveLook(
    const Json& client, const ShowcaseTimeline& decoded, const std::optional<std::string>& currentLook);

}  // namespace vd
