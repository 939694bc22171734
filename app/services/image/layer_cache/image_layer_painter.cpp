#include "services/image/layer_cache/image_layer_painter.h"

#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/image/animated_image_layer.h"
#include "layers/image/image_layer.h"
#include "layers/shape/shape_geometry.h"
#include "services/image/animated/animated_frame_cache.h"
#include "services/image/layer_cache/image_layer_cache.h"
#include "services/image/layer_cache/image_layer_seams.h"
#include "services/image/lut/lut_texture_cache.h"
#include "services/image/lut/tone_curve_lut_cache.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr double kGlowThreshold = 0.0001;
constexpr std::uint32_t kHalationTint = 0xFFFF6A33u;

bool onUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

std::array<double, 4> cornerRadii(const ImageLayerFields& fields) {
    return {fields.cornerTopLeft, fields.cornerTopRight, fields.cornerBottomRight, fields.cornerBottomLeft};
}

bool hasRoundedCorner(const ImageLayerFields& fields) {
    const std::array<double, 4> radii = cornerRadii(fields);
    return std::any_of(radii.begin(), radii.end(), [](double radius) { return radius > 0; });
}

void clipCorners(Canvas& canvas, const ImageLayer& layer) {
    const ImageLayerFields& fields = layer.fields();
    if (layer.hasNonRoundCornerStyle()) {
        RectangleCorners corners;
        corners.radii = cornerRadii(fields);
        corners.styles = {fields.cornerStyleTopLeft, fields.cornerStyleTopRight, fields.cornerStyleBottomRight,
                          fields.cornerStyleBottomLeft};
        canvas.clipPath(buildRectanglePath(layer.bounds(), corners), ClipOp::intersect, true);
        return;
    }
    canvas.clipRRect(clampedCornerRRect(layer.bounds(), cornerRadii(fields)), ClipOp::intersect, true);
}

void renderWithMatrix(Canvas& canvas, const ImageLayer& layer, const QImage& picture) {
    const ImageAdjustments& adjustments = layer.fields().adjustments;
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    paint.antiAlias = true;
    if (!adjustments.isIdentity() && imageLayerGrade().composedMatrix)
        paint.colorFilter = ColorFilter::matrix(imageLayerGrade().composedMatrix(adjustments));
    if (adjustments.blurRadius > 0)
        paint.imageFilter = ImageFilter::blur(adjustments.blurRadius, adjustments.blurRadius);
    if (!hasRoundedCorner(layer.fields())) {
        canvas.drawImageRect(picture, layer.visibleSrcRect(), layer.bounds(), paint);
        return;
    }
    canvas.save();
    clipCorners(canvas, layer);
    canvas.drawImageRect(picture, layer.visibleSrcRect(), layer.bounds(), paint);
    canvas.restore();
}

