// Templates, starter and looks: the library's order and device filters, every template through
// the codec, applying and appending, seeding colours, and looks with their match test.
#include "services/showcase/library/showcase_look.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/library/showcase_template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace vd {
namespace {

TEST(ShowcaseTemplates, LibraryOrderDevicesAndCodec) {
    const std::vector<ShowcaseTemplate>& library = showcaseTemplateLibrary();
    ASSERT_EQ(library.size(), 37u);
    EXPECT_EQ(library[0].id, "dock_push_in");
    EXPECT_EQ(library[1].id, "steep_hero");
    EXPECT_EQ(library[2].id, "macbook_desk_orbit");
    EXPECT_EQ(library[36].id, "screen_low_hero");
    std::set<std::string> ids;
    // Timeline hashes are collected next to the ids, so a template copied under a new id but with
    // unchanged motion would leave this set one short.
    std::set<size_t> motions;
    for (const ShowcaseTemplate& templ : library) {
        ids.insert(templ.id);
        motions.insert(templ.timeline.hash());
        // Every template reads back as itself through timeline JSON v1 text.
        const ShowcaseTimeline back = ShowcaseTimeline::fromJson(Json::parse(templ.timeline.toJson().dump()));
        EXPECT_EQ(back, templ.timeline) << templ.id;
        EXPECT_FALSE(templ.timeline.orbit.empty()) << templ.id;
    }
    EXPECT_EQ(ids.size(), 37u);
    EXPECT_EQ(motions.size(), 37u);  // each template moves differently

    // Counts what the device filter lets through. The final false turns off the screen-first
    // order, which the next check turns on.
    const auto count = [&](const char* device, bool foldable) {
        return showcaseTemplatesFor(library, device, foldable, false).size();
    };
    EXPECT_EQ(count("macbook_pro", false), 9u);
    EXPECT_EQ(count("phone_punch", false), 27u);
    EXPECT_EQ(count("phone_duo", true), 27u);
    EXPECT_EQ(count("phone_island", false), 26u);
    // With the flag set, screen templates move to the front: dock_push_in, first in the library,
    // is now at index 12 behind twelve others.
    const std::vector<const ShowcaseTemplate*> screenFirst = showcaseTemplatesFor(library, "phone_island", false, true);
    EXPECT_EQ(screenFirst.front()->id, "screen_orbit");
    EXPECT_EQ(screenFirst[12]->id, "dock_push_in");
    // An unknown id gives a null pointer. The other tests dereference the result directly and so
    // depend on their ids staying in the library.
    EXPECT_EQ(showcaseTemplateById("nope"), nullptr);
    EXPECT_EQ(showcaseTemplatePreviewAsset("float"), "assets/appicon_showcase/templates/float.jpg");
    EXPECT_EQ(showcaseTemplateById("unfold_reveal")->toJson()["foldable"], true);
}

TEST(ShowcaseTemplates, ApplyingScalesReplacesAndAppends) {
    const ShowcaseTemplate& push = *showcaseTemplateById("dock_push_in");
    ShowcaseTimeline current;
    current.settings = current.settings.copyWith({.durationMs = 8000, .aspect = ShowcaseAspect::square});
    // This key at 7000 would lie beyond the 6500 ms that the template brings, so the result shows
    // what happens to a backdrop when the length shrinks.
    current.backdrop = {{7000, {0xFF112233u}}};
    const ShowcaseTimeline replaced = showcaseApplyTemplate(current, push, {}, 2.0);
    // Length and template id come from the template, while the aspect stays the user's square.
    EXPECT_EQ(replaced.settings.durationMs, 6500);
    EXPECT_EQ(replaced.settings.templateId, "dock_push_in");
    EXPECT_EQ(replaced.settings.aspect, ShowcaseAspect::square);
    EXPECT_NEAR(replaced.orbit[0].value.distanceM, 0.64, 1e-12);
    EXPECT_NEAR(replaced.orbit[1].value.distanceM, 0.11, 1e-12);
    // The backdrop survives as a single key, brought to time 0.
    ASSERT_EQ(replaced.backdrop.size(), 1u);
    EXPECT_EQ(replaced.backdrop[0].tMs, 0);
    EXPECT_TRUE(replaced.device.empty());

    // Works on a copy, since push refers to the library's own entry.
    ShowcaseTemplate mid = push;
    mid.timeline.orbit[0].value.distanceM = 0.21;
    // The scale is not a plain factor on distance: at scale 2 a distance of 0.21 becomes 0.315,
    // which is 1.5 times as far.
    EXPECT_NEAR(showcaseApplyTemplate(current, mid, {}, 2.0).orbit[0].value.distanceM, 0.315, 1e-12);

    ShowcaseTimeline six;
    six.orbit = {{6000, {}}};
    // The last argument appends. Template times shift by the current length, so the result is 6000
    // + 6500 = 12500 long and its last key moves there too.
    const ShowcaseTimeline appended = showcaseApplyTemplate(six, push, {}, 1.0, true);
    EXPECT_EQ(appended.settings.durationMs, 12500);
    // The joined timeline is no longer one template's motion, so it carries no template id.
    EXPECT_EQ(appended.settings.templateId, std::nullopt);
    ASSERT_EQ(appended.orbit.size(), 3u);  // the template's first key yields to the key at 6000
    EXPECT_EQ(appended.orbit[0].value, ShowcaseOrbitKey{});
    EXPECT_EQ(appended.orbit.back().tMs, 12500);

    ShowcaseTimeline longOne;
    longOne.settings = longOne.settings.copyWith({.durationMs = 25000});
    // The sum would exceed the 30000 ms maximum, so the length stops there and no orbit key may
    // lie beyond it.
    const ShowcaseTimeline clipped =
        showcaseApplyTemplate(longOne, *showcaseTemplateById("grid_reveal"), {}, 1.0, true);
    EXPECT_EQ(clipped.settings.durationMs, 30000);
    EXPECT_EQ(clipped.orbit.back().tMs, 30000);
    EXPECT_TRUE(showcaseCanAppendTemplate(longOne));
    // At the maximum there is no room left, so appending is refused; at 25000 it is still allowed,
    // even though the result gets cut.
    EXPECT_FALSE(showcaseCanAppendTemplate(clipped));
}

TEST(ShowcaseStarter, PhoneAndLaptopStarters) {
    const ShowcaseTimeline phone = showcaseStarterTimeline(0xFF3366CCu, "phone_island", {}, 1.0);
    EXPECT_EQ(phone.settings.durationMs, 6500);
    EXPECT_EQ(phone.settings.cameraMode, ShowcaseCameraMode::orbit);
    EXPECT_EQ(phone.settings.templateId, "dock_push_in");
    EXPECT_EQ(phone.settings.aspect, ShowcaseAspect::landscape16x9);
    EXPECT_EQ(phone.settings.blurMode, ShowcaseBlurMode::region);
    ASSERT_EQ(phone.backdrop.size(), 1u);
    EXPECT_EQ(phone.backdrop[0].tMs, 0);
    // The seed colour is kept in the settings as well as in the key, so a later check can tell an
    // untouched backdrop from an edited one.
    EXPECT_EQ(phone.backdrop[0].value.color, *phone.settings.seedBackdrop);
    // The default rest pose needs no key on the device track; the laptop below, with a pose of its
    // own, gets one.
    EXPECT_TRUE(phone.device.empty());
    EXPECT_TRUE(showcaseBackdropIsSeed(phone));
    const Json written = phone.toJson();
    EXPECT_EQ(written["settings"]["template"], "dock_push_in");
    EXPECT_EQ(written["settings"]["blurMode"], "region");

    ShowcaseCatalogEntry laptop;
    laptop.id = "macbook_pro";
    laptop.scene = "mac";
    laptop.bounds = ShowcaseBounds{{-0.15, -0.01, -0.2}, {0.15, 0.2, 0.1}};
    const ShowcasePoseKey rest = showcaseRestPose(&laptop, -0.2);
    // The pose puts the lowest point of the bounds on the floor: -0.2 - (-0.01) = -0.19.
    EXPECT_NEAR(rest.y, -0.19, 1e-12);
    // Without a catalog entry there are no bounds to measure, so the default pose comes back.
    EXPECT_EQ(showcaseRestPose(nullptr, -0.2), ShowcasePoseKey{});
    const ShowcaseTimeline mac = showcaseStarterTimeline(0xFF3366CCu, "macbook_pro", rest, 1.0);
    EXPECT_EQ(mac.settings.durationMs, 7500);
    EXPECT_EQ(mac.settings.templateId, "macbook_desk_orbit");
    ASSERT_EQ(mac.device.size(), 1u);
    EXPECT_EQ(mac.device[0].value, rest);

    ShowcaseTimeline edited = phone;
    // The seed key itself is unchanged, but a second backdrop key is enough for the backdrop to
    // count as edited.
    edited.backdrop.push_back({1000, {0xFF000000u}});
    EXPECT_FALSE(showcaseBackdropIsSeed(edited));
}

TEST(ShowcaseStarter, SeedColoursFromPictures) {
    // Expands runs of one colour into RGBA bytes. The colours are written as ARGB, so alpha moves
    // from the front to the end: 0xFF3366CC becomes 33 66 CC FF.
    const auto pixels = [](std::initializer_list<std::pair<uint32_t, int>> runs) {
        std::vector<uint8_t> rgba;
        for (const auto& [argb, count] : runs) {
            for (int i = 0; i < count; ++i) {
                rgba.insert(rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
            }
        }
        return rgba;
    };
    // No pixel here can supply a colour: grey and white have no saturation and the red is fully
    // transparent. The result is the fixed fallback.
    EXPECT_EQ(showcaseBackdropFromIcon(pixels({{0xFF808080u, 10}, {0xFFFFFFFFu, 5}, {0x00FF0000u, 9}})), 0xFFE8E4DCu);
    EXPECT_EQ(showcaseBackdropFromIcon(pixels({{0xFFE8E4DCu, 4}})), 0xFFE8E4DCu);
    // Half saturated red, half pale pink: the saturation weighs, so red wins.
    EXPECT_EQ(showcaseBackdropFromIcon(pixels({{0xFFD01010u, 10}, {0xFFFFC0C8u, 10}})), 0xFFD01010u);
    // The screen variant has no fallback. Grey alone gives an empty result, and the caller has to
    // handle that.
    EXPECT_FALSE(showcaseBackdropFromScreen(pixels({{0xFF808080u, 4}})).has_value());
    const std::optional<GradientFill> gradient = showcaseBackdropFromScreen(pixels({{0xFF3366CCu, 4}}));
    ASSERT_TRUE(gradient.has_value());
    EXPECT_EQ(gradient->stops[0].color, 0xFF3366CCu);
    // The second stop is the first with each channel at 55 %: 51, 102 and 204 become 28, 56 and
    // 112.
    EXPECT_EQ(gradient->stops[1].color, 0xFF1C3870u);
}

TEST(ShowcaseLooks, ApplyMatchAndTheRimBeyondTheReader) {
    ASSERT_EQ(showcaseLooks().size(), 6u);
    const ShowcaseLook& noir = *showcaseLookById("noir_red_rim");
    const ShowcaseSettings styled = showcaseApplyLook(ShowcaseSettings{}, noir);
    EXPECT_TRUE(showcaseMatchesLook(styled, noir));
    EXPECT_EQ(styled.lookId, "noir_red_rim");
    // Neutral is applied on top of a styled result to show that a look replaces the previous one.
    // Values it does not set are cleared, not left over.
    const ShowcaseSettings neutral = showcaseApplyLook(styled, *showcaseLookById("neutral"));
    EXPECT_FALSE(neutral.light || neutral.rimLight || neutral.fillLight || neutral.grade || neutral.envFill);
    EXPECT_TRUE(showcaseMatchesLook(neutral, *showcaseLookById("neutral")));
    ShowcaseSettings nudged = styled;
    // A single degree on one light is enough to break the match.
    nudged.light->yawDeg += 1;
    EXPECT_FALSE(showcaseMatchesLook(nudged, noir));
    // A save and reopen clamps the rim to the reader's 2 000 000: the look no longer matches.
    const ShowcaseSettings reopened = ShowcaseSettings::fromJson(Json::parse(styled.toJson().dump()));
    EXPECT_EQ(reopened.rimLight->intensity, 2000000);
    EXPECT_FALSE(showcaseMatchesLook(reopened, noir));
    // The id only records which look was applied last. It survives the changed value, so the match
    // test must compare the settings themselves.
    EXPECT_EQ(reopened.lookId, "noir_red_rim");

    // The hash sign is optional and letter case does not matter, but there must be exactly six
    // digits; the alpha is then set to FF. Three or seven digits give no colour.
    EXPECT_EQ(showcaseColourOf(Json("#ff8000")), 0xFFFF8000u);
    EXPECT_EQ(showcaseColourOf(Json("FF8000")), 0xFFFF8000u);
    EXPECT_EQ(showcaseColourOf(Json("#fff")), std::nullopt);
    EXPECT_EQ(showcaseColourOf(Json("#FF80001")), std::nullopt);
    // The midpoint is 1 - 0.7 * amount, so 0.5 gives 0.65. The amount is first clamped to 0 to 1:
    // -1 counts as 0 and gives 1, while 2 counts as 1 and gives 0.3.
    EXPECT_DOUBLE_EQ(showcaseVignetteMidPoint(0.5), 0.65);
    EXPECT_EQ(showcaseVignetteMidPoint(-1), 1);
    EXPECT_DOUBLE_EQ(showcaseVignetteMidPoint(2), 0.3);
}

}  // namespace
}  // namespace vd
