// Painting tiles: plates, finishes and art, checked at telling pixels; and a sheet of every
// built-in tile written to PNG for a person to look at.
#include "core/painting/home_screen_tile_painter.h"
#include "core/constants/appicon_device_scenes.h"
#include "core/constants/home_screen_apps.h"
#include "core/constants/showcase_decoy_apps.h"
#include "framework/canvas/paragraph.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <QColor>

#include <cmath>

namespace vd {
namespace {

// Starts transparent unless told otherwise, so any pixel with alpha was painted by the code under
// test.
QImage blankImage(int width, int height, QColor fill = Qt::transparent) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(fill);
    return image;
}

// Largest difference in a single colour channel, ignoring alpha: (160, 165, 174) and (168, 160,
// 174) are 8 apart.
int distance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Centres the tile across its cell and leaves 16 pixels above it. With a tile of 128 and cells of
// 166.4 x 172, column 1 of row 1 starts at x = 166.4 + 19.2 = 185.6 and y = 172 + 16 = 188. The
// sheet painter and the pixel checks both use this, so they cannot drift apart.
QRectF tileAt(int column, int row, double tile, double cellWidth, double cellHeight) {
    return QRectF(column * cellWidth + (cellWidth - tile) / 2, row * cellHeight + 16, tile, tile);
}

void drawLabel(Canvas& canvas, const std::string& text, const QRectF& tile) {
    QFont font;
    font.setPixelSize(13);
    Paragraph label(QString::fromStdString(text), ParagraphStyle{font, 0xFFE8E8EEu});
    // The huge width keeps the name on one line; the measured line length is then used to centre
    // it under the tile.
    label.layout(1e6);
    canvas.drawParagraph(label, QPointF(tile.center().x() - label.longestLine() / 2, tile.bottom() + 6));
}

// Rows of tiles, each row one list of apps with its outline and finish.
struct SheetRow {
    // Borrowed pointers: the list and the scene must outlive the paintSheet call, so callers keep
    // their rows in named variables.
    const std::vector<HomeScreenApp>* apps;
    const AppIconDeviceScene* scene;
    PlateFinish finish;
};

// Each cell is 44 pixels taller than its tile: 16 above, a gap of 6 below and 22 for the label. No
// row may hold more than the given number of columns, because the image is not widened for extra
// tiles.
QImage paintSheet(const std::vector<SheetRow>& rows, int columns, double tile) {
    const double cellWidth = tile * 1.3, cellHeight = tile + 44;
    QImage sheet = blankImage(static_cast<int>(columns * cellWidth), static_cast<int>(rows.size() * cellHeight),
                              QColor(0x1C, 0x1C, 0x22));
    Canvas canvas(sheet);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].apps->size(); ++c) {
            const HomeScreenApp& app = rows[r].apps->at(c);
            const QRectF rect = tileAt(static_cast<int>(c), static_cast<int>(r), tile, cellWidth, cellHeight);
            // The outline comes from the row's scene and the finish from the row, so one sheet can
            // show iPhone and Android tiles side by side.
            paintHomeScreenApp(canvas, rect, rows[r].scene->iconPath(rect), app, rows[r].finish);
            drawLabel(canvas, app.name, rect);
        }
    }
    return sheet;
}

// The end is cut to the list's length, but the start is not, so from must not exceed the size.
std::vector<HomeScreenApp> slice(const std::vector<HomeScreenApp>& apps, size_t from, size_t count) {
    return {apps.begin() + static_cast<long>(from),
            apps.begin() + static_cast<long>(std::min(apps.size(), from + count))};
}