QImage rasterizeCrop(const QImage& picture, const QRectF& crop, const ImageLayerFields& fields) {
    const QSize size = cropRasterSize(crop, fields.sourceWidth, fields.sourceHeight);
    QImage out(size, QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    Canvas canvas(out);
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    canvas.drawImageRect(picture, crop, QRectF(QPointF(0, 0), QSizeF(size)), paint);
    return out;
}

// The picture filling the bounds' size at the origin, ungraded.
Shader plainPictureShader(const QImage& picture, QSizeF size) {
    const QTransform stretch = QTransform::fromScale(size.width() / std::max(1, picture.width()),
                                                     size.height() / std::max(1, picture.height()));
    return Shader::image(picture, TileMode::clamp, TileMode::clamp, stretch, FilterQuality::high);
}

Paint shaderPaint(const Shader& shader) {
    Paint paint;
    paint.shader = shader;
    paint.filterQuality = FilterQuality::high;
    return paint;
}

Paint glowLayerPaint(double opacity, double sigma) {
    Paint paint;
    paint.blendMode = BlendMode::screen;
    paint.color = (std::uint32_t(std::lround(opacity * 255)) << 24) | 0x00FFFFFFu;
    paint.imageFilter = ImageFilter::blur(sigma, sigma);
    return paint;
}

void paintGlow(Canvas& canvas, const ImageLayer& layer, const Shader& shader) {
    const ImageAdjustments& adjustments = layer.fields().adjustments;
    const double bloom = std::clamp(adjustments.bloom, 0.0, 1.0);
    const double halation = std::clamp(adjustments.halation, 0.0, 1.0);
    if (bloom <= kGlowThreshold && halation <= kGlowThreshold) return;
    const QRectF bounds = layer.bounds();
    const double sigma = glowSigma(bounds);
    const QRectF area(0, 0, bounds.width(), bounds.height());
    canvas.save();
    canvas.translate(bounds.left(), bounds.top());
    if (bloom > kGlowThreshold) {
        canvas.saveLayer(area, glowLayerPaint(bloom, sigma));
        canvas.drawRect(area, shaderPaint(shader));
        canvas.restore();
    }
    if (halation > kGlowThreshold) {
        canvas.saveLayer(area, glowLayerPaint(halation, 1.6 * sigma));
        Paint tinted = shaderPaint(shader);
        tinted.colorFilter = ColorFilter::mode(kHalationTint, BlendMode::modulate);
        canvas.drawRect(area, tinted);
        canvas.restore();
    }
    canvas.restore();
}

// The LUT picture when it is loaded; otherwise its load starts and the grade goes without it.
ImagePtr lookupTable(const ImageAdjustments& adjustments) {
    if (!adjustments.lutId || !onUiThread()) return nullptr;
    LutTextureCache& luts = LutTextureCache::instance();
    ImagePtr ready = luts.ready(*adjustments.lutId);
    if (!ready) luts.requestLoad(*adjustments.lutId);
    return ready;
}

// The layer's curve table, which may still be the one of older curves while the new one builds.
ImagePtr toneCurveTable(const std::string& layerId, const ImageAdjustments& adjustments) {
    if (!adjustments.toneCurves || adjustments.toneCurves->isIdentity() || !onUiThread()) return nullptr;
    ToneCurveLutCache& tables = ToneCurveLutCache::instance();
    tables.request(layerId, *adjustments.toneCurves);
    return tables.current(layerId);
}

void renderWithShader(Canvas& canvas, const ImageLayer& layer, const QImage& picture) {
    const ImageLayerFields& fields = layer.fields();
    const QRectF bounds = layer.bounds();
    const QImage shown = fields.cropRect ? rasterizeCrop(picture, *fields.cropRect, fields) : picture;
    std::optional<Shader> shader;
    if (const ImageLayerGrade& grade = imageLayerGrade(); grade.buildShader) {
        const ImagePtr lut = lookupTable(fields.adjustments);
        const ImagePtr curves = toneCurveTable(layer.id(), fields.adjustments);
        shader = grade.buildShader(fields.adjustments, shown, bounds.size(), lut.get(), curves.get());
    } else
        shader = plainPictureShader(shown, bounds.size());
    if (!shader) {
        renderWithMatrix(canvas, layer, picture);
        return;
    }
    canvas.save();
    if (hasRoundedCorner(fields)) clipCorners(canvas, layer);
    const bool blurred = fields.adjustments.blurRadius > 0;
    if (blurred) {
        Paint blur;
        blur.imageFilter = ImageFilter::blur(fields.adjustments.blurRadius, fields.adjustments.blurRadius);
        canvas.saveLayer(bounds, blur);
    }
    canvas.save();
    canvas.translate(bounds.left(), bounds.top());
    canvas.drawRect(QRectF(0, 0, bounds.width(), bounds.height()), shaderPaint(*shader));
    canvas.restore();
    paintGlow(canvas, layer, *shader);
    if (blurred) canvas.restore();
    canvas.restore();
}

ImagePtr pictureFor(const EditorLayer& layer, const QByteArray& bytes) {
    ImageLayerCache& cache = ImageLayerCache::instance();
    // Decodes are started and stored on the UI thread only; elsewhere the cache is only read.
    return onUiThread() ? cache.request(layer.id(), bytes) : cache.get(layer.id());
}

void paintStill(const ImageLayer& layer, Canvas& canvas) {
    ImagePtr picture = pictureFor(layer, layer.sourceBytes());
    if (!picture || picture->isNull()) return;
    if (layer.needsLiquifyMeshPath() && imageLiquifyPainter())
        if (ImagePtr liquified = imageLiquifyPainter()(layer, picture)) picture = std::move(liquified);
    const ImageAdjustments& adjustments = layer.fields().adjustments;
    const bool gradeShader = adjustments.needsShaderPath() && imageLayerGrade().buildShader;
    if (hasGlow(adjustments) || gradeShader)
        renderWithShader(canvas, layer, *picture);
    else
        renderWithMatrix(canvas, layer, *picture);
}

void paintAnimated(const AnimatedImageLayer& layer, Canvas& canvas, const LayerRenderContext& context) {
    ImagePtr frame;
    // An export's own frames win over the shared cache, whose frame may lag the export's time.
    if (layer.playing() && context.exportFrames)
        frame = context.exportFrames->frameOf(layer.id());
    else if (context.playbackMs && layer.playing() && onUiThread())
        frame = AnimatedFrameCache::instance().frameFor(layer, *context.playbackMs);
    if (!frame) frame = pictureFor(layer, layer.posterBytes());
    if (!frame || frame->isNull()) return;
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    canvas.drawImageRect(*frame, QRectF(0, 0, frame->width(), frame->height()), layer.bounds(), paint);
}

}  // namespace

RRect clampedCornerRRect(const QRectF& bounds, const std::array<double, 4>& radii) {
    const double limit = std::min(bounds.width(), bounds.height()) / 2;
    const auto corner = [limit](double radius) {
        const double r = std::clamp(radius, 0.0, std::max(0.0, limit));
        return QSizeF(r, r);
    };
    return RRect::fromRectAndCorners(bounds, corner(radii[0]), corner(radii[1]), corner(radii[2]), corner(radii[3]));
}

QSize cropRasterSize(const QRectF& crop, int sourceWidth, int sourceHeight) {
    const auto side = [](double length, int limit) {
        return static_cast<int>(std::clamp<double>(std::lround(length), 1, std::max(1, limit)));
    };
    return {side(crop.width(), sourceWidth), side(crop.height(), sourceHeight)};
}

double glowSigma(const QRectF& bounds) {
    return std::clamp(0.012 * std::min(bounds.width(), bounds.height()), 2.0, 48.0);
}

bool hasGlow(const ImageAdjustments& adjustments) {
    return adjustments.bloom > kGlowThreshold || adjustments.halation > kGlowThreshold;
}

void paintImageLayerBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext& context) {
    if (const auto* still = dynamic_cast<const ImageLayer*>(&layer)) {
        paintStill(*still, canvas);
        return;
    }
    if (const auto* animated = dynamic_cast<const AnimatedImageLayer*>(&layer)) paintAnimated(*animated, canvas, context);
}

}  // namespace vd
