#include "services/mcp/node/mcp_bridge_asset.h"

#include "framework/assets/asset_paths.h"
#include "services/mcp/endpoint/host_home.h"

#include <QFile>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace vd {

namespace {

std::optional<QByteArray> readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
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
    std::string temporary;
    try {
        const std::optional<QByteArray> asset = loader ? loader() : loadMcpBridgeAsset();
        if (!asset) co_return std::nullopt;
        const std::string path = mcpBridgePath(home);
        std::error_code error;
        if (fs::is_regular_file(path, error))
            if (const auto current = readFile(path); current && *current == *asset) co_return path;
        if (!ensureMcpFolder(home)) co_return std::nullopt;
        fs::create_directories(fs::path(path).parent_path(), error);
        if (error) co_return std::nullopt;
        temporary = path + "." + std::to_string(::getpid()) + ".tmp";
        {
            QFile out(QString::fromStdString(temporary));
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*asset) != asset->size() ||
                !out.flush() || ::fsync(out.handle()) != 0)
                throw std::runtime_error("cannot write the bridge script");
        }
        fs::rename(temporary, path);
        fs::remove(temporary, error);
        co_return path;
    } catch (...) {
        if (!temporary.empty()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
        }
    }
    co_return std::nullopt;
}

}  // namespace vd
