// Graded pictures are made where they land and kept: an image layer's grade made at playback
// matches the program drawn straight onto the canvas, a repaint of the unchanged layer (and of
// an unchanged backdrop under an adjustment layer) grades nothing again, and a change grades anew.
#include "framework/canvas/canvas.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/base/layer_render_context.h"
#include "layers/image/image_layer.h"
#include "engine/adjustment/adjustment_installs.h"
#include "engine/adjustment/graded_image.h"
#include "engine/adjustment/image_adjustments_shader.h"
#include "engine/image/layer_cache/graded_image_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/layer_cache/image_layer_warmer.h"

#include "support/image_bytes.h"
#include "support/keep_for_look.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Paints graded layers the way the editor does, through a recording that is played back, and
// watches the shared caches to see when a grade is made again. The fixture installs the painting
// and grading hooks and empties both caches around each test, so entry counts start from zero. For
// image layers the evidence is the number of cache entries and the equality of the pixels; for
// adjustment layers it is the identity of the returned picture.
QImage gradient(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x * 7 + y * 3) % 256));
    return image;
}

// Compares raw bytes, alpha included, so both pictures need the same size and the same four-byte
// format.
int largestDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x)
            worst = std::max(worst, std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
    return worst;
}

// Recorded, then played back: the way the flatten and the canvas paint.
QImage paintRecorded(const EditorLayer& layer, QSize size, const QTransform& placed) {
    PictureRecorder recorder;
    {
        // The inner scope ends the canvas before the recording is closed and played back.
        Canvas canvas(recorder, QRectF(QPointF(), QSizeF(size)));
        canvas.concat(placed);
        layer.render(canvas, LayerRenderContext{});
    }
    return recorder.endRecording().toImage(size.width(), size.height());
}

class GradedPictureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ImageLayerCache::instance().clear();
        GradedImageCache::instance().clear();
        ASSERT_TRUE(ensureAdjustmentShaderReady());
    }
    void TearDown() override {
        ImageLayerCache::instance().clear();
        GradedImageCache::instance().clear();
    }

    // Held as members, so the hooks are in place before SetUp runs and last for the whole test.
    Subscription _painting = installImageLayerPainting();
    Subscription _grading = installAdjustmentGrading();
};

TEST_F(GradedPictureCacheTest, AnImageLayerIsGradedOnceWhereItLandsAndMatchesTheDirectFill) {
    const QImage source = gradient({60, 40});
    LayerCommon common;
    common.id = "photo";
    common.bounds = QRectF(10, 6, 90, 60);
    ImageLayerFields fields;
    fields.sourceWidth = 60;
    fields.sourceHeight = 40;
    fields.adjustments.exposure = 0.6;
    // The vignette and the grain depend on where a pixel lies in the layer, so a grade made at the
    // wrong offset or scale shows up as a difference, which exposure alone would hide inside the
    // picture.
    fields.adjustments.vignette = 0.5;
    fields.adjustments.grainIntensity = 0.3;
    const ImageLayer layer(common, test::pngOf(source), fields);
    // The decode has to be finished before painting, as the direct fill below takes the picture
    // from the cache under the same id.
    ASSERT_TRUE(test::settle(ImageLayerCache::instance().decodeAndCache("photo", layer.sourceBytes())));
    const QSize size(150, 100);
    const auto directFill = [&](const QTransform& placed) {
        QImage direct(size, QImage::Format_RGBA8888_Premultiplied);
        direct.fill(Qt::transparent);
        const ImagePtr picture = ImageLayerCache::instance().get("photo");
        Canvas canvas(direct);
        canvas.concat(placed);
        canvas.translate(common.bounds.left(), common.bounds.top());
        Paint paint;
        // The origin is moved to the layer's corner and the shader is given the size of the
        // bounds, 90 x 60, not of the 60 x 40 source, so the picture is scaled by 1.5 to fill the
        // layer. Taking the value without a check relies on SetUp having loaded the program.
        paint.shader = *ImageAdjustmentsShader::instance().buildShader(fields.adjustments, nullptr,
                                                                       common.bounds.size(), *picture, nullptr, 0);
        paint.filterQuality = FilterQuality::high;
        canvas.drawRect(QRectF(QPointF(), common.bounds.size()), paint);
        return direct;
    };
    // Turned and leaning as a placed layer may be: still the direct fill, edges included.
    const QTransform turned = QTransform::fromTranslate(40, -10).rotate(17).shear(0.1, 0);
    const QImage slanted = paintRecorded(layer, size, turned);
    EXPECT_LE(largestDifference(slanted, directFill(turned)), 1);
    test::keepForLook(slanted, "graded_layer_turned");
    // Drops the grade made for the turned placement, so that the count below covers the zoomed
    // painting alone.
    GradedImageCache::instance().clear();

    // Scaled by a fraction and moved off the pixel grid, as a zoomed canvas is.
    const QTransform placed = QTransform::fromTranslate(3.25, 1.5).scale(1.37, 1.37);
    const QImage first = paintRecorded(layer, size, placed);
    EXPECT_LE(largestDifference(first, directFill(placed)), 1);
    test::keepForLook(first, "graded_layer_zoomed");
    EXPECT_EQ(GradedImageCache::instance().size(), 1u);
    const QImage second = paintRecorded(layer, size, placed);
    // The repaint must match to the last byte, with none of the one-level tolerance allowed
    // against the direct fill, and it must add no entry.
    EXPECT_EQ(second, first);
    EXPECT_EQ(GradedImageCache::instance().size(), 1u) << "the unchanged layer was graded again";

    ImageLayerFields brighter = fields;
    brighter.adjustments.exposure = 0.9;
    const ImageLayer changed(common, layer.sourceBytes(), brighter);
    EXPECT_NE(paintRecorded(changed, size, placed), first);
    // The new exposure gets an entry of its own, and the earlier grade stays beside it.
    EXPECT_EQ(GradedImageCache::instance().size(), 2u);
}

TEST_F(GradedPictureCacheTest, AnUnchangedBackdropUnderAnAdjustmentLayerIsGradedOnce) {
    QImage backdrop = gradient({32, 24}).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    LayerCommon common;
    common.id = "adjust";
    ImageAdjustments invert;
    invert.invert = 1;
    const AdjustmentLayer inverting(common, AdjustmentKind::invert, invert);
    const std::optional<QImage> first = gradeBelowAdjustmentLayer(backdrop, inverting);
    const std::optional<QImage> again = gradeBelowAdjustmentLayer(backdrop, inverting);
    ASSERT_TRUE(first && again);
    // Equal keys mean both calls returned the same image data. Comparing pixels would prove less,
    // since a second grade would give equal pixels too.
    EXPECT_EQ(first->cacheKey(), again->cacheKey());
    // Writing a pixel changes the QImage's cache key, which is how the unchanged backdrop and the
    // edited one are told apart.
    backdrop.setPixel(0, 0, qRgb(1, 2, 3));  // a new picture: a new identity
    EXPECT_NE(gradeBelowAdjustmentLayer(backdrop, inverting)->cacheKey(), first->cacheKey());
}

}  // namespace
}  // namespace vd
