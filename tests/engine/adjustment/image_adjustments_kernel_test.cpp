// The adjustments program drawing pictures: neutral blocks leave pixels alone, the tables are
// read as documented, a LUT picture of any size grades safely; and sheets of every block and of
// the 25 looks for a person to look at.
#include "layers/adjustments/image_adjustments.h"
#include "engine/adjustment/graded_image.h"
#include "engine/adjustment/image_adjustments_shader.h"
#include "engine/adjustment/lut_filter.h"
#include "engine/image/lut/tone_curve_lut_cache.h"
#include "support/test_paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace vd {
namespace {

// Runs the whole adjustments program over pictures and judges the pixels that come out. Ramps,
// noise and a photo are the inputs; the helpers below build them, measure the worst gap between
// two pictures, reduce a picture to a short digest and lay tiles out on a sheet. Curves and LUTs
// reach the program as pictures passed beside the adjustments, so a test that wants either must
// set the field and supply the table. Some tests compare with values worked out by hand, one pins
// exact bytes, and the last also writes sheets to look at.
constexpr const char* kPhoto = "/usr/lib/python3/dist-packages/skimage/data/coffee.png";

class AdjustmentsKernel : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shader object is shared, so a forced failure or a half-finished state left by
        // another test is cleared before the program is loaded again.
        ImageAdjustmentsShader& shader = ImageAdjustmentsShader::instance();
        shader.forceLoadFailureForTesting(false);
        shader.resetForTesting();
        ASSERT_TRUE(ensureAdjustmentShaderReady());
    }
};

QImage kernelRamps(int width, int height) {
    // Red rises across, green rises down, and blue cycles quickly, so neighbouring pixels differ.
    // Both sides must be larger than one pixel, or the divisions by width - 1 and height - 1 fail.
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / (width - 1), 255 * y / (height - 1), (x * 11 + y * 5) % 256));
    return image;
}

int worstChannelGap(const QImage& a, const QImage& b) {
    // Both pictures are brought to straight RGBA first, so their storage formats need not agree,
    // but their sizes must. Alpha counts as a channel here.
    const QImage left = a.convertToFormat(QImage::Format_RGBA8888), right = b.convertToFormat(QImage::Format_RGBA8888);
    int worst = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width() * 4; ++x)
            worst = std::max(worst, std::abs(left.constScanLine(y)[x] - right.constScanLine(y)[x]));
    return worst;
}

// The documented cube layout at n levels, each entry its own colour.
QImage identityCube(int n) {
    // The n blue levels become n x n tiles in a grid as near to square as rounding allows: 16
    // levels give 4 tiles a row and a 64 x 64 picture, and 64 levels give 8 a row and 512 x 512.
    const int tilesPerRow = std::max(1, int(std::lround(std::sqrt(double(n)))));
    // The number of tile rows is rounded up, so a last row that is only partly filled still has
    // room.
    QImage cube(n * tilesPerRow, n * ((n + tilesPerRow - 1) / tilesPerRow), QImage::Format_RGBA8888_Premultiplied);
    cube.fill(Qt::black);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                cube.setPixel((b % tilesPerRow) * n + r, (b / tilesPerRow) * n + g,
                              qRgb(255 * r / (n - 1), 255 * g / (n - 1), 255 * b / (n - 1)));
    return cube;
}

