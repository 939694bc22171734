// The screen source card inside a real inspector: picking a mode commits nothing until a file is
// used, every change is one step, decoy lists grow only by new pictures, and a foldable's cover
// card shows neither the icon rows nor the wallpaper picker.
#include "ui/showcase/screen_source/showcase_screen_source_card.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "framework/storage/app_data_directory.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/shipped_showcase_catalog.h"
#include "ui/showcase/inspector/showcase_inspector.h"
#include "ui/showcase/screen_source/showcase_icon_grid_well.h"
#include "ui/showcase/screen_source/showcase_icon_well.h"
#include "ui/showcase/screen_source/showcase_media_well.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/scrub_input.h"
#include "ui/widgets/tessaryn_tooltip.h"
#include "ui/widgets/toolkit_tooltips.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

namespace vd {
namespace {

// An inspector with the screen source card in a host widget, backed by real providers, a history
// and a data folder of its own. Tests act on the card, call settle(), then read settings() for the
// outcome and steps() for how many undo steps it cost.
struct CardFixture {
    // `showcase` is the timeline the card opens on. `picked` is what the faked decoy panel
    // answers; left empty, it is an answer with no files, not a cancelled panel, because the
    // optional still holds a list.
    explicit CardFixture(ShowcaseTimeline showcase = {}, std::vector<std::string> picked = {})
        : providers({preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
                     showcaseLatestCatalogProvider.overrideWithValue(
                         std::optional<ShowcaseAssetCatalog>(test::shippedShowcaseCatalog())),
                     showcaseDecoyIconsPickProvider.overrideWithValue(
                         [picked]() -> Task<std::optional<std::vector<std::string>>> { co_return picked; })}) {
        const std::filesystem::path data = temp.path().toStdString();
        // The suppliers are static, so they redirect the data folder beyond this fixture, and the
        // destructor clears them. With two fixtures alive, the one built last decides the folder
        // for both.
        AppDataDirectory::setSuppliers([data] { return data; }, [data] { return data / "fallback"; });
        std::filesystem::create_directories(data / "showcase");
        studio.setShowcase(showcase);
        providers.notifier(showcaseWorkspaceProvider).open("s");
        // Takes the history whose undo stack steps() counts, and the same edits object that the
        // drag test passes when it undoes.
        new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
        inspector = new ShowcaseInspector(providers);
        // The style and scene cards are left out. The wallpaper picker is a bare widget, so tests
        // can tell whether it is offered but not how it behaves.
        inspector->setCardSources(
            {.styleCards = {},
             .sceneCards = {},
             .screenSourceCard = showcaseScreenSourceCardWith(
                 {.appNameField = {}, .wallpaperPicker = [](ShowcaseInspectorBuild&) { return new QWidget; }})});
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(inspector);
        host.resize(ShowcaseInspector::kWidth, 1400);
        settle();
    }
    ~CardFixture() { AppDataDirectory::setSuppliers({}, {}); }

