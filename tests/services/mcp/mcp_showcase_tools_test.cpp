/*
 * Runs the showcase MCP tools against a FakeShowcase and checks both their answers and what they
 * leave behind. A tool gets a source lambda that returns the shared fake, so a test can change the
 * fake's showcase, ready or appIcon between two calls and the next call sees it. Arguments go in
 * through test::runTool, and the answer is read from structuredContent. The fake's done list of
 * recorded steps and its seeded count then show whether a call committed one step, none, or a
 * starter outside the history. The look rules are tested directly on showcaseResolveLook, without
 * a tool.
 */
#include "mcp_fake_showcase.h"

#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"
#include "services/mcp/tools/mcp_showcase_render_tool.h"
#include "services/mcp/tools/mcp_showcase_tools.h"
#include "services/mcp/tools/mcp_vireldeck_tools.h"
#include "services/showcase/library/showcase_template.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>

namespace vd {
namespace {

using test::FakeShowcase;

// An agent told to call a tool that does not exist is stuck: every name in a tool's description
// or in the "not an icon" answer that reads like a tool (a verb, an underscore) is one.
TEST(McpToolTexts, NameOnlyToolsThatExist) {
    // No tool is run in this test: the fake and the source are there only so that the tools can be
    // built and their descriptions read.
    auto fake = std::make_shared<FakeShowcase>();
    const McpShowcaseSource source = [fake] { return fake; };
    std::vector<std::string> texts{mcpNotAppIconResult()["structuredContent"]["message"].get<std::string>()};
    for (const McpTool& tool : mcpProjectTools({})) texts.push_back(tool.description);
    for (const McpTool& tool :
         {mcpSetShowcaseTimelineTool(source), mcpListShowcaseTemplatesTool(source), mcpGetShowcaseTool(source),
          mcpApplyShowcaseTemplateTool(source), mcpRenderShowcaseTool(source, {})})
        texts.push_back(tool.description);
    const std::vector<std::string>& tools = vireldeckMcpToolNames();
    // A match starts at a word boundary with one of the verbs, and the greedy tail takes the rest
    // of the name. "list_showcase_templates" is therefore matched whole, while "reset_view" is not
    // matched at "set_". A tool whose name starts with another verb goes unchecked until that verb
    // is added here.
    const std::regex named(R"(\b(?:new|open|save|get|list|apply|set|render|export|make|create)_[a-z_]+\b)");
    int names = 0;
    // The regex iterators point into text, so the loop must take each string by reference from
    // texts and must not change texts while matching.
    for (const std::string& text : texts)
        for (auto match = std::sregex_iterator(text.begin(), text.end(), named); match != std::sregex_iterator();
             ++match, ++names)
            EXPECT_NE(std::find(tools.begin(), tools.end(), match->str()), tools.end())
                << match->str() << " in: " << text;
    // Without a minimum count the test would also pass if the pattern matched nothing.
    EXPECT_GT(names, 3) << "the texts point agents at other tools";
}

TEST(SetShowcaseTimeline, ReportsWhatTheDecoderDroppedAndCommitsOneStep) {
    auto fake = std::make_shared<FakeShowcase>();
    const McpTool tool = mcpSetShowcaseTimelineTool([fake] { return fake; });
    McpProjectToolDependencies deps;
    // Undo goes through the same fake that the timeline tool writes to, so both work on one
    // history.
    deps.step = [fake](bool undo) { return fake->step(undo); };
    const auto projectTools = mcpProjectTools(deps);
    // Undo is picked by position: a tool inserted before it in mcpProjectTools makes this index
    // name another tool. It is a reference into projectTools, which therefore has to stay alive
    // for the whole test.
    const McpTool& undo = projectTools[4];

    // The input mixes three kinds of setting: values that are kept (blurMode, backdropMode,
    // screen), names the format does not know (extra, mood, sparkle, wobble), and known names with
    // a value of the wrong kind (finish, exposure). The last kind is reported with "(not
    // understood)".
    Json timeline = Json::parse(R"({"v": 1, "extra": 1, "settings": {"blurMode": "focus", "backdropMode": "studio",
        "mood": "happy", "finish": 7, "screen": {"mode": "appIcon"}, "grade": {"exposure": "bright", "sparkle": 1}},
        "tracks": {"orbit": [], "wobble": []}})");
    // All three keys sit at time 0, so one survives and the answer counts 2 of 3 as dropped. The
    // unknown "spin" is in two of the keys but is reported once, under the track and not per key.
    timeline["tracks"]["orbit"] =
        Json::array({test::orbitKey(0, {{"yaw", 10}, {"spin", 1}}), test::orbitKey(0, {{"spin", 2}}), test::orbitKey(0)});
    const Json first = test::runTool(tool, Json{{"timeline", timeline}});
    ASSERT_FALSE(first.value("isError", false)) << first.dump();
    const Json& answer = first["structuredContent"];
    EXPECT_EQ(answer["applied"], true);
    // Arrays compare in order, so this fixes the sequence of the report as well as its content.
    // The raw string needs its own delimiter j because the text contains a closing bracket
    // followed by a quote, which would end a plain raw string.
    EXPECT_EQ(answer["unread"], Json::parse(R"j(["extra", "settings.mood", "settings.finish (not understood)",
                  "settings.grade.exposure (not understood)", "settings.grade.sparkle", "tracks.orbit: 2 of 3 keys dropped (time outside 0..duration, a repeated time, or an unreadable value)",
                  "tracks.orbit[].v.spin", "tracks.wobble"])j"));
    EXPECT_EQ(answer["timeline"]["tracks"]["orbit"].size(), 1u);
    // ASSERT rather than EXPECT, since the next line indexes into done.
    ASSERT_EQ(fake->done.size(), 1u);
    // The first half of a recorded step is empty here because the document had no showcase before
    // the write.
    EXPECT_EQ(fake->done[0].first, std::nullopt);

