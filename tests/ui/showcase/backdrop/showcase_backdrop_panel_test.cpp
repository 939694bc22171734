/*
 * Exercises the backdrop and wallpaper panels and the wallpaper picker against the fixture's
 * providers, studio and undo history. A pick goes through a panel body or a swatch into the
 * showcase and adds a labelled undo step, and the widgets then follow the state in a later turn of
 * the event loop, hence the many waitFor calls. Stock photos and searches go through the fixture's
 * switches and lists, so a test can hold a download, make it fail or count requests.
 */
#include "ui/showcase/backdrop/showcase_backdrop_panel.h"

#include "services/showcase/editing/showcase_timeline_edits.h"
#include "showcase_picker_fixture.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/showcase/backdrop/showcase_backdrop_edits.h"
#include "ui/showcase/backdrop/showcase_wallpaper_picker.h"
#include "ui/widgets/tessaryn_floating_panel.h"

#include <QApplication>

namespace vd::test {
namespace {

// Both panels are closed before the base teardown, because they were opened with the window and
// providers that the fixture holds.
class ShowcaseBackdropPanelTest : public ShowcasePickerTest {
  protected:
    void TearDown() override {
        ShowcaseBackdropPanel::close();
        ShowcaseWallpaperPanel::close();
        ShowcasePickerTest::TearDown();
    }
    // Needs at least one step on the undo stack, since back() on an empty one is undefined;
    // callers assert the size first.
    std::string lastLabel() const { return history->undoStack().back().command->label(); }
};

TEST_F(ShowcaseBackdropPanelTest, OpensOnlyUnderAScopeAndEachPickIsOneBackdropStep) {
    // This widget has no scope above it, so show returns null and opens nothing.
    QWidget loose;
    EXPECT_EQ(ShowcaseBackdropPanel::show(&loose, *providers), nullptr);
    EXPECT_FALSE(TessarynFloatingPanel::isOpen(ShowcaseBackdropPanel::id));

    ShowcasePickerPanelBody* body = ShowcaseBackdropPanel::show(window.get(), *providers);
    ASSERT_TRUE(body);
    EXPECT_TRUE(TessarynFloatingPanel::isOpen(ShowcaseBackdropPanel::id));
    EXPECT_EQ(body->current(), FillStyle(SolidFill{0xFFE8E4DCu}));
    EXPECT_EQ(body->note().count('\n'), 0);

    // Keys at 0 and 3000 and the playhead at 2000: the colour is written at 2000.
    studio->setShowcase(showcaseWithBackdropFill(showcase(), SolidFill{0xFF000000u}, 3000, false));
    // The setup wrote its colour at 3000 with unkeyed false, so the empty track was treated as
    // keyed and got a key at 0 too. With the playhead at 2000 the pick lands between them, at
    // index 1 of three keys.
    providers->notifier(showcaseWorkspaceProvider).seek(2000, showcase());
    body->pickFill(SolidFill{0xFFFF0000u});
    // Only the pick counts as a step: the direct setShowcase call before it left the undo stack
    // empty.
    ASSERT_EQ(history->undoStack().size(), 1u);
    EXPECT_EQ(lastLabel(), "Backdrop");
    ASSERT_EQ(showcase().backdrop.size(), 3u);
    EXPECT_EQ(showcase().backdrop[1].tMs, 2000);
    ASSERT_TRUE(waitFor([&] { return body->current() == FillStyle(SolidFill{0xFFFF0000u}); }));

    body->pickImage("/pictures/sea.jpg");
    EXPECT_EQ(history->undoStack().size(), 2u);
    EXPECT_EQ(showcase().settings.backdropImage, std::string("/pictures/sea.jpg"));
    // Picking a picture closes the panel, so it is shown again and the old body pointer is
    // replaced before it is used.
    body = ShowcaseBackdropPanel::show(window.get(), *providers);
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->current());  // no fill marked under a picture

    history->undo(context);
    EXPECT_FALSE(showcase().settings.backdropImage);

