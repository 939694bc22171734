// Timeline JSON v1: the default document, every clamp and fallback of the reader, the writer's
// rules for leaving members out, and read-write-read agreement judged by Python's json.
#include "services/showcase/timeline/showcase_timeline.h"
#include "services/showcase/timeline/showcase_unread_members.h"

#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace vd {
namespace {

ShowcaseTimeline read(const char* text) {
    return ShowcaseTimeline::fromJson(Json::parse(text));
}

// Wraps the settings in a whole timeline so that they pass through the same reader as a real
// document. The temporary string outlives the call that uses its c_str, and the settings are
// returned by value.
ShowcaseSettings settingsOf(const std::string& settings) {
    return read(("{\"settings\":" + settings + "}").c_str()).settings;
}

// With object_pairs_hook=list, objects arrive as lists of pairs, which keeps the member order and
// makes the empty tracks object compare equal to []. The type comparison is needed because Python
// holds 6000 == 6000.0 to be true: the duration must be written as an integer and the rotation as
// a real.
TEST(ShowcaseTimelineJson, EmptyObjectWritesTheDefaultSettingsExactly) {
    const std::string written = read("{}").toJson().dump();
    // Python's json parser judges the text: member order, integer vs real and the values.
    const std::string verdict = test::runPython(R"(
import json, sys
doc = json.loads(sys.stdin.read(), object_pairs_hook=list)
want = [("duration", 6000), ("fps", 30), ("aspect", "9:16"), ("device", "phone_island"),
        ("environment", "env_daylight"), ("environmentRotation", 0.0), ("environmentIntensity", 1.0),
        ("camera", "orbit")]
ok = [k for k, _ in doc] == ["v", "settings", "tracks"] and dict(doc)["v"] == 1
settings = dict(doc)["settings"]
ok = ok and settings == want and all(type(v) is type(w) for (_, v), (_, w) in zip(settings, want))
ok = ok and dict(doc)["tracks"] == []
print("ok" if ok else "bad: " + repr(doc))
)",
                                                written);
    EXPECT_EQ(verdict, "ok\n") << written;
    // A document that is no object, or that has another version, gives the default timeline and no
    // error.
    EXPECT_EQ(read("[1,2]"), ShowcaseTimeline{});
    EXPECT_EQ(read("{\"v\":2}"), ShowcaseTimeline{});
}

