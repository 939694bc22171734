/*
 * Paints the glass finish in a fixed order over a body that is already on the canvas: the
 * backdrop, the tint, the grain, then the rim. The glass's fields are first clamped into a set of
 * figures, and the backdrop is mapped onto the body only once its rectangles are known to be
 * non-empty. A glass program is tried when there is refraction or frost, and a plain image draw
 * takes over when none can be built. Whether a program painted decides at the end if the rim is
 * still needed.
 */
#include "engine/effects/material/glass_material_painter.h"

#include "framework/canvas/canvas.h"
#include "layers/materials/glass_material.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/material/material_fills.h"
#include "engine/filters/programs/glass_shaders.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace vd {
namespace {

constexpr double kMinTintWithoutBackdrop = 0.18;
// Frost 0..1 spans this many raster pixels, so frost 0.5 gives 12.
constexpr double kMaxFrostPx = 24;
constexpr double kGrainOpacity = 0.35;

bool positive(const QRectF& rect) {
    return rect.width() > 0 && rect.height() > 0;
}

// The part of the backdrop image under the body, in backdrop pixels.
QRectF sourceRect(const EffectBackdrop& backdrop) {
    // Divides by the world rectangle's size, so backdropUsable must have passed first. With a
    // backdrop image 200 pixels wide over a world width of 100, a body that starts 10 in from the
    // left and is 50 wide maps to a source at x 20, 100 wide.
    const QRectF& world = backdrop.backdropWorldRect;
    const QRectF& body = backdrop.bodyWorldRect;
    const double sx = backdrop.image.width() / world.width(), sy = backdrop.image.height() / world.height();
    return QRectF((body.left() - world.left()) * sx, (body.top() - world.top()) * sy, body.width() * sx,
                  body.height() * sy);
}

// What both the program and the plain image draw read. It holds references to paintGlass's
// arguments, so it must not outlive that call.
struct GlassRoute {
    const GlassMaterial& glass;
    const MaterialBody& body;
    const EffectBackdrop& backdrop;
    QRectF source;
    double frostPx;
    std::shared_ptr<const QImage> noise;
    bool glyphSurface;
};

std::optional<Shader> refractionShader(const GlassRoute& route, const GlassFinish& finish) {
    const QRectF rect = route.body.rect();
    const QSizeF image = route.backdrop.image.size();
    // Backdrop positions as fractions of the image: the body's top-left, and the advance per
    // raster pixel of the body. For an image 200 wide, a source at 20 that is 100 wide and a body
    // of 50 pixels, the origin is 0.1 and the step 0.01. The body's size is a divisor here, one
    // more reason why an empty body is turned away earlier.
    const QPointF uvOrigin(route.source.left() / image.width(), route.source.top() / image.height());
    const QPointF uvStep(route.source.width() / image.width() / rect.width(),
                         route.source.height() / image.height() / rect.height());
    const double refraction = std::clamp(route.glass.refraction, 0.0, 3.0);
    const double edge = std::clamp(route.glass.edgeHighlight, 0.0, 1.0);
    const double dispersion = std::clamp(route.glass.dispersion, 0.0, 1.0);
    const std::optional<QImage> noise = route.noise ? std::optional<QImage>(*route.noise) : std::nullopt;
    if (usesLiquidOptics(route.glass)) {
        const LiquidGlassShader& program = LiquidGlassShader::instance();
        // An empty result sends paintBackdrop to its plain image draw, so the glass still shows
        // its backdrop while the program is not ready.
        if (!program.isReady()) return std::nullopt;
        return program.buildShader(LiquidGlassInputs{.backdrop = route.backdrop.image,
                                                     .body = route.body.image,
                                                     .origin = rect.topLeft(),
                                                     .size = rect.size(),
                                                     .backdropOrigin = uvOrigin,
                                                     .dispersion = dispersion,
                                                     .refraction = refraction,
                                                     .edgeHighlight = edge,
                                                     .surfaceReach = finish.liquidReach,
                                                     .backdropStep = uvStep,
                                                     .frostGrainPx = finish.frostGrainPx,
                                                     .frostPx = route.frostPx,
                                                     .noise = noise,
                                                     .useGlyphSurface = route.glyphSurface});
    }
    const GlassRefractionShader& program = GlassRefractionShader::instance();
    if (!program.isReady()) return std::nullopt;
    return program.buildShader(GlassRefractionInputs{.backdrop = route.backdrop.image,
                                                     .body = route.body.image,
                                                     .noise = noise,
                                                     .origin = rect.topLeft(),
                                                     .size = rect.size(),
                                                     .edgeWidth = finish.refractionRim,
                                                     .dispersion = dispersion,
                                                     .frostGrainPx = finish.frostGrainPx,
                                                     .frostPx = route.frostPx,
                                                     .refraction = refraction,
                                                     .edgeHighlight = edge,
                                                     .backdropOrigin = uvOrigin,
                                                     .backdropStep = uvStep});
}

// The backdrop under the body, refracted when a program bends it; true when one did.
bool paintBackdrop(Canvas& canvas, const GlassRoute& route, const GlassFinish& finish) {
    Paint paint;
    // Source-atop keeps the backdrop inside the alpha the body has already laid down; the drawn
    // rectangle itself covers the whole raster.
    paint.blendMode = BlendMode::srcATop;
    paint.filterQuality = FilterQuality::low;
    // Set before the paths part, so the refracted and the plain backdrop get the same blur.
    if (finish.blurSigma > 0.01) paint.imageFilter = ImageFilter::blur(finish.blurSigma, finish.blurSigma);
    // Either one is enough: a frosted glass without refraction still goes through the program.
    // Below both thresholds no shader is built.
    if (route.glass.refraction > 0.001 || route.frostPx > 0.001) {
        if (std::optional<Shader> shader = refractionShader(route, finish)) {
            Paint through = paint;
            through.shader = std::move(*shader);
            canvas.drawRect(route.body.rect(), through);
            return true;
        }
    }
    // The source and the body rectangle usually differ in size, so this draw also scales the
    // backdrop to the body's raster.
    canvas.drawImageRect(route.backdrop.image, route.source, route.body.rect(), paint);
    return false;
}

void paintGrain(Canvas& canvas, const GlassMaterial& glass, const QRectF& rect, const QImage& noise, double grainPx) {
    Paint paint;
    // Full grain reaches an alpha of 0.35 only; grain 0.5 gives 0.175.
    paint.color = withAlpha(0xFF000000u, std::clamp(glass.grain, 0.0, 1.0) * kGrainOpacity);
    // Hard light leaves the colour below as it is where the noise is mid grey, darkens it under
    // darker noise and lightens it under lighter noise, so the grain does not shift the overall
    // tone one way.
    paint.blendMode = BlendMode::hardLight;
    // One noise pixel covers half a grain cell: at a cell of 1 it is scaled to 0.5 raster pixels,
    // at 12 to 6. Repeating in both directions fills bodies larger than the noise.
    paint.shader =
        Shader::image(noise, TileMode::repeat, TileMode::repeat, QTransform::fromScale(grainPx / 2, grainPx / 2));
    // The noise's red channel as grey.
    paint.colorFilter = ColorFilter::matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    // Unlike source-atop, hard light also marks the rectangle where the body is transparent. The
    // destination-in draw in paintWith cuts that away.
    canvas.drawRect(rect, paint);
}

void paintRim(Canvas& canvas, const GlassMaterial& glass, const MaterialBody& body, double rimWidth) {
    const QRectF rect = body.rect();
    Paint screen;
    screen.blendMode = BlendMode::screen;
    // The layer keeps the destination-out and source-in steps below to the rim alone. Straight on
    // the canvas they would erase the glass painted so far. On restore the finished band is
    // screened over it, which can only brighten.
    canvas.saveLayer(rect, screen);
    canvas.drawImage(body.image, body.offset);
    // Cut away the body shrunk by the rim width: a band of that width inside its edge remains.
    Paint inner;
    inner.blendMode = BlendMode::dstOut;
    inner.imageFilter = ImageFilter::erode(rimWidth, rimWidth);
    canvas.drawImage(body.image, body.offset, inner);
    // Source-in swaps the band's colours for white but keeps its coverage, so the rim follows the
    // body's antialiased edge; edgeHighlight becomes its strength.
    Paint white = Paint::fill(withAlpha(0xFFFFFFFFu, glass.edgeHighlight));
    white.blendMode = BlendMode::srcIn;
    canvas.drawRect(rect, white);
    canvas.restore();
}

}  // namespace

