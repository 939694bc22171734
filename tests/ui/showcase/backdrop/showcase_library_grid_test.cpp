/*
 * Covers the library grid from its arithmetic up to its tiles: how many items fit, which are
 * taken, how photo files are named, which thumbnails are accepted, and what clicks do. The plain
 * functions are checked with tables of values. The grid tests then build real tiles from presets
 * followed by curated photos, with downloads controlled by the fixture.
 */
#include "ui/showcase/backdrop/showcase_library_grid.h"

#include "showcase_picker_fixture.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/showcase/backdrop/showcase_thumbnail_fetch.h"

#include <QBuffer>
#include <QMouseEvent>

namespace vd::test {
namespace {

TEST(ShowcaseLibraryCountTest, ShownCountFillsAtMostThreeRowsBeforeTheMoreTile) {
    struct Case {
        int total, perRow, shown;
    };
    // The more tile ends the last whole row, up to three rows. For 20 items at 8 per row, the 21
    // tiles fill two whole rows of 16, so 15 items show; at 5 per row the limit of three rows
    // gives 15 tiles and 14 items. When not even one row fills, as with 10 items at 12, every item
    // shows, and 0 per row also returns the total.
    for (const Case& c : std::vector<Case>{
             {20, 8, 15}, {20, 5, 14}, {10, 12, 10}, {10, 10, 9}, {3, 1, 2}, {0, 4, 0}, {5, 0, 5}, {1, 1, 1}})
        EXPECT_EQ(showcaseLibraryShownCount(c.total, c.perRow), c.shown) << c.total << " items, " << c.perRow;
    EXPECT_EQ(showcaseLibraryPerRow(300), 8);
    // A width too small for a single tile, even 0, still counts as one per row, so callers do not
    // get a zero.
    EXPECT_EQ(showcaseLibraryPerRow(30), 1);
    EXPECT_EQ(showcaseLibraryPerRow(0), 1);
}

TEST(ShowcaseLibraryCountTest, TheFirstSelectedItemBeyondTheShownOnesTakesTheLastPlace) {
    std::vector<bool> selected(22, false);
    selected[19] = true;
    selected[21] = true;
    // Places 0 to 13 keep their own items and the last, place 14, goes to item 19. Item 21 is
    // selected too but comes later, so it is left out.
    const std::vector<size_t> taken = showcaseLibraryTaken(selected, 15);
    ASSERT_EQ(taken.size(), 15u);
    EXPECT_EQ(taken[13], 13u);
    EXPECT_EQ(taken[14], 19u);
    // With no places there is no last one to give away, and the result is empty.
    EXPECT_EQ(showcaseLibraryTaken(selected, 0), std::vector<size_t>{});
}

TEST(ShowcaseLibraryCountTest, TheStripKeepsItsOrderAndSkipsMissingIds) {
    std::vector<std::string> names;
    for (const StudioBackgroundPreset& preset : showcaseStripPresets()) names.push_back(preset.name);
    const std::vector<std::string> order = {"Sunset",  "Ocean", "Aurora",   "Peach",      "Lavender",
                                            "Morning", "Dusk",  "Midnight", "Deep Space", "Snow"};
    // Every strip name is one of the ten, in their order.
    size_t at = 0;
    // The position in order only moves forward. A name that is unknown or comes too early in the
    // list drives it to the end and fails, while listed names missing from the strip are simply
    // passed over.
    for (const std::string& name : names) {
        while (at < order.size() && order[at] != name) ++at;
        EXPECT_LT(at, order.size()) << name;
    }
    EXPECT_FALSE(names.empty());
}

TEST(ShowcaseStockPhotoTest, FileNamesFromBackendIdsNeverLeaveTheFolder) {
    struct Case {
        std::string id, name;
    };
    // Letters, digits, hyphens and underscores stay, while dots, slashes, backslashes and a zero
    // byte each become an underscore: the six characters of "../../" give six. An empty id becomes
    // a single underscore, and a long one is cut to 64 characters. The length 3 is passed because
    // a plain literal would end at the zero byte.
    for (const Case& c : std::vector<Case>{{"abc-123_X", "unsplash-abc-123_X.jpg"},
                                           {"../../etc/passwd", "unsplash-______etc_passwd.jpg"},
                                           {"a\\b/c", "unsplash-a_b_c.jpg"},
                                           {std::string("x\0y", 3), "unsplash-x_y.jpg"},
                                           {"", "unsplash-_.jpg"},
                                           {std::string(200, 'a'), "unsplash-" + std::string(64, 'a') + ".jpg"}})
        EXPECT_EQ(stockPhoto(c.id).suggestedFileName(), c.name);
    EXPECT_EQ(showcaseStockPhotoTooltip(stockPhoto("1", "Ada")), QStringLiteral("Photo by Ada on Unsplash"));
    EXPECT_EQ(showcaseStockPhotoTooltip(stockPhoto("1")), QStringLiteral("Photo on Unsplash"));
}

TEST(ShowcaseThumbnailTest, OnlyHttpsIsFetchedAndPicturesDecodeToTheTileWidthWithinCaps) {
    EXPECT_TRUE(showcaseThumbnailAddressAllowed("https://images.example.com/a.jpg"));
    for (const char* refused :
         {"http://images.example.com/a.jpg", "file:///etc/passwd", "ftp://x/y", "https://", "javascript:alert(1)", ""})
        EXPECT_FALSE(showcaseThumbnailAddressAllowed(refused)) << refused;

    QImage big(1200, 800, QImage::Format_RGB32);
    big.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    // The height follows the width: 1200 to 120 is a tenth, so 800 becomes 80.
    const std::optional<QImage> small = showcaseDecodeThumbnail(png, 120);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(120, 80));
    EXPECT_FALSE(showcaseDecodeThumbnail("not a picture", 120));

