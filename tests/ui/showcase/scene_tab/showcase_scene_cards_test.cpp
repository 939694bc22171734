/*
 * Drives the Scene tab's cards inside a real inspector and checks what each edit leaves behind. A
 * test finds a control by its object name, types or clicks as a user would, then reads the stored
 * settings from the studio and the steps from the undo history. The widgets write through the edit
 * scope into that same studio and history, so the two views of one edit can be compared. Looking
 * up a control rebuilds the inspector first, so a test must look it up again after an edit that
 * changes which rows exist.
 */
#include "ui/showcase/scene_tab/showcase_scene_cards.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/shipped_showcase_catalog.h"
#include "ui/showcase/inspector/showcase_advanced_open.h"
#include "ui/showcase/inspector/showcase_inspector.h"
#include "ui/showcase/scene_tab/showcase_environment_tile.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/scrub_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

namespace vd {
namespace {

// The inspector with the Scene tab's cards, under an edit scope, on the shipped catalog.
class SceneCardsTest : public ::testing::Test {
  protected:
    // The initialisers run in the order the members are declared, not in the order written here.
    // The notifiers come out of `providers`, so it has to exist before `studio` and `history` do.
    SceneCardsTest()
        : providers({preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
                     showcaseLatestCatalogProvider.overrideWithValue(
                         std::optional<ShowcaseAssetCatalog>(test::shippedShowcaseCatalog()))}),
          studio(providers.notifier(appIconStudioProvider)),
          edits(studio),
          history(providers.notifier(showcaseHistoryStateProvider)) {
        ShowcaseTimeline showcase;
        // A look is set from the start so that a test can tell edits that detach it (lookId
        // becomes empty) from edits that leave it alone.
        showcase.settings.lookId = "golden_hour";
        studio.setShowcase(showcase);
        providers.notifier(showcaseWorkspaceProvider).open("s");
        // The context holds a plain pointer to `edits`, which therefore has to outlive the scope;
        // as members of the fixture the two are torn down in the right order.
        new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
        ShowcaseInspectorCardSources sources;
        sources.sceneCards = showcaseSceneCards;
        inspector = new ShowcaseInspector(providers, sources);
        (new QVBoxLayout(&host))->addWidget(inspector);
        host.resize(ShowcaseInspector::kWidth, 900);
    }

    const ShowcaseSettings& settings() { return studio.state().showcase->settings; }
    size_t steps() const { return history.undoStack().size(); }
    // Needs at least one recorded step, since back() on an empty stack is undefined. Call it after
    // an edit.
    std::string lastLabel() const { return history.undoStack().back().command->label(); }