TEST_F(AdjustmentsKernel, NeutralBlocksAndTheIdentityTablesLeaveThePictureAlone) {
    const QImage picture = kernelRamps(40, 30);
    ImageAdjustments a;
    a.lutId = "missing";  // needs the program; with no picture loaded the LUT is left out
    // Guards the test itself: if these adjustments did not need the program, the checks below
    // would not exercise it.
    ASSERT_TRUE(adjustmentsUseShader(a));
    EXPECT_LE(worstChannelGap(gradeImageSync(a, nullptr, nullptr, picture), picture), 1);
    const QImage cube = identityCube(16);
    // With 16 levels the entries are exactly 17 apart, so most colours of the ramp lie between
    // them. Staying within 2 therefore needs both the right tile order and blending between
    // neighbouring entries; picking the nearest entry could miss by 8.
    EXPECT_LE(worstChannelGap(gradeImageSync(a, nullptr, &cube, picture), picture), 2) << "the documented layout";
    const QImage curves = ToneCurveLutCache::combinedImage(ToneCurves{});
    a.toneCurves = ToneCurves{};
    EXPECT_LE(worstChannelGap(gradeImageSync(a, &curves, &cube, picture), picture), 2);
}

TEST_F(AdjustmentsKernel, CurvesAndBlackAndWhiteShowInThePixels) {
    QImage grey(8, 8, QImage::Format_RGBA8888_Premultiplied);
    grey.fill(QColor(100, 150, 200));
    ImageAdjustments a;
    a.toneCurves = ToneCurves{};
    // A straight line from 0.1 to 0.9 maps a level v to 25.5 + 0.8 * v, so red 100 becomes 105.5
    // and blue 200 becomes 185.5.
    a.toneCurves->rgb.points = {{0.0, 0.1}, {1.0, 0.9}};
    const QImage table = ToneCurveLutCache::combinedImage(*a.toneCurves);
    const QColor curved = gradeImageSync(a, &table, nullptr, grey).pixelColor(4, 4);
    EXPECT_NEAR(curved.red(), 25.5 + 0.8 * 100, 2);
    EXPECT_NEAR(curved.blue(), 25.5 + 0.8 * 200, 2);

    ImageAdjustments bw;
    bw.blackWhite = BlackWhiteMix{};
    const QColor mono = gradeImageSync(bw, nullptr, nullptr, grey).pixelColor(4, 4);
    EXPECT_EQ(mono.red(), mono.green());
    EXPECT_EQ(mono.green(), mono.blue());
    // The default mix follows the usual luminance weights: 21.26 + 107.28 + 14.44 is about 143.
    EXPECT_NEAR(mono.red(), 0.2126 * 100 + 0.7152 * 150 + 0.0722 * 200, 2);
}

TEST_F(AdjustmentsKernel, ALutPictureOfAnySizeGradesSafely) {
    const QImage picture = kernelRamps(24, 24);
    ImageAdjustments a;
    a.lutId = "odd";
    // None of these sizes holds a proper cube: one pixel, sides that do not fit any tile grid, and
    // a strip two pixels high. Lookups computed from such a size must still stay inside the
    // picture. Only the size of the result is checked, as no colour is defined for such a table.
    for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(3, 200), QSize(512, 2)}) {
        QImage odd(size, QImage::Format_RGBA8888_Premultiplied);
        odd.fill(QColor(10, 200, 30));
        const QImage graded = gradeImageSync(a, nullptr, &odd, picture);
        EXPECT_EQ(graded.size(), picture.size()) << size.width() << "x" << size.height();
    }
}

TEST(LutLooks, IdsAndTheirPictures) {
    // An older id still finds its look, but the entry that comes back carries the present id, and
    // the asset path is built from that one.
    const std::optional<LutFilter> instant = lutFilterById("polaroid");
    ASSERT_TRUE(instant);
    EXPECT_EQ(instant->id, "instant_film");
    EXPECT_EQ(instant->assetPath(), "assets/luts/instant_film.png");
    EXPECT_FALSE(lutFilterById("Warm"));
    EXPECT_EQ(lutFilterById("bw")->category, FilterCategory::bw);
    for (const LutFilter& look : kLutFilters) {
        const QImage picture(test::assetsDir() + "/luts/" +
                             QString::fromUtf8(look.id.data(), qsizetype(look.id.size())) + ".png");
        // 512 x 512 is the layout of a 64-level cube: 8 tiles of 64 pixels each way.
        EXPECT_EQ(picture.size(), QSize(512, 512)) << look.id;
    }
}