// Numbers out of range move to the nearest limit, while values of the wrong type or unknown names
// give the default. Thus 40000 becomes 30000, but the string "9000" becomes 6000.
TEST(ShowcaseTimelineJson, SettingsClampAndFallBack) {
    EXPECT_EQ(settingsOf(R"({"duration":999.5})").durationMs, 1000);
    EXPECT_EQ(settingsOf(R"({"duration":40000})").durationMs, 30000);
    EXPECT_EQ(settingsOf(R"({"duration":"9000"})").durationMs, 6000);
    // The limit has to apply before the conversion to an integer, since 1e300 fits no integer
    // type.
    EXPECT_EQ(settingsOf(R"({"duration":1e300})").durationMs, 30000);
    // The frame rate is rounded and then has to be a supported one: 59.6 becomes 60, but 45 falls
    // back to 30 and does not move to a neighbour.
    EXPECT_EQ(settingsOf(R"({"fps":59.6})").fps, 60);
    EXPECT_EQ(settingsOf(R"({"fps":45})").fps, 30);
    EXPECT_EQ(settingsOf(R"({"fps":"60"})").fps, 30);
    // The file's spelling is "16:9"; the enumerator's name is not accepted and gives the default.
    // Names are also case-sensitive, as "Free" shows below.
    EXPECT_EQ(settingsOf(R"({"aspect":"landscape16x9"})").aspect, ShowcaseAspect::portrait9x16);
    EXPECT_EQ(settingsOf(R"({"aspect":"16:9"})").aspect, ShowcaseAspect::landscape16x9);
    EXPECT_EQ(settingsOf(R"({"environmentIntensity":9})").environmentIntensity, 4.0);
    EXPECT_EQ(settingsOf(R"({"envFill":-2})").envFill, 0.0);
    EXPECT_EQ(settingsOf(R"({"keyboardBacklight":1.5})").keyboardBacklight, 1.0);
    EXPECT_EQ(settingsOf(R"({"camera":"Free"})").cameraMode, ShowcaseCameraMode::orbit);
    EXPECT_EQ(settingsOf(R"({"blurMode":"region"})").blurMode, ShowcaseBlurMode::region);
    // A flag needs a JSON boolean; the number 1 does not count as true.
    EXPECT_FALSE(settingsOf(R"({"foldThroughGlass":1})").foldThroughGlass);

    // The old id "laptop" is read as macbook_pro, and its finish is translated along with it:
    // "sand" becomes "silver", while "space" stays. Under the current id "sand" is kept, so the
    // translation must depend on the id as written, before it is replaced.
    const ShowcaseSettings laptop = settingsOf(R"({"device":"laptop","finish":"sand"})");
    EXPECT_EQ(laptop.deviceId, "macbook_pro");
    EXPECT_EQ(laptop.finishId, "silver");
    EXPECT_EQ(settingsOf(R"({"device":"laptop","finish":"space"})").finishId, "space");
    EXPECT_EQ(settingsOf(R"({"device":"macbook_pro","finish":"sand"})").finishId, "sand");

    // A malformed colour falls back to opaque white without discarding the rest of the light. The
    // leading # is optional, and six digits give an opaque colour.
    const ShowcaseSettings lights =
        settingsOf(R"({"light":{"elevation":0,"color":"#12"},"rim":{"cone":200,"color":"00ff00"}})");
    EXPECT_EQ(lights.light->elevationDeg, 5.0);
    EXPECT_EQ(lights.light->color, 0xFFFFFFFFu);
    EXPECT_EQ(lights.rimLight->coneDeg, 80.0);
    EXPECT_EQ(lights.rimLight->color, 0xFF00FF00u);
}

// Values that do not qualify are dropped, not limited: 4294967295 is the largest accepted and one
// more gives nothing. 255.0 and 2.55e2 are whole numbers but JSON reals, so they are refused. Zero
// is a real value here and differs from an absent member.
TEST(ShowcaseTimelineJson, ArgbMembersTakeOnlyIntegersOfThirtyTwoBits) {
    struct Case {
        const char* seed;
        std::optional<uint32_t> expected;
    };
    for (const Case& c : {Case{"4278190335", 0xFF0000FFu}, Case{"0", 0u}, Case{"4294967295", 0xFFFFFFFFu},
                          Case{"4294967296", std::nullopt}, Case{"-1", std::nullopt}, Case{"255.0", std::nullopt},
                          Case{"2.55e2", std::nullopt}, Case{"\"#FF0000\"", std::nullopt}}) {
        EXPECT_EQ(settingsOf(std::string(R"({"seedBackdrop":)") + c.seed + "}").seedBackdrop, c.expected) << c.seed;
    }
}

TEST(ShowcaseTimelineJson, KeysAreRoundedFilteredDeduplicatedAndSorted) {
    // Times are rounded before they are checked against the duration: 2000.4 becomes 2000 and
    // stays, while 2001 is dropped. Keys without a numeric time or an object as value are dropped
    // as well.
    const ShowcaseTimeline t = read(R"({"settings":{"duration":2000},"tracks":{
        "fold":[{"t":-0.4,"v":{"angle":90}},{"t":-0.5,"v":{"angle":10}},{"t":2000.4,"v":{}},{"t":2001,"v":{}}],
        "pose":[],
        "device":[{"t":500,"v":3},{"t":500.2,"v":{"yaw":20}},{"t":500,"v":{"yaw":30}},{"t":100,"v":{"x":1}},
                  {"t":"7","v":{}},{"v":{}},[],{"t":300}],
        "backdrop":[{"t":0,"v":{"color":"#fff"}},{"t":0,"v":{"color":"ff8000"}},{"t":10,"v":{"color":"#+12345"}}],
        "blur":[{"t":0,"v":{"radius":0}}]}})");
    ASSERT_EQ(t.fold.size(), 2u);
    EXPECT_EQ(t.fold[0].tMs, 0);
    EXPECT_EQ(t.fold[0].value.angleDeg(), 90.0);
    EXPECT_EQ(t.fold[1].tMs, 2000);
    // The entry at 500 whose value is 3 is invalid and does not occupy that time. Next comes
    // 500.2, rounded to 500, and it wins over the later 500. The key at 100 is listed after them
    // and sorted to the front.
    ASSERT_EQ(t.device.size(), 2u);
    EXPECT_EQ(t.device[0].tMs, 100);
    EXPECT_EQ(t.device[1].tMs, 500);
    EXPECT_EQ(t.device[1].value.yawDeg, 20.0);  // the first valid key of that millisecond
    // "#fff" is no six-digit colour, so that key goes and leaves time 0 to the next one. "#+12345"
    // has six characters after the #, but a sign that a number parser might accept is not a hex
    // digit.
    ASSERT_EQ(t.backdrop.size(), 1u);
    EXPECT_EQ(t.backdrop[0].value.color, 0xFFFF8000u);
    // The reader keeps the blur numbers as given; the writer writes them clamped.
    EXPECT_EQ(t.blur[0].value.rawRadius, 0.0);
    EXPECT_EQ(t.toJson()["tracks"]["blur"][0]["v"]["radius"].get<double>(), 0.02);
    EXPECT_TRUE(t.orbit.empty());
}

