/*
 * Drives the Style tab's cards inside a real inspector: a test finds a control by its object name,
 * clicks or drags it, and then reads the resulting timeline, the number of undo steps and the
 * label of the last one. The inspector is rebuilt before lookups, so the controls reflect the edit
 * just made and widget pointers from before a rebuild should not be reused. Where the photo well
 * matters, a spy takes its place and hands its options to the test, which calls the callbacks
 * directly. Notices and floating panels are shared by the whole process, so they are closed again
 * after use. The look row is also tested alone, without an inspector.
 */
#include "ui/showcase/style_tab/showcase_style_cards.h"

#include "core/theme/app_fonts.h"
#include "framework/assets/asset_paths.h"
#include "style_tab_fixture.h"
#include "ui/color_picker/advanced_color_picker.h"
#include "ui/color_picker/color_drag_controls.h"
#include "ui/color_picker/color_swatch_button.h"
#include "ui/color_picker/property_color.h"
#include "ui/showcase/backdrop/showcase_backdrop_edits.h"
#include "ui/showcase/backdrop/showcase_backdrop_panel.h"
#include "ui/showcase/backdrop/showcase_library_grid.h"
#include "ui/showcase/style_tab/showcase_look_row.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/scrub_input.h"
#include "ui/widgets/tessaryn_floating_panel.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <gtest/gtest.h>

#include "support/test_paths.h"
#include "ui/showcase/style_tab/showcase_templates_grid.h"

#include <QDir>
#include <QTest>

