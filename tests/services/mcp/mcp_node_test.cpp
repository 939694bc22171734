/*
 * Checks how a node executable is found and how the bridge script is put in place for a connector
 * to launch. The tests lay out files in temporary homes and compare the paths, times and bytes
 * that result. The bridge steps share one path, so each starts from what the step before left
 * there.
 */
#include "services/mcp/node/mcp_bridge_asset.h"
#include "services/mcp/node/mcp_connector_environment.h"
#include "services/mcp/node/node_locator.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace vd {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders and replaces any earlier contents. A failed assertion ends only
// this helper, not the test that called it.
void touch(const std::string& path, const char* bytes = "x") {
    fs::create_directories(fs::path(path).parent_path());
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(NodeLocator, NvmVersionsComeNewestFirstAndUnparsableLast) {
    // Versions compare by number, so v9.11.2 comes after v18.20.4 although it sorts higher as
    // text. A missing v or a suffix does not matter: 20.11.1-rc beats v20.11.0 on its last number.
    EXPECT_EQ(newestVersionsFirst({"v18.20.4", "system", "v9.11.2", "20.11.1-rc", "v20.11.0"}),
              (std::vector<std::string>{"20.11.1-rc", "v20.11.0", "v18.20.4", "v9.11.2", "system"}));
    QTemporaryDir home;
    const std::string h = home.path().toStdString();
    for (const char* v : {"v18.20.4", "v20.11.1", "system"}) fs::create_directories(h + "/.nvm/versions/node/" + v);
    touch(h + "/.nvm/versions/node/v18.20.4/bin/node");
    // A folder where the executable should be does not count; v20 has no node at all.
    fs::create_directories(h + "/.nvm/versions/node/system/bin/node");
    const auto candidates = nodeCandidates(h);
    // Guards the indexing below. Five fixed places come before the nvm folders, which then follow
    // as v20 at 5, v18 at 6 and system at 7, listed whether or not they hold a node.
    ASSERT_GE(candidates.size(), 8u);
    EXPECT_EQ(candidates[5], h + "/.nvm/versions/node/v20.11.1/bin/node");
    EXPECT_EQ(candidates[7], h + "/.nvm/versions/node/system/bin/node");
    const auto found = locateNode(h);
    ASSERT_TRUE(found);
    // The system's own node comes first when there is one.
    if (!fs::exists("/opt/homebrew/bin/node") && !fs::exists("/usr/local/bin/node") && !fs::exists("/usr/bin/node") &&
        !fs::exists("/opt/local/bin/node")) {
        EXPECT_EQ(*found, h + "/.nvm/versions/node/v18.20.4/bin/node");
    }
}

TEST(McpBridgeAsset, WritesOnlyWhenTheFileDiffersAndFailsCleanly) {
    QTemporaryDir home;
    const std::string h = home.path().toStdString();
    const std::string path = mcpBridgePath(h);
    const auto asset = [] { return std::optional<QByteArray>("console.log(1)\n"); };
    ASSERT_EQ(QCoro::waitFor(materializeMcpBridge(h, asset)), path);
    const auto written = fs::last_write_time(path);
    // Set back an hour, so a rewrite would show as a newer time even on a file system with coarse
    // timestamps.
    fs::last_write_time(path, written - std::chrono::hours(1));
    ASSERT_EQ(QCoro::waitFor(materializeMcpBridge(h, asset)), path);
    EXPECT_EQ(fs::last_write_time(path), written - std::chrono::hours(1));
    // Same length, one byte changed: replaced.
    touch(path, "console.log(2)\n");
    ASSERT_EQ(QCoro::waitFor(materializeMcpBridge(h, asset)), path);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "console.log(1)\n");
    // A folder in the way: none, and no temporary file is left behind.
    QTemporaryDir other;
    const std::string o = other.path().toStdString();
    // The entry inside keeps the folder from being empty, so a plain rename or remove cannot
    // replace it.
    fs::create_directories(mcpBridgePath(o) + "/x");
    EXPECT_FALSE(QCoro::waitFor(materializeMcpBridge(o, asset)));
    // The one entry counted is the blocking folder itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(mcpBridgePath(o)).parent_path()), fs::directory_iterator()),
              1);
    EXPECT_FALSE(QCoro::waitFor(materializeMcpBridge(o, [] { return std::optional<QByteArray>(); })));
    // A pipe nobody writes to, or a file of gigabytes, is neither read nor written into: replaced.
    for (const bool pipe : {true, false}) {
        // The earlier file has to go first, because mkfifo fails on a path that exists.
        fs::remove(path);
        if (pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            touch(path, "");
            // 3,221,225,472 bytes, too many for a 32-bit int, hence the LL.
            fs::resize_file(path, 3LL << 30);
        }
        ASSERT_EQ(QCoro::waitFor(materializeMcpBridge(h, asset)), path);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        // The length of the asset's text; writing into the huge file without replacing it would
        // leave its size far larger.
        EXPECT_EQ(fs::file_size(path), 15u);
    }
}

TEST(McpConnectorEnvironment, TheBridgeLivesUnderHomeAndNodeIsSoughtUnderTheHostHome) {
    EXPECT_EQ(McpConnectorEnvironment::forHome(std::nullopt), McpConnectorEnvironment{});
    QTemporaryDir root;
    const std::string real = root.path().toStdString();
    const std::string container = real + "/Library/Containers/app.id/Data";
    const auto environment = McpConnectorEnvironment::forHome(container);
    EXPECT_EQ(environment.hostHome, real);
    EXPECT_EQ(environment.bridge(), container + "/.vireldeck/bridge/tessaryn_stdio_bridge.mjs");
    // Whether node is found depends on the machine, so both outcomes are accepted: a launch exists
    // exactly when there is a node path.
    if (environment.nodePath) {
        EXPECT_EQ(environment.launch()->script, *environment.bridge());
    } else {
        EXPECT_FALSE(environment.launch());
    }
}

}  // namespace
}  // namespace vd