// A bad member falls back by itself and leaves its key in place, unlike a bad time, which removes
// the key.
TEST(ShowcaseTimelineJson, KeyValuesClampAndEasingsFallBackToEase) {
    const ShowcaseTimeline t = read(R"({"tracks":{
        "orbit":[{"t":0,"e":"bezier","v":{"anchor":"deviceScreen","pitch":120,"distance":0,"focal":1000}},
                 {"t":1,"e":{"bezier":[-0.2,0.1,1.2,2]},"v":{"anchor":"icon.grid","yaw":"x"}},
                 {"t":2,"e":{"bezier":[0.1,0.2,0.3]},"v":{}},{"t":3,"e":"hold","v":{}},{"t":4,"v":{}}],
        "icon":[{"t":0,"v":{"slot":"grid","scale":9,"glow":-1,"opacity":3,"offsetX":-2.5}}],
        "lens":[{"t":0,"v":{"fStop":0.5,"focusPoint":[1,2]}},{"t":1,"v":{"focusPoint":[1,2,3]}}],
        "free":[{"t":0,"v":{"position":[1,2,"3"],"target":[4,5,6],"focal":5}}]}})");
    ASSERT_EQ(t.orbit.size(), 5u);
    // Pitch 120 is limited to 89, distance 0 to 0.03 and focal 1000 to 300. The anchor name is not
    // one the reader knows in that spelling, so it becomes deviceCenter; the dotted "icon.grid" in
    // the next key is read.
    EXPECT_EQ(t.orbit[0].value, (ShowcaseOrbitKey{ShowcaseAnchor::deviceCenter, 0, 89, 0, 0.03, 0, 0, 300}));
    EXPECT_EQ(t.orbit[0].easing, ShowcaseEasing::ease());
    // Only the x control values are limited to 0..1, which keeps x from running backwards along
    // the curve; the y value 2 stays, so overshoot survives. A list of three numbers is no curve
    // and gives ease.
    EXPECT_EQ(t.orbit[1].easing, ShowcaseEasing::bezier(0, 0.1, 1, 2));
    EXPECT_EQ(t.orbit[1].value.anchor, ShowcaseAnchor::iconGrid);
    EXPECT_EQ(t.orbit[2].easing, ShowcaseEasing::ease());
    EXPECT_EQ(t.orbit[3].easing, ShowcaseEasing::hold());
    // Scale, glow and opacity are limited to 4, 0 and 1, but the offset of -2.5 is kept as given.
    EXPECT_EQ(t.icon[0].value, (ShowcaseIconKey{ShowcaseIconSlot::grid, 4, -2.5, 0, 0, 1}));
    EXPECT_EQ(t.lens[0].value.fStop, 1.0);
    // A point needs exactly three numbers. Two give no focus point here, and the string in the
    // free camera's position below replaces that whole position with its default, while the target
    // is still read.
    EXPECT_FALSE(t.lens[0].value.focusPoint.has_value());
    EXPECT_EQ(t.lens[1].value.focusPoint, glm::dvec3(1, 2, 3));
    EXPECT_EQ(t.free[0].value.position, glm::dvec3(0, 0, 0.36));
    EXPECT_EQ(t.free[0].value.target, glm::dvec3(4, 5, 6));
    EXPECT_EQ(t.free[0].value.focalMm, 10.0);
}

