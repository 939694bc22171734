// Reading catalog rows: which rows are rejected, which sub-objects fall back, and the screen views.
#include "services/showcase/catalog/showcase_catalog_row.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Feeds single rows to the row reader and checks its two levels of strictness. A row with a wrong
// kind, format or scene, or a prop without its required members, gives no entry; a faulty optional
// member is dropped or takes its default, and the row survives. Many tests therefore go straight
// through the optional to one field, which also relies on the row being kept. The closing tests
// cover the view of a single foldable screen and the hash of a hinge.
std::optional<ShowcaseCatalogEntry> row(const char* text, const std::string& id = "row") {
    return showcaseCatalogEntryFromJson(id, Json::parse(text));
}

TEST(ShowcaseCatalogRow, RejectsOnlyByTheRowRules) {
    struct Case {
        const char* json;
        bool kept;
    };
    // Kinds are case-sensitive, and devices, props and backdrops use glb where environments use
    // ktx. An unknown scene text rejects a device but not an environment. A prop needs both family
    // and restsOn, while a backdrop needs neither.
    const Case cases[] = {
        {R"({"kind":"device","format":"glb"})", true},
        {R"({"kind":"Device","format":"glb"})", false},
        {R"({"kind":"device","format":"gltf"})", false},
        {R"({"kind":"device","format":null})", false},
        {R"({"kind":"device","format":"glb","scene":"ios"})", false},
        {R"({"kind":"device","format":"glb","scene":3})", true},
        {R"({"kind":"environment","format":"ktx","scene":"anything"})", true},
        {R"({"kind":"prop","format":"ktx","family":"rocks","restsOn":"floor"})", false},
        {R"({"kind":"prop","format":"glb","family":"rocks"})", false},
        {R"({"kind":"prop","format":"glb","restsOn":"floor"})", false},
        {R"({"kind":"prop","format":"glb","family":"rocks","restsOn":"floor"})", true},
        {R"({"kind":"backdrop","format":"glb","family":"rocks"})", true},
        {R"([1,2])", false},
    };
    for (const Case& c : cases) EXPECT_EQ(row(c.json).has_value(), c.kept) << c.json;

    const auto numericScene = row(R"({"kind":"device","format":"glb","scene":3})");
    // A scene that is not text counts as absent, which is why the number did not reject the row.
    EXPECT_FALSE(numericScene->scene.has_value());
    EXPECT_EQ(row(R"({"kind":"environment","format":"ktx","scene":"anything"})")->scene, "anything");
    const auto backdrop = row(R"({"kind":"backdrop","format":"glb","family":"rocks"})");
    // The family on a backdrop is ignored, not kept.
    EXPECT_FALSE(backdrop->family.has_value());
}

TEST(ShowcaseCatalogRow, TakesDefaultsForMissingMembers) {
    const auto entry = row(R"({"kind":"environment","format":"ktx","intensity":"bright"})", "env_x");
    ASSERT_TRUE(entry);
    // A row without a label falls back to its id.
    EXPECT_EQ(entry->label, "env_x");
    // The text "bright" is no number, so the default stands, just as if the member were missing.
    EXPECT_EQ(entry->intensity, 30000);
    EXPECT_EQ(entry->rotation, 0);
    EXPECT_EQ(entry->backdropGain, 1);
    EXPECT_FALSE(entry->keyLight || entry->screen || entry->bounds || entry->hinge || entry->lidRig);
    EXPECT_EQ(row(R"({"kind":"environment","format":"ktx","intensity":12000})")->intensity, 12000);
}

TEST(ShowcaseCatalogRow, KeepsOnlyWellFormedIdsAndLabels) {
    EXPECT_EQ(row(R"({"kind":"device","format":"glb","elementId":"el_0123456789abcdef"})")->elementId,
              "el_0123456789abcdef");
    // One capital letter, or one character in front of the prefix, is enough to empty the id. The
    // whole text has to match, not just a part of it.
    EXPECT_FALSE(row(R"({"kind":"device","format":"glb","elementId":"el_0123456789aBcdef"})")->elementId);
    EXPECT_FALSE(row(R"({"kind":"device","format":"glb","elementId":"xel_0123456789abcdef"})")->elementId);
    EXPECT_EQ(row(R"({"kind":"environment","format":"ktx","source":"kloppenheim_06"})")->source, "kloppenheim_06");
    // A source containing path characters is dropped, but the environment itself stays.
    EXPECT_FALSE(row(R"({"kind":"environment","format":"ktx","source":"../sky"})")->source);

    // Label maps keep their text values and lose the rest, so "de" disappears.
    const auto entry = row(R"({"kind":"device","format":"glb","labels":{"en":"Phone","de":3},
                "finishLabels":{"black":{"en":"Black"},"white":"White"}})");
    EXPECT_EQ(entry->labels, (ShowcaseLabels{{"en", "Phone"}}));
    EXPECT_EQ(entry->finishLabels.at("black"), (ShowcaseLabels{{"en", "Black"}}));
    // A finish whose labels are not an object still gets an entry, with an empty map.
    EXPECT_TRUE(entry->finishLabels.at("white").empty());
}