bool usesLiquidOptics(const GlassMaterial& glass) {
    return glass.presetId == "glass_liquid";
}

GlassFinish glassFinishFor(const GlassMaterial& glass, bool hasBackdrop) {
    // The tint colour's own alpha counts along with the strength: alpha 0x20 at strength 0.5 gives
    // about 0.06, which stays so over a backdrop but is raised to 0.18 without one, so that the
    // glass does not vanish.
    const double tint = std::clamp(double(glass.tintColor >> 24) / 255 * glass.tintStrength, 0.0, 1.0);
    // Thickness feeds three figures with their own limits: 8 gives a rim of 8, a refraction rim of
    // 32 and a reach of 0.5, while 1 gives 1, 8 (the lower limit, not 4) and 0.0625.
    return GlassFinish{
        .blurSigma = std::clamp(glass.blurSigma, 0.0, 80.0),
        .tintAlpha = hasBackdrop ? tint : std::max(tint, kMinTintWithoutBackdrop),
        .rimWidth = std::clamp(glass.thicknessPx, 0.5, 32.0),
        .refractionRim = std::clamp(std::clamp(glass.thicknessPx, 0.5, 32.0) * 4, 8.0, 64.0),
        .frostGrainPx = std::clamp(glass.frostScale, 0.0, 1.0) * 11 + 1,
        .liquidReach = std::clamp(glass.thicknessPx / 16, 0.0, 1.0),
    };
}