TEST(ShowcaseTimelineJson, MembersReadAsTheirRowsSay) {
    const ShowcaseSettings s = settingsOf(R"({
        "backdropColor":"#FF0000","backdrop":{"color":"#ff8000"},
        "decoyIcons":["a.png","",7,"b.png","c","d","e","f","g","h","i"],
        "decoyNames":{"a.png":"  Ünïcödé ☃ label that runs long  ","b.png":"   ","zz.png":"Gone","c":5},
        "grade":{},"props":{"count":20,"families":["rocks","moss","shapes"],"seed":2.5,"float":"yes"},
        "screen":{"mode":"video","path":"/v.mov","startMs":-4,"end":"pause"},
        "outerScreen":{"mode":"picture"},"iconPlacement":{"grid":"left","dock":"middle"},
        "backdropGradient":{"type":"solid","color":5},
        "wallpaperFill":{"type":"gradient","gradientType":"radial","stops":[{"color":1,"position":0},
                         {"color":2,"position":1}]}})");
    // Empty and non-string entries are removed before the list is cut to eight, so only "i" is
    // lost. Cutting first would have left six.
    EXPECT_EQ(s.decoyIcons, (std::vector<std::string>{"a.png", "b.png", "c", "d", "e", "f", "g", "h"}));
    // Cut on code points: 24 of them, never inside a multi-byte sequence.
    EXPECT_EQ(s.decoyNames, (ShowcaseDecoyNames{{"a.png", "Ünïcödé ☃ label that run"}}));
    EXPECT_EQ(s.grade, ShowcaseGrade{});
    ASSERT_TRUE(s.props.has_value());
    // The count is limited to 12, the seed 2.5 rounds up to 3, and the unknown family "moss" is
    // skipped without losing the others.
    EXPECT_EQ(s.props->count, 12);
    EXPECT_EQ(s.props->seed, 3);
    EXPECT_FALSE(s.props->floating);
    EXPECT_EQ(s.props->families, (std::set{ShowcasePropFamily::shapes, ShowcasePropFamily::rocks}));
    // A negative start becomes 0 and an unknown end becomes loop, so the video itself is kept. A
    // picture without a path has nothing to show and falls back to the app icon.
    EXPECT_EQ(s.screen, ShowcaseScreenSource(VideoScreen{"/v.mov", 0, ShowcaseClipEnd::loop}));
    EXPECT_EQ(s.outerScreen, ShowcaseScreenSource(AppIconScreen{}));
    // The two sides are read separately, so the unknown "middle" leaves only the dock unset.
    EXPECT_EQ(s.iconPlacement, (ShowcaseIconPlacement{ShowcaseSide::left, std::nullopt}));
    // This member takes only gradients, so a solid fill leaves it absent, whereas wallpaperFill
    // can hold either kind.
    EXPECT_FALSE(s.backdropGradient.has_value());
    ASSERT_TRUE(s.wallpaperFill.has_value());
    EXPECT_TRUE(s.wallpaperFill->isGradient());

    const Json written = s.toJson();
    EXPECT_FALSE(written.contains("grade"));  // neutral
    EXPECT_EQ(written["props"]["count"], 12);
    // The families are held in a set, so they are written in enumerator order and not in the order
    // of the input.
    EXPECT_EQ(written["props"]["families"], Json::parse(R"(["shapes","rocks"])"));
    // Members equal to their defaults are left out, here the start of 0 and the looping end.
    EXPECT_EQ(written["screen"], Json::parse(R"({"mode":"video","path":"/v.mov"})"));
    EXPECT_EQ(written["iconPlacement"], Json::parse(R"({"grid":"left"})"));
}

