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
// The open Showcase as timeline JSON with the vocabulary a timeline may name; makes nothing.
McpTool mcpGetShowcaseTool(McpShowcaseSource source);
// Applies a built-in camera template as one history step, as a tile of the templates card does.
McpTool mcpApplyShowcaseTemplateTool(McpShowcaseSource source);

// The first device, environment or finish of the timeline that the catalog does not hold, as the
// message the write tools refuse it with; none when all are there.
std::optional<std::string> showcaseAssetProblem(const ShowcaseTimeline& timeline, const ShowcaseAssetCatalog& catalog);

// The "not_appicon" refusal every Showcase tool but the template list answers with.
Json mcpNotAppIconResult();

// The starter Showcase a document without one gets, on the starter device; not stored.
Task<ShowcaseTimeline> mcpShowcaseStarter(McpShowcaseAccess& showcase, const ShowcaseAssetCatalog& catalog);

// The keys of the client's timeline object that decoding did not keep.
std::vector<std::string> showcaseUnreadKeys(const Json& client, const ShowcaseTimeline& decoded);

// The timeline to commit once its look is resolved, and what could not be read of the look.
std::pair<ShowcaseTimeline, std::vector<std::string>> showcaseResolveLook(
    const Json& client, const ShowcaseTimeline& decoded, const std::optional<std::string>& currentLook);

}  // namespace vd