    // Rebuilds at once instead of waiting for the inspector to do it, then runs events twice so
    // that work queued by the first pass also gets its turn. A rebuild may replace the card and
    // its wells, so look them up again afterwards instead of using older pointers.
    void settle() {
        inspector->rebuildNow();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Searches afresh on every call, since a rebuild may have replaced the card. Returns null when
    // the slot has no card.
    ShowcaseScreenSourceCard* card(ShowcaseScreenSlot slot = ShowcaseScreenSlot::main) {
        for (auto* card : host.findChildren<ShowcaseScreenSourceCard*>())
            if (card->slot() == slot && card->isVisibleTo(&host) == card->isVisibleTo(&host)) return card;
        return nullptr;
    }
    // Finds a part of the card by object name and type, passing over one that is hidden itself or
    // whose direct parent is; higher ancestors are not checked. It asks isHidden() and not
    // isVisible(), because nothing inside a host that was never shown counts as visible.
    template <typename W = QWidget>
    W* in(ShowcaseScreenSourceCard* card, const QString& key) {
        for (W* w : card->findChildren<W*>(key))
            if (!w->isHidden() && (!w->parentWidget() || !w->parentWidget()->isHidden())) return w;
        return nullptr;
    }
    ShowcaseSettings settings() { return providers.read(appIconStudioProvider).showcase->settings; }
    // Counts recorded steps only: a live change during a drag alters the settings but not this
    // number.
    size_t steps() { return history.undoStack().size(); }
    std::string lastLabel() { return history.undoStack().empty() ? "" : history.undoStack().back().command->label(); }

    // The order of the members matters. `studio` refers into `providers`, `edits` into `studio`,
    // and `history` into `providers` again. `host` comes after them, so it is destroyed first and
    // takes the inspector down while everything the inspector uses still exists.
    QTemporaryDir temp;
    ProviderContainer providers;
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
    QWidget host;
    ShowcaseInspector* inspector = nullptr;
};

// The icon and side rows explain themselves on their left, towards the view beside the
// inspector, where no row's label lies: under the row the explanation covered the next row's label.
TEST(ShowcaseScreenSourceCardTest, RowExplanationsShowBesideTheInspectorOverNoRow) {
    CardFixture f;
    OverlayHost::install(&f.host);
    // The toolkit's tooltips watch the whole process from now on: they take a theme that outlives the test.
    static ProviderContainer tooltipTheme;
    ToolkitTooltips::install(tooltipTheme);
    constexpr int kViewWidth = 500;
    // Leaves an empty strip 500 wide to the left of the inspector, standing for the view. The host
    // grows by the same amount, so the inspector keeps its own width.
    static_cast<QVBoxLayout*>(f.host.layout())->setContentsMargins(kViewWidth, 0, 0, 0);
    f.host.resize(ShowcaseInspector::kWidth + kViewWidth, 1400);
    f.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.host));
    f.settle();
    ShowcaseScreenSourceCard* card = f.card();
    ASSERT_TRUE(card);
    // Gathers the rows that really show, which works here because the host is on screen. Each
    // explanation is checked against all of them, not just its neighbours.
    std::vector<PropertyRow*> rows;
    for (PropertyRow* row : card->findChildren<PropertyRow*>())
        if (row->isVisible()) rows.push_back(row);
    auto* iconWell = card->findChild<ShowcaseIconWell*>();
    ASSERT_TRUE(iconWell);
    // Climbs from the well to the nearest property row around it. Without one this ends as null,
    // which the first assertion in the loop catches.
    QWidget* iconRow = iconWell->parentWidget();
    while (iconRow && !qobject_cast<PropertyRow*>(iconRow)) iconRow = iconRow->parentWidget();
    const auto inHost = [&f](const QWidget* w) { return QRect(w->mapTo(&f.host, QPoint()), w->size()); };
    for (QWidget* explained :
         {iconRow, f.in(card, "showcase-screen-grid-side"), f.in(card, "showcase-screen-dock-side")}) {
        ASSERT_TRUE(explained);
        SCOPED_TRACE(explained->objectName().toStdString());
        // The pointer comes to rest on the row's control: each widget from there up to the row is entered.
        const QPoint on(explained->width() * 7 / 10, explained->height() / 2);
        // childAt gives the deepest widget at the point, or null where the row itself is bare;
        // then the row stands in. For a row 300 wide the point lies at x = 210.
        QWidget* under = explained->childAt(on) ? explained->childAt(on) : explained;
        // A sent Enter event reaches that one widget and does not travel to its parents. So every
        // widget up to the row gets its own, with the point in its own coordinates, and the
        // explanation shows whichever of them carries it.
        for (QWidget* w = under;; w = w->parentWidget()) {
            const QPoint at = w->mapFrom(explained, on);
            QEnterEvent enter(at, at, w->mapToGlobal(at));
            QCoreApplication::sendEvent(w, &enter);
            if (w == explained) break;
        }
        // Whichever bubble shows: the toolkit's own tooltips are drawn in the theme too.
        QWidget* bubble = nullptr;
        QRect box;
        // Explanations may appear after a delay, so this polls for up to three seconds with events
        // running. `bubble` and `box` are filled in by the poll itself.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (ToolkitTooltipBubble* toolkit = ToolkitTooltips::shown()) {
                    bubble = toolkit;
                    box = inHost(toolkit);
                }
                for (TooltipBubble* b : f.host.findChildren<TooltipBubble*>())
                    if (b->isVisible()) {
                        bubble = b;
                        // The bubble's widget reaches past its drawn box by the shadow margin on
                        // each side. Taking the margin off keeps a mere shadow from counting as an
                        // overlap.
                        const int m = TooltipBubble::shadowMargin;
                        box = inHost(b).adjusted(m, m, -m, -m);
                    }
                return bubble != nullptr;
            },
            3000))
            << "no explanation showed";
        // QRect::right() is the last column inside the box, so a strict less-than means that box
        // and row share no column.
        EXPECT_LT(box.right(), inHost(explained).left()) << "on the side of the view";
        for (const PropertyRow* row : rows)
            EXPECT_FALSE(box.intersects(inHost(row))) << row->objectName().toStdString();
        // Undoes the Enter events along the same path. The bubble has to be gone before the next
        // row is tried, because the search above accepts any visible bubble and would take this
        // one for the next row's.
        for (QWidget* w = under;; w = w->parentWidget()) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(w, &leave);
            if (w == explained) break;
        }
        EXPECT_FALSE(bubble->isVisible());
    }
}