    // The same timeline again records no step; a different one records one that undo takes back.
    (void)test::runTool(tool, Json{{"timeline", timeline}});
    EXPECT_EQ(fake->done.size(), 1u);
    const ShowcaseTimeline before = *fake->showcase;
    // Only the duration changes, which is enough to make it a different timeline. The surviving
    // key at 0 stays inside the new range.
    timeline["settings"]["duration"] = 9000;
    EXPECT_EQ(test::runTool(tool, Json{{"timeline", timeline}})["structuredContent"]["durationMs"], 9000);
    EXPECT_EQ(fake->done.size(), 2u);
    EXPECT_EQ(test::runTool(undo, Json::object())["structuredContent"]["undone"], true);
    // An optional compared with a plain value is equal only if it holds one, so this also proves
    // that the showcase is still there after one undo.
    EXPECT_EQ(fake->showcase, before);
    (void)test::runTool(undo, Json::object());
    EXPECT_EQ(fake->showcase, std::nullopt);
    // Both steps are taken back by now. Undo on an exhausted history answers false instead of
    // failing.
    EXPECT_EQ(test::runTool(undo, Json::object())["structuredContent"]["undone"], false);
}

// A screen whose picture or video is not there shows the App icon home screen: the answer says
// so in the window's words, for each screen the device shows, and says nothing of a file that is.
TEST(SetShowcaseTimeline, WarnsOfEachShownScreenWhoseFileIsNotThere) {
    auto fake = std::make_shared<FakeShowcase>();
    const McpTool tool = mcpSetShowcaseTimelineTool([fake] { return fake; });
    // The folder and its contents are deleted when this object goes out of scope, so it must
    // outlive every case that uses the present file.
    QTemporaryDir folder;
    const std::string present = folder.filePath("here.png").toStdString();
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The file has no picture in it, so the case without a warning rests on the
    // file being there and not on its content.
    QFile(QString::fromStdString(present)).open(QIODevice::WriteOnly);
    const std::string gone = folder.filePath("gone clip.mp4").toStdString();
    const Json video{{"mode", "video"}, {"path", gone}};
    const Json picture{{"mode", "picture"}, {"path", present}};
    // The warning gives the file name alone, without its folder. The "a/b/gone.png" case below
    // checks the same for a deeper path.
    const std::string goneWords = "gone clip.mp4 could not be found. The App icon screen is shown instead.";
    // A null outerScreen means that the setting is left out of the timeline. The warnings are
    // listed in the order expected, the main screen before the outer one.
    struct Case {
        const char* device;
        Json screen, outerScreen;
        std::vector<std::string> warnings;
    };
    // When both screens of phone_duo name the same missing file, one warning is expected, not two.
    // Two different missing files give two.
    const std::vector<Case> cases = {
        {"phone_island", video, nullptr, {goneWords}},
        {"phone_island", picture, nullptr, {}},
        // A phone has no cover screen to show it on.
        {"phone_island", picture, video, {}},
        {"phone_duo", picture, video, {goneWords}},
        {"phone_duo", video, video, {goneWords}},
        {"phone_duo",
         Json{{"mode", "picture"}, {"path", folder.filePath("a/b/gone.png").toStdString()}},
         video,
         {"gone.png could not be found. The App icon screen is shown instead.", goneWords}},
    };
    for (const Case& c : cases) {
        Json settings{{"device", c.device}, {"screen", c.screen}};
        if (!c.outerScreen.is_null()) settings["outerScreen"] = c.outerScreen;
        const Json timeline{
            {"v", 1}, {"settings", settings}, {"tracks", {{"orbit", Json::array({test::orbitKey(0)})}}}};
        const Json answer = test::runTool(tool, Json{{"timeline", timeline}})["structuredContent"];
        // A missing file is only a warning: the timeline must still be applied.
        EXPECT_EQ(answer.value("applied", false), true) << settings.dump();
        // The fallback to an empty array lets an answer without a "warnings" member count as one
        // with no warnings.
        EXPECT_EQ(answer.value("warnings", Json::array()), Json(c.warnings)) << settings.dump();
    }
}

