/*
 * Grades pictures through the adjustments shader or, failing that, a colour matrix; direct
 * painting, bakes and adjustment layers all end in paintGradedImage. A bake waits for its LUT and
 * curve table, while a layer grade takes what the caches hold at that moment. Both gather their
 * tables first and then hand values to a closure, so the grading itself touches neither the layer
 * nor the table caches.
 */
#include "engine/adjustment/graded_image.h"

#include "framework/canvas/canvas.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/adjustments/image_adjustments.h"
#include "engine/adjustment/color_matrix.h"
#include "engine/adjustment/image_adjustments_shader.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/image/layer_cache/graded_image_cache.h"
#include "engine/image/lut/lut_texture_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"

namespace vd {
namespace {

// Identity curves count as none, which spares building a table that would change nothing.
bool hasCurves(const ImageAdjustments& adjustments) {
    return adjustments.toneCurves && !adjustments.toneCurves->isIdentity();
}

}  // namespace

bool adjustmentsUseShader(const ImageAdjustments& adjustments) {
    return adjustments.needsShaderPath() && ImageAdjustmentsShader::instance().isReady();
}

bool ensureAdjustmentShaderReady() {
    ImageAdjustmentsShader& shader = ImageAdjustmentsShader::instance();
    shader.ensureReady();
    return shader.isReady();
}

void paintGradedImage(const ImageAdjustments& adjustments, Canvas& canvas, const QImage* curveTexture,
                      const QImage* lutImage, QSizeF size, const QImage& image) {
    const QRectF rect(QPointF(0, 0), size);
    if (adjustmentsUseShader(adjustments)) {
        // Without a LUT picture the intensity must be 0, as the program looks the LUT up whenever
        // it is above 0.
        const double intensity = lutImage ? adjustments.lutIntensity : 0;
        if (std::optional<Shader> shader = ImageAdjustmentsShader::instance().buildShader(
                adjustments, curveTexture, size, image, lutImage, intensity, 64.0)) {
            Paint paint;
            paint.shader = *shader;
            canvas.drawRect(rect, paint);
            return;
        }
    }
    // Reached when the value does not need the shader, when it is not loaded, or when buildShader
    // gives none. The curve and LUT tables have no part in this route.
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    paint.colorFilter = ColorFilter::matrix(composedMatrixFor(adjustments));
    canvas.drawImageRect(image, QRectF(image.rect()), rect, paint);
}

QImage gradeImageSync(const ImageAdjustments& adjustments, const QImage* curveTexture, const QImage* lutImage,
                      const QImage& image) {
    QImage out(image.size(), QImage::Format_RGBA8888_Premultiplied);
    // A new QImage has undefined pixels, and the drawing below may blend with them.
    out.fill(Qt::transparent);
    Canvas canvas(out);
    paintGradedImage(adjustments, canvas, curveTexture, lutImage, QSizeF(image.size()), image);
    return out;
}

// Takes its arguments by value, since the coroutine can be suspended after the caller's own are
// gone.
Task<std::optional<QImage>> gradeImageForBake(ImageAdjustments adjustments, std::string key, QImage image) {
    // Gives up before loading any table, so a bake does not settle for the matrix's partial
    // result.
    if (adjustments.needsShaderPath() && !ensureAdjustmentShaderReady()) co_return std::nullopt;
    ImagePtr lut;
    if (adjustments.lutId) {
        Task<ImagePtr> loading = LutTextureCache::instance().ensure(*adjustments.lutId);
        lut = co_await loading;
    }
    ImagePtr curves;
    if (hasCurves(adjustments)) {
        // The table stays cached under this key after the bake. The key is moved away here, so the
        // caller needs its own copy to release the table later.
        Task<ImagePtr> building = ToneCurveLutCache::instance().ensure(std::move(key), *adjustments.toneCurves);
        curves = co_await building;
    }
    // The program runs over every pixel: off the calling thread, which only receives the image.
    std::function<QImage()> grading = [adjustments = std::move(adjustments), curves, lut, image = std::move(image)] {
        return gradeImageSync(adjustments, curves.get(), lut.get(), image);
    };
    co_return co_await runPixelJob(std::move(grading));
}

// Counterpart of the curve request in gradeImageForBake; pass the same key once the bake is done.
void releaseBakeCurveTexture(const std::string& key) {
    ToneCurveLutCache::instance().remove(key);
}

std::function<std::optional<QImage>(const QImage&)> adjustmentLayerGrade(const AdjustmentLayer& layer) {
    const ImageAdjustments& adjustments = layer.adjustments();
    // An empty function, not one that returns none: callers must test it before calling.
    if (adjustments.isIdentity()) return {};
    ImagePtr lut;
    if (adjustments.lutId) {
        LutTextureCache& luts = LutTextureCache::instance();
        lut = luts.ready(*adjustments.lutId);
        // This grade goes on without the LUT; one built after the load finishes picks it up.
        if (!lut) luts.requestLoad(*adjustments.lutId);
    }
    ImagePtr curves;
    if (hasCurves(adjustments)) {
        ToneCurveLutCache& tables = ToneCurveLutCache::instance();
        // The layer's id is the cache key, and the request comes before the read so that the cache
        // knows the present curves.
        tables.request(layer.id(), *adjustments.toneCurves);
        curves = tables.current(layer.id());
    }
    // Copies the adjustments, so the grade does not depend on the layer staying alive or
    // unchanged.
    return [adjustments, lut, curves](const QImage& image) -> std::optional<QImage> {
        if (image.isNull()) return std::nullopt;
        // The same backdrop under the same value is graded once: a repaint finds it kept.
        const GradedImageKey key{.picture = gradedImageIdentity(&image),
                                 .adjustments = adjustments,
                                 .lut = gradedImageIdentity(lut.get()),
                                 .curves = gradedImageIdentity(curves.get()),
                                 .size = QSizeF(image.size()),
                                 .region = image.rect()};
        // The key includes the LUT and curve identities, so a grade made without a table is not
        // reused once that table is there. The grading callback captures by reference and so must
        // run within this call.
        return *GradedImageCache::instance().imageFor(
            key, [&] { return gradeImageSync(adjustments, curves.get(), lut.get(), image); });
    };
}

std::optional<QImage> gradeBelowAdjustmentLayer(const QImage& image, const AdjustmentLayer& layer) {
    const std::function<std::optional<QImage>(const QImage&)> grade = adjustmentLayerGrade(layer);
    // None can mean an identity layer or a null image.
    return grade ? grade(image) : std::nullopt;
}

}  // namespace vd
