/*
 * Tests how the arguments of a render call become a request, and how a project name becomes a file
 * name inside the export folder.
 */
#include "services/mcp/tools/mcp_render_request.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

TEST(McpRenderRequest, ReadsItsArgumentsAndRefusesOthers) {
    // std::get throws if the parser answered with a refusal, so an unexpected refusal fails the
    // test here.
    const auto plain = std::get<McpRenderRequest>(parseMcpRenderRequest(Json::object()));
    EXPECT_EQ(plain.format, ShowcaseMcpFormat::png);
    EXPECT_FALSE(plain.fourK);
    EXPECT_EQ(plain.timeMs, 0);
    const auto full = std::get<McpRenderRequest>(
        parseMcpRenderRequest(Json{{"format", "mp4"}, {"resolution", "4k"}, {"timeMs", 1499.5}}));
    EXPECT_EQ(full.format, ShowcaseMcpFormat::mp4);
    EXPECT_TRUE(full.fourK);
    // Times are rounded to whole milliseconds: 1499.5 becomes 1500. A negative time, as below,
    // becomes 0.
    EXPECT_EQ(full.timeMs, 1500);
    EXPECT_EQ(std::get<McpRenderRequest>(parseMcpRenderRequest(Json{{"timeMs", -20}})).timeMs, 0);

    const auto refusal = [](Json arguments) {
        return std::get<Json>(parseMcpRenderRequest(arguments))["content"][0]["text"].get<std::string>();
    };
    EXPECT_EQ(refusal(Json{{"resolution", "4K"}}), "resolution must be 1080p or 4k");
    EXPECT_EQ(refusal(Json{{"format", "gif"}}), "format must be png or mp4");
    // A wrong value is refused with a result, but a time that is no number throws.
    EXPECT_THROW(parseMcpRenderRequest(Json{{"timeMs", "1s"}}), std::invalid_argument);
}

TEST(McpRenderRequest, FilesStayInsideTheirFolder) {
    const std::string folder = "/data/mcp_exports/Showcase";
    // A still carries its time in seconds, 1500 ms as 1.50s; a video has none.
    EXPECT_EQ(mcpShowcaseRenderFile(folder, "Weather", ShowcaseMcpFormat::png, 1500),
              folder + "/Weather showcase 1.50s.png");
    EXPECT_EQ(mcpShowcaseRenderFile(folder, "Weather", ShowcaseMcpFormat::mp4, 0), folder + "/Weather showcase.mp4");
    for (const char* hostile : {"../../etc/x", "..", "a/b", "", "  "}) {
        const std::string file = mcpShowcaseRenderFile(folder, hostile, ShowcaseMcpFormat::mp4, 0);
        EXPECT_EQ(file.rfind(folder + "/", 0), 0u) << hostile;
        // Starts just after the slash that ends the folder, so any slash found would belong to the
        // name.
        EXPECT_EQ(file.find('/', folder.size() + 1), std::string::npos) << file;
        EXPECT_EQ(file.find("/..", folder.size()), std::string::npos) << file;
    }
    // A name with nothing usable in it falls back to a fixed one.
    EXPECT_EQ(mcpShowcaseRenderFile(folder, "..", ShowcaseMcpFormat::mp4, 0), folder + "/App icon showcase.mp4");
}

}  // namespace
}  // namespace vd