TEST(ListShowcaseTemplates, MarksTheTemplateTheShowcaseWasMadeFrom) {
    auto fake = std::make_shared<FakeShowcase>();
    const McpTool tool = mcpListShowcaseTemplatesTool([fake] { return fake; });
    const Json before = test::runTool(tool, Json::object())["structuredContent"]["templates"];
    ASSERT_FALSE(before.empty());
    // The fake has no showcase yet, so no entry may carry the mark, not even as false.
    for (const auto& entry : before) EXPECT_FALSE(entry.contains("current")) << entry.dump();

    const std::string chosen = before.back()["id"];
    ShowcaseTimeline timeline;
    // The template id in the settings is the only thing set, so the mark has to come from that id
    // and not from comparing tracks.
    timeline.settings.templateId = chosen;
    fake->showcase = timeline;
    int current = 0;
    const Json after = test::runTool(tool, Json::object())["structuredContent"]["templates"];
    for (const auto& entry : after) {
        if (entry.value("current", false)) {
            ++current;
            EXPECT_EQ(entry["id"], chosen);
        }
        EXPECT_GE(entry["durationMs"].get<int>(), 1000);
    }
    // Exactly one entry is marked. The check inside the loop alone would also pass if none were.
    EXPECT_EQ(current, 1);
}

TEST(SetShowcaseTimeline, RefusesWhatCannotBeRenderedAndChangesNothing) {
    auto fake = std::make_shared<FakeShowcase>();
    const McpTool tool = mcpSetShowcaseTimelineTool([fake] { return fake; });
    // Answers the structured code if there is one, else the text of the first content item, so
    // both kinds of refusal can be compared with one call. The fallback is evaluated even when a
    // code exists, so each result passed through here needs a content item with text.
    const auto code = [&tool](Json arguments) {
        const Json result = test::runTool(tool, std::move(arguments));
        return result.value("structuredContent", Json::object())
            .value("code", result["content"][0]["text"].get<std::string>());
    };
    // The only orbit key is at 5000 ms in a 2000 ms video. It falls outside 0..duration and is
    // dropped, which leaves no camera key at all.
    Json late = Json{{"v", 1}, {"settings", {{"duration", 2000}}}, {"tracks", {{"orbit", {test::orbitKey(5000)}}}}};
    EXPECT_EQ(code(Json{{"timeline", late}}), "no_camera");
    // An unknown device refuses the whole write, unlike an unknown setting name, which is merely
    // reported as unread.
    EXPECT_EQ(
        code(Json{{"timeline", Json{{"settings", {{"device", "toaster"}}}, {"tracks", {{"orbit", {test::orbitKey(0)}}}}}}}),
        "unknown_asset");
    EXPECT_EQ(code(Json{{"timeline", "x"}}), "timeline must be an object (timeline JSON v1)");
    // A track holds at most one key a millisecond of the longest video; more is refused before reading.
    Json crowded = Json::array();
    // The <= pushes one key more than the limit: 30001 are allowed (0 to 30000 ms, both ends
    // included), so 30002 are sent. All are at time 0 and would shrink to one key if they were
    // decoded first.
    for (size_t i = 0; i <= kShowcaseMaxTrackKeys; ++i) crowded.push_back(test::orbitKey(0));
    const Json refused = test::runTool(tool, Json{{"timeline", Json{{"tracks", {{"orbit", crowded}}}}}});
    EXPECT_EQ(refused["structuredContent"]["code"], "too_many_keys");
    EXPECT_EQ(refused["structuredContent"]["message"],
              "tracks.orbit holds 30002 keys, more than the 30001 a track may hold (one a millisecond of the longest "
              "video, 30 s)");
    fake->ready = false;
    EXPECT_EQ(code(Json{{"timeline", Json{{"tracks", {{"orbit", {test::orbitKey(0)}}}}}}}), "the editor is not ready");
    // ready is still false here, so the answer also shows that the app icon check comes before the
    // readiness check.
    fake->appIcon = false;
    EXPECT_EQ(code(Json{{"timeline", Json::object()}}), "not_appicon");
    // Covers all the refusals above at once, so a new refusal case belongs before this line.
    EXPECT_TRUE(fake->done.empty());
    EXPECT_EQ(fake->showcase, std::nullopt);
}