namespace vd {
namespace {

using testing::InspectorFixture;
using testing::starterOn;

// Style cards whose photo well is a bare widget that records the options it was made with.
ShowcaseInspectorCardSources photoWellSpy(ShowcaseBackdropPhotoWellOptions& seen) {
    // Every build of the cards overwrites seen, so a test has to call rebuildNow before reading
    // the path or using a callback that should match the current showcase.
    return {.styleCards = showcaseStyleCardsWith([&seen](const ShowcaseBackdropPhotoWellOptions& options) -> QWidget* {
                seen = options;
                auto* well = new QWidget;
                well->setObjectName(options.key);
                return well;
            })};
}

class ShowcaseStyleCardsTest : public ::testing::Test {
  protected:
    // Fonts belong to the whole process. The static local loads them once, even if the suite is
    // set up again in the same run.
    static void SetUpTestSuite() {
        static const int loaded = loadAppFonts(QDir(assetsDir()).filePath("fonts"));
        (void)loaded;
    }
    void SetUp() override {
        // A new inspector, history and showcase for each test, so step counts start from zero.
        f = std::make_unique<InspectorFixture>(starterOn());
        OverlayHost::install(&f->host);
        f->inspector->setCardSources({.styleCards = showcaseStyleCards});
        f->host.show();
        f->inspector->rebuildNow();
    }
    // The notice controller outlives the fixture, and a notice left open would upset the next test
    // that counts them.
    void TearDown() override {
        auto& notices = TessarynNoticeController::instance();
        for (const TessarynNotice& notice : notices.notices()) notices.close(notice.id);
    }
    // Rebuilds first, so the answer describes the showcase as it is now; a null result therefore
    // means that the row is really not shown. The rebuild can replace widgets, so a pointer from
    // an earlier call should be looked up again.
    template <typename T = QWidget>
    T* find(const QString& name) {
        f->inspector->rebuildNow();
        return f->inspector->findChild<T*>(name);
    }
    // Clicks the middle of the segment with the given index, counted from 0. The assertion inside
    // ends only this helper and not the test that called it.
    void chooseSegment(const QString& row, int index) {
        auto* control = find<QWidget>(row)->findChild<TessarynSegmentedControl*>();
        ASSERT_TRUE(control);
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(index).center().toPoint());
    }
    // Grids are told apart by their key prefix, since other cards may use the same widget class.
    // Null means that the library is not shown.
    ShowcaseLibraryGrid* library() {
        f->inspector->rebuildNow();
        for (auto* grid : f->inspector->findChildren<ShowcaseLibraryGrid*>())
            if (grid->inputs().keyPrefix == QStringLiteral("showcase-backdrop-library")) return grid;
        return nullptr;
    }
    std::unique_ptr<InspectorFixture> f;
};

TEST_F(ShowcaseStyleCardsTest, BackdropSourceHidesTheStudioRowsAndEachRowIsOneBackdropStep) {
    ASSERT_TRUE(find("showcase-backdrop-color"));
    ASSERT_TRUE(library());
    chooseSegment("showcase-backdrop-source", 1);
    EXPECT_EQ(f->showcase().settings.backdropMode, ShowcaseBackdropMode::environment);
    // Switching the source is a single step, although it also takes several rows away.
    EXPECT_EQ(f->steps(), 1u);
    EXPECT_EQ(f->lastLabel(), "Backdrop");
    EXPECT_FALSE(find("showcase-backdrop-color"));
    EXPECT_FALSE(library());
    EXPECT_FALSE(find("showcase-backdrop-photo"));
    chooseSegment("showcase-backdrop-source", 0);
    ASSERT_TRUE(find("showcase-backdrop-color"));

    // The library's more tile opens the backdrop panel.
    QWidget* more = find(ShowcaseLibraryGrid::moreKey("showcase-backdrop-library"));
    ASSERT_TRUE(more);
    QTest::mouseClick(more, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(TessarynFloatingPanel::isOpen(ShowcaseBackdropPanel::id));
    // The panel is tracked by id outside the fixture, so it is closed here rather than left open
    // for the next test.
    ShowcaseBackdropPanel::close();

    // Keys at 0 and 3000 ms, the playhead at 1500: a library colour adds a key at 1500.
    f->studio.setShowcase(showcaseWithBackdropFill(f->showcase(), SolidFill{0xFF101010u}, 3000, false));
    f->seek(1500);
    // Counted after the showcase was replaced, so that only the library's own edit is measured.
    const size_t before = f->steps();
    // Calls the grid's callback directly, which tests the edit without depending on where a colour
    // tile lies.
    library()->inputs().onFill(SolidFill{0xFFFF0000u});
    EXPECT_EQ(f->steps(), before + 1);
    ASSERT_EQ(f->showcase().backdrop.size(), 3u);
    // The new key sits between the two old ones, at index 1 of 3, so the track stays sorted by
    // time.
    EXPECT_EQ(f->showcase().backdrop[1].tMs, 1500);
    EXPECT_EQ(f->showcase().backdrop[1].value.color, 0xFFFF0000u);

    // A file that is not a picture is refused with a notice and changes nothing; a picture is
    // used, and removing it is one more step.
    const ShowcaseTimeline unchanged = f->showcase();
    ShowcaseBackdropPhotoWellOptions seen;
    f->inspector->setCardSources(photoWellSpy(seen));
    // The new card sources take effect on a rebuild, and seen holds nothing useful until then.
    f->inspector->rebuildNow();
    EXPECT_EQ(seen.key, QStringLiteral("showcase-backdrop-photo"));
    EXPECT_TRUE(seen.extensions.contains(QStringLiteral("png")));
    EXPECT_DOUBLE_EQ(seen.aspect, 16.0 / 9.0);
    // Refused by its name: the file does not exist, and neither does the picture used below.
    seen.onFile("/downloads/notes.txt");
    EXPECT_EQ(f->showcase(), unchanged);
    ASSERT_EQ(TessarynNoticeController::instance().notices().size(), 1u);
    EXPECT_EQ(TessarynNoticeController::instance().notices().front().message,
              QStringLiteral("That file is not a picture Tessaryn can read."));
    // The upper-case extension is accepted, and the path is stored with its spelling unchanged.
    seen.onFile("/pictures/sea.PNG");
    EXPECT_EQ(f->showcase().settings.backdropImage, std::string("/pictures/sea.PNG"));
    // The well learns of its new path through a rebuild, which also refreshes the callbacks used
    // next.
    f->inspector->rebuildNow();
    EXPECT_EQ(seen.path, std::string("/pictures/sea.PNG"));
    const size_t withPhoto = f->steps();
    seen.onRemove();
    EXPECT_EQ(f->steps(), withPhoto + 1);
    EXPECT_EQ(f->lastLabel(), "Backdrop");
    f->inspector->rebuildNow();
    // With the picture removed, the well is built without a path again, that is, as an empty well.
    EXPECT_FALSE(seen.path);
}

// A click on the photo well opens the backdrop picker, and the empty well says so rather than
// promising a file chooser.
TEST_F(ShowcaseStyleCardsTest, ThePhotoWellSaysWhatAClickOnItOpens) {
    ShowcaseBackdropPhotoWellOptions seen;
    f->inspector->setCardSources(photoWellSpy(seen));
    f->inspector->rebuildNow();
    // Calling an empty std::function would throw, so its presence is asserted before it is used
    // below.
    ASSERT_TRUE(seen.onChoose);
    EXPECT_EQ(seen.clickHint, QStringLiteral("or click to open the backdrop picker"));
    seen.onChoose();
    EXPECT_TRUE(TessarynFloatingPanel::isOpen(ShowcaseBackdropPanel::id));
    ShowcaseBackdropPanel::close();
}

TEST_F(ShowcaseStyleCardsTest, OneUseOfTheColourPickerOnAnEmptyTrackLeavesOneKeyAtZeroAndOneStep) {
    // The arguments of copyWith are positional and an empty optional keeps the old value, so only
    // the seventh, the backdrop track, is replaced, here by a track without keys.
    f->studio.setShowcase(f->showcase().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt, ShowcaseTrack<ShowcaseBackdropKey>{}));
    // The playhead is away from the start on purpose: on an empty track the first key still goes
    // to 0 and not to 2000.
    f->seek(2000);
    auto* row = find<PropertyRow>("showcase-backdrop-color");
    ASSERT_TRUE(row);
    ColorSwatchButton* button = propertyColorButton(row);
    button->showColorPicker();
    ASSERT_TRUE(button->picker());
    SaturationValueRect* box = button->picker()->saturationValueRect();
    ASSERT_TRUE(box);
    // One press, six moves and one release. The colour changes along the way, yet the whole
    // gesture has to end as one key and one undo step.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(10, 10));
    for (int x = 20; x <= 120; x += 20) QTest::mouseMove(box, QPoint(x, 30));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(120, 30));
    ASSERT_EQ(f->showcase().backdrop.size(), 1u);
    EXPECT_EQ(f->showcase().backdrop[0].tMs, 0);
    // Replacing the showcase at the top added no step, so the one counted here is the drag.
    EXPECT_EQ(f->steps(), 1u);
    EXPECT_EQ(f->lastLabel(), "Backdrop");
}