TEST(ShowcaseScreenSourceCardTest, PickingPictureChangesNothingUntilAFileIsUsedAndRemoveGoesHome) {
    CardFixture f;
    ShowcaseScreenSourceCard* card = f.card();
    ASSERT_NE(card, nullptr);
    EXPECT_NE(f.in(card, "showcase-screen-own-icon"), nullptr);
    EXPECT_EQ(f.in(card, "showcase-screen-file"), nullptr);

    // Choosing a kind without a file changes the card but not the settings, so no undo step may
    // appear.
    card->choose(ShowcaseScreenKind::picture);
    f.settle();
    card = f.card();
    EXPECT_EQ(f.steps(), 0u);
    auto* well = f.in<ShowcaseMediaWell>(card, "showcase-screen-file");
    ASSERT_NE(well, nullptr);                                    // an empty picture well...
    EXPECT_NE(f.in(card, "showcase-screen-own-icon"), nullptr);  // ...while the home screen still shows
    EXPECT_NE(f.in(card, "showcase-screen-wallpaper"), nullptr);
    // The picked kind survives the inspector's rebuilds...
    f.settle();
    card = f.card();
    EXPECT_NE(f.in<ShowcaseMediaWell>(card, "showcase-screen-file"), nullptr);
    card->choose(ShowcaseScreenKind::appIcon);
    EXPECT_EQ(f.steps(), 0u);  // already the App icon screen: nothing recorded

    const QString path = f.temp.filePath(QStringLiteral("shot.png"));
    QImage(300, 600, QImage::Format_RGB32).save(path);
    card->useFile(ShowcaseScreenKind::picture, path.toStdString());
    // The change may land after useFile returns, so events run until it does. The wait's own
    // result is dropped, because the assertion on the next line reports a missing step.
    QTest::qWaitFor([&] { return f.steps() == 1; }, 500);
    ASSERT_EQ(f.steps(), 1u);
    EXPECT_EQ(f.lastLabel(), "Screen");
    EXPECT_EQ(f.settings().screen, ShowcaseScreenSource(PictureScreen{path.toStdString()}));
    // The used file is also remembered as recent media, and that adds no undo step of its own.
    EXPECT_EQ(f.providers.read(showcaseRecentMediaProvider).screen, std::vector<std::string>{path.toStdString()});

    f.settle();
    card = f.card();
    EXPECT_EQ(f.in(card, "showcase-screen-own-icon"), nullptr);  // the home screen no longer shows
    card->choose(ShowcaseScreenKind::appIcon);                   // what Remove on the filled well does
    EXPECT_EQ(f.steps(), 2u);
    EXPECT_EQ(f.settings().screen, ShowcaseScreenSource(AppIconScreen{}));

    // ...but not the card: a card shown afresh starts without one.
    f.settle();
    // Leaves a kind pending with no file behind it, so there is something to forget when the card
    // goes away.
    f.card()->choose(ShowcaseScreenKind::video);
    EXPECT_EQ(f.providers.read(showcaseScreenPendingKindsProvider).count(ShowcaseScreenSlot::main), 1u);
    // Without card sources the rebuild drops the card. Its pending kind has to go with it, once
    // the events queued by the removal have run.
    f.inspector->setCardSources({});
    f.settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.providers.read(showcaseScreenPendingKindsProvider).count(ShowcaseScreenSlot::main), 0u);
}