TEST(SetShowcaseTimeline, ALookFillsOnlyTheLightingNotWrittenAndUnknownLooksAreReported) {
    // The look is named and no lighting is written, so the rim light must come from the look. The
    // function takes the raw JSON beside the decoded timeline and answers the filled timeline with
    // its unread entries.
    const Json chosen = Json::parse(R"({"v": 1, "settings": {"look": "noir_red_rim"}, "tracks": {}})");
    const auto filled = showcaseResolveLook(chosen, ShowcaseTimeline::fromJson(chosen), std::nullopt);
    EXPECT_TRUE(filled.first.settings.rimLight.has_value());
    EXPECT_EQ(filled.first.settings.lookId, "noir_red_rim");
    EXPECT_TRUE(filled.second.empty());
    // An explicit null counts as written: the look must not fill the rim light back in, and the
    // timeline then no longer carries the look's id.
    const Json withoutRim = Json::parse(R"({"v": 1, "settings": {"look": "noir_red_rim", "rim": null}, "tracks": {}})");
    const auto cleared = showcaseResolveLook(withoutRim, ShowcaseTimeline::fromJson(withoutRim), std::nullopt);
    EXPECT_FALSE(cleared.first.settings.rimLight.has_value());
    EXPECT_EQ(cleared.first.settings.lookId, std::nullopt);

    const Json withLook = Json::parse(R"({"v": 1, "settings": {"look": "no_such_look"}, "tracks": {}})");
    const auto [unknown, unread] = showcaseResolveLook(withLook, ShowcaseTimeline::fromJson(withLook), std::nullopt);
    EXPECT_EQ(unknown.settings.lookId, std::nullopt);
    EXPECT_EQ(unread, std::vector<std::string>{"settings.look (not understood)"});
}

TEST(GetShowcase, AnswersTheTimelineAndTheVocabularyWithoutMakingAShowcase) {
    auto fake = std::make_shared<FakeShowcase>();
    const McpTool tool = mcpGetShowcaseTool([fake] { return fake; });
    const Json empty = test::runTool(tool, Json::object())["structuredContent"];
    EXPECT_TRUE(empty["timeline"].is_null());
    EXPECT_EQ(fake->showcase, std::nullopt);
    // Reading must not create a starter. Applying a template to an empty document does, and raises
    // this count to 1.
    EXPECT_EQ(fake->seeded, 0);

    std::vector<std::string> members;
    for (const auto& [name, ignored] : empty["vocabulary"].items()) members.push_back(name);
    // The comparison includes the order, which is not alphabetical, so it also relies on Json
    // keeping members in the order they were added. A new vocabulary member has to be added here
    // at its place.
    EXPECT_EQ(members, (std::vector<std::string>{"devices",
                                                 "environments",
                                                 "polyHavenEnvironments",
                                                 "aspects",
                                                 "cameraModes",
                                                 "backdropModes",
                                                 "blurModes",
                                                 "screenModes",
                                                 "clipEnds",
                                                 "sides",
                                                 "decoyStyles",
                                                 "maxDecoyIcons",
                                                 "anchors",
                                                 "easings",
                                                 "iconSlots",
                                                 "looks",
                                                 "lookSetting",
                                                 "toneMappers",
                                                 "spotLightFields",
                                                 "gradeFields",
                                                 "gradeRanges",
                                                 "fps",
                                                 "durationMs",
                                                 "props",
                                                 "templates",
                                                 "trackFields",
                                                 "units"}));
    for (const auto& device : empty["vocabulary"]["devices"]) EXPECT_NE(device["id"], "laptop");

    fake->showcase = ShowcaseTimeline{};
    // With a showcase present, the tool answers exactly what its toJson gives.
    EXPECT_EQ(test::runTool(tool, Json::object())["structuredContent"]["timeline"], ShowcaseTimeline{}.toJson());
    fake->appIcon = false;
    EXPECT_EQ(test::runTool(tool, Json::object())["structuredContent"]["code"], "not_appicon");
}

