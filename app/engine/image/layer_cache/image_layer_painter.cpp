/*
 * Paints the body of still and animated image layers. A still goes one of two ways: drawn at once
 * through a colour matrix, or, for glow and adjustments that need the shader, recorded as an
 * operation that grades when it is played back. The second way copies its inputs into a GradeDraw
 * while recording, and playback looks the result up in the graded picture cache by those inputs
 * and the device position, so the fill and its glow passes can share one grading. Animated layers
 * draw a frame or their poster without adjustments. Loads and decodes are started on the UI thread
 * only; elsewhere painting makes do with what is cached.
 */
#include "engine/image/layer_cache/image_layer_painter.h"

#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/image/animated_image_layer.h"
#include "layers/image/image_layer.h"
#include "layers/shape/shape_geometry.h"
#include "engine/image/animated/animated_frame_cache.h"
#include "engine/image/decode/picture_decode_scale.h"
#include "engine/image/layer_cache/graded_image_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/layer_cache/image_layer_seams.h"
#include "engine/image/lut/lut_texture_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// Strengths up to this count as none. hasGlow and paintGlow both use it, so the choice of route
// and the passes drawn agree.
constexpr double kGlowThreshold = 0.0001;
// Opaque orange. Modulating by it keeps red, takes green to 106/255 and blue to 51/255.
constexpr std::uint32_t kHalationTint = 0xFFFF6A33u;

