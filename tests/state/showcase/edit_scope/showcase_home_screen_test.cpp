// The home screen around the Showcase icon: neighbour apps cut from the shipped atlases, the
// texture size they need, and the shipped wallpaper picture.
#include "state/showcase/edit_scope/showcase_home_atlas.h"
#include "state/showcase/edit_scope/showcase_screen_build.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/providers/provider_container.h"
#include "layers/group/group_layer.h"
#include "engine/flatten/layer_siblings_painter.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/driver/showcase_decoy_apps.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/studio/appicon_backdrop_resolution.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/settle_task.h"
#include "support/shipped_showcase_catalog.h"
#include "support/test_paths.h"

#include <QCoro/QCoroTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vd {
namespace {

// Returns a copy, because the catalog is local to this call; tests may alter the entry freely. An
// unknown id throws, so a misspelt one fails the test instead of passing on a default entry.
ShowcaseCatalogEntry entryOf(const std::string& id) {
    const ShowcaseAssetCatalog catalog = test::shippedShowcaseCatalog();
    for (const ShowcaseCatalogEntry& entry : catalog.entries())
        if (entry.id == id) return entry;
    throw std::runtime_error("no entry " + id);
}

// Points the assets folder at the source tree (or elsewhere) for one test.
class AssetsDir {
  public:
    // The old value is read before the variable is overwritten, and the destructor puts it back
    // even when an ASSERT leaves the test early.
    explicit AssetsDir(const QString& dir) : _old(qgetenv("VIRELDECK_ASSETS_DIR")) {
        qputenv("VIRELDECK_ASSETS_DIR", dir.toUtf8());
    }
    ~AssetsDir() {
        // qgetenv gives an empty array for an unset variable and for an empty one, so both end up
        // unset here.
        if (_old.isEmpty())
            qunsetenv("VIRELDECK_ASSETS_DIR");
        else
            qputenv("VIRELDECK_ASSETS_DIR", _old);
    }

