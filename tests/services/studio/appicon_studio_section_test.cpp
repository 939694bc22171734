/*
 * Covers the JSON section that saves the app icon studio's settings. appIconStudioMetaJson writes
 * it from a state, appIconStudioMetaFromJson reads it into a meta, and stateFrom turns that meta
 * back into a state so that round trips can be compared. The tests separate two kinds of bad
 * input: unknown names and unusable lists fall back to defaults, while members of the wrong JSON
 * type throw. The brief is the exception and ignores wrong types.
 */
#include "services/studio/appicon_studio_state.h"
#include "services/studio/studio_json_read.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Every member away from its default, a gradient fill and a Showcase with keys: the text must
// read and write back byte for byte.
constexpr const char* kFullSection =
    R"({"platforms":["web","ios"],"emitLegacySizes":true,"maskPreview":"teardrop","hasDarkVariant":true,)"
    R"("activeVariant":"dark","exportScales":[3,1],)"
    R"("badge":{"enabled":true,"text":"NEW","corner":"bottomLeft","colorArgb":4278190335,)"
    R"("textColorArgb":4278255360,"style":"cornerFold","size":1.5},)"
    R"("border":{"enabled":true,"thickness":0.06,"fill":{"type":"gradient","gradientType":"sweep",)"
    R"("stops":[{"color":4294901760,"position":0.0},{"color":4278190335,"position":1.0}],)"
    R"("angle":1.0,"centerX":0.5,"centerY":0.25,"radius":0.5},"shape":"circle","finish":"liquidGlass"},)"
    R"("backdrop":{"kind":"image","fill":{"type":"solid","color":4281545523},"imagePath":"/tmp/wall.png"},)"
    R"("androidThemedIcon":false,"androidPlayStoreIcon":false,"androidFitSafeZone":true,)"
    R"("brief":{"name":"Ledger","category":"finance","vibes":["calm","premium"],"avoid":"red"}})";

// Copies the saved members one by one. A member added to the meta has to be copied here too, or
// the round trips below would compare against its default. The session id is not part of the meta
// and stays at its default.
AppIconStudioState stateFrom(const AppIconStudioMeta& meta) {
    AppIconStudioState state;
    // The section does not store this flag, so it is set by hand to match the states being
    // compared.
    state.active = true;
    state.platforms = meta.platforms;
    state.emitLegacySizes = meta.emitLegacySizes;
    state.maskPreview = meta.maskPreview;
    state.hasDarkVariant = meta.hasDarkVariant;
    state.activeVariant = meta.activeVariant;
    state.exportScales = meta.exportScales;
    state.badge = meta.badge;
    state.border = meta.border;
    state.backdrop = meta.backdrop;
    state.androidThemedIcon = meta.androidThemedIcon;
    state.androidPlayStoreIcon = meta.androidPlayStoreIcon;
    state.androidFitSafeZone = meta.androidFitSafeZone;
    state.brief = meta.brief;
    state.showcase = meta.showcase;
    return state;
}

TEST(AppIconStudioSection, FullSectionReadsAndWritesBackIdentically) {
    const Json section = Json::parse(kFullSection);
    const AppIconStudioMeta meta = appIconStudioMetaFromJson(section);
    EXPECT_EQ(meta.platforms, (AppIconPlatforms{AppIconPlatform::web, AppIconPlatform::ios}));
    EXPECT_EQ(meta.border.finish, AppIconTileFinish::liquidGlass);
    EXPECT_EQ(meta.backdrop.imagePath, "/tmp/wall.png");
    EXPECT_EQ(meta.brief.vibes().size(), 2u);
    // Comparing text rather than parsed values also fixes the key order, the order of platforms
    // and scales, and the number form, such as 1.0 rather than 1.
    EXPECT_EQ(appIconStudioMetaJson(stateFrom(meta)).dump(), kFullSection);
}