TEST_F(ShowcaseStyleCardsTest, IconRowsWriteTheKeyAtThePlayheadWithinTheirRanges) {
    // Home on a track without keys: one key at 0, slot grid, the default key's other values.
    f->seek(1200);
    chooseSegment("showcase-icon-slot", 0);
    ASSERT_EQ(f->showcase().icon.size(), 1u);
    EXPECT_EQ(f->showcase().icon[0].tMs, 0);
    // Only the slot differs from a default key, so choosing it must not write any other value.
    EXPECT_EQ(f->showcase().icon[0].value, ShowcaseIconKey{}.copyWith(ShowcaseIconSlot::grid));
    EXPECT_EQ(f->lastLabel(), "Icon");

    // A drag far past the end stops at 300 %: a scale of 3.0.
    auto* scale = find<QWidget>("showcase-icon-scale")->findChild<ScrubInput*>();
    ASSERT_TRUE(scale);
    // Taken after the slot was chosen, which was a step of its own.
    const size_t before = f->steps();
    scale->dragStart(false);
    // The excess is cut off at the upper limit instead of being stored, and the three drag calls
    // together make one step.
    scale->dragUpdate(100000, false);
    scale->dragEnd();
    EXPECT_EQ(f->steps(), before + 1);
    // Sampling the track at the playhead checks the value that applies there, without depending on
    // which key holds it.
    EXPECT_DOUBLE_EQ(ShowcaseIconKey::sample(f->showcase().icon, 1200).scale, 3.0);
    // Looked up again because the earlier drag changed the showcase and the rebuild may have
    // replaced the input.
    scale = find<QWidget>("showcase-icon-scale")->findChild<ScrubInput*>();
    scale->dragStart(false);
    scale->dragUpdate(-100000, false);
    scale->dragEnd();
    // The lower end is 0, so a large drag to the left cannot produce a negative scale.
    EXPECT_DOUBLE_EQ(ShowcaseIconKey::sample(f->showcase().icon, 1200).scale, 0.0);

    auto* opacity = find<QWidget>("showcase-icon-opacity")->findChild<ScrubInput*>();
    // Opacity has not been touched, so its row shows the default, displayed as a percentage like
    // the scale.
    EXPECT_EQ(opacity->displayValue(), 100);
}

