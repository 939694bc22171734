// The MCP project tools over the window's open product project, and the sessions' edit gate.
#pragma once

#include "framework/providers/override.h"

#include <functional>
#include <vector>

namespace vd {

class VireldeckProject;

// project answers the window's project, or null before it exists.
std::vector<Override> mcpProjectToolOverrides(std::function<VireldeckProject*()> project);

}  // namespace vd