// Reading and writing normalise the text: hex digits become upper case, and the easing that the
// key left out is written explicitly.
TEST(ShowcaseTimelineJson, BackdropColourWritesBackUpperCase) {
    const ShowcaseTimeline t = read(R"({"tracks":{"backdrop":[{"t":0,"v":{"color":"#ff8000"}}]}})");
    EXPECT_EQ(t.toJson()["tracks"]["backdrop"][0]["v"]["color"], "#FF8000");
    EXPECT_EQ(t.toJson()["tracks"]["backdrop"][0]["e"], "ease");
}

// Props with a count of 0 are left out only when they also have no podium; a podium alone is
// enough to have them written.
TEST(ShowcaseTimelineJson, OffPropsAndNeutralGradeAreNotWritten) {
    ShowcaseSettings s;
    s = s.copyWith({.grade = ShowcaseGrade{}, .props = ShowcaseProps{.count = 0}});
    const Json written = s.toJson();
    EXPECT_FALSE(written.contains("props"));
    EXPECT_FALSE(written.contains("grade"));
    const ShowcaseSettings podium = s.copyWith({.props = ShowcaseProps{.count = 0, .podium = "podium_round"}});
    EXPECT_EQ(podium.toJson()["props"]["podium"], "podium_round");
}

// Builds a timeline meant to survive the reader unchanged, so its values must lie inside the
// limits. Key times stay within the 9000 ms duration, the last lens key exactly on it, and the
// decoy names refer to listed icons. A value outside these rules would make the round trip fail
// although reader and writer agree.
ShowcaseTimeline everyFieldSet() {
    ShowcaseSettings s;
    s = s.copyWith({.durationMs = 9000,
                    .fps = 60,
                    .aspect = ShowcaseAspect::portrait4x5,
                    .deviceId = "phone_duo",
                    .finishId = "graphite",
                    .environmentId = "ph:studio_small",
                    .environmentRotationDeg = -45.5,
                    .environmentIntensity = 1.5,
                    .light = ShowcaseLightSetting{10, 60, 1000, 3, 0xFF102030u},
                    .cameraMode = ShowcaseCameraMode::free,
                    .backdropGradient = GradientFill{GradientType::sweep, {{0xFF000000u, 0}, {0x80FFFFFFu, 1}}, 0.3},
                    .backdropImage = "/pics/back.png",
                    .backdropMode = ShowcaseBackdropMode::environment,
                    .templateId = "steep_hero",
                    .screen = PictureScreen{"/pics/screen.png"},
                    .iconPlacement = ShowcaseIconPlacement{ShowcaseSide::right, ShowcaseSide::left},
                    .decoyStyle = ShowcaseDecoyStyle::dark,
                    .wallpaperFill = FillStyle(SolidFill{0xFF336699u}),
                    .wallpaperImage = "/pics/wall.jpg",
                    .decoyIcons = std::vector<std::string>{"/d/1.png", "/d/2.png"},
                    .decoyNames = ShowcaseDecoyNames{{"/d/2.png", "Two"}, {"/d/1.png", "One"}},
                    .iconImage = "/pics/icon.png",
                    .rimLight = ShowcaseSpotLight{},
                    .fillLight = ShowcaseSpotLight{}.copyWith(-70, 10),
                    .grade = ShowcaseGrade{ShowcaseToneMapper::agx, 0.5, 1.2},
                    .envFill = 0.25,
                    .lookId = "noir_red_rim",
                    .outerScreen = VideoScreen{"/v/clip.mov", 1200, ShowcaseClipEnd::hold},
                    .foldThroughGlass = true,
                    .keyboardBacklight = 0.7,
                    .blurMode = ShowcaseBlurMode::region,
                    .props = ShowcaseProps{{ShowcasePropFamily::nature, ShowcasePropFamily::shapes},
                                           {"prop_split_basalt"},
                                           7,
                                           -42,
                                           true,
                                           ShowcasePropColour::single,
                                           0x80FF0000u,
                                           "preset_a",
                                           "podium_round",
                                           "marble",
                                           0xFF00FF00u}});
    // The alpha byte is not 0xFF, so losing it on the way through JSON would show up as a
    // difference.
    s.seedBackdrop = 0x7FABCDEFu;
    ShowcaseTimeline t{.settings = s};
    t.orbit = {
        {0, {ShowcaseAnchor::iconDock, 10, -20, 5, 0.5, 0.1, -0.2, 35}, ShowcaseEasing::easeInOut()},
        {4500, {ShowcaseAnchor::deviceScreen, 370, 89, 0, 10, 0, 0, 300}, ShowcaseEasing::bezier(0.1, -1, 0.9, 2)}};
    t.free = {{100, {{1, 2, 3}, {0, -0.0, 0.5}, 15, 24}, ShowcaseEasing::hold()}};
    t.lens = {{0, {1.4, -0.05, glm::dvec3(0, 0.01, 0)}, ShowcaseEasing::linear()}, {9000, {22, 0, std::nullopt}}};
    t.device = {{300, {90, -10, 1e-9, 0.001, -0.002, 0.25}, ShowcaseEasing::easeIn()}};
    t.icon = {{0, {ShowcaseIconSlot::grid, 1.25, 0.1, -0.1, 0.8, 0.5}, ShowcaseEasing::easeOut()}};
    t.backdrop = {{0, {0xFFE8E4DCu}}, {8000, {0xFF101010u}}};
    t.fold = {{0, {0}}, {1000, {180}}};
    t.blur = {{0, {0.25, 0.75, 0.5, 0.1, 0.03}}};
    return t;
}

TEST(ShowcaseTimelineJson, WrittenTimelineReadsBackEqualThroughTextAndPython) {
    const ShowcaseTimeline original = everyFieldSet();
    const std::string text = original.toJson().dump();
    const ShowcaseTimeline back = ShowcaseTimeline::fromJson(Json::parse(text));
    EXPECT_EQ(back, original);
    // Equal timelines must also have equal hashes, including after a trip through text.
    EXPECT_EQ(back.hash(), original.hash());
    // An independent parser reads the same document back to the same text.
    const std::string python = test::runPython(
        "import json,sys; print(json.dumps(json.load(sys.stdin), separators=(',',':'), "
        "ensure_ascii=False), end='')",
        text);
    EXPECT_EQ(ShowcaseTimeline::fromJson(Json::parse(python)), original);
    // The seed colour is written as a plain integer with its alpha, while a light's colour is
    // written as # and six digits without alpha. That is why the light above uses an opaque
    // colour.
    EXPECT_EQ(original.toJson()["settings"]["seedBackdrop"], 0x7FABCDEFu);
    EXPECT_EQ(original.toJson()["settings"]["light"]["color"], "#102030");
}

// The input is compared with what reading and writing it gives back. Indices refer to the input
// order, before sorting: orbit[0] lies beyond the 3000 ms duration and orbit[2] repeats time 10,
// so both are listed whole. The key at orbit[1] survives, so only its unknown member is listed.
TEST(ShowcaseTimelineJson, UnreadMembersAreThoseThatDoNotComeBack) {
    const Json input = Json::parse(R"({"v":1,"extra":true,"settings":{"duration":3000,"backdropMode":"studio",
        "colour":"red","grade":{"contrast":1.2,"bloom":1}},
        "tracks":{"orbit":[{"t":5000,"v":{}},{"t":10,"v":{"yaw":1,"spin":2}},{"t":10,"v":{}}],"sparkle":[]}})");
    EXPECT_EQ(
        showcaseUnreadMembers(input),
        (std::vector<std::string>{"extra", "settings.backdropMode", "settings.colour", "settings.grade.bloom",
                                  "tracks.orbit[0]", "tracks.orbit[1].v.spin", "tracks.orbit[2]", "tracks.sparkle"}));
}

}  // namespace
}  // namespace vd