TEST_F(ShowcaseStyleCardsTest, LooksApplyAsOneStepAndTheRowMarksTheCurrentLook) {
    const ShowcaseLook& cool = *showcaseLookById("cool_studio");
    auto* row = f->inspector->findChild<ShowcaseLookRow*>();
    ASSERT_TRUE(row);
    // Compares each tile with the stored look id, so the check holds whichever look the starter
    // showcase has, or none.
    for (ShowcaseLookTile* tile : row->tiles())
        EXPECT_EQ(tile->selected(), f->showcase().settings.lookId == tile->look().id);
    QTest::mouseClick(find<QWidget>("showcase-look-cool_studio"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f->lastLabel(), "Look");
    // The expected settings are computed from the untouched starter, so the click may change
    // exactly what applying the look changes and nothing more.
    EXPECT_EQ(f->showcase().settings, showcaseApplyLook(starterOn().settings, cool));
    EXPECT_EQ(f->json()["settings"]["look"], "cool_studio");
    f->inspector->rebuildNow();
    // The tiles are fetched anew, because the row found before the click does not follow the
    // change.
    for (ShowcaseLookTile* tile : f->inspector->findChild<ShowcaseLookRow*>()->tiles())
        EXPECT_EQ(tile->selected(), tile->look().id == "cool_studio") << tile->look().id;
}

// Pictures for a person to look at: the Style tab as the inspector shows it.
TEST_F(ShowcaseStyleCardsTest, PicturesOfTheStyleTab) {
    // As wide as the inspector and 1900 tall, so that one grab can show far more of the tab than a
    // normal window would.
    f->host.resize(ShowcaseInspector::kWidth, 1900);
    f->inspector->rebuildNow();
    // A fixed pause with events running, for content that is painted late; no condition is waited
    // for.
    QTest::qWait(300);
    const QString folder = QDir(test::outputDir("ui_showcase_style_tab")).absolutePath();
    // Checks only that the file could be written. How it looks is not compared with anything.
    EXPECT_TRUE(f->host.grab().save(folder + "/style_tab.png"));
    auto* grid = f->inspector->findChild<ShowcaseTemplatesGrid*>();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->grab().save(folder + "/templates_grid.png"));
}

TEST(ShowcaseLookRowTest, MarksOnlyAKnownCurrentLookAndFitsThreeTilesToARow) {
    ProviderContainer providers;
    // No look, an id that matches no look, and a real one. The first two must mark no tile, and
    // the full set of tiles is shown in all three cases.
    for (const std::optional<std::string>& id :
         {std::optional<std::string>{}, std::optional<std::string>{"nonexistent"},
          std::optional<std::string>{"neutral"}}) {
        ShowcaseLookRow row(providers, id, nullptr);
        size_t marked = 0;
        for (ShowcaseLookTile* tile : row.tiles()) marked += tile->selected() ? 1 : 0;
        EXPECT_EQ(marked, id == "neutral" ? 1u : 0u);
        EXPECT_EQ(row.tiles().size(), showcaseLooks().size());
    }
    // Two gaps of 8 separate three tiles, so 16 comes off before dividing: 296 leaves 280, a third
    // of which is about 93.3, and 100 leaves 84, which gives 28 each.
    EXPECT_DOUBLE_EQ(showcaseLookTileWidth(296), 280.0 / 3);
    EXPECT_DOUBLE_EQ(showcaseLookTileWidth(100), 28.0);
    std::vector<std::string> picked;
    ShowcaseLookRow row(providers, std::string("neutral"),
                        [&](const ShowcaseLook& look) { picked.push_back(look.id); });
    // The height depends on how the tiles wrap at this width, so the row is asked for it before
    // being resized.
    row.resize(160, row.heightForWidth(160));
    row.show();
    QTest::mouseClick(row.tiles()[0], Qt::LeftButton, {}, QPoint(3, 3));  // the current look picks as well
    EXPECT_EQ(picked, std::vector<std::string>{"neutral"});
    // At a width of 160 each tile is (160 - 16) / 3 = 48 wide, so the third one starts at 2 * (48
    // + 8) = 112. Had it wrapped, it would not stand there.
    EXPECT_EQ(row.tiles()[2]->x(), 2 * (row.tiles()[0]->width() + 8));  // three in the first row
}

}  // namespace
}  // namespace vd
