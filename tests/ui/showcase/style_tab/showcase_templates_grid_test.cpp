/*
 * Checks which templates the grid lists for a device, and that applying one changes the Showcase
 * and the workspace as the shared apply code would. The list test calls showcaseTemplatesShown on
 * hand-made models; the others put a real grid on the fixture's host and drive it by tile clicks,
 * which replace, and by menu entries, which can also append. Results are read back from the
 * fixture's providers and undo history. The grid takes in a changed Showcase a little later, so a
 * test waits with qWaitFor before it relies on the new model or on a tile being marked.
 */
#include "ui/showcase/style_tab/showcase_templates_grid.h"

#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/scene/showcase_stage.h"
#include "style_tab_fixture.h"
#include "ui/showcase/style_tab/showcase_template_apply.h"

#include <gtest/gtest.h>

#include <QTest>

namespace vd {
namespace {

using testing::InspectorFixture;

ShowcaseTimeline starter(const std::string& device = "phone_island") {
    return showcaseStarterTimeline(0xFFE8E4DCu, device, ShowcasePoseKey{}, 1.0);
}

std::vector<std::string> idsOf(const std::vector<const ShowcaseTemplate*>& templates) {
    std::vector<std::string> ids;
    for (const ShowcaseTemplate* t : templates) ids.push_back(t->id);
    return ids;
}

bool has(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(ShowcaseTemplatesShownTest, TheDeviceTheCoverScreenAndMediaDecideTheList) {
    // Left at its defaults, the model gives the phone's list: the general moves, without the
    // laptop's own and without the one that needs a cover screen.
    ShowcaseTemplatesGridModel phone;
    const std::vector<std::string> plain = idsOf(showcaseTemplatesShown(phone));
    EXPECT_TRUE(has(plain, "hero_orbit"));
    EXPECT_FALSE(has(plain, "macbook_desk_orbit"));
    EXPECT_FALSE(has(plain, "unfold_reveal"));

    ShowcaseTemplatesGridModel laptop;
    laptop.deviceId = "macbook_pro";
    // rfind from position 0 can match only at the first character, so a result of 0 means that the
    // id begins with the prefix.
    for (const std::string& id : idsOf(showcaseTemplatesShown(laptop))) EXPECT_EQ(id.rfind("macbook_", 0), 0u) << id;

    ShowcaseTemplatesGridModel foldable;
    foldable.deviceId = "phone_duo";
    foldable.hasCoverScreen = true;
    EXPECT_TRUE(has(idsOf(showcaseTemplatesShown(foldable)), "unfold_reveal"));

    ShowcaseTemplatesGridModel media = phone;
    media.showsMedia = true;
    // Media changes the order and not the length: a template that focuses the screen moves to the
    // front, and the count stays that of the plain list.
    const std::vector<const ShowcaseTemplate*> first = showcaseTemplatesShown(media);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first.front()->focusesScreen());
    EXPECT_EQ(first.size(), plain.size());
}

class ShowcaseTemplatesGridTest : public ::testing::Test {
  protected:
    // The host is the grid's Qt parent and deletes it. The height comes from heightForWidth, so
    // the tiles have their full room before a test clicks them.
    ShowcaseTemplatesGrid* addGrid(InspectorFixture& f) {
        auto* grid = new ShowcaseTemplatesGrid(f.providers, &f.host);
        grid->setGeometry(0, 0, 296, grid->heightForWidth(296));
        f.host.show();
        grid->show();
        return grid;
    }
    // The wanted result, worked out without the grid. It needs the Showcase from before the edit,
    // because appending builds on its keys and the device is read from its settings.
    static ShowcaseTimeline expected(const ShowcaseTimeline& before, const ShowcaseTemplate& templ, bool append) {
        // What the MCP tool computes for the same template and mode.
        const ShowcaseAssetCatalog catalog = test::shippedShowcaseCatalog();
        const std::string& device = before.settings.deviceId;
        return showcaseApplyTemplate(before, templ,
                                     showcaseRestPose(catalog[device], showcaseFloorYOf(catalog.entries())),
                                     showcaseTemplateDeviceScale(catalog.entries(), device), append);
    }
};

// Replacing is left in place and becomes the ground for the append pass. The append is undone
// again, so the video does not grow from one template to the next.
TEST_F(ShowcaseTemplatesGridTest, EveryTileAppliesWhatTheToolAppliesAsOneStep) {
    for (const std::string device : {"phone_island", "macbook_pro"}) {
        InspectorFixture f(starter(device));
        ShowcaseTemplatesGrid* grid = addGrid(f);
        ASSERT_FALSE(grid->tiles().empty()) << device;
        size_t steps = 0;
        for (const ShowcaseTemplate* templ : showcaseTemplatesShown(grid->model())) {
            for (const bool append : {false, true}) {
                const ShowcaseTimeline before = f.showcase();
                // Appending needs room below the longest length: at 29999 ms the entry is enabled,
                // at 30000 ms it is disabled and the pass is skipped.
                const bool canAppend = before.settings.durationMs <= 29999;
                ShowcaseTemplateTile* tile = grid->tile(templ->id);
                ASSERT_TRUE(tile) << templ->id;
                if (append) {
                    const auto entries = grid->menuEntries(*templ);
                    // Entry 0 replaces and entry 1 appends. The item is a reference into entries,
                    // which must therefore stay alive until the callback has run.
                    const auto& item = std::get<TessarynMenuItem>(entries[1]);
                    ASSERT_EQ(item.enabled, canAppend) << templ->id;
                    if (!canAppend) continue;
                    item.onSelected();
                } else {
                    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
                }
                const ShowcaseTimeline want = expected(before, *templ, append);
                ASSERT_EQ(f.showcase(), want) << device << " " << templ->id << (append ? " appended" : "");
                // A template that leaves the Showcase equal to what it was must record nothing, so
                // the expected depth grows only on a real change.
                if (want != before) {
                    ++steps;
                    EXPECT_EQ(f.lastLabel(), append ? "Add template" : "Apply template");
                }
                ASSERT_EQ(f.steps(), steps) << templ->id;
                // Undo gives back exactly the Showcase before.
                if (append && want != before) {
                    f.history.undo(CommandContext{.appIconStudio = &f.edits});
                    ASSERT_EQ(f.showcase(), before);
                    // The undone step has left the undo stack, so the expected depth falls with
                    // it.
                    --steps;
                }
            }
        }
    }
}

TEST_F(ShowcaseTemplatesGridTest, AppliedTemplatesResetTheWorkspaceAndFollowTheScreen) {
    InspectorFixture f(starter());
    ShowcaseTemplatesGrid* grid = addGrid(f);
    auto& workspace = f.providers.notifier(showcaseWorkspaceProvider);
    const ShowcaseTemplate& hero = *showcaseTemplateById("hero_orbit");

    // The playhead starts off zero and a key is selected, so that keeping the one and clearing the
    // other can both be seen.
    workspace.seek(2000, f.showcase());
    workspace.select(ShowcaseKeyRef{ShowcaseTrackId::camera, 0});
    std::get<TessarynMenuItem>(grid->menuEntries(hero)[1]).onSelected();  // append keeps the playhead
    EXPECT_EQ(workspace.state().playheadMs, 2000);
    EXPECT_TRUE(workspace.state().selection.empty());

    workspace.play();
    QTest::mouseClick(grid->tile("hero_orbit"), Qt::LeftButton, {}, QPoint(20, 20));  // replace rewinds
    EXPECT_EQ(workspace.state().playheadMs, 0);
    EXPECT_TRUE(workspace.state().playing);
    EXPECT_EQ(f.showcase().settings.templateId, std::string("hero_orbit"));
    // The tile is looked up anew on each poll, and the null test keeps the wait going while the
    // grid has no such tile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->tile("hero_orbit") && grid->tile("hero_orbit")->selected(); }));

    // With a picture on the screen the camera turns about the screen that shows it.
    ShowcaseSettingsChange picture;
    picture.screen = PictureScreen{"/pictures/shot.png"};
    // This goes to the controller and not through the grid, which has to notice the change by
    // itself; hence the wait on its model.
    f.studio.setShowcase(showcaseWithSettings(f.showcase(), f.showcase().settings.copyWith(picture)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model().showsMedia; }));
    EXPECT_TRUE(grid->tiles().front()->templ().focusesScreen());
    applyShowcaseTemplate(f.providers, grid, hero, false);
    // With an empty orbit track the loop below would pass without having checked a key.
    ASSERT_FALSE(f.showcase().orbit.empty());
    for (const auto& key : f.showcase().orbit) EXPECT_EQ(key.value.anchor, ShowcaseAnchor::deviceScreen);

