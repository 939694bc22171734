// set_showcase_timeline lists every value the decoder clamped or replaced beside what it dropped,
// and a timeline sent back as it was read lists nothing.
#include "mcp_fake_showcase.h"

#include "services/mcp/tools/mcp_showcase_changes.h"
#include "services/mcp/tools/mcp_showcase_tools.h"
#include "services/showcase/library/showcase_template.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

TEST(SetShowcaseTimelineChanges, ListsEverySettingAndKeyValueTheDecoderClampedOrReplaced) {
    auto fake = std::make_shared<test::FakeShowcase>();
    const McpTool tool = mcpSetShowcaseTimelineTool([fake] { return fake; });
    Json timeline = Json::parse(R"({"v": 1, "settings": {"fps": 24, "aspect": "3:2", "duration": 99999,
        "environmentIntensity": 1.5, "keyboardBacklight": 7}, "tracks": {}})");
    timeline["tracks"]["orbit"] = Json::array({test::orbitKey(0, {{"pitch", 120}, {"distance", 0.5}}),
                                               test::orbitKey(2000, {{"focal", 5000}, {"yaw", 30}})});
    // Keys are matched by time, not by place: sent out of order, one at a time that agrees with a
    // whole millisecond to a millionth.
    timeline["tracks"]["lens"] = Json::array({Json{{"t", 2999.9999}, {"e", "linear"}, {"v", {{"fStop", 30}}}},
                                              Json{{"t", 1000}, {"e", "linear"}, {"v", {{"fStop", 0.2}}}}});

    const Json result = QCoro::waitFor(tool.handler(Json{{"timeline", timeline}}));
    ASSERT_FALSE(result.value("isError", false)) << result.dump();
    const Json& answer = result["structuredContent"];
    EXPECT_EQ(answer["changed"], Json::parse(R"([
        {"path": "settings.fps", "sent": 24, "kept": 30},
        {"path": "settings.aspect", "sent": "3:2", "kept": "9:16"},
        {"path": "settings.duration", "sent": 99999, "kept": 30000},
        {"path": "settings.keyboardBacklight", "sent": 7, "kept": 1.0},
        {"path": "tracks.orbit[0].v.pitch", "sent": 120, "kept": 89.0},
        {"path": "tracks.orbit[1].v.focal", "sent": 5000, "kept": 300.0},
        {"path": "tracks.lens[0].v.fStop", "sent": 30, "kept": 22.0},
        {"path": "tracks.lens[1].v.fStop", "sent": 0.2, "kept": 1.0}])"))
        << answer.dump(2);
    EXPECT_EQ(answer["durationMs"], 30000);
    EXPECT_EQ(fake->showcase->settings.fps, 30);
}

TEST(SetShowcaseTimelineChanges, ATimelineSentBackAsReadListsNothing) {
    auto fake = std::make_shared<test::FakeShowcase>();
    const McpTool tool = mcpSetShowcaseTimelineTool([fake] { return fake; });
    for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) {
        Json sent = templ.timeline.toJson();
        // A whole number written as a real is the same value.
        sent["settings"]["fps"] = double(templ.timeline.settings.fps);
        const Json result = QCoro::waitFor(tool.handler(Json{{"timeline", sent}}));
        ASSERT_FALSE(result.value("isError", false)) << result.dump();
        EXPECT_FALSE(result["structuredContent"].contains("changed")) << templ.id << ": " << result.dump();
    }
    const Json kept = Json::parse(R"({"settings": {"grade": {"color": "#A1B2C3"}}})");
    EXPECT_EQ(showcaseChangedValues(Json::parse(R"({"settings": {"grade": {"color": "#a1b2c3"}}})"), kept),
              Json::array());
    EXPECT_EQ(showcaseChangedValues(Json::parse(R"({"settings": {"grade": {"color": "#a1b2c4"}}})"), kept).size(), 1u);
}

}  // namespace
}  // namespace vd