TEST(ShowcaseScreenSourceCardTest, DecoyPicksGrowByNewPicturesOnlyAndRenamesAreTheirOwnStep) {
    ShowcaseTimeline showcase;
    // Mail is already in the list and also in the pick. So only Maps and Notes are appended, in
    // the order picked, and both together make a single step.
    showcase.settings.decoyIcons = {"/apps/Mail.png"};
    CardFixture f(showcase, {"/apps/Maps.png", "/apps/Mail.png", "/apps/Notes.png"});
    f.card()->chooseDecoyIcons();
    QTest::qWaitFor([&] { return f.steps() == 1; }, 500);
    ASSERT_EQ(f.steps(), 1u);
    EXPECT_EQ(f.settings().decoyIcons,
              (std::vector<std::string>{"/apps/Mail.png", "/apps/Maps.png", "/apps/Notes.png"}));
    // Recent icons are listed newest first: Maps went in before Notes, so Notes leads. Mail was
    // not new and is not listed.
    EXPECT_EQ(f.providers.read(showcaseRecentMediaProvider).icons,
              (std::vector<std::string>{"/apps/Notes.png", "/apps/Maps.png"}));

    // A pick with nothing new must not record an empty step. Events run before the count, so a
    // late change would be noticed.
    CardFixture same(showcase, {"/apps/Mail.png"});
    same.card()->chooseDecoyIcons();
    QCoreApplication::processEvents();
    EXPECT_EQ(same.steps(), 0u);

    f.settle();
    auto* grid = f.in<ShowcaseIconGridWell>(f.card(), "showcase-screen-decoy-icons");
    ASSERT_NE(grid, nullptr);
    // The name field belongs to the tile being edited, so editing has to start before text is set,
    // and nothing is stored until commitName().
    grid->startEditing("/apps/Maps.png");
    // The spaces around the name are dropped: "Atlas" is what gets stored.
    grid->nameField()->setText(QStringLiteral("  Atlas "));
    grid->commitName();
    EXPECT_EQ(f.lastLabel(), "App name");
    EXPECT_EQ(f.settings().decoyNames.labelOf("/apps/Maps.png"), "Atlas");
    f.settle();
    // The rename was followed by a rebuild, so the grid is looked up again before it is used.
    grid = f.in<ShowcaseIconGridWell>(f.card(), "showcase-screen-decoy-icons");
    grid->startEditing("/apps/Maps.png");
    grid->nameField()->setText(QStringLiteral("Maps"));  // the default label: the name goes
    grid->commitName();
    EXPECT_EQ(f.settings().decoyNames.labelOf("/apps/Maps.png"), std::nullopt);
    // One step for the pick, one for naming the icon Atlas and one for going back to the default.
    EXPECT_EQ(f.steps(), 3u);
    grid->dropTile(2, 2);  // onto itself: nothing
    EXPECT_EQ(f.steps(), 3u);
}

TEST(ShowcaseScreenSourceCardTest, AStartDragFollowsLiveAndIsOneStepThatUndoesToTheStart) {
    ShowcaseTimeline showcase;
    showcase.settings.screen = VideoScreen{"/clips/demo.mp4", 2000, ShowcaseClipEnd::hold};
    CardFixture f(showcase);
    // Reads the current settings on each call, so it follows a drag live. std::get throws if the
    // screen is no longer a video.
    auto startMs = [&f] { return std::get<VideoScreen>(f.settings().screen).startMs; };
    QWidget* row = f.in(f.card(), "showcase-screen-start");
    ASSERT_NE(row, nullptr);
    auto* scrub = row->findChild<ScrubInput*>();
    ASSERT_NE(scrub, nullptr);
    // The drag is bracketed by dragStart and dragEnd. Updates in between change the settings
    // directly, and the undo step is recorded at the end.
    scrub->dragStart(false);
    for (int i = 0; i < 6; ++i) {
        scrub->dragUpdate(20, false);
        QCoreApplication::processEvents();  // the inspector keeps the dragged row alive
    }
    const int64_t dragged = startMs();
    EXPECT_GT(dragged, 2000);
    // The start moves in steps of 100 ms: 2300 would pass, 2345 would not.
    EXPECT_EQ(dragged % 100, 0);  // tenths of a second, whole milliseconds
    EXPECT_EQ(f.steps(), 0u);
    scrub->dragEnd();
    ASSERT_EQ(f.steps(), 1u);
    EXPECT_EQ(f.lastLabel(), "Screen");
    // Changing the start must carry the clip's other values along: `hold` is still set after the
    // drag.
    EXPECT_EQ(std::get<VideoScreen>(f.settings().screen).end, ShowcaseClipEnd::hold);
    // One undo goes back to the value from before the drag, not to one of the live values in
    // between.
    f.history.undo(CommandContext{.appIconStudio = &f.edits});
    EXPECT_EQ(startMs(), 2000);
}

