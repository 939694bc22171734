// The painters: a drop shadow against OpenCV's Gaussian blur, extrude copies, inner shadows,
// glows and satin through the contour program, and the contour tables.
#include "effect_support.h"
#include "layers/effects/contour/contour_preset.h"
#include "engine/effects/body_submerge.h"
#include "engine/effects/contour_lut_textures.h"
#include "engine/effects/effect_raster_scale.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/effects/outer_effect_painter.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

TEST(EffectPainting, ADropShadowIsTheSilhouetteBlurredTintedAndMoved) {
    DropShadowEffect shadow;
    shadow.blur = 4;
    shadow.offset = {6, 8};
    shadow.fillStyle = SolidFill{0xFF000000u};
    const auto layer = test::squareWith({shadow}, {32, 32, 64, 64}, 0xFFFFFFFFu);
    const QImage drawn = test::renderLayer(*layer, {160, 160});

    // The same with OpenCV: the white square over its blurred, offset silhouette in black.
    cv::Mat silhouette = cv::Mat::zeros(160, 160, CV_64F);
    // The layer's square starts at 32, so the offset (6, 8) puts its shadow at (38, 40).
    silhouette(cv::Rect(38, 40, 64, 64)).setTo(1.0);
    cv::Mat blurred;
    // An empty kernel size lets OpenCV derive it from the sigma of 4, and the constant border
    // treats everything beyond the image as clear.
    cv::GaussianBlur(silhouette, blurred, cv::Size(0, 0), 4, 4, cv::BORDER_CONSTANT);
    int worst = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            // The body is opaque and hides the shadow beneath it, so inside it the expected pixel
            // is solid white and outside it is black with the blurred alpha.
            const bool body = x >= 32 && x < 96 && y >= 32 && y < 96;
            const double alpha = body ? 1.0 : blurred.at<double>(y, x);
            const int white = body ? 255 : 0;
            const QRgb got = drawn.pixel(x, y);
            worst = std::max({worst, std::abs(qAlpha(got) - int(std::lround(alpha * 255))), std::abs(qRed(got) - white),
                              std::abs(qBlue(got) - white)});
        }
    EXPECT_LE(worst, 2) << "per channel, against cv::GaussianBlur at the same sigma";
}

TEST(EffectPainting, AnExtrudeDrawsOneCopyPerPixelOfDepthAlongItsDirection) {
    // One opaque pixel, extruded 2.5 to the right: copies at 5/6, 5/3 and 5/2 pixels.
    const QImage dot = [] {
        QImage image = test::blank(1, 1);
        image.fill(Qt::white);
        return image;
    }();
    QImage pass = test::blank(20, 20);
    {
        // The inner scope ends the canvas before the pass is read.
        Canvas canvas(pass);
        paintExtrude(canvas, ExtrudeEffect("e", true, 1, BlendMode::srcOver, SolidFill{0xFFFF0000u}, 2.5, 0, 0), dot,
                     QPointF(10, 10), BlendMode::srcOver, nullptr, 0);
    }
    // How much of pixel x a one-pixel copy moved by a fraction covers. For the copy at 2.5, pixels
    // 12 and 13 are each half covered.
    const auto covered = [](double at, int x) { return std::clamp(1 - std::abs(x - 10 - at), 0.0, 1.0); };
    for (int x = 9; x <= 14; ++x) {
        double clear = 1;
        // Copies lie over one another, so what stays clear is multiplied. At x = 12 the copies
        // leave 1, 0.333 and 0.5 clear, 0.167 together, so the alpha is about 212. The loop also
        // takes in 9 and 14, which no copy touches.
        for (double at : {2.5 / 3, 5.0 / 3, 2.5}) clear *= 1 - covered(at, x);
        EXPECT_NEAR(test::alphaAt(pass, x, 10), (1 - clear) * 255, 4) << x;
        EXPECT_EQ(test::alphaAt(pass, x, 12), 0);
    }
    QImage down = test::blank(20, 20);
    {
        Canvas canvas(down);
        // Depth 3 puts the copies at whole pixels, rows 11 to 13. The last argument, 0 in the
        // first extrude, is what darkens the far end here.
        paintExtrude(canvas, ExtrudeEffect("e", true, 1, BlendMode::srcOver, SolidFill{0xFFFF0000u}, 3, 90, 0.5), dot,
                     QPointF(10, 10), BlendMode::srcOver, nullptr, 0);
    }
    EXPECT_GT(test::alphaAt(down, 10, 13), 200) << "90 degrees extrudes down";
    EXPECT_EQ(test::alphaAt(down, 13, 10), 0);
    EXPECT_LT(qRed(down.pixel(10, 13)), qRed(down.pixel(10, 11))) << "the far end is darker";
}

