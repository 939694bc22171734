/*
 * Paints an effect by building a coverage picture from the layer's silhouette and colouring it in
 * the effect's blend mode. paintOuter picks the branch: shadow and plain glow share one
 * blur-and-tint routine, a contoured glow goes through a mask, and an extrude stacks shaded copies
 * of a grown silhouette. Growing takes one of two routes, stroking a traced path or drawing
 * shifted copies, which a distance field completes where they leave holes. Grown pictures carry a
 * pad, and whoever draws one must move it back by that pad to keep it in register.
 */
#include "engine/effects/outer_effect_painter.h"

#include "core/fill/fill_style.h"
#include "engine/effects/effect_tint.h"
#include "engine/effects/inner_effect_painter.h"
#include "engine/mask/mask_refine_service.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/values/argb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vd {
namespace {

QRectF grown(const QRectF& rect, double by) {
    return rect.adjusted(-by, -by, by, by);
}

// The 32 copies lie about 0.2 r apart: up to this reach they overlap even on one-pixel lines.
constexpr double kGapFreeReach = 5;
// The distance field of larger silhouettes (eight bytes a pixel) costs more than the gaps.
constexpr std::int64_t kMaxGapFillPixels = 8'000'000;

// The extra pixel leaves room for the soft edge of the outermost copies: a reach of 5.2 gives 6 +
// 1 = 7, and a negative reach gives 1. coverFieldOf uses the same pad, so that field and grown
// picture match pixel for pixel.
int dilationPad(double reach) {
    return static_cast<int>(std::ceil(std::max(reach, 0.0))) + 1;
}

GrownSilhouette dilatedCopies(const QImage& image, double reach) {
    const int pad = dilationPad(reach);
    GrownSilhouette out{blankRaster(image.width() + 2 * pad, image.height() + 2 * pad), pad};
    if (out.image.isNull()) return out;
    Canvas canvas(out.image);
    Paint paint;
    paint.filterQuality = FilterQuality::medium;
    for (const QPointF shift : dilateShifts(reach)) canvas.drawImage(image, QPointF(pad, pad) + shift, paint);
    return out;
}

// The silhouette's covered pixels (at least half) and, over the grown picture, the squared
// distance of every pixel to the nearest of them.
struct CoverField {
    QImage source;  // premultiplied RGBA
    int pad = 0, width = 0, height = 0;
    std::vector<double> squared;

