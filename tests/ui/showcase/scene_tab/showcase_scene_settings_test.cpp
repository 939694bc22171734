/*
 * Checks the plain functions behind the Scene tab, with hand-built catalog entries, records and
 * settings and no widgets or providers. An environment id is either a catalog id or "ph:" followed
 * by the asset id of an online one. Names and colours come from the catalog entry if one is
 * passed, else from a matching record, else from a fallback, so an id that matches nothing still
 * gives the tile something to draw. The later tests cover the rules for storing a grade, starting
 * a custom key light and deriving the ambient percentage.
 */
#include "ui/showcase/scene_tab/showcase_scene_settings.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

ShowcasePolyHavenEnvRecord record(std::string assetId, std::string name, std::array<double, 3> keyColor = {1, 1, 1}) {
    ShowcasePolyHavenEnvRecord r;
    r.assetId = std::move(assetId);
    r.name = std::move(name);
    r.keyColor = keyColor;
    return r;
}

TEST(ShowcaseSceneSettingsTest, TheSceneListKeepsAnOnlineEnvironmentThatIsNotPreparedYet) {
    ShowcaseCatalogEntry daylight;
    daylight.id = "env_daylight";
    daylight.kind = ShowcaseAssetKind::environment;
    daylight.label = "Daylight";
    ShowcaseCatalogEntry phone;
    phone.id = "phone_island";
    const std::vector<ShowcaseCatalogEntry> catalog{daylight, phone};
    const std::vector<ShowcasePolyHavenEnvRecord> records{record("studio_small", "Studio Small")};

    const auto waiting = showcaseEnvironmentOptions(catalog, records, "ph:kloppenheim");
    // Three options: the catalog's environment, the prepared record and the current choice. The
    // phone is left out because its kind is not environment.
    ASSERT_EQ(waiting.size(), 3u);
    EXPECT_EQ(waiting[0], (ShowcaseEnvironmentOption{"env_daylight", "Daylight"}));
    EXPECT_EQ(waiting[1], (ShowcaseEnvironmentOption{"ph:studio_small", "Studio Small"}));
    // Without a record there is no proper name, so the id without its "ph:" prefix stands in, at
    // the end of the list.
    EXPECT_EQ(waiting[2], (ShowcaseEnvironmentOption{"ph:kloppenheim", "kloppenheim"}));
    // Once prepared it is listed once, by its name.
    const auto ready = showcaseEnvironmentOptions(catalog, records, "ph:studio_small");
    EXPECT_EQ(ready.size(), 2u);
}

TEST(ShowcaseSceneSettingsTest, TheTileCopesWithAnyEnvironmentId) {
    // The first and last channels are out of range on purpose: 1.2 is clamped to FF, 0.5 gives
    // 127.5 and rounds to 80, -0.1 is clamped to 00. With full alpha that is 0xFFFF8000.
    const std::vector<ShowcasePolyHavenEnvRecord> records{record("dusk", "Dusk", {1.2, 0.5, -0.1})};
    // "ph:" has nothing after the prefix and "p" is shorter than the prefix, so neither yields an
    // asset id. "ph:unknown" does, since the asset id is read from the id alone, without the
    // records.
    const struct {
        std::string id;
        const char* name;
        uint32_t colour;
        std::optional<std::string> asset;
    } cases[] = {
        {"ph:dusk", "Dusk", 0xFFFF8000u, "dusk"}, {"ph:unknown", "unknown", 0xFFE8E2D6u, "unknown"},
        {"ph:", "", 0xFFE8E2D6u, std::nullopt},   {"", "", 0xFFE8E2D6u, std::nullopt},
        {"p", "p", 0xFFE8E2D6u, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showcaseEnvironmentName(std::nullopt, c.id, records).toStdString(), c.name) << c.id;
        EXPECT_EQ(showcaseEnvironmentKeyColor(std::nullopt, c.id, records), c.colour) << c.id;
        EXPECT_EQ(showcaseEnvironmentAssetId(std::nullopt, c.id), c.asset) << c.id;
    }
    // With a catalog entry, its label, key light colour and source win over anything the id could
    // give.
    ShowcaseCatalogEntry studio;
    studio.label = "Studio";
    studio.source = "studio_small";
    studio.keyLight = ShowcaseKeyLight{};
    studio.keyLight->color = 0xFF102030u;
    EXPECT_EQ(showcaseEnvironmentName(studio, "env_studio", records), QStringLiteral("Studio"));
    EXPECT_EQ(showcaseEnvironmentKeyColor(studio, "env_studio", records), 0xFF102030u);
    EXPECT_EQ(showcaseEnvironmentAssetId(studio, "env_studio"), "studio_small");
}

TEST(ShowcaseSceneSettingsTest, ANeutralGradeIsNoGradeButAnyOtherToneMapperIsKept) {
    ShowcaseSettings settings;
    settings.lookId = "golden";
    ShowcaseGrade grade;
    EXPECT_FALSE(showcaseStoreGrade(settings, grade).grade);
    // The look is detached even when the grade turns out neutral and is not stored.
    EXPECT_FALSE(showcaseStoreGrade(settings, grade).lookId);
    // The numbers are still neutral here; the tone mapper alone is enough to keep the grade.
    grade.toneMapper = ShowcaseToneMapper::aces;
    EXPECT_TRUE(showcaseStoreGrade(settings, grade).grade);
}

TEST(ShowcaseSceneSettingsTest, CustomKeyLightStartsFromTheEnvironmentsOrTheFallback) {
    ShowcaseSettings settings;
    const ShowcaseLightSetting fallback = showcaseCustomKeyLight(settings, std::nullopt);
    EXPECT_EQ(fallback.intensity, ShowcaseKeyLight::fallback().intensity);
    ShowcaseCatalogEntry environment;
    environment.keyLight = ShowcaseKeyLight{{0, -1, 0}, 90000, 3, 0xFFFFEEDDu};  // straight down
    const ShowcaseLightSetting fromAbove = showcaseCustomKeyLight(settings, environment);
    // The vector is the way the light travels, so straight down means a source overhead, at 90
    // degrees. The tolerance leaves room for rounding in the angle.
    EXPECT_NEAR(fromAbove.elevationDeg, 90, 1e-9);
    EXPECT_EQ(fromAbove.intensity, 90000);
    EXPECT_EQ(fromAbove.color, 0xFFFFEEDDu);
    // An existing custom light is kept as it is.
    settings.light = ShowcaseLightSetting{12, 34, 5600, 2, 0xFF00FF00u};
    EXPECT_EQ(showcaseCustomKeyLight(settings, environment), *settings.light);
    // Ambient: all of it without a custom light, 40 % beside one, the stored share otherwise.
    EXPECT_EQ(showcaseAmbientPercent(ShowcaseSettings{}), 100);
    EXPECT_EQ(showcaseAmbientPercent(settings), 40);
    settings.envFill = 0.25;
    // The custom light is still set, but a stored share takes precedence over the 40: 0.25 reads
    // as 25.
    EXPECT_EQ(showcaseAmbientPercent(settings), 25);
}

}  // namespace
}  // namespace vd