TEST(HomeScreenTilePainter, GlyphSheetOfEverySystemApp) {
    // Each platform fills two rows of seven: grid apps 0 to 6, then grid app 7 followed by dock
    // apps 0 to 5. The indexes are unchecked, so shortening either list, or reordering it, means
    // changing the rows and the pixel checks below.
    const HomeScreenAppSet& ios = iphoneHomeScreenApps();
    const HomeScreenAppSet& android = androidHomeScreenApps();
    const std::vector<HomeScreenApp> iosRows[] = {slice(ios.gridApps, 0, 7),
                                                  {ios.gridApps[7], ios.dockApps[0], ios.dockApps[1], ios.dockApps[2],
                                                   ios.dockApps[3], ios.dockApps[4], ios.dockApps[5]}};
    const std::vector<HomeScreenApp> androidRows[] = {
        slice(android.gridApps, 0, 7),
        {android.gridApps[7], android.dockApps[0], android.dockApps[1], android.dockApps[2], android.dockApps[3],
         android.dockApps[4], android.dockApps[5]}};
    const double tile = 128;
    const QImage sheet = paintSheet({{&iosRows[0], &iphoneScene(), ios.finish},
                                     {&iosRows[1], &iphoneScene(), ios.finish},
                                     {&androidRows[0], &androidScene(), android.finish},
                                     {&androidRows[1], &androidScene(), android.finish}},
                                    7, tile);
    // Saved before the colour checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(sheet.save(test::outputDir("core_painting") + "/home_screen_glyph_sheet.png"));

    const double cellWidth = tile * 1.3, cellHeight = tile + 44;
    // Rebuilds the cell geometry used by paintSheet; the factors 1.3 and 44 must match the ones
    // there.
    auto centreOf = [&](int column, int row) {
        return tileAt(column, row, tile, cellWidth, cellHeight).center().toPoint();
    };
    // Settings (row 1, column 0): the gear's hole shows the grey plate, its body is white.
    const QPoint settings = centreOf(0, 1);
    EXPECT_LT(distance(sheet.pixelColor(settings), QColor(0xA0, 0xA5, 0xAE)), 24);
    // 26 pixels below the centre is past the gear's hole and on its body. Lightness runs from 0 to
    // 255.
    EXPECT_GT(sheet.pixelColor(settings + QPoint(0, 26)).lightness(), 215);
    // Clock (row 0, column 5): the red hub sits at the centre.
    EXPECT_LT(distance(sheet.pixelColor(centreOf(5, 0)), QColor(0xE8, 0x52, 0x3F)), 16);
    // Notes (row 0, column 6): yellow band at the top, paper below.
    const QRectF notes = tileAt(6, 0, tile, cellWidth, cellHeight);
    EXPECT_LT(
        distance(sheet.pixelColor(QPoint(notes.center().x(), notes.top() + 0.15 * tile)), QColor(0xFF, 0xD7, 0x5E)),
        40);
    // Photos (row 0, column 2): overlapping petals multiply to a darker colour than either.
    const QPoint photos = centreOf(2, 0);
    EXPECT_LT(sheet.pixelColor(photos + QPoint(0, -int(0.3 * tile))).lightness(), 200);
}

// The picture is for viewing, so the test checks just that it could be saved. Neither the grid nor
// the dock list may exceed the 8 columns.
TEST(HomeScreenTilePainter, DecoySheet) {
    const HomeScreenAppSet& decoys = showcaseDecoyAppSet();
    const std::vector<HomeScreenApp> rows[] = {decoys.gridApps, decoys.dockApps};
    const QImage sheet =
        paintSheet({{&rows[0], &iphoneScene(), decoys.finish}, {&rows[1], &iphoneScene(), decoys.finish}}, 8, 112);
    ASSERT_TRUE(sheet.save(test::outputDir("core_painting") + "/decoy_sheet.png"));
}

// The split at 0.22 gives a red band 22 high and leaves 78 for the art. The green square shrinks
// to 78 x 78 and is centred, covering x from 11 to 89, so x = 5 and x = 94 still show the blue
// lower plate.
TEST(HomeScreenTilePainter, SplitPlateKeepsTheArtBelowTheSplit) {
    const HomeScreenApp notes{"Notes", SplitPlate{0xFFFF0000u, 0xFF0000FFu, 0.22},
                              LayeredArt{QSizeF(100, 100),
                                         {ShapeElement{[](const ArtCtx&) {
                                                           QPainterPath p;
                                                           p.addRect(0, 0, 100, 100);
                                                           return p;
                                                       },
                                                       SolidFill{0xFF00FF00u}}}}};
    QImage image = blankImage(100, 100);
    QPainterPath outline;
    outline.addRect(0, 0, 100, 100);
    {
        // The inner scope ends the canvas before the image's pixels are read.
        Canvas canvas(image);
        paintHomeScreenApp(canvas, QRectF(0, 0, 100, 100), outline, notes, PlateFinish{});
    }
    // The art's square is fitted into the 78-unit band below the split, centred.
    EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 60), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(5, 60), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(94, 60), QColor(Qt::blue));
}