    // At the longest length only "Replace" works.
    ShowcaseSettingsChange longest;
    longest.durationMs = 30000;
    f.studio.setShowcase(showcaseWithSettings(f.showcase(), f.showcase().settings.copyWith(longest)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model().atLongest; }));
    const auto entries = grid->menuEntries(hero);
    EXPECT_TRUE(std::get<TessarynMenuItem>(entries[0]).enabled);
    const auto& add = std::get<TessarynMenuItem>(entries[1]);
    EXPECT_FALSE(add.enabled);
    EXPECT_EQ(add.detail, QStringLiteral("Video is at its longest"));
}

TEST_F(ShowcaseTemplatesGridTest, WithoutAShowcaseTheGridListsThePhoneAndApplyingOnlyResetsTheWorkspace) {
    InspectorFixture f(std::nullopt);
    ShowcaseTemplatesGrid* grid = addGrid(f);
    EXPECT_EQ(grid->model().deviceId, "phone_island");
    for (ShowcaseTemplateTile* tile : grid->tiles()) EXPECT_FALSE(tile->selected());
    auto& workspace = f.providers.notifier(showcaseWorkspaceProvider);
    workspace.select(ShowcaseKeyRef{ShowcaseTrackId::camera, 0});
    // Selection and playback are both set first: the click must clear the selection, leave
    // playback running, and neither create a Showcase nor record a step.
    workspace.play();
    QTest::mouseClick(grid->tiles().front(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(f.steps(), 0u);
    EXPECT_FALSE(f.providers.read(appIconStudioProvider).showcase);
    EXPECT_TRUE(workspace.state().selection.empty());
    EXPECT_TRUE(workspace.state().playing);
}

}  // namespace
}  // namespace vd