    // Coordinates outside the source count as uncovered, which copiesLeaveGaps relies on: it asks
    // for pixels in the pad and beyond.
    bool covers(int x, int y) const {
        return x >= 0 && y >= 0 && x < source.width() && y < source.height() &&
               source.constScanLine(y)[4 * x + 3] >= 128;
    }
};

// None when nothing is covered.
std::optional<CoverField> coverFieldOf(const QImage& image, double reach) {
    CoverField field{image.convertToFormat(QImage::Format_RGBA8888_Premultiplied), dilationPad(reach), 0, 0, {}};
    field.width = image.width() + 2 * field.pad;
    field.height = image.height() + 2 * field.pad;
    // Starts each pixel above any squared distance in the picture: 10 by 10 gives 201, while
    // opposite corners are 81 + 81 = 162 apart. Covered pixels then drop to 0 as seeds for the
    // transform.
    field.squared.assign(std::size_t(field.width) * field.height,
                         double(field.width) * field.width + double(field.height) * field.height + 1);
    bool covered = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (field.covers(x, y)) {
                field.squared[std::size_t(y + field.pad) * field.width + std::size_t(x + field.pad)] = 0;
                covered = true;
            }
    if (!covered) return std::nullopt;
    squaredDistanceTransformInPlace(field.squared, field.width, field.height);
    return field;
}

// Whether a pixel well inside the disc's dilation lies where no copy's nearest pixel is covered:
// the copies leave gaps once the reach is more than about five times the silhouette's thinnest
// part. Only the band around the silhouette is looked at.
bool copiesLeaveGaps(const CoverField& field, double reach) {
    // Inside this radius the copies' polygon covers every pixel once they overlap.
    const double inner = reach * std::cos(std::numbers::pi / 32) - 1;
    // The inner radius is positive, since gapFilledDilation lets through only a reach above 5: at
    // 20 it is 20 * 0.995 - 1, about 18.9. The comparison with its square below depends on that.
    const std::vector<QPointF> shifts = dilateShifts(reach);
    for (int y = 0; y < field.height; ++y)
        for (int x = 0; x < field.width; ++x) {
            const double d = field.squared[std::size_t(y) * field.width + x];
            if (d == 0 || d > inner * inner) continue;
            const bool copied = std::ranges::any_of(shifts, [&](const QPointF& shift) {
                return field.covers(int(std::lround(x - field.pad - shift.x())),
                                    int(std::lround(y - field.pad - shift.y())));
            });
            if (!copied) return true;
        }
    return false;
}

// The disc's coverage, from the distance to the covered pixels, joined to the copies.
void joinDisc(GrownSilhouette& grown, const CoverField& field, double reach) {
    for (int y = 0; y < grown.image.height(); ++y) {
        std::uint8_t* row = grown.image.scanLine(y);
        for (int x = 0; x < grown.image.width(); ++x) {
            const double d = std::sqrt(field.squared[std::size_t(y) * field.width + x]);
            // Full up to the reach, then falling to nothing over one pixel: for reach 10, a
            // distance of 10 gives 255, 10.5 gives 128 and 11 gives 0.
            const auto disc = std::uint8_t(std::lround(std::clamp(reach + 1 - d, 0.0, 1.0) * 255));
            // Coverage is only raised, so the copies' result stays wherever it is stronger. Equal
            // bytes in all four channels make premultiplied white at that coverage.
            if (disc > row[4 * x + 3]) std::fill_n(row + 4 * x, 4, disc);
        }
    }
}

void drawSpread(Canvas& canvas, const QImage& image, QPointF offset, double spread, const Paint& paint) {
    if (spread > 0)
        for (const QPointF shift : {QPointF(-spread, 0), QPointF(spread, 0), QPointF(0, -spread), QPointF(0, spread)})
            canvas.drawImage(image, offset + shift, paint);
    canvas.drawImage(image, offset, paint);
}

void paintContouredOuterGlow(Canvas& canvas, const OuterGlowEffect& glow, const OuterPaintInput& in, BlendMode mode,
                             const QRectF& tintRect) {
    if (!in.contours) return;
    const ContourInputs inputs = in.contours->find(glow.contour, glow.contourAntiAliased);
    if (!inputs.ready) return;
    // Three sigmas hold nearly all of a Gaussian, and the spread and a margin come on top: blur 4
    // and spread 2 widen the box by 18 on each side.
    const QRectF box = grown(tintRect, 3 * glow.blur + glow.spread + 4);
    const QImage amount = amountImage(in.silhouette, in.offset, box, glow.blur, glow.spread);
    if (const std::optional<QImage> mask = contourMask(false, inputs.table, amount, glow.range, false))
        paintMaskTinted(canvas, *mask, box, glow.fillStyle, mode, tintRect, glow.opacity);
}

}  // namespace