QImage testPhoto() {
    QImage photo(kPhoto);
    // When the photo is not installed the ramps stand in for it, at the same width of 400.
    if (photo.isNull()) return kernelRamps(400, 300);
    return photo.scaledToWidth(400, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// A sheet of labelled tiles, for a person to look at.
void writeSheet(const QString& name, const std::vector<std::pair<QString, QImage>>& tiles) {
    // The first tile sets the cell size for the whole sheet, so the list must not be empty and the
    // tiles should share one size. Each row adds 18 pixels for the labels, and the row count is
    // rounded up: 22 tiles need (22 + 4) / 5 = 5 rows.
    constexpr int kColumns = 5;
    const QSize tile = tiles.front().second.size();
    const int rows = int(tiles.size() + kColumns - 1) / kColumns;
    QImage sheet(kColumns * tile.width(), rows * (tile.height() + 18), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int x = int(i % kColumns) * tile.width(), y = int(i / kColumns) * (tile.height() + 18);
        painter.drawImage(x, y + 18, tiles[i].second);
        painter.drawText(x + 4, y + 14, tiles[i].first);
    }
    // Painting is ended before the sheet is saved, so the file holds everything that was drawn.
    painter.end();
    sheet.save(test::outputDir("services_adjustment") + "/" + name);
}

// Every block on at once, with a LUT and curves: the program's float steps, in whichever lanes
// they run, give these bytes.
ImageAdjustments everyBlockAtOnce() {
    ImageAdjustments a;
    a.brightness = 0.05, a.contrast = 0.3, a.temperature = 0.4, a.tint = -0.2;
    a.exposure = 0.3, a.highlights = -0.4, a.shadows = 0.4, a.whites = 0.2, a.blacks = 0.2;
    a.sharpness = 0.5, a.clarity = 0.4, a.texture = 0.3, a.dehaze = 0.3, a.vibrance = 0.3;
    a.hueShift = 10, a.saturation = 0.2, a.vignette = -0.5, a.vignetteRoundness = -0.4, a.grainIntensity = 0.3;
    a.chromaticAberration = 0.5, a.caSamples = 8, a.bokehRadius = 0.3, a.invert = 0.1, a.posterizeLevels = 32;
    // The id only switches the LUT block on; the table itself is the picture handed to the grading
    // call.
    a.lutId = "fixture";
    a.toneCurves = ToneCurves{};
    a.toneCurves->rgb.points = {{0.0, 0.05}, {0.5, 0.55}, {1.0, 0.95}};
    a.hsl = ColorMixer{};
    a.hsl->h[0] = 0.3;
    a.selectiveColor = SelectiveColor{};
    a.selectiveColor->c[0] = 0.2;
    a.splitTone = SplitTone{};
    a.splitTone->s = 0xFF3050A0u;
    // Two stops are given because a map with a single stop is packed as inactive.
    a.gradientMap = GradientMap{{{0, 0xFF101040u}, {1, 0xFFF0E0C0u}}, 0.3};
    a.channelMixer = ChannelMixer{{0.9, 0.1, 0, 0, 1, 0, 0, 0.1, 0.9}};
    a.calibration = CameraCalibration{};
    a.calibration->rH = 0.2;
    a.colorOverlay = ColorOverlay{};
    a.colorOverlay->start = 0xFFFF4000u, a.colorOverlay->end = 0xFF0040FFu, a.colorOverlay->opacity = 0.4;
    a.blackWhite = BlackWhiteMix{};
    // The mix is only partial, so colour differences made by the other blocks still reach the
    // bytes; at full strength the result of this block would be grey.
    a.blackWhite->amount = 0.2;
    return a;
}

QImage noiseOf(int width, int height, bool partlyTransparent) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    // A fixed seed and raw draws cut down by remainder give the same bytes with any standard
    // library; the standard's distribution classes may differ between libraries.
    std::mt19937 random(5);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The opaque case makes no draw for alpha, so the two kinds of noise use the random
            // sequence differently and do not share colours.
            const uchar alpha = partlyTransparent ? uchar(random()) : 255;
            // Premultiplied colour may not exceed its alpha, and the remainder by alpha + 1 keeps
            // it in 0..alpha. Alpha 0 leaves 0 as the only value.
            for (int c = 0; c < 3; ++c) row[4 * x + c] = uchar(random() % (alpha + 1));
            row[4 * x + 3] = alpha;
        }
    }
    return image;
}

