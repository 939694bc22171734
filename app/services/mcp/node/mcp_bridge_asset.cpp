#include "services/mcp/node/mcp_bridge_asset.h"

#include "framework/assets/asset_paths.h"
#include "framework/io/atomic_file_write.h"
#include "framework/io/outside_file.h"
#include "services/mcp/endpoint/host_home.h"

#include <QFile>

#include <filesystem>
#include <system_error>
#include <variant>

namespace vd {

namespace {

// Whether the file at path is a regular one holding the bridge's bytes; read only when it is no
// longer than they are, so a pipe or a file of gigabytes there is never read.
bool isTheBridge(const std::string& path, const QByteArray& asset) {
    OutsideFileOpen opened = openOutsideFile(std::filesystem::absolute(path), asset.size());
    const auto* file = std::get_if<OutsideFile>(&opened);
    if (!file || file->size() != asset.size()) return false;
    const std::string bytes = file->readAll();
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())) == asset;
}

}  // namespace

std::string mcpBridgePath(const std::string& home) {
    return home + "/.vireldeck/bridge/tessaryn_stdio_bridge.mjs";
}

std::optional<QByteArray> loadMcpBridgeAsset() {
    QFile file(assetPath(QString::fromLatin1(mcpBridgeAssetKey)));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

Task<std::optional<std::string>> materializeMcpBridge(std::string home, McpBridgeAssetLoader loader) {
    namespace fs = std::filesystem;
    try {
        const std::optional<QByteArray> asset = loader ? loader() : loadMcpBridgeAsset();
        if (!asset) co_return std::nullopt;
        const std::string path = mcpBridgePath(home);
        if (isTheBridge(path, *asset)) co_return path;
        if (!ensureMcpFolder(home)) co_return std::nullopt;
        std::error_code error;
        fs::create_directories(fs::path(path).parent_path(), error);
        if (error) co_return std::nullopt;
        // Replaced whole, never opened: whatever stands there (a pipe) is renamed over.
        writeFileAtomically(QString::fromStdString(path), *asset);
        co_return path;
    } catch (...) {
        // None: callers go on without the bridge in place.
    }
    co_return std::nullopt;
}

}  // namespace vd