TEST(EffectPainting, InnerEffectsStayInsideTheBody) {
    InnerShadowEffect hard;
    hard.blur = 0;
    // With no blur and a shift of two pixels down, the shadow is exactly the rows 32 and 33 of the
    // body.
    hard.offset = {0, 2};
    hard.fillStyle = SolidFill{0xFFFF0000u};
    const QImage shadowed = test::renderLayer(*test::squareWith({hard}, {32, 32, 64, 64}, 0xFFFFFFFFu), {128, 128});
    EXPECT_EQ(shadowed.pixel(60, 32), 0xFFFF0000u) << "a hard two-pixel band along the top";
    EXPECT_EQ(shadowed.pixel(60, 33), 0xFFFF0000u);
    EXPECT_EQ(shadowed.pixel(60, 34), 0xFFFFFFFFu);
    EXPECT_EQ(test::alphaAt(shadowed, 60, 30), 0);

    InnerGlowEffect centre;
    centre.source = GlowSource::center;
    SatinEffect satin;
    // Satin is set to opaque white with plain blending so that it shows on the black body used
    // below.
    satin.blendMode = BlendMode::srcOver;
    satin.opacity = 1;
    satin.fillStyle = SolidFill{0xFFFFFFFFu};
    for (const LayerEffect& effect : std::vector<LayerEffect>{InnerGlowEffect{}, centre, satin}) {
        const QImage image = test::renderLayer(*test::squareWith({effect}, {32, 32, 64, 64}, 0xFF000000u), {128, 128});
        int lit = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const bool inside = x >= 32 && x < 96 && y >= 32 && y < 96;
                if (!inside) EXPECT_EQ(test::alphaAt(image, x, y), 0) << effect.type() << " " << x << "," << y;
                // The body is black, so a red or blue value above 40 can only come from the
                // effect.
                lit += inside && (qRed(image.pixel(x, y)) > 40 || qBlue(image.pixel(x, y)) > 40);
            }
        EXPECT_GT(lit, 200) << effect.type() << " paints inside";
    }
}

TEST(EffectPainting, AContouredGlowFollowsItsTable) {
    OuterGlowEffect plain;
    plain.fillStyle = SolidFill{0xFFFFFFFFu};
    OuterGlowEffect narrow = plain;
    narrow.range = 0.2;
    // Samples the glow 14 pixels left of the square and level with its middle, far from the
    // corners.
    const auto at = [](const OuterGlowEffect& glow) {
        return test::alphaAt(test::renderLayer(*test::squareWith({glow}, {64, 64, 64, 64}), {192, 192}), 50, 96);
    };
    EXPECT_GT(at(plain), 20);
    EXPECT_GT(at(narrow), at(plain) + 20) << "a smaller range reaches full strength sooner";
}

TEST(ContourTables, AntiAliasingAveragesFiveAndTheSeventeenthEvictsTheOldest) {
    const EffectContour cone = contourPresetById("cone")->contour;
    const auto raw = ContourLutTextures::glossLutValues(cone, false);
    EXPECT_EQ(raw, cone.lut8());
    const auto smooth = ContourLutTextures::glossLutValues(cone, true);
    for (int i : {0, 1, 100, 128, 255}) {
        int sum = 0;
        // Indices are clamped at the ends, so the first entry averages entries 0, 0, 0, 1 and 2.
        for (int k = -2; k <= 2; ++k) sum += raw[std::clamp(i + k, 0, 255)];
        EXPECT_EQ(smooth[i], std::lround(sum / 5.0)) << i;
    }
    ContourLutTextures& tables = ContourLutTextures::instance();
    // The tables are shared by the process; the exact count below needs them to start empty.
    tables.clear();
    // Each k gives a different middle height, from 0.025 for 1 to 0.425 for 17, so no two calls
    // share a table.
    const auto contourAt = [](int k) { return EffectContour({{0, 0}, {0.5, k / 40.0}, {1, 1}}); };
    for (int k = 1; k <= 16; ++k) tables.ensureLut(contourAt(k), false);
    // Reading table 1 is part of the test: it leaves table 2 as the oldest, the one the
    // seventeenth must push out.
    ASSERT_TRUE(tables.lutFor(contourAt(1), false).has_value()) << "touched: now the most recent";
    tables.ensureLut(contourAt(17), false);
    EXPECT_EQ(tables.size(), 16u);
    EXPECT_TRUE(tables.lutReady(contourAt(1), false));
    EXPECT_FALSE(tables.lutReady(contourAt(2), false)) << "the least recently used went";
    const auto image = tables.lutFor(contourAt(17), false);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(256, 1));
}