    // A colour grade that changes something adds the second line.
    ShowcaseSettingsChange graded;
    // A default grade adds nothing to the note, so one value is changed here; the note then holds
    // one line break instead of none.
    graded.grade = ShowcaseGrade{}.copyWith(std::nullopt, 0.5);
    studio->setShowcase(showcaseWithSettings(showcase(), showcase().settings.copyWith(graded)));
    ASSERT_TRUE(waitFor([&] { return body->note().count('\n') == 1; }));
    QTest::qWait(400);  // the panel's opening fade
    snapshot(*window, "backdrop_panel");
}

TEST_F(ShowcaseBackdropPanelTest, OneStockPhotoAtATimeAndNothingAfterThePanelCloses) {
    ShowcasePickerPanelBody* body = ShowcaseBackdropPanel::show(window.get(), *providers);
    ASSERT_TRUE(body);
    // Downloads are held before the first pick, so it is certain to be running still when the
    // second arrives. The second is dropped, not queued: only "first" is ever requested.
    holdDownloads = true;
    static_cast<void>(body->pickStock(stockPhoto("first")));
    static_cast<void>(body->pickStock(stockPhoto("second")));
    EXPECT_TRUE(body->busy());
    holdDownloads = false;
    ASSERT_TRUE(waitFor([&] { return !body->busy(); }));
    EXPECT_EQ(downloads, std::vector<std::string>{"first"});
    EXPECT_EQ(showcase().settings.backdropImage, std::string("/tmp/backdrops/unsplash-first.jpg"));
    EXPECT_EQ(history->undoStack().size(), 1u);

    body = ShowcaseBackdropPanel::show(window.get(), *providers);
    ASSERT_TRUE(body && waitFor([&] { return body->isVisible(); }));
    // A failed download ends the busy state and shows one notice, while the undo count stays at 1
    // because the showcase was not touched.
    failDownloads = true;
    static_cast<void>(body->pickStock(stockPhoto("broken")));
    ASSERT_TRUE(waitFor([&] { return !body->busy(); }));
    EXPECT_EQ(history->undoStack().size(), 1u);
    EXPECT_EQ(noticeTexts(), std::vector<QString>{QStringLiteral("Couldn't download that photo. Try another.")});

    failDownloads = false;
    holdDownloads = true;
    static_cast<void>(body->pickStock(stockPhoto("late")));
    // The panel closes while the download is held, so its result arrives with no body left to take
    // it.
    ShowcaseBackdropPanel::close();
    holdDownloads = false;
    // There is no event to wait for when nothing should happen, so a short fixed time gives a
    // stray result the chance to show up in the undo count.
    QTest::qWait(50);
    EXPECT_EQ(history->undoStack().size(), 1u);
}

// A photo picked ends the choosing and Escape closes the panel as its close button does; a fill
// leaves it open for the next try.
TEST_F(ShowcaseBackdropPanelTest, APhotoPickedOrEscapeClosesThePanelAndAFillKeepsItOpen) {
    const auto open = [] { return TessarynFloatingPanel::isOpen(ShowcaseBackdropPanel::id); };
    ShowcasePickerPanelBody* body = ShowcaseBackdropPanel::show(window.get(), *providers);
    ASSERT_TRUE(body);
    body->pickFill(SolidFill{0xFF00FF00u});
    EXPECT_TRUE(open());
    body->pickImage("/pictures/sea.jpg");
    EXPECT_FALSE(open()) << "a picture file picked";

    body = ShowcaseBackdropPanel::show(window.get(), *providers);
    ASSERT_TRUE(body && waitFor([&] { return body->isVisible(); }));
    // The returned task is dropped on purpose; the test watches the panel close instead, which
    // happens after the download.
    static_cast<void>(body->pickStock(stockPhoto("first")));
    ASSERT_TRUE(waitFor([&] { return !open(); })) << "a stock photo picked";
    EXPECT_EQ(showcase().settings.backdropImage, std::string("/tmp/backdrops/unsplash-first.jpg"));

    body = ShowcaseBackdropPanel::show(window.get(), *providers);
    ASSERT_TRUE(body);
    window->activateWindow();
    // The panel took the keyboard as it opened.
    ASSERT_TRUE(waitFor([&] {
        // The focus may sit on the body, on something inside it or on the panel around it, so all
        // three are accepted.
        const QWidget* focused = QApplication::focusWidget();
        return focused && (focused == body || focused->isAncestorOf(body) || body->isAncestorOf(focused));
    }));
    // The key goes to whichever widget has the focus, as a real key press would, so this also
    // checks that Escape reaches the panel from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(open()) << "Escape";
}

TEST_F(ShowcaseBackdropPanelTest, EachPanelSeedsAndKeepsItsOwnQuery) {
    ShowcaseBackdropPanel::show(window.get(), *providers);
    // Opening the panel is enough to start a search; with no query stored, the built-in one is
    // used.
    ASSERT_TRUE(waitFor([&] { return searches.size() == 1; }));
    EXPECT_EQ(searches[0], "mesh gradient blur");
    // The seeding search is remembered like any other; a blank one never is.
    static_cast<void>(providers->notifier(showcaseBackdropSearchProvider).submit("sunset"));
    ASSERT_TRUE(waitFor([&] { return preferences->getString(kShowcaseBackdropQueryKey) == "sunset"; }));
    // A blank query makes no search and leaves the stored "sunset" alone, though it does empty the
    // provider's current query, as checked further down.
    static_cast<void>(providers->notifier(showcaseBackdropSearchProvider).submit("   "));
    QTest::qWait(20);
    EXPECT_EQ(preferences->getString(kShowcaseBackdropQueryKey), std::string("sunset"));

    // The wallpaper panel has its own search, seeded from its own key.
    preferences->setString(kShowcaseWallpaperQueryKey, "  neon  ");
    ShowcaseWallpaperPanel::show(window.get(), *providers);
    // The three searches are the seed, "sunset" and "neon". The stored text is trimmed before it
    // is used.
    ASSERT_TRUE(waitFor([&] { return searches.size() == 3; }));
    EXPECT_EQ(searches.back(), "neon");
    EXPECT_EQ(providers->read(showcaseBackdropSearchProvider).query, "");
    EXPECT_EQ(providers->read(showcaseWallpaperSearchProvider).query, "neon");
}

TEST_F(ShowcaseBackdropPanelTest, WallpaperPickerMarksTheChoiceAndUndoReturnsToTheDefault) {
    // The window is the parent and deletes the picker, so the test does not.
    auto* picker = new ShowcaseWallpaperPicker(*providers, window.get());
    picker->setGeometry(10, 10, 300, 160);
    picker->show();
    ASSERT_TRUE(picker->grid());
    // Looked up on each call, because the grid may replace its swatches when the state changes; a
    // pointer kept from before could dangle.
    auto lead = [&] { return picker->findChild<FillSwatch*>(QStringLiteral("showcase-wallpaper-default")); };
    ASSERT_TRUE(lead());
    EXPECT_TRUE(lead()->selected());

    const StudioBackgroundPreset preset = showcaseStripPresets().front();
    const QString presetKey = QStringLiteral("showcase-wallpaper-preset-") + QString::fromStdString(preset.name);
    QTest::mouseClick(picker->findChild<FillSwatch*>(presetKey), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(history->undoStack().size(), 1u);
    EXPECT_EQ(lastLabel(), "Wallpaper");
    ASSERT_TRUE(waitFor([&] { return lead() && !lead()->selected(); }));
    EXPECT_TRUE(picker->findChild<FillSwatch*>(presetKey)->selected());

    // A photo keeps the fill but is what is marked.
    studio->setShowcase(showcaseWithWallpaper(showcase(), std::nullopt, std::string("/w/pexels-9.jpg")));
    // The photo call passes no fill, and the stored one survives, so only the mark moves away from
    // the preset.
    ASSERT_TRUE(waitFor([&] { return !picker->findChild<FillSwatch*>(presetKey)->selected(); }));
    EXPECT_EQ(showcase().settings.wallpaperFill, preset.fill);

    history->undo(context);
    history->undo(context);
    ASSERT_TRUE(waitFor([&] { return lead() && lead()->selected(); }));

    QTest::mouseClick(picker->findChild<QWidget*>(ShowcaseLibraryGrid::moreKey("showcase-wallpaper")), Qt::LeftButton,
                      {}, QPoint(5, 5));
    EXPECT_TRUE(TessarynFloatingPanel::isOpen(ShowcaseWallpaperPanel::id));

    // The wallpaper panel marks no fill while a picture is set.
    studio->setShowcase(showcaseWithWallpaper(showcase(), std::nullopt, std::string("/w/pexels-9.jpg")));
    ShowcasePickerPanelBody* body = ShowcaseWallpaperPanel::show(window.get(), *providers);
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->current());

    // Without a showcase there is nothing to pick for, so the picker drops its grid and grid()
    // becomes null.
    studio->setShowcase(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return picker->grid() == nullptr; }));
}

}  // namespace
}  // namespace vd::test