TEST(ApplyShowcaseTemplate, AppliesAsOneStepAndRefusesWithoutChangingAnything) {
    auto fake = std::make_shared<FakeShowcase>();
    const McpTool tool = mcpApplyShowcaseTemplateTool([fake] { return fake; });
    // Not the starter's own move, so applying it changes the starter.
    std::string first;
    // Takes the first template that fits and keeps it, since first is no longer empty after that.
    // The device must be phone_island because that is what the starter made below uses.
    for (const auto& templ : showcaseTemplateLibrary())
        if (first.empty() && templ.id != "dock_push_in" && templ.supportsDevice("phone_island", false))
            first = templ.id;
    const auto codeOf = [](const Json& result) {
        return result.value("structuredContent", Json::object()).value("code", std::string());
    };

    // A missing templateId is looked up like an unknown one and appears as "null" in the message,
    // which also points to the tool that lists the valid ids.
    const Json unknown = test::runTool(tool, Json::object());
    EXPECT_EQ(unknown["structuredContent"]["message"],
              "no showcase template \"null\" - list_showcase_templates lists them");

    // Refused on a document without a Showcase: the starter it would make is not stored.
    fake->showcase.reset();
    ShowcaseTimeline laptop;
    laptop.settings.deviceId = "macbook_pro";
    fake->showcase = laptop;
    EXPECT_EQ(codeOf(test::runTool(tool, Json{{"templateId", first}})), "template_device_mismatch");
    // At 30000 ms the video already has the greatest length, so appending a template of any length
    // goes over it.
    ShowcaseTimeline longest;
    longest.settings.durationMs = 30000;
    fake->showcase = longest;
    EXPECT_EQ(codeOf(test::runTool(tool, Json{{"templateId", first}, {"append", true}})), "too_long");
    EXPECT_TRUE(fake->done.empty());

    // A document without a Showcase gets the starter outside the history, then one step.
    fake->showcase.reset();
    // append is given as the string "true", not as a boolean, and must be read as false: the
    // template replaces the timeline instead of extending it.
    const Json applied = test::runTool(tool, Json{{"templateId", first}, {"append", "true"}});
    ASSERT_FALSE(applied.value("isError", false)) << applied.dump();
    EXPECT_EQ(applied["structuredContent"]["applied"], first);
    EXPECT_EQ(applied["structuredContent"]["append"], false);
    EXPECT_EQ(fake->seeded, 1);
    ASSERT_EQ(fake->done.size(), 1u);
    // The step starts from the starter and not from an empty document, so undoing it would leave
    // the starter in place.
    EXPECT_TRUE(fake->done[0].first.has_value());
    EXPECT_EQ(fake->showcase->settings.templateId, first);
    EXPECT_EQ(fake->showcase->settings.deviceId, "phone_island");

    // The same template again changes nothing and records nothing; appending does.
    (void)test::runTool(tool, Json{{"templateId", first}});
    EXPECT_EQ(fake->done.size(), 1u);
    // Kept before the append, because the call changes the showcase that the next check reads.
    const int64_t length = fake->showcase->settings.durationMs;
    const Json appended = test::runTool(tool, Json{{"templateId", first}, {"append", true}});
    EXPECT_EQ(appended["structuredContent"]["append"], true);
    EXPECT_GT(fake->showcase->settings.durationMs, length);
    EXPECT_EQ(fake->done.size(), 2u);
}

}  // namespace
}  // namespace vd