TEST(AppIconStudioSection, StateWithShowcaseRoundTrips) {
    AppIconStudioState state;
    state.active = true;
    state.sessionId = "s1";
    state.brief = AppIconBrief::capped("gore", AppIconCategory::games, "  Rocket Run ",
                                       {AppIconVibe::bold, AppIconVibe::playful});
    state.badge.enabled = true;
    // The solid fill has no image path, so the optional stays empty and has to come back empty.
    state.backdrop = AppIconBackdrop{AppIconBackdropKind::fill, SolidFill{0xFF102030u}, std::nullopt};
    ShowcaseTimeline timeline;
    timeline.orbit.push_back({500, ShowcaseOrbitKey{}, ShowcaseEasing::linear()});
    ShowcaseSettingsChange change;
    change.durationMs = 8000;
    // One orbit key and a changed duration move the timeline away from its default, so losing
    // either would make the states differ.
    timeline.settings = timeline.settings.copyWith(change);
    state.showcase = timeline;

    const Json written = appIconStudioMetaJson(state);
    // Both members belong to the running session and are left out of the saved section.
    EXPECT_FALSE(written.contains("active"));
    EXPECT_FALSE(written.contains("sessionId"));
    // Through text, as a saved manifest is.
    const AppIconStudioMeta meta = appIconStudioMetaFromJson(Json::parse(written.dump()));
    AppIconStudioState back = stateFrom(meta);
    // The id was not written, so it is restored by hand; without this the comparison would fail on
    // that member alone.
    back.sessionId = "s1";
    EXPECT_EQ(back, state);
    EXPECT_EQ(back.hash(), state.hash());
    EXPECT_EQ(meta.brief.name(), "Rocket Run");
}

TEST(AppIconStudioSection, EmptyObjectGivesEveryDefault) {
    const AppIconStudioMeta meta = appIconStudioMetaFromJson(Json::object());
    // Comparing with a default-constructed meta ties the reader's fallbacks to the member initial
    // values, so changing one default means changing both.
    EXPECT_EQ(meta, AppIconStudioMeta{});
    EXPECT_EQ(meta.platforms, defaultAppIconPlatforms());
    EXPECT_EQ(meta.exportScales, (AppIconExportScales{1, 2, 3}));
    EXPECT_TRUE(meta.androidThemedIcon);
    EXPECT_TRUE(meta.androidPlayStoreIcon);
    // Unlike the other two Android switches, this one is off by default.
    EXPECT_FALSE(meta.androidFitSafeZone);
    EXPECT_TRUE(meta.brief.isEmpty());
    EXPECT_FALSE(meta.showcase.has_value());
    // Null members read as absent ones.
    EXPECT_EQ(appIconStudioMetaFromJson(Json::parse(R"({"platforms":null,"badge":null,"showcase":null})")),
              AppIconStudioMeta{});
}

TEST(AppIconStudioSection, DefaultStateWritesNoBriefAndNoShowcase) {
    const Json written = appIconStudioMetaJson(AppIconStudioState{});
    EXPECT_FALSE(written.contains("brief"));
    EXPECT_FALSE(written.contains("showcase"));
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
    // Order matters here: the JSON type keeps insertion order, and the byte-for-byte test relies
    // on the same sequence.
    EXPECT_EQ(keys, (std::vector<std::string>{"platforms", "emitLegacySizes", "maskPreview", "hasDarkVariant",
                                              "activeVariant", "exportScales", "badge", "border", "backdrop",
                                              "androidThemedIcon", "androidPlayStoreIcon", "androidFitSafeZone"}));
    // Colours are written as unsigned 32-bit decimals: 4293216333 is 0xFFE5484D and 4294967295 is
    // 0xFFFFFFFF. Values this large do not fit a signed 32-bit integer.
    EXPECT_EQ(written["badge"].dump(), R"({"enabled":false,"text":"BETA","corner":"topRight","colorArgb":4293216333,)"
                                       R"("textColorArgb":4294967295,"style":"ribbon","size":1.0})");
    EXPECT_EQ(written["border"].dump(),
              R"({"enabled":false,"thickness":0.04,"fill":{"type":"solid","color":4294967295},)"
              R"("shape":"squircle","finish":"none"})");
    // No imagePath key appears, because an unset path is omitted rather than written as null.
    EXPECT_EQ(written["backdrop"].dump(), R"({"kind":"theme","fill":{"type":"solid","color":4294967295}})");
}

