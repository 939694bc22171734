// Painting picture layers from the cache: the corner, crop and glow sizes, what is drawn before
// and after a decode, and a flatten that finds both a still and an animated layer warm.
#include "engine/image/layer_cache/image_layer_painter.h"
#include "engine/image/decode/picture_decode_scale.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/layer_cache/image_layer_warmer.h"

#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/image/animated_image_layer.h"
#include "layers/image/image_layer.h"
#include "engine/flatten/document_flatten.h"
#include "engine/flatten/layer_siblings_painter.h"

#include "support/image_bytes.h"
#include "support/settle_task.h"

#include <QDir>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vd {
namespace {

using test::pngOf;

// Builds picture layers from PNG bytes made in memory, renders them to plain images and checks
// single pixels by colour or alpha. Layers and the shared ImageLayerCache meet at the layer id: a
// test settles a decode under that id, or lets a paint ask for it and waits, then paints and reads
// the result. The cache and the sibling painter are process-wide, so the fixture clears the one
// and flattenEach resets the other.
QByteArray solidPng(QColor colour, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return pngOf(image);
}

LayerCommon commonOf(const std::string& id, QRectF bounds) {
    LayerCommon common;
    common.id = id;
    common.name = id;
    common.bounds = bounds;
    return common;
}

// Takes the fields by value and overwrites their source size, so a size set by the caller is lost.
// Crop rectangles are in pixels of this source, not of the bounds or of a reduced decode.
std::shared_ptr<const ImageLayer> imageLayer(const std::string& id, QByteArray bytes, QSize source, QRectF bounds,
                                             ImageLayerFields fields = {}) {
    fields.sourceWidth = source.width();
    fields.sourceHeight = source.height();
    return std::make_shared<ImageLayer>(commonOf(id, bounds), std::move(bytes), fields);
}

// Starts from a transparent image, so alpha 0 in the result means the layer drew nothing there.
QImage paint(const EditorLayer& layer, QSize size) {
    QImage out(size, QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    Canvas canvas(out);
    layer.render(canvas, LayerRenderContext{});
    return out;
}

// Black on the left half, white on the right.
QImage halves(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x) image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

// A flatten whose sibling painter renders each layer as it is.
QImage flattenEach(const EditorDocumentState& document, FlattenOptions options) {
    // The painter is installed globally, so it has to stay until the flatten has settled, and is
    // then replaced by an empty one so that later tests do not flatten through it.
    installLayerSiblingsPainter([](Canvas& canvas, const std::vector<LayerPtr>& layers, const LayerPaintPass&) {
        for (const LayerPtr& layer : layers) layer->render(canvas, LayerRenderContext{});
    });
    const QImage flat = test::settle(flattenLayers(document, std::move(options)));
    installLayerSiblingsPainter({});
    return flat;
}

// Waits for good if nothing lands under the id, so the decode must already have been asked for and
// the bytes must be decodable.
void waitUntilCached(const std::string& id) {
    QEventLoop loop;
    while (!ImageLayerCache::instance().contains(id)) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

// The subscription is a member, so painting stays installed from before SetUp until after
// TearDown. Clearing on both sides keeps a picture cached by one test from making the next test's
// layer look warm.
class PainterTest : public ::testing::Test {
  protected:
    void SetUp() override { ImageLayerCache::instance().clear(); }
    void TearDown() override { ImageLayerCache::instance().clear(); }
    Subscription _painting = installImageLayerPainting();
};

TEST(ImageLayerPainterSizes, CornersCropAndGlow) {
    // The radius is cut to half the shorter side: min(100, 60) / 2 = 30, so 80 becomes 30. The
    // negative radius below becomes 0.
    const RRect clamped = clampedCornerRRect(QRectF(0, 0, 100, 60), {80, 80, 80, 80});
    EXPECT_EQ(clamped.topLeft, QSizeF(30, 30));
    EXPECT_EQ(clamped.bottomLeft, QSizeF(30, 30));
    EXPECT_EQ(clampedCornerRRect(QRectF(0, 0, 100, 60), {-5, 0, 0, 12}).topLeft, QSizeF(0, 0));
    // The 0.3 high crop still gets one pixel row, and the 500 by 500 crop below is held to the 100
    // by 80 source.
    EXPECT_EQ(cropRasterSize(QRectF(3, 4, 10.4, 0.3), 100, 100), QSize(10, 1));
    EXPECT_EQ(cropRasterSize(QRectF(0, 0, 500, 500), 100, 80), QSize(100, 80));
    struct Glow {
        QSizeF bounds;
        double sigma;
    };
    // The expected values fit 0.012 of the shorter side, held between 2 and 48: 1000 gives 12, 50
    // would give 0.6 and is raised to 2, and 10000 would give 120 and is cut to 48.
    for (const Glow& g : {Glow{{3000, 1000}, 12}, Glow{{50, 400}, 2}, Glow{{10000, 12000}, 48}})
        EXPECT_DOUBLE_EQ(glowSigma(QRectF(QPointF(), g.bounds)), g.sigma) << g.bounds.width();
    EXPECT_DOUBLE_EQ(1.6 * glowSigma(QRectF(0, 0, 3000, 1000)), 19.2);
    ImageAdjustments adjustments;
    adjustments.bloom = 0.00005;
    EXPECT_FALSE(hasGlow(adjustments));
    adjustments.halation = 0.5;
    EXPECT_TRUE(hasGlow(adjustments));
}

TEST_F(PainterTest, NothingUntilDecodedThenThePictureClippedToItsCorners) {
    ImageLayerFields fields;
    fields.cornerTopLeft = fields.cornerTopRight = fields.cornerBottomLeft = fields.cornerBottomRight = 80;
    const auto layer =
        imageLayer("still", solidPng(Qt::red, QSize(20, 12)), QSize(20, 12), QRectF(0, 0, 100, 60), fields);
    // This paint is what asks for the decode. Nothing else in the test does, so without that
    // request the wait below would not end.
    const QImage before = paint(*layer, QSize(100, 60));
    EXPECT_EQ(qAlpha(before.pixel(50, 30)), 0) << "a picture not decoded yet paints nothing";
    waitUntilCached("still");
    const QImage after = paint(*layer, QSize(100, 60));
    EXPECT_EQ(after.pixel(50, 30), QColor(Qt::red).rgba());
    // Radius 80 is clamped to 30: the corner pixel is outside, a pixel 30 in along the edge is in.
    EXPECT_EQ(qAlpha(after.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(after.pixel(50, 1)), 255);
}

TEST_F(PainterTest, CropShowsOnlyItsPartAndBloomBrightensAroundBrightPixels) {
    ImageLayerFields cropped;
    cropped.cropRect = QRectF(10, 0, 10, 10);
    const auto right = imageLayer("crop", pngOf(halves(QSize(20, 10))), QSize(20, 10), QRectF(0, 0, 40, 40), cropped);
    ASSERT_TRUE(test::settle(ImageLayerCache::instance().decodeAndCache("crop", right->sourceBytes())));
    const QImage shown = paint(*right, QSize(40, 40));
    // Uncropped, x 5 of 40 would map to about column 2 of 20 and be black, so white here shows
    // that the crop fills the bounds.
    EXPECT_EQ(shown.pixel(5, 20), qRgb(255, 255, 255));

    // Drawn 1:1, so the edge between the halves stays sharp without the glow; bloom sigma is 6.
    const QImage wide = halves(QSize(1000, 500));
    ImageLayerFields glowing;
    glowing.adjustments.bloom = 1;
    const auto plain = imageLayer("glow0", pngOf(wide), wide.size(), QRectF(0, 0, 1000, 500));
    const auto bloomed = imageLayer("glow1", pngOf(wide), wide.size(), QRectF(0, 0, 1000, 500), glowing);
    ASSERT_TRUE(test::settle(ImageLayerCache::instance().decodeAndCache("glow0", plain->sourceBytes())));
    ASSERT_TRUE(test::settle(ImageLayerCache::instance().decodeAndCache("glow1", bloomed->sourceBytes())));
    const QImage without = paint(*plain, QSize(1000, 500));
    const QImage with = paint(*bloomed, QSize(1000, 500));
    // Just left of the white half, the black half picks up the screened, blurred glow.
    EXPECT_EQ(qRed(without.pixel(495, 250)), 0);
    // x 495 lies 5 pixels from the edge at 500, inside one sigma of 6, while x 300 lies 200 away,
    // more than thirty sigmas.
    EXPECT_GT(qRed(with.pixel(495, 250)), 40);
    EXPECT_EQ(qRed(with.pixel(300, 250)), 0) << "far from the white half the glow fades out";
}

TEST_F(PainterTest, APictureFarLargerThanDrawnPaintsItsCropFromASmallerDecodeAndAnExportAsksForMore) {
    const QByteArray large = pngOf(halves(QSize(2000, 1000)));
    ImageLayerFields cropped;
    cropped.cropRect = QRectF(1000, 0, 1000, 1000);
    ImageLayerFields glowing = cropped;
    glowing.adjustments.bloom = 1;
    for (const auto& [id, fields] : {std::pair{"large-crop", cropped}, std::pair{"large-glow", glowing}}) {
        const auto layer = imageLayer(id, large, QSize(2000, 1000), QRectF(0, 0, 40, 40), fields);
        // The crop's 1000 columns drawn 40 wide give a scale of 0.04, and the decode comes out at
        // four times that: 2000 * 0.16 = 320 wide. Measured against the whole picture's width, the
        // scale would be half as large.
        ASSERT_TRUE(test::settle(ImageLayerCache::instance().decodeAndCache(
            id, layer->sourceBytes(), layer->drawnScale(kMaxPictureRasterScale))));
        EXPECT_EQ(ImageLayerCache::instance().get(id)->size(), QSize(320, 160)) << id;
        const QImage shown = paint(*layer, QSize(40, 40));
        // On the 320 wide decode the crop has to become x 160 to 320. It begins exactly where the
        // black half ends, so a slip to the left would show as black near x 1.
        for (const QPoint at : {QPoint(1, 1), QPoint(20, 20), QPoint(38, 38)})
            EXPECT_EQ(shown.pixel(at), qRgb(255, 255, 255)) << id << " at " << at.x() << ", " << at.y();
    }
    // A flatten at eight times the canvas draws the picture at twice what the view asked for.
    EditorDocumentState document;
    document.canvasSize = QSizeF(40, 40);
    // Same id and bytes as above, so the cache already holds the 320 wide decode and the flatten
    // has to replace it: 0.04 * 8 = 0.32, and 2000 * 0.32 = 640.
    document.layers = {imageLayer("large-crop", large, QSize(2000, 1000), QRectF(0, 0, 40, 40), cropped)};
    const QImage flat = flattenEach(document, FlattenOptions{.scale = 8});
    EXPECT_EQ(ImageLayerCache::instance().get("large-crop")->size(), QSize(640, 320));
    EXPECT_EQ(flat.pixel(160, 160), qRgb(255, 255, 255));
}

TEST_F(PainterTest, FlattenPaintsAStillAndAnAnimatedLayerInOnePass) {
    const auto still = imageLayer("flat-still", solidPng(Qt::red, QSize(10, 10)), QSize(10, 10), QRectF(0, 0, 50, 100));
    // The first picture is green and the poster blue, so the colour at x 75 tells which was drawn.
    // No decode is settled beforehand: the flatten itself must have both layers' pictures ready
    // before it paints.
    const auto animated = std::make_shared<AnimatedImageLayer>(
        commonOf("flat-anim", QRectF(50, 0, 50, 100)), solidPng(Qt::green, QSize(10, 10)),
        solidPng(Qt::blue, QSize(10, 10)), std::vector<int>{100});
    EditorDocumentState document;
    document.canvasSize = QSizeF(100, 100);
    document.layers = {still, animated};
    const QImage flat = flattenEach(document, FlattenOptions{});
    EXPECT_EQ(flat.pixel(25, 50), QColor(Qt::red).rgba());
    EXPECT_EQ(flat.pixel(75, 50), QColor(Qt::blue).rgba()) << "the animated layer draws its poster";
}

// A picture with mixed corners, bloom and halation, written where VD_LOOK_DIR says for a person
// to look at.
TEST_F(PainterTest, MixedCornersBloomAndHalationForLooking) {
    QImage scene(240, 160, QImage::Format_ARGB32);
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x) scene.setPixel(x, y, qRgb(20 + x / 3, 30 + y / 4, 90));
    for (int y = 60; y < 100; ++y)
        for (int x = 100; x < 140; ++x) scene.setPixel(x, y, qRgb(255, 250, 230));
    ImageLayerFields fields;
    fields.cornerTopLeft = 40;
    fields.cornerBottomRight = 40;
    fields.cornerTopRight = 24;
    fields.cornerStyleTopRight = CornerStyle::chamfer;
    fields.adjustments.bloom = 0.7;
    fields.adjustments.halation = 0.6;
    const auto layer = imageLayer("look", pngOf(scene), scene.size(), QRectF(20, 20, 480, 320), fields);
    ASSERT_TRUE(test::settle(ImageLayerCache::instance().decodeAndCache("look", layer->sourceBytes())));
    QImage out(520, 360, QImage::Format_RGBA8888_Premultiplied);
    out.fill(qRgb(240, 240, 240));
    {
        Canvas canvas(out);
        layer->render(canvas, LayerRenderContext{});
    }
    // The bounds end at x 500 and start at y 20, so this pixel sits in their top right corner,
    // well inside the 24 chamfer, and must keep the background grey.
    EXPECT_EQ(out.pixel(499, 21), qRgb(240, 240, 240)) << "the chamfered corner is cut";
    if (const char* dir = std::getenv("VD_LOOK_DIR")) out.save(QDir(dir).filePath("image_layer_look.png"));
}

}  // namespace
}  // namespace vd