std::string digestOf(const QImage& image) {
    // Rows are hashed one by one over width * 4 bytes, so the picture must have four bytes to a
    // pixel. Sixteen hex digits, the first 8 bytes of the hash, are kept.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
    return hash.result().toHex().left(16).toStdString();
}

TEST_F(AdjustmentsKernel, EveryBlockAtOnceKeepsItsBytes) {
    const ImageAdjustments a = everyBlockAtOnce();
    const QImage curves = ToneCurveLutCache::combinedImage(*a.toneCurves);
    const QImage lut = noiseOf(64, 64, false);
    struct Case {
        const char* name;
        QImage picture;
        const char* digest;
    };
    // The width of 131 is no multiple of 4, 8 or 16, so each row ends in a few pixels beyond the
    // last full group, and the partly transparent picture brings in every kind of alpha.
    const Case cases[] = {
        {"noise", noiseOf(131, 67, false), "31b38078c2d65183"},
        {"partly transparent noise", noiseOf(131, 67, true), "7b387795b66d462a"},
        {"photo", testPhoto().scaled(160, 107), "8f838bc09827f236"},
    };
    for (const Case& c : cases) {
        // The result is put into one fixed format before hashing, so the digest depends on the
        // pixels and not on the format the grade happens to return.
        const QImage graded =
            gradeImageSync(a, &curves, &lut, c.picture).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        // A digest has no tolerance: one channel of one pixel off by a single level fails the
        // case. The message names the picture but cannot say where it differs.
        EXPECT_EQ(digestOf(graded), c.digest) << c.name;
    }
}

