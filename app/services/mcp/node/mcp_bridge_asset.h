// The stdio bridge script: shipped as an asset, copied under the user's home where AI clients run it.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <string>

namespace vd {

inline constexpr const char* mcpBridgeAssetKey = "plugins/tessaryn-design/server/tessaryn_stdio_bridge.mjs";

// "<home>/.vireldeck/bridge/tessaryn_stdio_bridge.mjs"
std::string mcpBridgePath(const std::string& home);

// The asset's bytes, or none when it cannot be read.
using McpBridgeAssetLoader = std::function<std::optional<QByteArray>()>;
std::optional<QByteArray> loadMcpBridgeAsset();

// Places the asset at mcpBridgePath(home) unless the file there already equals it; the path, or
// none on any failure. Never throws.
Task<std::optional<std::string>> materializeMcpBridge(std::string home, McpBridgeAssetLoader loader = nullptr);

}  // namespace vd