bool backdropUsable(const EffectBackdrop* backdrop, const QRectF& bodyRect) {
    // The pointer is tested first, so null is a valid argument. The sizes matter because
    // sourceRect and refractionShader divide by them.
    return backdrop && !backdrop->image.isNull() && positive(backdrop->backdropWorldRect) &&
           positive(backdrop->bodyWorldRect) && positive(bodyRect);
}

void paintGlass(Canvas& canvas, const GlassMaterial& glass, const MaterialBody& body, const EffectBackdrop* backdrop,
                bool glyphSurface, const std::shared_ptr<const QImage>& noise) {
    const QRectF rect = body.rect();
    // A zero-sized body or world rectangle cannot be mapped: such glass shows no backdrop.
    const bool hasBackdrop = backdropUsable(backdrop, rect);
    // Needs the backdrop's usability settled first, since the least tint depends on it.
    const GlassFinish finish = glassFinishFor(glass, hasBackdrop);
    bool refracted = false;
    if (hasBackdrop) {
        // Frost counts as 0 while there is no noise, so frost alone does not call for a program
        // until the texture is made.
        const GlassRoute route{glass,
                               body,
                               *backdrop,
                               sourceRect(*backdrop),
                               noise ? std::clamp(glass.frost, 0.0, 1.0) * kMaxFrostPx : 0.0,
                               noise,
                               glyphSurface};
        refracted = paintBackdrop(canvas, route, finish);
    }
    if (finish.tintAlpha > 0.001) {
        // withAlpha replaces the colour's own alpha, which is already part of tintAlpha and would
        // otherwise count twice.
        Paint tint = Paint::fill(withAlpha(glass.tintColor, finish.tintAlpha));
        tint.blendMode = BlendMode::srcATop;
        canvas.drawRect(rect, tint);
    }
    if (glass.grain > 0.001 && noise) paintGrain(canvas, glass, rect, *noise, finish.frostGrainPx);
    // The program was given edgeHighlight and drew the bright edge itself; a painted rim on top
    // would double it.
    if (refracted) return;
    if (glass.edgeHighlight > 0.001 && glass.thicknessPx > 0.01) paintRim(canvas, glass, body, finish.rimWidth);
}

}  // namespace vd