void paintTintedBlur(Canvas& canvas, const QImage& image, QPointF offset, const FillStyle& fill, BlendMode mode,
                     const QRectF& tintRect, double opacity, double sigma, double spread) {
    // Only the coverage is blurred, as one alpha plane: the colour is laid over it afterwards.
    const int grow = spread > 0 ? static_cast<int>(std::ceil(spread)) : 0;
    // Room for the four shifted copies: a spread of 2.5 adds 3 pixels a side, and the drawing
    // position moves back by 3 so that the silhouette stays in place.
    QImage coverage = grow > 0 ? blankRaster(image.width() + 2 * grow, image.height() + 2 * grow) : image;
    if (coverage.isNull()) return;
    if (grow > 0) {
        Canvas spreadCanvas(coverage);
        drawSpread(spreadCanvas, image, QPointF(grow, grow), spread, Paint{});
    }
    QImage alpha = coverage.convertToFormat(QImage::Format_Alpha8);
    QPointF at = offset - QPointF(grow, grow);
    if (sigma > 0) {
        kernels::BlurredImage blurred = kernels::gaussianBlur(alpha, sigma, sigma, TileMode::decal);
        alpha = std::move(blurred.image);
        at += QPointF(blurred.offset);
    }
    const QRectF area(at, alpha.size());
    if (const SolidFill* solid = fill.solid()) {
        // One draw: the colour filter tints the coverage as it lands.
        Paint tinted = blendPaint(mode);
        tinted.colorFilter = ColorFilter::mode(argbScaleAlpha(solid->color, opacity), BlendMode::srcIn);
        canvas.drawImage(alpha, at, tinted);
        return;
    }
    // The fill's srcIn has to meet the coverage alone, so both are drawn in a layer; straight on
    // the canvas it would cut into the picture beneath.
    canvas.saveLayer(area, blendPaint(mode));
    canvas.drawImage(alpha, at);
    canvas.drawRect(area, tintPaint(fill, BlendMode::srcIn, tintRect, opacity));
    canvas.restore();
}

std::vector<QPointF> dilateShifts(double r) {
    std::vector<QPointF> shifts{QPointF(0, 0)};
    // Written so that a NaN radius also yields the single zero shift.
    if (!(r > 0)) return shifts;
    for (int i = 0; i < 32; ++i) {
        const double theta = i * 2 * std::numbers::pi / 32;
        shifts.emplace_back(r * std::cos(theta), r * std::sin(theta));
    }
    return shifts;
}

GrownSilhouette dilatedSilhouette(const QImage& image, double reach) {
    if (std::optional<GrownSilhouette> filled = gapFilledDilation(image, reach)) return std::move(*filled);
    return dilatedCopies(image, reach);
}

std::optional<GrownSilhouette> gapFilledDilation(const QImage& image, double reach) {
    const int pad = dilationPad(reach);
    // The cheap tests come before the distance field is built. The 64-bit cast keeps the pixel
    // count from overflowing: 2900 by 2700 at reach 20 has pad 21, so 2942 * 2742 = 8,066,964
    // pixels, which is over the limit, and dilatedSilhouette falls back on the plain copies.
    if (!(reach > kGapFreeReach) ||
        std::int64_t(image.width() + 2 * pad) * (image.height() + 2 * pad) > kMaxGapFillPixels)
        return std::nullopt;
    const std::optional<CoverField> field = coverFieldOf(image, reach);
    if (!field || !copiesLeaveGaps(*field, reach)) return std::nullopt;
    GrownSilhouette out = dilatedCopies(image, reach);
    if (out.image.isNull()) return std::nullopt;
    joinDisc(out, *field, reach);
    return out;
}

void drawGrownShape(Canvas& canvas, const QPainterPath& path, double r) {
    canvas.drawPath(path, Paint::fill(0xFFFFFFFFu));
    if (r == 0) return;
    // The stroke straddles the edge, so r = 3 needs a width of 6 to reach 3 outwards. For r < 0
    // dstOut erases the band instead, including whatever was drawn there earlier, so a shrinking
    // shape needs a layer to itself.
    Paint stroke = Paint::stroke(0xFFFFFFFFu, 2 * std::abs(r));
    stroke.strokeJoin = StrokeJoin::round;
    stroke.blendMode = r > 0 ? BlendMode::srcOver : BlendMode::dstOut;
    canvas.drawPath(path, stroke);
}

