// Render files never replace an earlier render: a taken name gets the first free counter.
#include "services/mcp/tools/mcp_render_request.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vd {
namespace {

namespace fs = std::filesystem;

TEST(McpUnusedRenderFile, TakesTheFirstFreeCounterAfterTheName) {
    struct Case {
        const char* name;
        std::vector<const char*> present;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Acme showcase.mp4", {}, "Acme showcase.mp4"},
        {"Acme showcase.mp4", {"Acme showcase.mp4"}, "Acme showcase 2.mp4"},
        {"Acme showcase.mp4", {"Acme showcase.mp4", "Acme showcase 2.mp4"}, "Acme showcase 3.mp4"},
        // A gap is filled: the counter names the first free file, not one past the highest.
        {"Acme showcase.mp4", {"Acme showcase.mp4", "Acme showcase 3.mp4"}, "Acme showcase 2.mp4"},
        {"Acme showcase 1.50s.png", {"Acme showcase 1.50s.png"}, "Acme showcase 1.50s 2.png"},
        // Another format's file of the same name does not count.
        {"Acme showcase.mp4", {"Acme showcase.png"}, "Acme showcase.mp4"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        for (const char* name : c.present) std::ofstream(folder / name) << "x";
        EXPECT_EQ(mcpUnusedRenderFile((folder / c.name).string()), (folder / c.expected).string()) << c.name;
    }
}

TEST(McpUnusedRenderFile, ALinkCountsAsTakenEvenWhenItLeadsNowhere) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    fs::create_symlink(folder / "elsewhere.mp4", folder / "Acme showcase.mp4");
    EXPECT_EQ(mcpUnusedRenderFile((folder / "Acme showcase.mp4").string()), (folder / "Acme showcase 2.mp4").string());
}

}  // namespace
}  // namespace vd
