/*
 * Checks the Objects and Podium cards, whose header switches and rows edit one shared props value
 * in the settings. PropsFixture puts both cards on the Scene tab; its tests click the real
 * switches and read the value back as JSON after each click. A click may rebuild the cards, so the
 * switches are looked up again each time. The last test needs no inspector and covers the plain
 * functions for labels, colours and counts.
 */
#include "inspector_fixture.h"

#include "ui/showcase/inspector/showcase_inspector_glyphs.h"
#include "ui/showcase/inspector/showcase_podium_props_rows.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/property/tessaryn_dropdown.h"

#include <gtest/gtest.h>

#include <QTest>

namespace vd {
namespace {

using testing::InspectorFixture;

// The Objects and Podium cards as the Scene tab frames them.
ShowcaseInspectorCardSources sceneWithProps() {
    ShowcaseInspectorCardSources sources;
    sources.sceneCards = [](ShowcaseInspectorBuild& build) {
        return std::vector<ShowcaseTabbedCard>{
            build.card("Objects", inspector_glyphs::shapes, makeShowcasePropsRows(build), ShowcaseInspectorCard::props,
                       std::nullopt, makeShowcasePropsSwitch(build)),
            build.card("Podium", inspector_glyphs::cylinder, makeShowcasePodiumRows(build),
                       ShowcaseInspectorCard::podium, std::nullopt, makeShowcasePodiumSwitch(build))};
    };
    return sources;
}

// The sources must be set before the rebuild and the rebuild must come before the Scene tab is
// shown, so that the switches exist when a test looks for them.
struct PropsFixture : InspectorFixture {
    PropsFixture() {
        inspector->setCardSources(sceneWithProps());
        inspector->rebuildNow();
        show(ShowcaseInspectorTab::scene);
    }
    // Pending events are processed first, so that a rebuild after the last click is finished and
    // the pointer belongs to the current card. It should not be kept across another flip.
    TessarynSwitch* toggle(const QString& key) {
        QCoreApplication::processEvents();
        return inspector->findChild<TessarynSwitch*>(key);
    }
    // A failed ASSERT in a helper returns from the helper and not from the test, so the test goes
    // on and the key in the message tells which switch was absent.
    void flip(const QString& key) {
        TessarynSwitch* widget = toggle(key);
        ASSERT_NE(widget, nullptr) << key.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    nlohmann::json props() { return json()["settings"]["props"]; }
};

// Walks the two switches through their combinations: podium alone, both, objects alone, neither,
// and objects from nothing. The props value must exist as long as one of them is on and become
// null when the last one goes off.
TEST(ShowcasePodiumPropsRowsTest, PodiumAloneHasNoObjectsAndObjectsComeWithAFreshSeed) {
    PropsFixture f;
    f.flip("showcase-podium-switch");
    ASSERT_TRUE(f.props().is_object()) << f.json().dump();
    EXPECT_EQ(f.props()["count"], 0);
    EXPECT_EQ(f.props()["podium"], showcasePodiums(test::shippedShowcaseCatalog()).front().id);
    EXPECT_EQ(f.lastLabel(), "Podium");
    EXPECT_FALSE(f.toggle("showcase-props-switch")->value());

    f.flip("showcase-props-switch");
    EXPECT_EQ(f.props()["count"], 6);
    EXPECT_EQ(f.props()["podium"], showcasePodiums(test::shippedShowcaseCatalog()).front().id);
    f.flip("showcase-podium-switch");
    EXPECT_FALSE(f.props().contains("podium"));
    f.flip("showcase-props-switch");
    EXPECT_TRUE(f.json()["settings"]["props"].is_null()) << "nothing left on";

    // Starting from null, the objects get the default preset and a new seed, which must lie
    // between 1 and 2147483647.
    f.flip("showcase-props-switch");
    EXPECT_EQ(f.props()["preset"], "pastel_shapes");
    const int64_t seed = f.props()["seed"];
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 2147483647);
    EXPECT_EQ(f.lastLabel(), "Objects");
}

TEST(ShowcasePodiumPropsRowsTest, HandEditsMakeThePresetCustomButFloatAndPresetsKeepWhatTheyShould) {
    PropsFixture f;
    f.flip("showcase-props-switch");
    const int64_t seed = f.props()["seed"];
    // Shapes is the only family: switching it off does nothing.
    const size_t steps = f.steps();
    f.flip("showcase-props-family-shapes");
    EXPECT_EQ(f.steps(), steps);
    f.flip("showcase-props-float");
    EXPECT_EQ(f.props()["preset"], "pastel_shapes");
    // Adding a family changes what is scattered, so the preset name is dropped. The float switch
    // above does not have that effect. The new family goes after the existing one.
    f.flip("showcase-props-family-rocks");
    EXPECT_FALSE(f.props().contains("preset"));
    EXPECT_EQ(f.props()["families"], nlohmann::json::array({"shapes", "rocks"}));

    QCoreApplication::processEvents();
    auto* preset = f.inspector->findChild<TessarynDropdown*>("showcase-props-preset");
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->shownOption()->label, QStringLiteral("Custom"));
    EXPECT_EQ(f.props()["seed"], seed) << "hand edits keep the layout's seed";
}

TEST(ShowcasePodiumPropsRowsTest, LabelsAndColoursOfPodiumFinishes) {
    ShowcaseCatalogEntry podium;
    podium.id = "podium_round";
    // Without a label in the catalog the name is made from the id: the underscore becomes a space
    // and the first letter a capital. An English label in the entry takes precedence.
    EXPECT_EQ(showcasePodiumFinishLabel(podium, "warm_oak"), QStringLiteral("Warm oak"));
    podium.finishLabels["warm_oak"]["xx"] = "Eiche";  // another language's label is not used
    EXPECT_EQ(showcasePodiumFinishLabel(podium, "warm_oak"), QStringLiteral("Warm oak"));
    podium.finishLabels["warm_oak"]["en"] = "Oak";
    EXPECT_EQ(showcasePodiumFinishLabel(podium, "warm_oak"), QStringLiteral("Oak"));
    EXPECT_EQ(showcaseFinishLabel("navy", ShowcaseCatalogEntry{}), QStringLiteral("Navy"));
    // An id that is not known as a finish is shown unchanged, without a capital, unlike "navy"
    // above.
    EXPECT_EQ(showcaseFinishLabel("phantom", ShowcaseCatalogEntry{}), QStringLiteral("phantom"));

    ShowcaseProps props;
    // The tint counts just in single-colour mode. Otherwise the podium falls back to a fixed
    // default colour.
    EXPECT_EQ(showcasePodiumColour(podium, props), 0xFFEFEAE2u);
    props.colour = ShowcasePropColour::single;
    props.tint = 0xFF112233u;
    EXPECT_EQ(showcasePodiumColour(podium, props), 0xFF112233u);

    std::vector<ShowcasePropInstance> placed(4);
    placed[0].id = "podium_round";
    props.podium = "podium_round";
    // The podium is among the placed instances but is not an object, so 4 instances with one
    // podium count as 3. Without a podium set, the same list counts as 4.
    EXPECT_EQ(showcasePlacedProps(placed, props), 3);
    props.podium.reset();
    EXPECT_EQ(showcasePlacedProps(placed, props), 4);
}

}  // namespace
}  // namespace vd