    // Rebuilds before searching, so the result matches the settings as the last edit left them and
    // not an older build of the cards. A missing widget is recorded as a failure but does not end
    // the test: null is returned and the caller has to check it.
    template <typename W = QWidget>
    W* find(const QString& name) {
        inspector->rebuildNow();
        W* found = inspector->findChild<W*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    // The object name belongs to the whole row, so the input is searched for inside it. Null when
    // the row or its input is missing.
    ScrubInput* scrub(const QString& name) {
        QWidget* row = find(name);
        return row ? row->findChild<ScrubInput*>() : nullptr;
    }
    // Types a value into a scrub row as the user does: double-click to edit, type, Return.
    void type(const QString& name, const QString& text) {
        ScrubInput* input = scrub(name);
        // ASSERT only works in a function returning void, and a failure leaves just this helper:
        // the calling test carries on after it.
        ASSERT_TRUE(input);
        input->startEditing();
        // setText replaces the whole content, so the old value never mixes with the new one.
        // Nothing is stored until Return is pressed.
        input->editor()->setText(text);
        QTest::keyClick(input->editor(), Qt::Key_Return);
    }
    void toggle(const QString& name) {
        QWidget* control = find(name);
        ASSERT_TRUE(control);
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    }
    // Index 0 is the scene's own light and 1 the custom one. The segments share a single widget,
    // so the click is aimed at the middle of the wanted segment's rectangle instead of at a child
    // of its own.
    void chooseSource(int index) {
        auto* segments =
            find<QWidget>(QStringLiteral("showcase-card-keyLight"))->findChild<TessarynSegmentedControl*>();
        ASSERT_TRUE(segments);
        QTest::mouseClick(segments, Qt::LeftButton, Qt::NoModifier, segments->segmentRect(index).center().toPoint());
    }

    // The order of these members matters. `studio` and `history` are built from `providers`, and
    // `edits` from `studio`. Destruction runs backwards, so `host` goes first and takes the
    // inspector with it while the state the widgets use still exists. `inspector` is a plain
    // pointer that owns nothing.
    ProviderContainer providers;
    AppIconStudioController& studio;
    AppIconStudioControllerEdits edits;
    HistoryManager history;
    QWidget host;
    ShowcaseInspector* inspector = nullptr;
};

TEST_F(SceneCardsTest, TheSceneTabHoldsItsSevenCardsInOrder) {
    // Each pair is a card and whether it is Advanced. Comparing vectors also checks the order:
    // four simple cards, then the three lights as Advanced ones.
    std::vector<std::pair<ShowcaseInspectorCard, bool>> scene;
    for (const ShowcaseTabbedCard& card : inspector->cards())
        if (card.tab == ShowcaseInspectorTab::scene) scene.emplace_back(card.card, card.advanced);
    const std::vector<std::pair<ShowcaseInspectorCard, bool>> expected{
        {ShowcaseInspectorCard::environment, false}, {ShowcaseInspectorCard::props, false},
        {ShowcaseInspectorCard::podium, false},      {ShowcaseInspectorCard::color, false},
        {ShowcaseInspectorCard::keyLight, true},     {ShowcaseInspectorCard::rimLight, true},
        {ShowcaseInspectorCard::fillLight, true}};
    EXPECT_EQ(scene, expected);
}

TEST_F(SceneCardsTest, KeyLightGoesCustomAndItsStrengthIsInKiloLux) {
    // No ambient share is stored here, so the row shows a derived value: 100 without a custom key
    // light, 40 as soon as there is one.
    EXPECT_EQ(scrub(QStringLiteral("showcase-environment-ambient"))->displayValue(), 100);
    chooseSource(1);
    ASSERT_TRUE(settings().light);
    EXPECT_EQ(lastLabel(), "Light");
    EXPECT_FALSE(settings().lookId);
    EXPECT_EQ(scrub(QStringLiteral("showcase-environment-ambient"))->displayValue(), 40);

    type(QStringLiteral("showcase-key-light-strength"), QStringLiteral("120"));
    // The row shows thousands: 120 typed is stored as 120 * 1000 = 120000.
    EXPECT_EQ(settings().light->intensity, 120000);
    // One step for switching the source and one for the typed strength; typing does not add a step
    // for each character.
    EXPECT_EQ(steps(), 2u);

    // Scene and then Custom again starts afresh from the environment's light.
    chooseSource(0);
    EXPECT_FALSE(settings().light);
    chooseSource(1);
    // Going back to Scene dropped the custom light, so the 120000 typed before must not return.
    EXPECT_NE(settings().light->intensity, 120000);
}

TEST_F(SceneCardsTest, RimAndFillSwitchOnWithTheirDefaultsAndDetachTheLook) {
    toggle(QStringLiteral("showcase-rim-switch"));
    ASSERT_TRUE(settings().rimLight);
    EXPECT_EQ(lastLabel(), "Rim light");
    EXPECT_EQ(*settings().rimLight, (ShowcaseSpotLight{180, 20, 1.5, 400000, 30, 0xFFFFFFFFu}));
    EXPECT_FALSE(settings().lookId);
    // Same scale as the key light: 400000 stored reads as 400, and 1000 typed below becomes
    // 1000000.
    EXPECT_EQ(scrub(QStringLiteral("showcase-rim-light-strength"))->displayValue(), 400);
    type(QStringLiteral("showcase-rim-light-strength"), QStringLiteral("1000"));
    EXPECT_EQ(settings().rimLight->intensity, 1000000);

    toggle(QStringLiteral("showcase-fill-switch"));
    ASSERT_TRUE(settings().fillLight);
    EXPECT_EQ(settings().fillLight->yawDeg, -70);
    EXPECT_EQ(settings().fillLight->elevationDeg, 10);
    toggle(QStringLiteral("showcase-rim-switch"));
    EXPECT_FALSE(settings().rimLight);
    // Rim on, strength, fill on and rim off make four steps. Switching a light off clears its
    // setting, yet is an undo step like the others.
    EXPECT_EQ(steps(), 4u);
}

TEST_F(SceneCardsTest, EnvironmentIntensityIsClampedAndKeepsTheLook) {
    type(QStringLiteral("showcase-environment-intensity"), QStringLiteral("500"));
    // 500 is beyond the row's range, so the upper limit of 4 is stored instead of the edit being
    // refused.
    EXPECT_EQ(settings().environmentIntensity, 4);
    EXPECT_EQ(lastLabel(), "Environment");
    EXPECT_EQ(settings().lookId, "golden_hour");
    type(QStringLiteral("showcase-environment-ambient"), QStringLiteral("30"));
    // The ambient row is in percent: 30 is stored as the share 0.3. Unlike the intensity above,
    // this edit detaches the look.
    EXPECT_EQ(settings().envFill, 0.3);
    EXPECT_FALSE(settings().lookId);
}

TEST_F(SceneCardsTest, AGradeAppearsWithExposureAndGoesWhenAllIsNeutralAgain) {
    type(QStringLiteral("showcase-grade-exposure"), QStringLiteral("0.3"));
    EXPECT_EQ(lastLabel(), "Color");
    // Goes through the serialised text, because the point is whether a saved Showcase has a
    // "grade" key at all, not only what is held in memory.
    const nlohmann::json graded = nlohmann::json::parse(studio.state().showcase->toJson().dump());
    ASSERT_TRUE(graded["settings"].contains("grade")) << graded["settings"].dump();
    EXPECT_DOUBLE_EQ(settings().grade->exposureEv, 0.3);
    // Only the exposure was typed; the other values of the new grade start neutral, which for
    // contrast reads as 100.
    EXPECT_EQ(scrub(QStringLiteral("showcase-grade-contrast"))->displayValue(), 100);

    type(QStringLiteral("showcase-grade-exposure"), QStringLiteral("0"));
    const nlohmann::json neutral = nlohmann::json::parse(studio.state().showcase->toJson().dump());
    EXPECT_FALSE(neutral["settings"].contains("grade"));
    // Returning to neutral removes the grade but still counts as a second step, so it can be
    // undone.
    EXPECT_EQ(steps(), 2u);
}

// The tile names the Showcase's environment and turns busy, untappable, while one is prepared.
// VD_SHOWCASE_SHOTS names a folder to keep a picture of the whole tab in.
TEST_F(SceneCardsTest, TheSceneTabShowsItsEnvironmentAndLights) {
    providers.notifier(showcaseInspectorTabProvider).select(ShowcaseInspectorTab::scene);
    for (const ShowcaseInspectorCard card :
         {ShowcaseInspectorCard::keyLight, ShowcaseInspectorCard::rimLight, ShowcaseInspectorCard::fillLight})
        providers.notifier(showcaseAdvancedOpenProvider).set(card, true);
    chooseSource(1);
    toggle(QStringLiteral("showcase-rim-switch"));
    auto* tile = find<ShowcaseEnvironmentTile>(QStringLiteral("showcase-environment-browse"));
    ASSERT_TRUE(tile);
    // The fixture picks no environment, so this is the name shown for the default settings.
    EXPECT_EQ(tile->name(), QStringLiteral("Daylight"));
    EXPECT_FALSE(tile->busy());
    providers.notifier(showcaseEnvironmentPreparingProvider).set(true);
    // There is no rebuild between setting the flag and this check: the existing tile has to follow
    // the provider by itself.
    EXPECT_TRUE(tile->busy());
    EXPECT_EQ(tile->cursor().shape(), Qt::ArrowCursor);

    if (const char* folder = std::getenv("VD_SHOWCASE_SHOTS")) {
        // Tall enough to show the cards without scrolling; the wait lets the event loop lay out
        // and paint before the grab.
        host.resize(ShowcaseInspector::kWidth, 2300);
        host.show();
        QTest::qWait(400);
        host.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/scene_tab.png"));
    }
    providers.notifier(showcaseEnvironmentPreparingProvider).set(false);
}

}  // namespace
}  // namespace vd
