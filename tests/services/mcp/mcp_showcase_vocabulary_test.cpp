/*
 * Checks that the vocabulary offered to agents agrees with what the showcase tools accept. The
 * field lists, presets, pieces and grade ranges are compared with fixed expectations. Every value
 * in the listed vocabularies is then written through the timeline tool, to see that it comes back
 * neither unread nor changed. The last test takes the opposite side: props that the catalog or the
 * format does not know must be reported in exact words.
 */
#include "mcp_fake_showcase.h"

#include "services/mcp/tools/mcp_showcase_tools.h"
#include "services/mcp/tools/mcp_showcase_vocabulary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace vd {
namespace {

TEST(ShowcaseVocabulary, FieldListsFollowTheCodecs) {
    // Vectors compare in order, so a field added to the props needs its place in this list as well
    // as its name.
    EXPECT_EQ(showcasePropFields(),
              (std::vector<std::string>{"families", "count", "seed", "float", "colour", "tint", "preset", "assets",
                                        "podium", "podiumFinish", "podiumTint"}));
    EXPECT_EQ(showcaseTrackFields(), Json::parse(R"({
        "orbit": ["anchor", "yaw", "pitch", "roll", "distance", "panX", "panY", "focal"],
        "free": ["position", "target", "roll", "focal"],
        "lens": ["fStop", "focusOffset", "focusPoint"],
        "device": ["yaw", "pitch", "roll", "x", "y", "z"],
        "icon": ["slot", "scale", "offsetX", "offsetY", "glow", "opacity"],
        "backdrop": ["color"],
        "fold": ["angle"],
        "blur": ["cx", "cy", "radius", "feather", "strength"]})"));
}

TEST(ShowcaseVocabulary, PropsListPresetsWithoutSeedsAndPiecesByIdentifier) {
    // The catalog is taken out of a temporary fake, because these checks need its assets and no
    // showcase.
    const ShowcaseAssetCatalog catalog = test::FakeShowcase().assets;
    const Json props = showcasePropsVocabulary(catalog);
    // The preset is found by position, so one inserted before it breaks this check. The full
    // comparison also proves that no seed is listed.
    EXPECT_EQ(props["presets"][1], Json::parse(R"({"id": "chrome_orbit", "label": "Chrome orbit", "props":
        {"families": ["shapes"], "count": 6, "float": true, "colour": "single", "tint": 4292467423}})"));
    ASSERT_FALSE(props["pieces"].empty());
    std::string previous;
    for (const auto& piece : props["pieces"]) {
        // Strictly less, so the ids must be sorted and free of duplicates. previous starts empty,
        // which the first id passes as long as it is not empty itself.
        EXPECT_LT(previous, piece["id"].get<std::string>());
        previous = piece["id"];
    }
    const Json ranges = showcaseVocabulary(catalog)["gradeRanges"];
    // Compared as text, so member order and number format count too. Whole bounds must be stored
    // as integers, since a floating-point 1 would print as 1.0. A float widened to double would
    // show up as well: 0.6 would gain stray digits.
    EXPECT_EQ(ranges.dump(), R"({"exposure":[-1.5,1.5],"contrast":[0.6,1.4],"saturation":[0.3,1.5],)"
                             R"("temperature":[-1,1],"tint":[-1,1],"shadows":[-0.5,0.5],"highlights":[-0.5,0.5],)"
                             R"("vignette":[0,1],"envFill":[0,1]})");
}

// What the vocabulary names is what a write keeps: each value it lists, written where it goes,
// comes back neither unread nor changed.
TEST(ShowcaseVocabulary, EveryValueItNamesIsKeptByAWrite) {
    auto fake = std::make_shared<test::FakeShowcase>();
    const McpTool write = mcpSetShowcaseTimelineTool([fake] { return fake; });
    // Built from the same assets the write tool sees through the fake, so that listed devices and
    // environments are ones it can find.
    const Json vocabulary = showcaseVocabulary(fake->assets);
    // rfind with position 0 tests for a prefix. A missing member gives an empty string and fails.
    EXPECT_EQ(vocabulary.value("lookSetting", std::string()).rfind("settings.look:", 0), 0u);
    // Where each list's values go in a timeline.
    const std::vector<std::pair<std::string, std::function<void(Json&, const Json&)>>> places = {
        {"anchors", [](Json& t, const Json& v) { t["tracks"]["orbit"][0]["v"]["anchor"] = v; }},
        {"easings", [](Json& t, const Json& v) { t["tracks"]["orbit"][0]["e"] = v; }},
        {"looks", [](Json& t, const Json& v) { t["settings"]["look"] = v; }},
        {"cameraModes", [](Json& t, const Json& v) { t["settings"]["camera"] = v; }},
        {"backdropModes", [](Json& t, const Json& v) { t["settings"]["backdropMode"] = v; }},
        {"blurModes", [](Json& t, const Json& v) { t["settings"]["blurMode"] = v; }},
        {"decoyStyles", [](Json& t, const Json& v) { t["settings"]["decoyStyle"] = v; }},
        {"aspects", [](Json& t, const Json& v) { t["settings"]["aspect"] = v; }},
        {"fps", [](Json& t, const Json& v) { t["settings"]["fps"] = v; }},
        {"toneMappers",
         [](Json& t, const Json& v) {
             t["settings"]["grade"] = Json{{"toneMapper", v}};
         }},
        {"sides",
         [](Json& t, const Json& v) {
             t["settings"]["iconPlacement"] = Json{{"dock", v}};
         }},
        {"iconSlots",
         [](Json& t, const Json& v) {
             // The icon track is not in the base timeline, so it is made here with a single key
             // that carries the slot.
             t["tracks"]["icon"] = Json::array({test::orbitKey(0, {{"slot", v}})});
         }},
        {"clipEnds",
         [](Json& t, const Json& v) {
             // An end belongs to a clip, so the screen is written as a video with a path. Whether
             // the file exists does not matter: only unread and changed are checked, not warnings.
             t["settings"]["screen"] = Json{{"mode", "video"}, {"path", "/c.mp4"}, {"end", v}};
         }},
        {"devices", [](Json& t, const Json& v) { t["settings"]["device"] = v["id"]; }},
        {"environments", [](Json& t, const Json& v) { t["settings"]["environment"] = v["id"]; }},
    };
    int written = 0;
    for (const auto& [list, place] : places) {
        ASSERT_TRUE(vocabulary[list].is_array() && !vocabulary[list].empty()) << list;
        for (const Json& value : vocabulary[list]) {
            // The easings' Bézier entry is a pattern to fill in, not a value.
            if (value.is_string() && value.get<std::string>().front() == '{') continue;
            // A new timeline for each value keeps one from hiding another. The orbit key is needed
            // because a timeline without a camera key is refused.
            Json timeline{
                {"v", 1}, {"settings", Json::object()}, {"tracks", {{"orbit", Json::array({test::orbitKey(0)})}}}};
            place(timeline, value);
            const Json answer = test::runTool(write, Json{{"timeline", timeline}})["structuredContent"];
            EXPECT_EQ(answer.value("applied", false), true) << list << " " << value.dump();
            // The member has to be absent altogether: even an empty list would fail here.
            EXPECT_FALSE(answer.contains("unread"))
                << list << " " << value.dump() << ": " << answer.value("unread", Json()).dump();
            EXPECT_FALSE(answer.contains("changed"))
                << list << " " << value.dump() << ": " << answer.value("changed", Json()).dump();
            ++written;
        }
    }
    // Guards against the loop passing because it skipped most values or the lists had shrunk.
    EXPECT_GT(written, 40);
}

TEST(ShowcasePropsUnread, ReportsWhatTheCatalogAndTheFormatDoNotKnow) {
    const ShowcaseAssetCatalog catalog = test::FakeShowcase().assets;
    const Json podiums = showcasePropsVocabulary(catalog)["podiums"];
    ASSERT_FALSE(podiums.empty());
    // A real podium from the catalog, so that the last case stays valid when the catalog changes.
    const std::string podium = podiums.front();
    struct Case {
        Json props;
        std::vector<std::string> unread;
    };
    // A value of the wrong type is "not understood", while a well-formed but unknown one is quoted
    // in the message. A count of 20 is reported as held to 0..12, and the last case uses 12 to
    // show that the upper bound itself passes without a report.
    const std::vector<Case> cases = {
        {Json("x"), {"settings.props (not understood)"}},
        {Json::parse(R"({"families": ["clouds"], "count": 20})"),
         {"settings.props.families: \"clouds\" is not a family", "settings.props.count: 20 held to 0..12"}},
        {Json::parse(R"({"sparkle": 1, "families": "rocks", "colour": "rainbow", "assets": ["prop_nope"]})"),
         {"settings.props.sparkle", "settings.props.families (not understood)",
          "settings.props.colour: \"rainbow\" is not a colour mode",
          "settings.props.assets: \"prop_nope\" is not a piece"}},
        {Json{{"podium", "prop_nope"}, {"podiumFinish", "gold"}, {"podiumTint", "red"}},
         {"settings.props.podium: \"prop_nope\" is not a podium",
          "settings.props.podiumFinish: \"gold\" is not a finish of the podium",
          "settings.props.podiumTint (not understood)"}},
        {Json{{"families", {"rocks", "nature"}}, {"podium", podium}, {"count", 12}}, {}},
    };
    // The reports must match in order as well as in wording, and valid props must give an empty
    // list.
    for (const auto& c : cases) EXPECT_EQ(showcasePropsUnread(c.props, catalog), c.unread) << c.props.dump();
}

}  // namespace
}  // namespace vd