TEST(ShowcaseScreenSourceCardTest, AFoldablesCoverCardHasNoIconRowsAndTheInnerCardKeepsThePicker) {
    ShowcaseTimeline showcase;
    // This device has two screens, so the inspector shows a card for each slot. The video is set
    // for the main screen; the cover is left as it is by default.
    showcase.settings.deviceId = "phone_duo";
    showcase.settings.screen = VideoScreen{"/clips/demo.mp4", 2000, ShowcaseClipEnd::hold};
    CardFixture f(showcase);
    ShowcaseScreenSourceCard* outer = f.card(ShowcaseScreenSlot::outer);
    ShowcaseScreenSourceCard* inner = f.card(ShowcaseScreenSlot::main);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    // The cover does show the home screen, yet its card leaves these rows out. Icons and wallpaper
    // are edited in one place, the inner card.
    EXPECT_EQ(f.in(outer, "showcase-screen-own-icon"), nullptr);
    EXPECT_EQ(f.in(outer, "showcase-screen-wallpaper"), nullptr);
    EXPECT_NE(f.in(inner, "showcase-screen-file"), nullptr);
    EXPECT_NE(f.in(inner, "showcase-screen-wallpaper"), nullptr);  // the cover shows the home screen
    EXPECT_NE(f.in(inner, "showcase-screen-start"), nullptr);
    EXPECT_NE(f.in(inner, "showcase-source-tile-ShowcaseScreenKind.video"), nullptr);  // a saved video keeps its tile
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

// Renders the card in each mode and a decoy grid to PNG files for a look, when VD_RENDER_DIR names
// a folder.
TEST(ShowcaseScreenSourceCardRender, WritesTheCardInEachMode) {
    const QString out = qEnvironmentVariable("VD_RENDER_DIR");
    // Skipping returns from the test here, so without the variable no picture is written.
    if (out.isEmpty()) GTEST_SKIP() << "VD_RENDER_DIR not set";
    QTemporaryDir dir;
    // Blends from `a` in the top left to `b` in the bottom right along the diagonal. At pixel
    // (256, 256) of a 512 by 512 picture, t = 512 / 1024 = 0.5, an equal mix of both.
    auto picture = [&dir](const QString& name, QSize size, QColor a, QColor b) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const double t = double(x + y) / (size.width() + size.height());
                image.setPixelColor(
                    x, y,
                    QColor::fromRgbF(a.redF() * (1 - t) + b.redF() * t, a.greenF() * (1 - t) + b.greenF() * t,
                                     a.blueF() * (1 - t) + b.blueF() * t));
            }
        const QString path = dir.filePath(name);
        image.save(path);
        return path.toStdString();
    };
    const std::string shot = picture("screen.png", {600, 1200}, QColor(255, 120, 60), QColor(40, 60, 200));
    const std::string icon = picture("Icon.png", {512, 512}, QColor(30, 200, 140), QColor(20, 40, 90));
    std::vector<std::string> decoys;
    for (const char* name : {"Mail.png", "Maps.png", "Notes.png", "Weather.png", "Camera.png"})
        decoys.push_back(picture(name, {256, 256}, QColor(rand() % 255, 120, 200), QColor(20, rand() % 255, 60)));

    // `pending` is a kind that has been picked without a file: `source` still holds the old screen
    // while the card already shows the new kind's well.
    struct Mode {
        const char* file;
        ShowcaseScreenSource source;
        std::optional<ShowcaseScreenKind> pending;
    };
    for (const Mode& mode :
         {Mode{"card_app_icon.png", AppIconScreen{}, std::nullopt},
          Mode{"card_picture_pending.png", AppIconScreen{}, ShowcaseScreenKind::picture},
          Mode{"card_picture.png", PictureScreen{shot}, std::nullopt},
          Mode{"card_video.png", VideoScreen{"/clips/demo.mp4", 2300, ShowcaseClipEnd::loop}, std::nullopt}}) {
        ShowcaseTimeline showcase;
        showcase.settings.screen = mode.source;
        showcase.settings.iconImage = icon;
        showcase.settings.decoyIcons = decoys;
        showcase.settings.decoyNames.set(decoys[1], "Atlas");
        CardFixture f(showcase);
        // The recent row offers only files that exist on disk, so the entries use pictures written
        // above and not made-up paths.
        f.providers.notifier(showcaseRecentMediaProvider).add(ShowcaseRecentKind::screen, shot);
        f.providers.notifier(showcaseRecentMediaProvider).add(ShowcaseRecentKind::icon, decoys[0]);
        // Set after the fixture has built its first card, so it takes the settle() below to bring
        // the pending kind into the picture.
        if (mode.pending)
            f.providers.notifier(showcaseScreenPendingKindsProvider).set(ShowcaseScreenSlot::main, mode.pending);
        f.host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.host));
        f.settle();
        // Previews are decoded off this thread. The wait gives them time to arrive, so that the
        // grab does not catch empty wells.
        QTest::qWait(100);
        ShowcaseScreenSourceCard* card = f.card();
        ASSERT_NE(card, nullptr);
        card->grab().save(out + QLatin1Char('/') + QLatin1String(mode.file));
        // Every mode that shows the decoy grid writes to the same name, so the last of them is the
        // one left in the folder.
        if (auto* grid = f.in<ShowcaseIconGridWell>(card, "showcase-screen-decoy-icons"))
            grid->grab().save(out + QStringLiteral("/decoy_grid.png"));
    }

    // A video well whose poster arrives: the first frame fitted in the face and the length badge.
    QImage frame = QImage(QString::fromStdString(shot)).scaled(240, 480);
    // The clip's path has no file behind it, so the loader is faked and answers with a ready frame
    // and a length of 5000 ms.
    ProviderContainer providers(
        {showcaseVideoPosterLoadProvider.overrideWithValue([frame](std::string) -> Task<ShowcaseVideoPoster> {
            co_return ShowcaseVideoPoster{frame, 5000};
        })});
    // The well is only drawn here and never clicked, so its callbacks stay empty.
    ShowcaseMediaWell well(providers, {.kind = ShowcaseMediaKind::video,
                                       .path = "/clips/demo.mp4",
                                       .extensions = {"mp4"},
                                       .onChoose = {},
                                       .onFile = {},
                                       .onRefused = {},
                                       .onRemove = {},
                                       .aspectRatio = 1.6});
    well.resize(280, 200);
    well.show();
    QTest::qWait(50);
    well.grab().save(out + QStringLiteral("/video_well_poster.png"));
}

TEST(ShowcaseRecentMediaHolderTest, ShowsTheStoredListsBeforeAnythingIsAdded) {
    QTemporaryDir temp;
    const std::filesystem::path data = temp.path().toStdString();
    AppDataDirectory::setSuppliers([data] { return data; }, [data] { return data / "fallback"; });
    std::filesystem::create_directories(data / "showcase");
    // The stream is a temporary that is destroyed at the end of this statement. That closes the
    // file, so the text is on disk before the container reads it.
    std::ofstream(data / "showcase" / "recent_media.json")
        << R"({"screen": ["/m/shot.png"], "icons": ["/m/icon.png"]})";
    {
        // The inner block ends the container's life before the suppliers are cleared, so it never
        // runs without its data folder.
        ProviderContainer providers;
        const ShowcaseRecentMedia recent = providers.read(showcaseRecentMediaProvider);
        EXPECT_EQ(recent.screen, std::vector<std::string>{"/m/shot.png"});
        EXPECT_EQ(recent.icons, std::vector<std::string>{"/m/icon.png"});
    }
    AppDataDirectory::setSuppliers({}, {});
}

}  // namespace
}  // namespace vd