TEST(HomeScreenTilePainter, EmptyArtAndSheen) {
    QImage image = blankImage(60, 60);
    {
        Canvas canvas(image);
        paintLayeredArt(canvas, QRectF(0, 0, 60, 60), blankHomeScreenApp().art);
        // Real elements on a canvas of zero width: fitting them would divide by zero, so the
        // painter has to leave the image untouched.
        const LayeredArt zeroWide{QSizeF(0, 100), iphoneHomeScreenApps().gridApps[0].art.elements};
        paintLayeredArt(canvas, QRectF(0, 0, 60, 60), zeroWide);
    }
    EXPECT_EQ(image, blankImage(60, 60));

    // With sheen the plate's top is the top colour mixed 14 % towards white.
    const HomeScreenApp plate{"", GradientPlate{0xFF000000u, 0xFF000000u}, LayeredArt{}};
    QPainterPath outline;
    outline.addRect(0, 0, 200, 200);
    QImage lit = blankImage(200, 200);
    {
        Canvas canvas(lit);
        // Black mixed 14 % towards white is 0.14 x 255 = 35.7, about 36. The sheen fades downwards
        // and must be gone at y = 40 of 200, where the plate is pure black again.
        paintHomeScreenApp(canvas, QRectF(0, 0, 200, 200), outline, plate, PlateFinish{0, 0.14, 0, 0});
    }
    EXPECT_NEAR(lit.pixelColor(100, 0).red(), 36, 2);
    EXPECT_EQ(lit.pixelColor(100, 40).red(), 0);
}

// Counts any pixel with some alpha, so even a faint trace of gloss or border would be found.
int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).alpha() != 0;
    return count;
}

TEST(HomeScreenTilePainter, BlankSlotsPaintNothingWhateverTheFinish) {
    // Uses the real iPhone finish, because a flat one would add nothing and could not show whether
    // the finish is skipped for blank slots.
    const PlateFinish glossy = iphoneHomeScreenApps().finish;
    QPainterPath outline;
    outline.addRoundedRect(0, 0, 100, 100, 22, 22);
    QImage image = blankImage(100, 100);
    {
        Canvas canvas(image);
        paintHomeScreenApp(canvas, QRectF(0, 0, 100, 100), outline, blankHomeScreenApp(), glossy);
    }
    EXPECT_EQ(opaquePixels(image), 0);
}

TEST(HomeScreenTilePainter, PictureTilesShowTheirCellInsteadOfPlateAndArt) {
    // A 2 x 1 atlas: red cell on the left, blue on the right.
    QImage atlas(40, 20, QImage::Format_ARGB32);
    atlas.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) atlas.setPixelColor(x, y, Qt::blue);
    const HomeScreenApp& blank = blankHomeScreenApp();
    // The green plate and the glyph are there to be overridden: were either still painted, the
    // tile would not be plain blue. The last rectangle selects the right-hand cell in atlas
    // pixels.
    const HomeScreenApp cell{"Blue", SolidPlate{0xFF00FF00u}, iphoneHomeScreenApps().gridApps[0].art, atlas,
                             QRectF(20, 0, 20, 20)};
    // Without a source rectangle the whole atlas is stretched over the tile, so its red half lands
    // on the left and its blue half on the right.
    const HomeScreenApp whole{"Both", blank.plate, blank.art, atlas};
    QPainterPath outline;
    outline.addRect(0, 0, 100, 100);
    QImage cellImage = blankImage(100, 100);
    QImage wholeImage = blankImage(100, 100);
    {
        Canvas canvas(cellImage);
        paintHomeScreenApp(canvas, QRectF(0, 0, 100, 100), outline, cell, iphoneHomeScreenApps().finish);
        Canvas other(wholeImage);
        paintHomeScreenApp(other, QRectF(0, 0, 100, 100), outline, whole, PlateFinish{});
    }
    // Neither the green plate, the gloss nor the art shows: only the blue cell.
    for (const QPoint p : {QPoint(2, 2), QPoint(50, 50), QPoint(97, 97), QPoint(50, 3)})
        EXPECT_EQ(cellImage.pixelColor(p), QColor(Qt::blue)) << p.x() << "," << p.y();
    EXPECT_EQ(wholeImage.pixelColor(10, 50), QColor(Qt::red));
    EXPECT_EQ(wholeImage.pixelColor(90, 50), QColor(Qt::blue));
}

// Pins the text form exactly, so renaming a value or dropping the enumeration's name from it fails
// here.
TEST(MarkLiveness, TextFormNamesTheEnumerationAndTheValue) {
    EXPECT_EQ(markLivenessText(MarkLiveness::fixed), "MarkLiveness.fixed");
    EXPECT_EQ(markLivenessText(MarkLiveness::daily), "MarkLiveness.daily");
    EXPECT_EQ(markLivenessText(MarkLiveness::live), "MarkLiveness.live");
}

}  // namespace
}  // namespace vd