    // 42 megapixels in a few kilobytes: refused from its header before anything is decoded.
    QImage vast(7000, 6000, QImage::Format_Mono);
    // One bit per pixel and a single value throughout let 7000 by 6000 pixels compress to very
    // little.
    vast.fill(0);
    QByteArray huge;
    QBuffer hugeBuffer(&huge);
    hugeBuffer.open(QIODevice::WriteOnly);
    vast.save(&hugeBuffer, "PNG");
    // The file must be below the byte limit, or the refusal that follows could come from its size
    // instead of its dimensions.
    ASSERT_LT(huge.size(), kShowcaseThumbnailMaxBytes);
    EXPECT_FALSE(showcaseDecodeThumbnail(huge, 120));
}

class ShowcaseLibraryGridTest : public ShowcasePickerTest {
  protected:
    // The window owns the grid. The height is asked for the same width, so the rows fit; the
    // default of 300 gives 8 tiles per row.
    ShowcaseLibraryGrid* makeGrid(ShowcaseLibraryGridInputs inputs, int width = 300) {
        auto* grid = new ShowcaseLibraryGrid(*providers, std::move(inputs), window.get());
        grid->setGeometry(10, 10, width, grid->heightForWidth(width));
        grid->show();
        return grid;
    }
    static void click(QWidget* tile) { QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(5, 5)); }
};