GrownSilhouette grownSilhouette(const QImage& image, const QPainterPath& path, double reach) {
    const int pad = static_cast<int>(std::ceil(std::max(reach, 0.0))) + 1;
    GrownSilhouette out{blankRaster(image.width() + 2 * pad, image.height() + 2 * pad), pad};
    if (out.image.isNull()) return out;
    Canvas canvas(out.image);
    canvas.translate(pad, pad);
    canvas.drawImage(image, QPointF(0, 0));
    // Odd-even filling is set on a copy, as the caller's path is const; it leaves nested outlines
    // open as holes, which the stroke then narrows by reach.
    QPainterPath evenOdd = path;
    evenOdd.setFillRule(Qt::OddEvenFill);
    drawGrownShape(canvas, evenOdd, reach);
    return out;
}

void paintExtrude(Canvas& canvas, const ExtrudeEffect& extrude, const QImage& image, QPointF offset, BlendMode mode,
                  const QPainterPath* tracedEdge, double strokeReach) {
    const double depth = extrude.depth();
    if (!(depth > 0)) return;
    const QPointF d = extrude.unitDirection();
    const GrownSilhouette silhouette = tracedEdge && strokeReach > 0 ? grownSilhouette(image, *tracedEdge, strokeReach)
                                                                     : dilatedSilhouette(image, strokeReach);
    if (silhouette.image.isNull()) return;
    const QPointF origin = offset - QPointF(silhouette.pad, silhouette.pad);
    const QRectF near(origin, silhouette.image.size());
    const QRectF area = grown(near.united(near.translated(d * depth)), 2);
    canvas.saveLayer(area, blendPaint(mode));
    const int steps = static_cast<int>(std::ceil(depth));
    // Copies lie at most one pixel apart and are drawn from the far end, so that nearer ones cover
    // farther ones: depth 2.5 makes 3 steps, at 2.5, 1.67 and 0.83.
    for (int k = steps; k >= 1; --k) {
        // The grey darkens with distance: at shade 0.5 and 4 steps, k = 4 gives 128 and k = 1
        // gives 223.
        const auto grey =
            static_cast<std::uint32_t>(std::lround((1 - double(k) / steps * extrude.shade()) * 255)) & 0xFF;
        Paint copy;
        copy.filterQuality = FilterQuality::medium;
        copy.colorFilter = ColorFilter::mode(0xFF000000u | grey << 16 | grey << 8 | grey, BlendMode::srcIn);
        canvas.drawImage(silhouette.image, origin + d * (k * depth / steps), copy);
    }
    // Modulating the finished stack multiplies the fill by the greys and applies the opacity once,
    // so overlapping copies do not build up; empty pixels stay empty.
    canvas.drawRect(area, tintPaint(extrude.fillStyle(), BlendMode::modulate, area, extrude.opacity()));
    canvas.restore();
}

void paintOuter(Canvas& canvas, const LayerEffect& effect, const OuterPaintInput& in) {
    // The tint stays laid over the unshifted silhouette, even for a shadow whose coverage moves by
    // its offset.
    const QRectF tintRect(in.offset, in.silhouette.size());
    const BlendMode mode = in.srcOverPass ? effect.blendMode() : BlendMode::srcOver;
    if (const auto* shadow = effect.get<DropShadowEffect>()) {
        const QPointF shift(shadow->offset.dx, shadow->offset.dy);
        paintTintedBlur(canvas, in.silhouette, in.offset + shift, shadow->fillStyle, mode, tintRect, shadow->opacity,
                        shadow->blur, shadow->spread);
    } else if (const auto* glow = effect.get<OuterGlowEffect>()) {
        if (glow->hasContour())
            paintContouredOuterGlow(canvas, *glow, in, mode, tintRect);
        else
            paintTintedBlur(canvas, in.silhouette, in.offset, glow->fillStyle, mode, tintRect, glow->opacity,
                            glow->blur, glow->spread);
    } else if (const auto* extrude = effect.get<ExtrudeEffect>()) {
        paintExtrude(canvas, *extrude, in.silhouette, in.offset, mode, in.tracedEdge, in.strokeReach);
    } else if (effect.get<ReflectionEffect>() && in.reflection && *in.reflection) {
        (*in.reflection)(canvas, in.silhouette, in.offset, mode, in.bodyRect);
    }
}

}  // namespace vd