  private:
    QByteArray _old;
};

QString sourceAssets() {
    return test::sourcePath(QStringLiteral("assets"));
}

TEST(ShowcaseHomeAtlasTest, CellsAreCutInAtlasOrderWithTheInset) {
    QImage atlas(400, 500, QImage::Format_ARGB32);
    struct Case {
        std::string entry;
        int dockCount;
        std::vector<std::string> dock;
        QRectF lastDockCell;
        bool grid;
    };
    // The entries carry nothing but an id, which is enough to choose between the phone table and
    // the laptop dock table.
    ShowcaseCatalogEntry phone;
    phone.id = "phone_island";
    ShowcaseCatalogEntry laptop;
    laptop.id = "macbook_pro";
    // The phone atlas has 4 columns, so 400 / 4 gives cells of 100, cut 3 inside each edge to 94.
    // "Messages" is in column 2 of row 4, hence x 203 and y 403. The laptop atlas has 6 columns of
    // 66.67 and no inset; its 21st cell is in column 2 of row 3, hence x 133.33 and y 200. The
    // phone dock list is one shorter than dockCount: 4 gives three apps and 3 gives two.
    for (const Case& c : {Case{"phone_island", 4, {"Phone", "Safari", "Messages"}, QRectF(203, 403, 94, 94), true},
                          Case{"phone_island", 3, {"Phone", "Safari"}, QRectF(103, 403, 94, 94), true},
                          Case{"macbook_pro", 0, {}, QRectF(133 + 1.0 / 3, 200, 200.0 / 3, 200.0 / 3), false}}) {
        AppIconDeviceScene scene;
        scene.dockCount = c.dockCount;
        const ShowcaseAtlasApps apps = showcaseAtlasAppsFor(c.entry == "macbook_pro" ? laptop : phone, scene, atlas);
        ASSERT_TRUE(apps.dock);
        EXPECT_EQ(apps.grid.has_value(), c.grid);
        if (c.grid) {
            EXPECT_EQ(apps.grid->size(), 16u);
            EXPECT_EQ(apps.grid->at(5).name, "Notes");
            // Index 5 in rows of 4 is column 1 of row 1, so the cell starts at 100, 100 and the
            // inset moves it to 103, 103.
            EXPECT_EQ(*apps.grid->at(5).imageSource, QRectF(103, 103, 94, 94));
            std::vector<std::string> names;
            for (const HomeScreenApp& app : *apps.dock) names.push_back(app.name);
            EXPECT_EQ(names, c.dock);
        } else {
            ASSERT_EQ(apps.dock->size(), 21u);
            EXPECT_EQ(apps.dock->back().name, "Trash");
        }
        const HomeScreenApp& last = apps.dock->back();
        EXPECT_FALSE(last.blank);
        EXPECT_TRUE(last.image);
        // Compared with a tolerance because a sixth of 400 has no exact binary value.
        EXPECT_NEAR(last.imageSource->x(), c.lastDockCell.x(), 1e-9) << c.entry;
        EXPECT_NEAR(last.imageSource->y(), c.lastDockCell.y(), 1e-9) << c.entry;
        EXPECT_NEAR(last.imageSource->width(), c.lastDockCell.width(), 1e-9) << c.entry;
    }
}

TEST(ShowcaseHomeAtlasTest, TheShippedAtlasesHoldEveryCellTheirTablesCut) {
    AssetsDir assets(sourceAssets());
    const QImage phone = loadShowcaseAtlas(kShowcasePhoneAtlas);
    // The width must divide by the column count without a rest, since the cell size is taken from
    // it; the height only has to reach the last row.
    EXPECT_EQ(phone.width() % 4, 0);
    EXPECT_GE(phone.height(), phone.width() / 4 * 5);  // 20 cells in rows of 4
    const QImage laptop = loadShowcaseAtlas(kShowcaseMacDockAtlas);
    EXPECT_EQ(laptop.width() % 6, 0);
    EXPECT_GE(laptop.height(), laptop.width() / 6 * 4);  // 21 cells in rows of 6
    // Every phone cell is opaque: the phone clips its tiles to the icon outline.
    for (int k = 0; k < 20; ++k) {
        const int c = phone.width() / 4;
        // Looks 4 pixels in from the cell's top left corner, where a tile with rounded,
        // transparent corners would have an alpha below 255.
        EXPECT_EQ(qAlpha(phone.pixel((k % 4) * c + 4, (k / 4) * c + 4)), 255) << k;
    }
}

TEST(ShowcaseHomeScreenTest, AColourfulPhoneDrawsTheAtlasAtItsOwnWidthAndAMissingAtlasFails) {
    ShowcaseCatalogEntry phone = entryOf("phone_island");
    phone.screen.reset();
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    ShowcaseScreenLook colourful;
    ShowcaseScreenLook plain;
    plain.decoyStyle = ShowcaseDecoyStyle::monochrome;
    ShowcaseScreenLook wallpaperOnly;
    wallpaperOnly.layer = ShowcaseScreenLayer::wallpaper;
    // Resolved without a default picture and before any assets folder is set, so the failure
    // expected further down can only come from building the screen.
    const ResolvedAppIconBackdrop wallpaper = showcaseWallpaperForLook(colourful, {}, std::nullopt);
    {
        // Lives in its own block so that the variable is restored before the empty folder is set.
        // Both looks share the entry, icon and wallpaper; the decoy style alone makes the
        // difference between 1728 and 1200.
        AssetsDir assets(sourceAssets());
        EXPECT_EQ(buildShowcaseScreen(phone, icon, "App", colourful, wallpaper).second.width(), 1728);
        EXPECT_EQ(buildShowcaseScreen(phone, icon, "App", plain, wallpaper).second.width(), 1200);
    }
    QTemporaryDir empty;
    AssetsDir assets(empty.path());
    // The same call succeeded a moment ago with the source assets, so an atlas loaded earlier must
    // not hide the missing file.
    EXPECT_THROW(buildShowcaseScreen(phone, icon, "App", colourful, wallpaper), std::runtime_error);
    // The wallpaper layer never needs the atlas, yet keeps the colourful width.
    EXPECT_EQ(buildShowcaseScreen(phone, icon, "App", wallpaperOnly, wallpaper).second.width(), 1728);
    // An Android scene never loads one.
    EXPECT_FALSE(showcaseAtlasFor(entryOf("phone_island"), AppIconDeviceScene{.kind = AppIconDeviceKind::android}));
}

TEST(ShowcaseHomeScreenTest, TheShippedWallpaperStandsInOnPhonesAndTheLaptopOnly) {
    AssetsDir assets(sourceAssets());
    ShowcaseScreenLook look;
    ShowcaseCatalogEntry tablet;
    tablet.id = "tablet";
    tablet.scene = "ipad";
    EXPECT_TRUE(showcaseDefaultWallpaperFor(entryOf("phone_island"), look, false));
    EXPECT_TRUE(showcaseDefaultWallpaperFor(entryOf("macbook_pro"), look, false));
    EXPECT_FALSE(showcaseDefaultWallpaperFor(tablet, look, false));
    // Same phone and look as the first check, so the last argument alone turns the shipped picture
    // off.
    EXPECT_FALSE(showcaseDefaultWallpaperFor(entryOf("phone_island"), look, true));
    // A fill chosen in the look also keeps the shipped picture away. It is set last because the
    // earlier checks share this look and need it without a fill.
    look.wallpaperFill = FillStyle(SolidFill{0xFF112233u});
    EXPECT_FALSE(showcaseDefaultWallpaperFor(entryOf("phone_island"), look, false));
}

// Sorts paths into three states: one is held and ready, one has failed, and any other is neither,
// as if not loaded yet. Load requests are only recorded, so a path that is not held stays that way
// for the whole test.
class FakePictures : public AppIconBackdropImageSource {
  public:
    std::optional<QImage> picture(const std::string& path) const override {
        if (path != held) return std::nullopt;
        QImage green(40, 40, QImage::Format_ARGB32_Premultiplied);
        green.fill(Qt::green);
        return green;
    }
    bool hasFailed(const std::string& path) const override { return path == failed; }
    void requestLoad(const std::string& path) override { requested.push_back(path); }

