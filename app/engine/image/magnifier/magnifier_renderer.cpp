/*
 * Paints a magnifying lens: the part of a backdrop picture around the centre of the layer's body
 * is enlarged into the lens shape, with glass over it when that is available, and a ring on top.
 * With a backdrop at hand this happens at once; with a lazy one, a closure is recorded that
 * fetches the picture at playback. Both routes look up the layer copy and glass body beforehand
 * and then share paintLooked. Without a usable backdrop only the ring is drawn.
 */
#include "engine/image/magnifier/magnifier_renderer.h"

#include "engine/filters/programs/glass_shaders.h"
#include "engine/image/textures/magnifier_lens_body_cache.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/lazy_image.h"
#include "layers/overlay/magnifier_geometry.h"
#include "layers/overlay/magnifier_layer.h"

#include <QImage>

namespace vd {
namespace {

constexpr std::uint32_t kShadowColor = 0x33000000u;
constexpr double kShadowSigma = 6;
// The program's frost grain when it is given no noise.
constexpr double kNoFrostGrainPx = 8;

// Negative and NaN sizes fail as well as zero, so sourceRectOf never divides by an empty world
// rectangle.
bool positive(const QRectF& rect) {
    return rect.width() > 0 && rect.height() > 0;
}

// What the lens paints from, looked up on the UI thread: the layer, and the lens body when the
// lens has glass and the program is loaded.
struct LensLookups {
    std::shared_ptr<const MagnifierLayer> layer;
    std::shared_ptr<const QImage> body;
};

LensLookups lookUpLens(const MagnifierLayer& layer) {
    // The layer is copied because a deferred paint may run after the caller's reference has gone.
    LensLookups in{std::make_shared<const MagnifierLayer>(layer), nullptr};
    const MagnifierFields& f = layer.fields();
    // A null body is how glassShader learns that there is no glass to build, and paintLens then
    // draws the plain picture.
    if (layer.hasGlass() && LiquidGlassShader::instance().isReady())
        in.body = MagnifierLensBodyCache::instance().obtain(layer.bounds(), f.shapeType, f.cornerRadius);
    return in;
}

std::optional<Shader> glassShader(const LensLookups& in, const QImage& backdrop, const QRectF& source) {
    if (!in.body) return std::nullopt;
    const MagnifierLayer& layer = *in.layer;
    const MagnifierFields& f = layer.fields();
    const QRectF lens = layer.bounds();
    const MagnifierGlassParams params = magnifierGlassParams(f.dispersion, f.refraction, f.surfaceReach);
    // Worked out from the same source and lens rectangles as the plain picture underneath, so the
    // two follow the same zoom.
    const MagnifierGlassUv uv = magnifierGlassUv(backdrop.size(), source, lens);
    return LiquidGlassShader::instance().buildShader(LiquidGlassInputs{
        .backdrop = backdrop,
        .body = *in.body,
        .origin = lens.topLeft(),
        .size = lens.size(),
        .backdropOrigin = uv.origin,
        .dispersion = params.dispersion,
        .refraction = params.refraction,
        .edgeHighlight = params.edgeHighlight,
        .surfaceReach = params.surfaceReach,
        .backdropStep = uv.scale,
        .backdropFilterQuality = FilterQuality::high,
        .bodyFilterQuality = FilterQuality::low,
        .frostGrainPx = kNoFrostGrainPx,
        .frostPx = 0,
        .noise = std::nullopt,
        .surfaceExponent = magnifierSurfaceExponent(lens, f.shapeType, f.cornerRadius),
        .useGlyphSurface = false,
    });
}

void paintLens(Canvas& canvas, const LensLookups& in, const QImage& backdrop, const QRectF& source) {
    const MagnifierLayer& layer = *in.layer;
    const QRectF lens = layer.bounds();
    Paint sharp;
    sharp.filterQuality = FilterQuality::high;
    canvas.save();
    canvas.clipPath(MagnifierRenderer::lensPathOf(layer), ClipOp::intersect, true);
    if (std::optional<Shader> shader = glassShader(in, backdrop, source)) {
        // srcATop paints only where the destination already has coverage. In a layer of its own
        // that destination is the enlarged picture alone, so the glass does not tint what lies
        // below the lens where the picture is transparent.
        canvas.saveLayer(lens, Paint{});
        canvas.drawImageRect(backdrop, source, lens, sharp);
        Paint glass;
        glass.shader = std::move(*shader);
        glass.blendMode = BlendMode::srcATop;
        canvas.drawRect(lens, glass);
        canvas.restore();
    } else {
        canvas.drawImageRect(backdrop, source, lens, sharp);
    }
    canvas.restore();
}

void paintLooked(Canvas& canvas, const LensLookups& in, const MagnifierBackdrop& backdrop) {
    const MagnifierLayer& layer = *in.layer;
    if (const std::optional<QRectF> source = MagnifierRenderer::sourceRectOf(layer, backdrop))
        paintLens(canvas, in, backdrop.image, *source);
    // Drawn after paintLens has restored its clip, which would otherwise cut off the shadow
    // outside the lens.
    MagnifierRenderer::paintRing(canvas, layer);
}

}  // namespace

QPainterPath MagnifierRenderer::lensPathOf(const MagnifierLayer& layer, double inset) {
    return magnifierLensPath(layer.bounds(), layer.fields().shapeType, layer.fields().cornerRadius, inset);
}

std::optional<QRectF> MagnifierRenderer::sourceRectOf(const MagnifierLayer& layer, const MagnifierBackdrop& backdrop) {
    const QRectF& world = backdrop.backdropWorldRect;
    const QRectF& body = backdrop.bodyWorldRect;
    if (backdrop.image.isNull() || !positive(world) || !positive(body)) return std::nullopt;
    const double zoom = layer.fields().zoom;
    // For a body of 200 x 100 at (100, 100) and a zoom of 2, the region is 100 x 50 at (150, 125).
    // With a world of 400 x 300 at the origin and an image of 800 x 600, both scales are 2 and the
    // source is 200 x 100 at (300, 250). It is not clamped to the image, so near the world's edge
    // it may reach outside.
    QRectF region(0, 0, body.width() / zoom, body.height() / zoom);
    region.moveCenter(body.center());
    const double sx = backdrop.image.width() / world.width(), sy = backdrop.image.height() / world.height();
    const QRectF source((region.left() - world.left()) * sx, (region.top() - world.top()) * sy, region.width() * sx,
                        region.height() * sy);
    // A negative zoom gives a negative size and ends here without a source.
    if (!positive(source)) return std::nullopt;
    return source;
}

void MagnifierRenderer::paint(Canvas& canvas, const MagnifierLayer& layer, const MagnifierBackdrop* backdrop) {
    if (!positive(layer.bounds())) return;
    if (!backdrop) {
        paintRing(canvas, layer);
        return;
    }
    paintLooked(canvas, lookUpLens(layer), *backdrop);
}

void MagnifierRenderer::paintOverLater(Canvas& canvas, const MagnifierLayer& layer,
                                       std::shared_ptr<const LazyImage> later, const QRectF& backdropWorldRect,
                                       const QRectF& bodyWorldRect) {
    if (!positive(layer.bounds())) return;
    // The lookups run while recording, as the capture is made; only the fetch of the backdrop
    // waits for playback.
    canvas.drawDeferred(
        [in = lookUpLens(layer), later = std::move(later), backdropWorldRect, bodyWorldRect](Canvas& c) {
            const QImage image = later->get();
            const MagnifierBackdrop backdrop{image, backdropWorldRect, bodyWorldRect};
            paintLooked(c, in, backdrop);
        });
}

void MagnifierRenderer::paintRing(Canvas& canvas, const MagnifierLayer& layer) {
    const double width = layer.fields().borderWidth;
    // Written as a negation so that a NaN width is refused too. Without a border there is no
    // shadow either.
    if (!positive(layer.bounds()) || !(width > 0)) return;
    Paint shadow = Paint::fill(kShadowColor);
    // The outer style blurs only outside the shape, so the shadow does not darken the picture
    // already painted in the lens.
    shadow.maskFilter = MaskFilter::blur(BlurStyle::outer, kShadowSigma);
    canvas.drawPath(lensPathOf(layer), shadow);
    // A stroke is centred on its path, so the inset of half the width keeps the border within the
    // outline: a width of 4 runs on a path 2 inside and covers 0 to 4 from the edge.
    canvas.drawPath(lensPathOf(layer, width / 2), Paint::stroke(layer.fields().borderColor, width));
}

}  // namespace vd