TEST_F(AdjustmentsKernel, SheetsOfEveryBlockAndEveryLook) {
    const QImage photo = testPhoto();
    using Edit = std::function<void(ImageAdjustments&)>;
    // The untouched original must stay first, because the check after the sheet skips the first
    // tile and demands a visible change from every other one.
    const std::vector<std::pair<QString, Edit>> blocks{
        {"original", [](ImageAdjustments&) {}},
        {"matrix", [](ImageAdjustments& a) { a.contrast = 0.4, a.temperature = 0.6, a.brightness = 0.05; }},
        {"tones", [](ImageAdjustments& a) { a.exposure = 0.5, a.shadows = 0.8, a.highlights = -0.8, a.blacks = 0.5; }},
        {"detail", [](ImageAdjustments& a) { a.sharpness = 1, a.clarity = 1, a.texture = 1; }},
        {"dehaze", [](ImageAdjustments& a) { a.dehaze = 1; }},
        {"hue sat vib", [](ImageAdjustments& a) { a.hueShift = 120, a.saturation = 0.5, a.vibrance = 1; }},
        {"hsl", [](ImageAdjustments& a) { a.hsl = ColorMixer{}, a.hsl->h[1] = 1, a.hsl->s[1] = 1, a.hsl->l[5] = -1; }},
        {"mixer",
         [](ImageAdjustments& a) {
             a.channelMixer = ChannelMixer{{0, 1, 0, 1, 0, 0, 0, 0, 1}};
         }},
        {"calibration",
         [](ImageAdjustments& a) {
             // The block is created before its fields are set, and the comma operator guarantees
             // that order from left to right; writing through the empty optional would be
             // undefined.
             a.calibration = CameraCalibration{}, a.calibration->rH = 1, a.calibration->shadowTint = 1;
         }},
        {"selective",
         [](ImageAdjustments& a) {
             a.selectiveColor = SelectiveColor{}, a.selectiveColor->c[0] = 1, a.selectiveColor->y[7] = -1;
         }},
        {"split tone",
         [](ImageAdjustments& a) {
             a.splitTone = SplitTone{}, a.splitTone->s = 0xFF2040C0u, a.splitTone->h = 0xFFF0A040u,
             a.splitTone->strength = 1;
         }},
        {"overlay",
         [](ImageAdjustments& a) {
             a.colorOverlay = ColorOverlay{}, a.colorOverlay->start = 0xFFFF4000u, a.colorOverlay->end = 0xFF0040FFu,
             a.colorOverlay->opacity = 0.8;
         }},
        {"gradient map",
         [](ImageAdjustments& a) {
             a.gradientMap = GradientMap{{{0, 0xFF200040u}, {0.5, 0xFFE04060u}, {1, 0xFFFFF0A0u}}, 1};
         }},
        {"black & white",
         [](ImageAdjustments& a) { a.blackWhite = BlackWhiteMix{}, a.blackWhite->w[0] = 1, a.blackWhite->w[5] = -1; }},
        {"invert", [](ImageAdjustments& a) { a.invert = 1; }},
        {"posterize", [](ImageAdjustments& a) { a.posterizeLevels = 4; }},
        {"threshold", [](ImageAdjustments& a) { a.threshold = 0.5; }},
        {"vignette", [](ImageAdjustments& a) { a.vignette = -1, a.vignetteFeather = 0.8; }},
        {"grain", [](ImageAdjustments& a) { a.grainIntensity = 1, a.grainSize = 2; }},
        {"aberration", [](ImageAdjustments& a) { a.chromaticAberration = 2, a.caSamples = 8; }},
        {"lens blur", [](ImageAdjustments& a) { a.bokehRadius = 1, a.bokehFocusArea = 0.1; }},
    };
    std::vector<std::pair<QString, QImage>> tiles;
    for (const auto& [name, edit] : blocks) {
        // Each edit starts from fresh adjustments, so a tile shows its own block and nothing
        // carried over from the one before.
        ImageAdjustments a;
        edit(a);
        tiles.emplace_back(name, gradeImageSync(a, nullptr, nullptr, photo));
    }
    // Curves stand outside the list because they need their table built and passed along, while
    // the loop above passes no tables.
    ImageAdjustments curved;
    curved.toneCurves = ToneCurves{};
    curved.toneCurves->rgb.points = {{0.0, 0.0}, {0.25, 0.12}, {0.75, 0.9}, {1.0, 1.0}};
    const QImage table = ToneCurveLutCache::combinedImage(*curved.toneCurves);
    tiles.emplace_back("curves", gradeImageSync(curved, &table, nullptr, photo));
    writeSheet("blocks.png", tiles);
    // More than 8 levels in at least one channel of one pixel is well beyond rounding, so a block
    // that is packed but never applied is caught here.
    for (std::size_t i = 1; i < tiles.size(); ++i)
        EXPECT_GT(worstChannelGap(tiles[i].second, photo), 8) << tiles[i].first.toStdString() << " changes the picture";

    std::vector<std::pair<QString, QImage>> looks;
    for (const LutFilter& look : kLutFilters) {
        const QString id = QString::fromUtf8(look.id.data(), qsizetype(look.id.size()));
        // The look's picture is read straight from the assets and handed over directly, so the LUT
        // cache plays no part in this sheet.
        const QImage cube(test::assetsDir() + "/luts/" + id + ".png");
        ImageAdjustments a;
        a.lutId = id.toStdString();
        looks.emplace_back(id, gradeImageSync(a, nullptr, &cube, photo.scaledToWidth(240)));
    }
    // The looks are only written out for viewing; no check is made on their pixels.
    writeSheet("looks.png", looks);
}

}  // namespace
}  // namespace vd