bool onUiThread() {
    // Without an application object the answer is false, and callers then only read.
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

std::array<double, 4> cornerRadii(const ImageLayerFields& fields) {
    // Clockwise from the top left, the order in which the corner styles and clampedCornerRRect
    // take them too.
    return {fields.cornerTopLeft, fields.cornerTopRight, fields.cornerBottomRight, fields.cornerBottomLeft};
}

bool hasRoundedCorner(const ImageLayerFields& fields) {
    const std::array<double, 4> radii = cornerRadii(fields);
    return std::any_of(radii.begin(), radii.end(), [](double radius) { return radius > 0; });
}

// Leaves the clip on the canvas, so the caller must have saved it and must restore it after
// drawing.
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

// source is in the decoded picture's pixels, so callers map stored rectangles through inPicture
// first.
void renderWithMatrix(Canvas& canvas, const ImageLayer& layer, const QImage& picture, const QRectF& source) {
    const ImageAdjustments& adjustments = layer.fields().adjustments;
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    paint.antiAlias = true;
    // Without an installed matrix the picture is drawn with its own colours; the blur below still
    // applies.
    if (!adjustments.isIdentity() && imageLayerGrade().composedMatrix)
        paint.colorFilter = ColorFilter::matrix(imageLayerGrade().composedMatrix(adjustments));
    if (adjustments.blurRadius > 0)
        paint.imageFilter = ImageFilter::blur(adjustments.blurRadius, adjustments.blurRadius);
    if (!hasRoundedCorner(layer.fields())) {
        canvas.drawImageRect(picture, source, layer.bounds(), paint);
        return;
    }
    canvas.save();
    clipCorners(canvas, layer);
    canvas.drawImageRect(picture, source, layer.bounds(), paint);
    canvas.restore();
}

// The picture filling the bounds' size at the origin, ungraded.
Shader plainPictureShader(const QImage& picture, QSizeF size) {
    // Maps picture pixels onto the size: 500x400 shown at 250x100 scales by 0.5 and 0.25. The
    // floor of 1 avoids dividing by zero for an empty picture.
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

// What grading the shown picture needs, held by value: the recorded picture may be played back
// on another thread, after the layer and the caches it was read from have moved on.
struct GradeDraw {
    ImagePtr picture;
    // In the decoded picture's pixels, not the stored ones.
    std::optional<QRectF> crop;
    // The pixel size the crop is drawn out to; unused without a crop.
    QSize cropSize;
    ImageAdjustments adjustments;
    ImagePtr lut;
    ImagePtr curves;
    // The layer's size. Grading fills from the origin, and whoever draws moves the canvas to the
    // layer's corner.
    QSizeF size;
    // Empty: the plain picture (no grade is installed).
    decltype(ImageLayerGrade::buildShader) buildShader;
};

QImage shownPicture(const GradeDraw& draw) {
    // Without a crop this shares the picture's pixels. With one, the crop is drawn into an image
    // of its own, so a shader that clamps at the edges repeats the crop's border pixels instead of
    // reaching into what was cut away.
    if (!draw.crop) return *draw.picture;
    QImage out(draw.cropSize, QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    Canvas canvas(out);
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    canvas.drawImageRect(*draw.picture, *draw.crop, QRectF(QPointF(0, 0), QSizeF(draw.cropSize)), paint);
    return out;
}

std::optional<Shader> gradeShaderOf(const GradeDraw& draw) {
    const QImage shown = shownPicture(draw);
    if (!draw.buildShader) return plainPictureShader(shown, draw.size);
    return draw.buildShader(draw.adjustments, shown, draw.size, draw.lut.get(), draw.curves.get());
}

GradedImageKey gradeKeyOf(const GradeDraw& draw, const QTransform& device, const QRect& region) {
    // Without a grade program the adjustments are left at their defaults, since they don't affect
    // the plain picture and would otherwise miss the cache on each change.
    return GradedImageKey{.picture = gradedImageIdentity(draw.picture.get()),
                          .crop = draw.crop,
                          .adjustments = draw.buildShader ? draw.adjustments : ImageAdjustments{},
                          .lut = gradedImageIdentity(draw.lut.get()),
                          .curves = gradedImageIdentity(draw.curves.get()),
                          .size = draw.size,
                          .device = device,
                          .region = region};
}

// The graded picture as it lands on the device pixels of region: the same program evaluated at
// the same pixel centres as a direct fill, anti-aliased edges included.
QImage gradedOnDevice(const GradeDraw& draw, const QTransform& device, const QRect& region) {
    QImage out(region.size(), QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    const std::optional<Shader> shader = gradeShaderOf(draw);
    // No shader leaves the result transparent, so the fill shows nothing.
    if (!shader) return out;
    Canvas canvas(out);
    // The shift comes before the transform so that it counts in device pixels: with a region
    // starting at (300, 200), a point landing on device pixel (310, 205) is drawn at (10, 5). In
    // the other order the shift would be scaled and turned as well.
    canvas.translate(-region.left(), -region.top());
    canvas.concat(device);
    canvas.drawRect(QRectF(QPointF(0, 0), draw.size), shaderPaint(*shader));
    return out;
}

// Playback: the graded fill of (0, 0, size) from the cache, tinted when asked, drawn pixel for
// pixel where it was made.
void playGraded(Canvas& canvas, const GradeDraw& draw, const std::optional<ColorFilter>& tint) {
    // Read at playback, so it includes the zoom and placement of whichever canvas the recording is
    // played on.
    const QTransform device = canvas.transform();
    // A flattened transform covers no area and couldn't be undone for the draw below.
    if (!device.isInvertible()) return;
    // Rounded outwards, so partly covered edge pixels are included: 10.3 to 20.6 becomes 10 to 21.
    // Cutting it to the clip spares grading what can't be seen, but a different visible part is a
    // different key.
    const QRect region =
        device.mapRect(QRectF(QPointF(0, 0), draw.size)).toAlignedRect() & canvas.deviceClipBounds().toAlignedRect();
    if (region.isEmpty()) return;
    // The tint isn't part of the key: the cached pixels are untinted and the colour filter is
    // applied as they are drawn.
    const ImagePtr graded = GradedImageCache::instance().imageFor(
        gradeKeyOf(draw, device, region), [&draw, &device, &region] { return gradedOnDevice(draw, device, region); });
    Paint paint;
    // Each cached pixel lands on exactly one device pixel, so filtering could only soften it.
    paint.filterQuality = FilterQuality::none;
    paint.colorFilter = tint;
    canvas.save();
    // Cancels the canvas's transform, after which coordinates are device pixels and the region's
    // corner is the right place to draw.
    canvas.concat(device.inverted());
    canvas.drawImage(*graded, QPointF(region.topLeft()), paint);
    canvas.restore();
}

// The graded fill of (0, 0, size), as a picture whose playback grades (or finds it graded).
void drawGraded(Canvas& canvas, const std::shared_ptr<const GradeDraw>& draw,
                const std::optional<ColorFilter>& tint = std::nullopt) {
    auto ops = std::make_shared<std::vector<Picture::Op>>();
    // The operation holds the shared draw, which keeps the pictures and tables alive for as long
    // as the recording exists.
    ops->push_back([draw, tint](Canvas& c) { playGraded(c, *draw, tint); });
    canvas.drawPicture(Picture(std::move(ops), QRectF(QPointF(0, 0), draw->size)));
}

Paint glowLayerPaint(double opacity, double sigma) {
    Paint paint;
    paint.blendMode = BlendMode::screen;
    // White with the strength as alpha: 0.5 gives 128, so 0x80FFFFFF. The strength must lie in 0
    // to 1, as paintGlow makes sure, or the alpha would run past its byte.
    paint.color = (std::uint32_t(std::lround(opacity * 255)) << 24) | 0x00FFFFFFu;
    paint.imageFilter = ImageFilter::blur(sigma, sigma);
    return paint;
}

// Screens blurred copies of the graded picture over what is already on the canvas, so it has to
// follow the graded fill. It moves to the layer's corner itself and expects a canvas that hasn't
// been moved there.
void paintGlow(Canvas& canvas, const ImageLayer& layer, const std::shared_ptr<const GradeDraw>& graded) {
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
        drawGraded(canvas, graded);
        canvas.restore();
    }
    if (halation > kGlowThreshold) {
        // Halation spreads wider than bloom: a sigma of 6 becomes 9.6.
        canvas.saveLayer(area, glowLayerPaint(halation, 1.6 * sigma));
        drawGraded(canvas, graded, ColorFilter::mode(kHalationTint, BlendMode::modulate));
        canvas.restore();
    }
    canvas.restore();
}

// The LUT picture when it is loaded; otherwise its load starts and the grade goes without it.
ImagePtr lookupTable(const ImageAdjustments& adjustments) {
    // Off the UI thread the LUT is neither read nor loaded, and the grade runs without it.
    if (!adjustments.lutId || !onUiThread()) return nullptr;
    LutTextureCache& luts = LutTextureCache::instance();
    ImagePtr ready = luts.ready(*adjustments.lutId);
    if (!ready) luts.requestLoad(*adjustments.lutId);
    return ready;
}

// The layer's curve table, which may still be the one of older curves while the new one builds.
ImagePtr toneCurveTable(const std::string& layerId, const ImageAdjustments& adjustments) {
    // Identity curves change nothing, so no table is built for them.
    if (!adjustments.toneCurves || adjustments.toneCurves->isIdentity() || !onUiThread()) return nullptr;
    ToneCurveLutCache& tables = ToneCurveLutCache::instance();
    tables.request(layerId, *adjustments.toneCurves);
    return tables.current(layerId);
}

// The grade's inputs read now, on the recording thread; none when the program cannot run.
std::shared_ptr<const GradeDraw> gradeDrawOf(const ImageLayer& layer, const LayerPicture& picture) {
    const ImageLayerFields& fields = layer.fields();
    auto draw = std::make_shared<GradeDraw>();
    draw->picture = picture.image;
    if (fields.cropRect) {
        // The crop is stored in pixels of the full picture and has to follow the picture when that
        // was decoded smaller.
        draw->crop = picture.inPicture(*fields.cropRect);
        // The raster is limited by the pixels really there. A 2000x1500 crop of a 4000x3000
        // picture decoded at 1000x750 maps to 500x375, with 1000x750 as the limit.
        const bool reduced = picture.image->size() != picture.stored;
        draw->cropSize = cropRasterSize(*draw->crop, reduced ? picture.image->width() : fields.sourceWidth,
                                        reduced ? picture.image->height() : fields.sourceHeight);
    }
    draw->size = layer.bounds().size();
    if (const ImageLayerGrade& grade = imageLayerGrade(); grade.buildShader) {
        // An installed program that isn't ready gives null, and renderWithShader falls back to the
        // matrix. This comes before the table lookups, so they start no loads yet. With no program
        // at all the draw is still returned, for the glow over the plain picture.
        if (grade.isReady && !grade.isReady()) return nullptr;
        draw->adjustments = fields.adjustments;
        draw->lut = lookupTable(fields.adjustments);
        draw->curves = toneCurveTable(layer.id(), fields.adjustments);
        draw->buildShader = grade.buildShader;
    }
    return draw;
}

void renderWithShader(Canvas& canvas, const ImageLayer& layer, const LayerPicture& picture) {
    const ImageLayerFields& fields = layer.fields();
    const QRectF bounds = layer.bounds();
    const std::shared_ptr<const GradeDraw> graded = gradeDrawOf(layer, picture);
    // The fallback draws no glow; that returns once the program is ready.
    if (!graded) {
        renderWithMatrix(canvas, layer, *picture.image, picture.inPicture(layer.visibleSrcRect()));
        return;
    }
    canvas.save();
    // Clipped outside the blur layer, so the corners cut the blurred result and stay sharp.
    if (hasRoundedCorner(fields)) clipCorners(canvas, layer);
    const bool blurred = fields.adjustments.blurRadius > 0;
    // One layer around both the fill and the glow, so that they are blurred together.
    if (blurred) {
        Paint blur;
        blur.imageFilter = ImageFilter::blur(fields.adjustments.blurRadius, fields.adjustments.blurRadius);
        canvas.saveLayer(bounds, blur);
    }
    canvas.save();
    canvas.translate(bounds.left(), bounds.top());
    drawGraded(canvas, graded);
    // Undoes the move to the layer's corner before paintGlow makes its own.
    canvas.restore();
    paintGlow(canvas, layer, graded);
    if (blurred) canvas.restore();
    canvas.restore();
}

LayerPicture pictureFor(const EditorLayer& layer, const QByteArray& bytes, double drawnScale) {
    ImageLayerCache& cache = ImageLayerCache::instance();
    // Decodes are started and stored on the UI thread only; elsewhere the cache is only read.
    if (onUiThread()) cache.request(layer.id(), bytes, drawnScale);
    // Read again instead of using request's answer, which lacks the stored size.
    return cache.picture(layer.id());
}

// The larger of what any render of the document may ask (at kMaxPictureRasterScale) and what
// this canvas draws now (a zoomed view, a larger export), whose transform holds the layer's own.
double paintedScale(const ImageLayer& layer, const Canvas& canvas) {
    const QTransform device = canvas.transform();
    // The lengths the transform gives the two unit axes, which rotation leaves alone: a quarter
    // turn at scale 2 has m11 = 0 and m12 = 2, and still measures 2. The longer axis decides.
    const double stretch = std::max(std::hypot(device.m11(), device.m12()), std::hypot(device.m21(), device.m22()));
    return std::max(layer.drawnScale(kMaxPictureRasterScale * layer.ownStretch()), layer.drawnScale(stretch));
}

void paintStill(const ImageLayer& layer, Canvas& canvas) {
    LayerPicture picture = pictureFor(layer, layer.sourceBytes(), paintedScale(layer, canvas));
    // Nothing is drawn until the decode lands.
    if (!picture.image || picture.image->isNull()) return;
    // The liquified picture keeps the decoded one's size, and so its stored size.
    if (layer.needsLiquifyMeshPath() && imageLiquifyPainter())
        if (ImagePtr liquified = imageLiquifyPainter()(layer, picture.image)) picture.image = std::move(liquified);
    const ImageAdjustments& adjustments = layer.fields().adjustments;
    const bool gradeShader = adjustments.needsShaderPath() && imageLayerGrade().buildShader;
    // Glow takes the shader route even when no program is installed, because the glow passes are
    // drawn there.
    if (hasGlow(adjustments) || gradeShader)
        renderWithShader(canvas, layer, picture);
    else
        renderWithMatrix(canvas, layer, *picture.image, picture.inPicture(layer.visibleSrcRect()));
}

void paintAnimated(const AnimatedImageLayer& layer, Canvas& canvas, const LayerRenderContext& context) {
    ImagePtr frame;
    // An export's own frames win over the shared cache, whose frame may lag the export's time.
    if (layer.playing() && context.exportFrames)
        frame = context.exportFrames->frameOf(layer.id());
    else if (context.playbackMs && layer.playing() && onUiThread())
        frame = AnimatedFrameCache::instance().frameFor(layer, *context.playbackMs);
    // Also reached when an export has no frame for the layer: the shared cache isn't asked then.
    // The poster is requested at scale 1.
    if (!frame) frame = pictureFor(layer, layer.posterBytes(), 1).image;
    if (!frame || frame->isNull()) return;
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    // The source is the whole frame in its own pixels, so a stored size isn't needed.
    canvas.drawImageRect(*frame, QRectF(0, 0, frame->width(), frame->height()), layer.bounds(), paint);
}

}  // namespace

RRect clampedCornerRRect(const QRectF& bounds, const std::array<double, 4>& radii) {
    // Half the shorter side, so that two neighbouring corners can't overlap: in 100x40 a radius of
    // 30 becomes 20. Negative radii become 0, and a negative limit is raised to 0 to keep the
    // clamp's range valid.
    const double limit = std::min(bounds.width(), bounds.height()) / 2;
    const auto corner = [limit](double radius) {
        const double r = std::clamp(radius, 0.0, std::max(0.0, limit));
        return QSizeF(r, r);
    };
    return RRect::fromRectAndCorners(bounds, corner(radii[0]), corner(radii[1]), corner(radii[2]), corner(radii[3]));
}

QSize cropRasterSize(const QRectF& crop, int sourceWidth, int sourceHeight) {
    const auto side = [](double length, int limit) {
        // At least one pixel, so the raster is never empty: a length of 0.3 rounds to 0 and
        // becomes 1. Lengths over the limit are cut to it, and a limit of 0 counts as 1.
        return static_cast<int>(std::clamp<double>(std::lround(length), 1, std::max(1, limit)));
    };
    return {side(crop.width(), sourceWidth), side(crop.height(), sourceHeight)};
}

double glowSigma(const QRectF& bounds) {
    // Grows with the shorter side: 1000x500 gives 6. A side of 100 would give 1.2 and is raised to
    // 2, one of 5000 would give 60 and is held at 48.
    return std::clamp(0.012 * std::min(bounds.width(), bounds.height()), 2.0, 48.0);
}

bool hasGlow(const ImageAdjustments& adjustments) {
    return adjustments.bloom > kGlowThreshold || adjustments.halation > kGlowThreshold;
}

// Layers of any other type draw nothing here.
void paintImageLayerBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext& context) {
    if (const auto* still = dynamic_cast<const ImageLayer*>(&layer)) {
        paintStill(*still, canvas);
        return;
    }
    if (const auto* animated = dynamic_cast<const AnimatedImageLayer*>(&layer))
        paintAnimated(*animated, canvas, context);
}

}  // namespace vd