TEST(ShowcaseCatalogRow, ReadsFinishSurfaces) {
    // A surface is a colour, two numbers and an optional opacity. The names describe what is being
    // tried, and the black finish mixes good and bad ones to show that each is judged alone.
    const auto entry = row(R"({"kind":"device","format":"glb","finishes":{
        "black":{"Body":["#1A1B1C",0.3,1.0],"Glass":["0a0b0c","x",null],"Short":["#fff"],
                 "Opaque":["#ffffff",0.5,0,1.7],"Half":["#ffffff",0.5,0,0.5],"Texty":["#ffffff",0.5,0,"a"],
                 "Bad":["#zz",0.5,0],"Empty":["",0.5,0],"High":["#12345678",0.5,0]},
        "none":{"Body":["#12"]}}})");
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->finishSurfaces.size(), 2u);
    // Finish ids keep document order, and "none" is listed although none of its surfaces can be
    // read.
    EXPECT_EQ(entry->finishes, (std::vector<std::string>{"black", "none"}));
    const auto& surfaces = entry->finishSurfaces[0].surfaces;
    std::vector<std::string> names;
    for (const auto& [name, surface] : surfaces) names.push_back(name);
    // Short, Bad and Empty are missing; the others stay in document order.
    EXPECT_EQ(names, (std::vector<std::string>{"Body", "Glass", "Opaque", "Half", "Texty", "High"}));
    EXPECT_EQ(surfaces[0].second, (ShowcaseSurface{0xFF1A1B1Cu, 0.3, 1.0}));
    // The leading # may be left out, and the text and the null fall back to 0.5 and 0.
    EXPECT_EQ(surfaces[1].second, (ShowcaseSurface{0xFF0A0B0Cu, 0.5, 0.0}));
    // An opacity above 1 is clamped: 1.7 gives 255.
    EXPECT_EQ(surfaces[2].second.color >> 24, 255u);
    // Rounded, not cut off: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(surfaces[3].second.color >> 24, 128u);
    // An opacity that is not a number leaves the surface opaque.
    EXPECT_EQ(surfaces[4].second.color >> 24, 255u);
    EXPECT_EQ(surfaces[5].second.color, 0xFF345678u);  // bits above 23 are ignored
    EXPECT_TRUE(entry->finishSurfaces[1].surfaces.empty());
}

TEST(ShowcaseCatalogRow, ReadsKeyLightsLeniently) {
    // A direction with two elements drops the light, but not the environment.
    EXPECT_FALSE(row(R"({"kind":"environment","format":"ktx","keyLight":{"direction":[0,-1]}})")->keyLight);
    // An element that is not a number counts as 0 here, so the direction reads as (0, 0, -1).
    const auto light = row(R"({"kind":"environment","format":"ktx","keyLight":{"direction":[0,"up",-1]}})")->keyLight;
    ASSERT_TRUE(light);
    EXPECT_EQ(*light, (ShowcaseKeyLight{{0, 0, -1}, 60000, 6, 0xFFFFFFFFu}));
    const auto full = row(R"({"kind":"environment","format":"ktx",
        "keyLight":{"direction":[1,-2,3],"color":"#FFEEDD","intensity":90000,"softness":2}})")
                          ->keyLight;
    // The direction is kept at its given length, unlike the hinge axis and the screen normal
    // below.
    EXPECT_EQ(*full, (ShowcaseKeyLight{{1, -2, 3}, 90000, 2, 0xFFFFEEDDu}));
}