TEST(AppIconStudioSection, ListsAndNamesFallBack) {
    struct Case {
        const char* json;
        AppIconPlatforms platforms;
        AppIconExportScales scales;
    };
    const AppIconPlatforms all = defaultAppIconPlatforms();
    // Unknown names, non-strings and repeats are dropped from platforms, and a list left with
    // nothing becomes the default. Scales are truncated, not rounded: 3, 1.5, 3, 2.9 become 3, 1,
    // 3, 2, and the repeated 3 goes, leaving 3, 1, 2.
    const Case cases[] = {
        {R"({"platforms":["web","ios","web","beos",7]})", {AppIconPlatform::web, AppIconPlatform::ios}, {1, 2, 3}},
        {R"({"platforms":[],"exportScales":[]})", all, {1, 2, 3}},
        {R"({"platforms":["amiga"],"exportScales":[3,1.5,3,2.9]})", all, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const AppIconStudioMeta meta = appIconStudioMetaFromJson(Json::parse(c.json));
        EXPECT_EQ(meta.platforms, c.platforms);
        EXPECT_EQ(meta.exportScales, c.scales);
    }
    const AppIconStudioMeta meta = appIconStudioMetaFromJson(
        Json::parse(R"({"maskPreview":"hexagon","activeVariant":"sepia","badge":{"corner":"middle","style":"x"},)"
                    R"("border":{"shape":"star","finish":"chrome"},"backdrop":{"kind":"image"}})"));
    EXPECT_EQ(meta.maskPreview, AppIconMaskKind::squircle);
    EXPECT_EQ(meta.activeVariant, AppIconVariant::light);
    // Both names in the badge are unknown, so each falls back by itself and the result equals an
    // untouched badge.
    EXPECT_EQ(meta.badge, AppIconBadge{});
    EXPECT_EQ(meta.border, AppIconBorder{});
    // An image backdrop without a picture has nothing to show.
    EXPECT_EQ(meta.backdrop.kind, AppIconBackdropKind::theme);
}

TEST(AppIconStudioSection, WrongTypesFail) {
    // Each text is valid JSON with one member of an unusable type or value. A string among the
    // scales throws, although a number among the platforms is merely skipped, and a negative
    // colour is refused even though it is an integer.
    const char* cases[] = {
        R"({"platforms":"ios"})",         R"({"exportScales":{"a":1}})",
        R"({"exportScales":[1,"2"]})",    R"({"maskPreview":3})",
        R"({"activeVariant":true})",      R"({"emitLegacySizes":"yes"})",
        R"({"androidFitSafeZone":1})",    R"({"badge":[]})",
        R"({"border":"white"})",          R"({"backdrop":5})",
        R"({"badge":{"text":7}})",        R"({"badge":{"colorArgb":"#FF0000"}})",
        R"({"badge":{"colorArgb":-1}})",  R"({"backdrop":{"imagePath":false}})",
        R"({"border":{"enabled":"no"}})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Parsing happens inside the expectation, but a syntax error would throw a different type
        // and fail the test, so a mistyped case cannot pass by accident.
        EXPECT_THROW(appIconStudioMetaFromJson(Json::parse(text)), StudioTypeError);
    }
    // The types are all right here, but the gradient lacks its other members, so the failure is
    // expected as std::invalid_argument.
    EXPECT_THROW(appIconStudioMetaFromJson(Json::parse(R"({"backdrop":{"fill":{"type":"gradient"}}})")),
                 std::invalid_argument);
    // The brief reader ignores what it cannot use instead.
    EXPECT_NO_THROW(appIconStudioMetaFromJson(Json::parse(R"({"brief":{"name":5,"vibes":"calm"}})")));
}

}  // namespace
}  // namespace vd