    std::string held = "/pictures/green.png";
    std::string failed = "/pictures/broken.png";
    std::vector<std::string> requested;
};

TEST(ShowcaseHomeScreenTest, TheBuilderShowsTheLooksPictureElseTheShippedOne) {
    AssetsDir assets(sourceAssets());
    auto pictures = std::make_shared<FakePictures>();
    ProviderContainer providers{
        {appIconBackdropImagesProvider.overrideWithValue(std::shared_ptr<AppIconBackdropImageSource>(pictures))}};
    const ShowcaseScreenBuilder build = providers.read(showcaseScreenBuilderProvider);
    QImage icon(8, 8, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    struct Case {
        std::optional<std::string> picture;
        bool green;
    };
    // One case for each state a picture can be in: ready, failed, not loaded yet, and none chosen.
    // Only the ready one may turn the middle of the screen green; the other three must fall back
    // to the shipped wallpaper.
    for (const Case& c : {Case{"/pictures/green.png", true}, Case{"/pictures/broken.png", false},
                          Case{"/pictures/later.png", false}, Case{std::nullopt, false}}) {
        ShowcaseScreenLook look;
        look.decoyStyle = ShowcaseDecoyStyle::none;
        look.wallpaperImage = c.picture;
        const QImage screen = test::settle(build(entryOf("phone_island"), icon, look)).second;
        // Between the grid and the dock only the wallpaper shows
        const QRgb middle = screen.pixel(screen.width() / 2, screen.height() / 2);
        // (the home screen lays a light scrim over it)
        const bool green = qGreen(middle) > 200 && qRed(middle) < 40 && qBlue(middle) < 40;
        EXPECT_EQ(green, c.green) << c.picture.value_or("none") << " " << std::hex << middle;
        // Not the flat default gradient either: the shipped picture stood in.
        if (!c.green) {
            // Red and blue together must exceed 128, which the green picture, with both below 40,
            // cannot reach.
            EXPECT_GT(qBlue(middle) + qRed(middle), 2 * 0x40) << c.picture.value_or("none");
        }
    }
    // Only the picture still to come is asked for: the held one is there already, the failed one
    // is not tried again, and a look without a picture has nothing to load.
    EXPECT_EQ(pictures->requested, std::vector<std::string>{"/pictures/later.png"});
}

// The builder draws on a thread of its own, with decoy tile rasters of its own (the process's
// belong to the UI thread): it hands back before the screen is drawn, and the screen is the one
// the UI thread draws, neighbours cut from the atlas or drawn as tiles alike.
TEST(ShowcaseHomeScreenTest, TheBuilderDrawsOffTheCallingThreadWhatTheCallingThreadWould) {
    AssetsDir assets(sourceAssets());
    ProviderContainer providers;
    const ShowcaseScreenBuilder build = providers.read(showcaseScreenBuilderProvider);
    const ShowcaseCatalogEntry phone = entryOf("phone_island");
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    // Resolved from the same container the builder reads, so that both drawings start from the
    // same backdrop.
    const ResolvedAppIconBackdrop backdrop =
        resolveAppIconBackdropWith(providers, providers.read(tessarynPaletteProvider).background);
    for (const ShowcaseDecoyStyle style : {ShowcaseDecoyStyle::colourful, ShowcaseDecoyStyle::monochrome}) {
        ShowcaseScreenLook look;
        look.decoyStyle = style;
        Task<std::pair<QImage, QImage>> drawing = build(phone, icon, look);
        // Checked before the event loop gets a turn: a task that was ready here would mean the
        // drawing had run inside the call and blocked the caller.
        EXPECT_FALSE(drawing.isReady()) << static_cast<int>(style);
        const auto [maskedIcon, screen] = test::settle(drawing);
        const ResolvedAppIconBackdrop wallpaper =
            showcaseWallpaperForLook(look, backdrop, showcaseDefaultWallpaperFor(phone, look, false));
        // The label is part of the compared pixels, so "Your App" has to be the name the builder
        // draws when the call gives it none.
        const auto [uiIcon, uiScreen] = buildShowcaseScreen(phone, icon, "Your App", look, wallpaper);
        EXPECT_EQ(screen, uiScreen) << static_cast<int>(style);
        EXPECT_EQ(maskedIcon, uiIcon) << static_cast<int>(style);
    }
}

// A picture that takes a while to decode, as a large wallpaper photo does.
class SlowPictures : public AppIconBackdropImageSource {
  public:
    // Has nothing to give until load() has finished. Since requestLoad() does nothing, a builder
    // that only asked for the picture and drew at once would miss it; it has to await load().
    std::optional<QImage> picture(const std::string& path) const override {
        if (!decoded || path != "/pictures/slow.png") return std::nullopt;
        QImage green(40, 40, QImage::Format_ARGB32_Premultiplied);
        green.fill(Qt::green);
        return green;
    }
    bool hasFailed(const std::string&) const override { return false; }
    void requestLoad(const std::string&) override {}
    Task<void> load(std::string) override {
        // The sleep suspends the coroutine and leaves the event loop running; the picture counts
        // as decoded only after the 30 ms have passed.
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        decoded = true;
    }
    bool decoded = false;
};

TEST(ShowcaseHomeScreenTest, TheBuilderWaitsForAPictureStillDecodingAndDrawsTheDocumentsBackdrop) {
    AssetsDir assets(sourceAssets());
    auto pictures = std::make_shared<SlowPictures>();
    ProviderContainer providers{
        {appIconBackdropImagesProvider.overrideWithValue(std::shared_ptr<AppIconBackdropImageSource>(pictures))}};
    const ShowcaseScreenBuilder build = providers.read(showcaseScreenBuilderProvider);
    QImage icon(8, 8, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    const auto middleOf = [](const QImage& screen) { return screen.pixel(screen.width() / 2, screen.height() / 2); };

    ShowcaseScreenLook look;
    look.decoyStyle = ShowcaseDecoyStyle::none;
    look.wallpaperImage = "/pictures/slow.png";
    // The screen is built once, with no second try, so the picture has to be in this very result.
    const QRgb first = middleOf(test::settle(build(entryOf("phone_island"), icon, look)).second);
    EXPECT_TRUE(qGreen(first) > 200 && qRed(first) < 40) << "the first screen already shows it: " << std::hex << first;

    // The generic laptop has no shipped wallpaper: without a look of its own it shows the
    // document's backdrop, here a plain blue fill.
    AppIconStudioStart start;
    start.backdrop.kind = AppIconBackdropKind::fill;
    // The fill is red 16, green 64, blue 224. The bounds below (blue over 180, red under 60, green
    // under 110) leave room for the scrim on top.
    start.backdrop.fill = SolidFill{0xFF1040E0u};
    providers.notifier(appIconStudioProvider).start(AppIconBorder{}, AppIconMaskKind{}, "s", start);
    ShowcaseScreenLook plain;
    plain.decoyStyle = ShowcaseDecoyStyle::none;
    const QRgb laptop = middleOf(test::settle(build(entryOf("laptop"), icon, plain)).second);
    EXPECT_TRUE(qBlue(laptop) > 180 && qRed(laptop) < 60 && qGreen(laptop) < 110) << std::hex << laptop;
}

LayerPtr group(const std::string& name, bool visible) {
    LayerCommon common;
    common.id = name;
    common.name = name;
    common.isVisible = visible;
    return std::make_shared<GroupLayer>(common, std::vector<LayerPtr>{});
}

// Renders a design's icon through the open-document seam and the home screens it sits on, and
// writes them to $VD_SHOWCASE_PICTURES_DIR for a person to look at. A stand-in painter draws the
// groups: the background as a gradient, the foreground as a white ring.
TEST(ShowcaseHomeScreenTest, TheDesignIconSitsOnTheHomeScreens) {
    // The painter is installed for the whole process, not for this container, so it has to be
    // taken out again before other tests run.
    installLayerSiblingsPainter([](Canvas& canvas, const std::vector<LayerPtr>& layers, const LayerPaintPass& pass) {
        const QRectF all(QPointF(0, 0), pass.canvasSize);
        for (const LayerPtr& layer : layers) {
            // rfind with position 0 is a prefix test, so a name such as "Background · Dark" would
            // match as well.
            if (layer->name().rfind("Background", 0) == 0) {
                Paint paint;
                paint.shader =
                    Shader::linearGradient(all.topLeft(), all.bottomRight(), {0xFFFF8A3Du, 0xFFE0246Bu}, {0.0, 1.0});
                canvas.drawRect(all, paint);
            } else if (layer->name() == "Foreground") {
                canvas.drawCircle(all.center(), all.width() * 0.28, Paint::stroke(0xFFFFFFFFu, all.width() * 0.09));
            }
        }
    });
    ProviderContainer providers;
    EditorDocumentState design;
    design.canvasSize = QSizeF(1024, 1024);
    design.layers = {group("Background", true), group("Foreground", true), group("Monochrome", true)};
    providers.notifier(editorDocumentProvider).setState(design);
    const QImage icon = test::settle(providers.read(showcaseIconRenderProvider)(1024));
    // Removed before the first ASSERT, which would leave the test on failure and keep the painter
    // installed. The icon is already rendered by then, and the screens below are built from that
    // image.
    installLayerSiblingsPainter({});
    ASSERT_EQ(icon.size(), QSize(1024, 1024));
    // The ring's radius is 0.28 * 1024, about 287, and its stroke is about 92 wide, so a point 287
    // above the centre lies in the middle of the white.
    EXPECT_EQ(icon.pixel(512, 512 - 287), qRgb(255, 255, 255));  // on the ring

    AssetsDir assets(sourceAssets());
    const QString out = qEnvironmentVariable("VD_SHOWCASE_PICTURES_DIR");
    for (const std::string id : {"phone_island", "macbook_pro"}) {
        const ShowcaseCatalogEntry entry = entryOf(id);
        ShowcaseScreenLook look;
        const ResolvedAppIconBackdrop wallpaper =
            showcaseWallpaperForLook(look, {}, showcaseDefaultWallpaperFor(entry, look, false));
        const auto [masked, screen] = buildShowcaseScreen(entry, icon, "Sunrise", look, wallpaper);
        EXPECT_FALSE(screen.isNull());
        // Without the variable the test only checks that both screens are drawn. With it the
        // folder must exist already, since QImage::save creates none and its result is not looked
        // at.
        if (!out.isEmpty()) {
            icon.save(out + "/design_icon.png");
            masked.save(out + "/" + QString::fromStdString(id) + "_icon.png");
            screen.save(out + "/" + QString::fromStdString(id) + "_screen.png");
        }
    }
}

}  // namespace
}  // namespace vd