TEST_F(ShowcaseLibraryGridTest, TheCurrentPhotoStaysInViewInTheLastPlaceAndFillsMarkOnlyWithoutAPicture) {
    // Twelve photos follow the ten presets, which makes 22 items. The tenth photo is then index
    // 19, beyond the 15 that fit, so it has to take the last place to be seen.
    for (int i = 1; i <= 12; ++i) curated.push_back(stockPhoto("p" + std::to_string(i)));
    const std::vector<StudioBackgroundPreset> strip = showcaseStripPresets();
    ASSERT_EQ(strip.size(), 10u);
    ShowcaseLibraryGridInputs inputs;
    inputs.title = "Library";
    inputs.keyPrefix = "showcase-backdrop-library";
    inputs.currentFill = strip[2].fill;
    inputs.currentImage = "/backdrops/" + curated[9].suggestedFileName();  // the 20th item
    ShowcaseLibraryGrid* grid = makeGrid(inputs);
    ASSERT_TRUE(waitFor([&] { return grid->findChildren<ShowcaseCuratedBackdropTile*>().size() == 12; }));
    grid->resize(301, grid->height());  // lay out again now that the photos are in
    std::vector<QWidget*> shown = grid->shownTiles();
    ASSERT_EQ(shown.size(), 16u);  // 15 items and the more tile
    EXPECT_EQ(shown[14]->objectName(), QStringLiteral("showcase-backdrop-library-photo-p10"));
    EXPECT_TRUE(static_cast<ShowcaseCuratedBackdropTile*>(shown[14])->selected());
    EXPECT_EQ(shown[15]->objectName(), ShowcaseLibraryGrid::moreKey("showcase-backdrop-library"));
    EXPECT_TRUE(shown[15]->isVisible());
    // With a picture current the preset of the current fill is not marked; without one it is.
    auto* preset = grid->findChild<FillSwatch*>(QStringLiteral("showcase-backdrop-library-preset-") +
                                                QString::fromStdString(strip[2].name));
    ASSERT_TRUE(preset);
    EXPECT_FALSE(preset->selected());
    inputs.currentImage.reset();
    // Clearing the picture in the test's own copy changes nothing until it is handed over again,
    // and the swatch is then looked up anew in case the tiles were rebuilt.
    grid->setInputs(inputs);
    preset = grid->findChild<FillSwatch*>(QStringLiteral("showcase-backdrop-library-preset-") +
                                          QString::fromStdString(strip[2].name));
    EXPECT_TRUE(preset->selected());
    snapshot(*grid, "library_grid");
}

TEST_F(ShowcaseLibraryGridTest, APhotoDownloadsOnceAndAFailureSaysSoAndCallsNothing) {
    curated = {stockPhoto("one", "Ada")};
    std::vector<std::string> picked;
    ShowcaseLibraryGridInputs inputs;
    inputs.keyPrefix = "showcase-wallpaper";
    // The callback writes to picked by reference, so the vector has to outlive the grid.
    inputs.onImage = [&](const std::string& path) { picked.push_back(path); };
    ShowcaseLibraryGrid* grid = makeGrid(inputs);
    ShowcaseCuratedBackdropTile* tile = nullptr;
    // The condition also assigns tile, so once the wait succeeds the pointer is already set.
    ASSERT_TRUE(waitFor([&] { return (tile = grid->findChild<ShowcaseCuratedBackdropTile*>()) != nullptr; }));
    EXPECT_EQ(tile->tooltipText(), QStringLiteral("Photo by Ada on Unsplash"));

    holdDownloads = true;
    click(tile);
    // The second click lands while the tile is busy and is ignored, so one download and one
    // callback follow.
    click(tile);
    EXPECT_TRUE(tile->busy());
    holdDownloads = false;
    ASSERT_TRUE(waitFor([&] { return !picked.empty(); }));
    EXPECT_EQ(downloads.size(), 1u);
    EXPECT_EQ(picked, std::vector<std::string>{"/tmp/backdrops/unsplash-one.jpg"});

    failDownloads = true;
    click(tile);
    ASSERT_TRUE(waitFor([&] { return !tile->busy(); }));
    // The count is still 1 from the earlier success: a failure reports through the notice and does
    // not call onImage.
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_EQ(noticeTexts(), std::vector<QString>{QStringLiteral("Couldn't download that photo. Try another.")});

    // A tile gone before its download ends calls nothing.
    holdDownloads = true;
    failDownloads = false;
    click(tile);
    // Deleting the grid takes its tiles along while a download is still held. Releasing it
    // afterwards must not reach the callback, so the count stays at 1.
    delete grid;
    holdDownloads = false;
    QTest::qWait(50);
    EXPECT_EQ(picked.size(), 1u);
}

}  // namespace
}  // namespace vd::test
