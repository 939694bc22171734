// The application's MCP tools over the window's open product project and its AppIcon document's
// Showcase, and the sessions' edit gate.
#pragma once

#include "framework/providers/override.h"

#include <functional>
#include <vector>

namespace vd {

class BinaryMessenger;
class VireldeckProject;

// project answers the window's project, or null before it exists. messenger reaches the host's
// video encoder; without it the render tool writes frames only.
std::vector<Override> mcpProjectToolOverrides(std::function<VireldeckProject*()> project,
                                              BinaryMessenger* messenger = nullptr);

}  // namespace vd