TEST(EffectRenderer, HugeLengthsStayWithinThePixelCapAndScaleTwoIsSharp) {
    DropShadowEffect vast;
    vast.blur = 3000;
    // Emptied first so that the byte count below is that of this one render.
    LayerEffectCache::instance().clear();
    const QImage capped = test::renderLayer(*test::squareWith({vast}), {128, 128}, 1, false);
    EXPECT_GT(qAlpha(capped.pixel(64, 64)), 240) << "the body still paints, below scale 1";
    EXPECT_GT(LayerEffectCache::instance().bytes(), 0);
    // Four bytes for each pixel. At full scale a blur of 3000 would need a pass thousands of
    // pixels wide, so the renderer has to lower the scale.
    EXPECT_LE(LayerEffectCache::instance().bytes(), kMaxPassPixels * 4) << "one pass within the cap";

    InnerShadowEffect edge;
    edge.blur = 0;
    edge.offset = {0, 1};
    edge.fillStyle = SolidFill{0xFFFF0000u};
    const QImage twice = test::renderLayer(*test::squareWith({edge}, {32, 32, 64, 64}), {128, 128}, 2);
    // The square's top edge at 32 lies on row 64 at scale 2, so the band takes rows 64 and 65 and
    // row 66 is body again. A pass made at scale 1 and enlarged would blur these borders.
    EXPECT_EQ(twice.pixel(100, 64), 0xFFFF0000u) << "a one-unit band is two pixels at scale 2";
    EXPECT_EQ(twice.pixel(100, 65), 0xFFFF0000u);
    EXPECT_EQ(twice.pixel(100, 66), 0xFF2060D0u);
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST(BodySubmerge, WaterLinesCutTheBodyBelowThem) {
    QImage body = test::blank(10, 20);
    body.fill(Qt::white);
    const QRectF bounds(0, 0, 10, 20);
    ReflectionEffect half;
    half.waterline = 0.5;
    ReflectionEffect third;
    third.waterline = 0.3;
    // The body is 20 high, so the lines lie at 10 and 0.3 × 20 = 6; the smaller y is higher up and
    // cuts more.
    EXPECT_DOUBLE_EQ(*submergeLineFor({half, third}, bounds), 6) << "the highest line wins";
    EXPECT_FALSE(submergeLineFor({ReflectionEffect{}}, bounds)) << "a waterline of 1 leaves the body whole";
    EXPECT_EQ(submerge(body, {0, 0}, {half}, bounds).size(), QSize(10, 10));
    // An equal cache key means the very same image came back, with no copy made.
    EXPECT_EQ(submerge(body, {0, 0}, {ReflectionEffect{}}, bounds).cacheKey(), body.cacheKey());
    // A cut at the very top still gives a one-pixel image, so callers do not get an empty one.
    EXPECT_EQ(submergeBody(body, 0).size(), QSize(1, 1));
    // A line at 2.5 keeps rows 0 and 1 whole and half of row 2, and half of 255 rounds to 128.
    EXPECT_EQ(submergeBody(body, 2.5).pixel(0, 2) >> 24, 128u) << "a soft last row";

    ReflectionEffect tilted;
    tilted.waterlineAngle = 10;
    const QImage cut = submerge(body, {0, 0}, {tilted}, bounds);
    // A tilted line cuts only part of the lowest row, so the image cannot be cropped and keeps its
    // size.
    ASSERT_EQ(cut.size(), body.size());
    EXPECT_EQ(qAlpha(cut.pixel(5, 10)), 255);
    // The line through the bottom centre turned 10 degrees clockwise: lower on the right.
    EXPECT_EQ(qAlpha(cut.pixel(9, 19)), 255);
    // Ten degrees over the 4.5 pixels from the centre to this pixel raise the line by about 0.8,
    // to 19.2, which leaves roughly a fifth of row 19.
    EXPECT_LT(qAlpha(cut.pixel(0, 19)), 128) << "cut on the left, where the line rises";
}

}  // namespace
}  // namespace vd
