// The Showcase tools over the window's open AppIcon document: its Showcase, the session's
// Showcase history stepped in the editor's published command context, and the renderer, export
// state and scene lease the Showcase screen's export uses.
#pragma once

#include "services/mcp/tools/mcp_open_project.h"
#include "services/mcp/tools/mcp_showcase_access.h"
#include "services/mcp/tools/mcp_showcase_render_seams.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"

#include <chrono>
#include <memory>

namespace vd {

class BinaryMessenger;
class ProviderContainer;

// Reads the container at every call; the container must outlive it. The starter waits up to
// iconWait for the icon's colour.
std::shared_ptr<McpShowcaseAccess> mcpWindowShowcase(ProviderContainer& providers,
                                                     std::chrono::milliseconds iconWait = kShowcaseIconWait);

// Undo or redo of one step of the active session's Showcase history.
McpShowcaseStepper mcpWindowShowcaseStepper(ProviderContainer& providers);

// Videos go through the host's encoder over messenger; without one only frames can be rendered.
McpShowcaseRenderSeams mcpWindowShowcaseRenderSeams(ProviderContainer& providers, BinaryMessenger* messenger);

}  // namespace vd