TEST(ShowcaseCatalogRow, ReadsGeometryOrDropsIt) {
    const auto hinge = [](const char* json) {
        // The hinge is copied out of the temporary row, so the result outlives it.
        return row((std::string(R"({"kind":"device","format":"glb","hinge":)") + json + "}").c_str())->hinge;
    };
    // An axis of length zero has no direction and cannot be normalized, so the hinge is dropped.
    EXPECT_FALSE(hinge(R"({"point":[0,0,0],"axis":[0,0,0]})"));
    // Geometry is stricter than a key light: one text coordinate costs the whole hinge.
    EXPECT_FALSE(hinge(R"({"point":[0,"a",0],"axis":[0,1,0]})"));
    const auto h = hinge(R"({"point":[0,0,0],"axis":[0,2,0],"back":[0,0,-1],"spineRadius":0.003})");
    ASSERT_TRUE(h);
    // Given as (0, 2, 0) and stored with length 1.
    EXPECT_EQ(h->axis, glm::dvec3(0, 1, 0));
    EXPECT_EQ(h->back, glm::dvec3(0, 0, -1));
    EXPECT_EQ(h->spineRadius, 0.003);
    EXPECT_FALSE(h->spineInset);

    const auto lid = [](const char* angles) {
        return row((std::string(R"({"kind":"device","format":"glb","lidRig":{"pivot":[0,0,0],)") + angles + "}}")
                       .c_str())
            ->lidRig;
    };
    // The rest angle has to be above 0 and no larger than the maximum, and the maximum may not
    // pass 180. Equal angles are allowed, as the 180 and 180 case shows.
    EXPECT_FALSE(lid(R"("restAngle":0,"maxAngle":90)"));
    EXPECT_FALSE(lid(R"("restAngle":120,"maxAngle":90)"));
    EXPECT_FALSE(lid(R"("restAngle":90,"maxAngle":181)"));
    EXPECT_TRUE(lid(R"("restAngle":180,"maxAngle":180)"));

    const auto bounded = row(R"({"kind":"backdrop","format":"glb","bounds":{"min":[1,1,1],"max":[0,0,0]},
        "screen":{"width":0.07,"height":0.15,"center":[0,0,0.004],"normal":[0,0,2],"up":[0,3,0]}})");
    // Bounds are taken as written, even with min above max.
    EXPECT_EQ(bounded->bounds, (ShowcaseBounds{{1, 1, 1}, {0, 0, 0}}));
    ASSERT_TRUE(bounded->screen);
    EXPECT_EQ(bounded->screen->normal, glm::dvec3(0, 0, 1));
    // A screen without width is dropped while its row stays.
    EXPECT_FALSE(row(R"({"kind":"backdrop","format":"glb","screen":{"width":0,"height":0.15,"center":[0,0,0],
        "normal":[0,0,1],"up":[0,1,0]}})")
                     ->screen);
}

TEST(ShowcaseCatalogRow, ForScreenShowsOneScreenOfAFoldable) {
    const auto phone = row(R"({"kind":"device","format":"glb","scene":"iphone",
        "screen":{"width":0.07,"height":0.15,"center":[0,0,0.004],"normal":[0,0,1],"up":[0,1,0]}})");
    // A device without a second screen comes back unchanged, even when the outer one is asked for.
    EXPECT_EQ(showcaseEntryForScreen(*phone, true), *phone);

    const auto duo = row(R"({"kind":"device","format":"glb","scene":"duo",
        "screen":{"width":0.06,"height":0.15,"center":[0.03,0,-0.006],"normal":[0,0,-1],"up":[0,1,0]},
        "innerScreen":{"width":0.12,"height":0.15,"center":[0,0,0.003],"normal":[0,0,1],"up":[0,1,0]},
        "hinge":{"point":[0,0,0],"axis":[0,1,0]}})");
    // The outer view looks like a plain phone: it loses the hinge and the inner screen, and its
    // scene gains the suffix "_outer".
    const ShowcaseCatalogEntry outer = showcaseEntryForScreen(*duo, true);
    EXPECT_EQ(outer.scene, "duo_outer");
    EXPECT_EQ(outer.screen, duo->screen);
    EXPECT_FALSE(outer.hinge || outer.innerScreen);
    const ShowcaseCatalogEntry inner = showcaseEntryForScreen(*duo, false);
    EXPECT_EQ(inner.scene, "duo");
    // In the inner view the inner screen takes the place of the main one, so callers can read
    // `screen` in both cases.
    EXPECT_EQ(inner.screen, duo->innerScreen);
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST(ShowcaseHinge, EqualHingesHashAlike) {
    const ShowcaseHinge a{{0, 0, 0.003}, {0, -1, 0}, glm::dvec3(0, 0, -1), 0.0029, 0.0, 0.0029};
    ShowcaseHinge b = a;
    // -0.0 equals 0.0 but has different bits. A hash over the raw bits would differ for equal
    // hinges and break lookups in hashed containers.
    b.point.x = -0.0;
    b.spineInset = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    // An inset that is absent is not the same as an inset of zero.
    b.spineInset.reset();
    EXPECT_NE(a, b);
    EXPECT_NE(a.hash(), b.hash());
}

}  // namespace
}  // namespace vd
