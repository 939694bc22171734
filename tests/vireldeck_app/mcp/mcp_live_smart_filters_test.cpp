// The smart-filter fixture project through the real MCP client: open_project and save_project keep
// every filter entry with its filter and values, as jq reads them from both files, and the saved
// archive still carries the displacement map's picture.
#include "mcp_live_tools_fixture.h"
#include "support/test_paths.h"

namespace vd {
namespace {

using test::McpLiveTools;
namespace fs = std::filesystem;

// The fixture lives with the filter suites, two folders up from the MCP client.
const char* const kFilterFixture = VD_MCP_CLIENT_DIR "/../../../engine/filters/smart_filter_fixture/smart_filters.vireldeck";
const char* const kMapEntry = "assets/filtermap_afc95f912de9ecb40675bd8278f164ce426ed963.png";

// A shell line's output, run in folder; empty when it fails.
QByteArray shellOutput(const fs::path& folder, const QString& line) {
    QProcess shell;
    shell.setWorkingDirectory(QString::fromStdString(folder.string()));
    shell.start("bash", {"-c", line});
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0) return {};
    return shell.readAllStandardOutput();
}

// Every filter entry of a saved project as [filter, values], read by unzip and jq.
QByteArray entriesOf(const fs::path& file, const fs::path& scratch) {
    fs::create_directories(scratch);
    return shellOutput(scratch, "unzip -o -q '" + QString::fromStdString(file.string()) +
                                    "' project.tessaryn && unzip -p project.tessaryn manifest.json"
                                    " | jq -c '[.. | objects | select(has(\"specId\")) | [.specId, .values]]'");
}

TEST_F(McpLiveTools, SmartFilterEntriesAndTheirMapSurviveOpenAndSave) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const fs::path opened = root / "filters.vireldeck", saved = root / "filters saved.vireldeck";
    fs::copy_file(test::sourcePath(kFilterFixture).toStdString(), opened);
    renderedThroughClient(node, Json::array({call("new_project", Json::object()),
                                             call("open_project", Json{{"path", opened.string()}}),
                                             call("save_project", Json{{"path", saved.string()}})}));
    ASSERT_TRUE(fs::exists(saved));

    const QByteArray before = entriesOf(opened, root / "before"), after = entriesOf(saved, root / "after");
    if (before.isEmpty()) GTEST_SKIP() << "unzip or jq is missing";
    const Json entries = Json::parse(after.toStdString());
    EXPECT_EQ(entries, Json::parse(before.toStdString()));
    ASSERT_EQ(entries.size(), 19u);
    for (const char* id : {"gaussian_blur", "motion_blur", "median", "sharpen", "twirl", "displace", "blur_gallery"})
        EXPECT_NE(after.indexOf(QByteArray("[\"") + id + "\""), -1) << id;
    const QByteArray listing = shellOutput(root / "after", "unzip -l project.tessaryn");
    EXPECT_TRUE(listing.contains(kMapEntry)) << listing.toStdString();
}

}  // namespace
}  // namespace vd
