// Renders the active icon's Showcase through the same renderer and exporter as the screen's
// export: one frame handed back as a picture, or the whole video written as a file.
#pragma once

#include "services/mcp/protocol/mcp_tool.h"
#include "services/mcp/tools/mcp_showcase_render_seams.h"
#include "services/mcp/tools/mcp_showcase_tools.h"

#include <QByteArray>

namespace vd {

McpTool mcpRenderShowcaseTool(McpShowcaseSource source, McpShowcaseRenderSeams seams);

// The picture scaled so that its longer side is at most 1024 pixels, as PNG; smaller pictures (and
// bytes that are not a picture) come back unchanged.
QByteArray mcpPreviewPng(const QByteArray& png);

}  // namespace vd
