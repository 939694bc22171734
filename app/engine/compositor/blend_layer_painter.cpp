/*
 * Records a layer alone offscreen and leaves the rasters, the pixel program and the final draw to
 * a deferred call at playback. The custom blend also records the siblings below, then takes their
 * share out of the result before drawing, because the canvas already holds them. Dissolve needs
 * only the layer and the shared noise. The deferred calls capture what they use by value, since
 * the step holds references into the caller's data. Scale and image size are settled at recording,
 * and playback relies on the same numbers.
 */
#include "engine/compositor/blend_layer_painter.h"

#include "engine/compositor/backdrop_snapshot.h"
#include "engine/compositor/canvas_render_context.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/layer_geometry.h"
#include "engine/compositor/layer_tree_painter.h"
#include "engine/compositor/offscreen_recording.h"
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/base/layer_seams.h"
#include "engine/image/shaders/dissolve_shader.h"
#include "engine/image/shaders/extended_blend_shader.h"
#include "engine/image/textures/frost_noise_texture.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vd {
namespace {

// A threshold, not a hard limit: the scale never drops below 1, so a 4000 x 3000 footprint still
// takes 12 million pixels.
constexpr double kCustomBlendPixels = 8e6;
constexpr double kDissolvePixels = 1.6e7;

bool isFinite(const QRectF& rect) {
    return std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.right()) &&
           std::isfinite(rect.bottom());
}

// The layer alone, recorded scaled by scale about the rectangle's top-left corner.
Picture recordLayerAlone(const SiblingStep& step, const QRectF& rect, double scale, QSize pixels) {
    return recordOffscreen(pixels, scale, [&](Canvas& canvas) {
        // The move happens inside the scale and so is in document units: it puts the rectangle's
        // corner on pixel (0, 0).
        canvas.translate(-rect.left(), -rect.top());
        paintLayerTree(canvas, *step.layers[step.index], step.size, step.context, {step.editingLayerId, nullptr});
    });
}

QImage filled(const Shader& shader, QSize pixels) {
    QImage image = transparentOffscreen(pixels);
    Canvas canvas(image);
    Paint paint;
    paint.shader = shader;
    paint.blendMode = BlendMode::src;
    canvas.drawRect(QRectF(QPointF(0, 0), QSizeF(pixels)), paint);
    return image;
}

// The blended result R already holds what lies below in the list (the snapshot L), which the
// canvas holds too, over whatever lies beneath the snapshot (the document background). Drawn
// source-over, R would count L twice; what is drawn instead is the part P that, laid source-over
// on the canvas, gives R over that remainder: P = R - L k and alpha 1 - k, k = (1 - aR) / (1 - aL).
QImage withoutBelow(QImage result, const QImage& below) {
    // The loop walks both images with one x and y, so unequal sizes would read outside the
    // snapshot.
    if (below.size() != result.size()) return result;
    const QImage snapshot = below.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < result.height(); ++y) {
        std::uint8_t* r = result.scanLine(y);
        const std::uint8_t* l = snapshot.constScanLine(y);
        for (int x = 0; x < result.width(); ++x, r += 4, l += 4) {
            // At snapshot alpha 0 the formula gives R back unchanged; at 255 it would divide by
            // zero.
            if (l[3] == 0 || l[3] == 255) continue;
            // For example, snapshot alpha 155 and result alpha 235 give k = 20 / 100 = 0.2 and
            // alpha 204. A colour of 200 over 100 becomes 180, and source-over restores it: 180 +
            // 100 x 0.2 = 200.
            const double k = std::clamp((255.0 - r[3]) / (255.0 - l[3]), 0.0, 1.0);
            const double alpha = std::round(255 * (1 - k));
            // The upper bound is the new alpha, which a premultiplied colour may not exceed, even
            // by rounding.
            for (int c = 0; c < 3; ++c) r[c] = std::uint8_t(std::clamp(std::round(r[c] - l[c] * k), 0.0, alpha));
            r[3] = std::uint8_t(alpha);
        }
    }
    return result;
}

void paintPlainly(Canvas& canvas, const SiblingStep& step) {
    paintLayerTree(canvas, *step.layers[step.index], step.size, step.context, {step.editingLayerId, nullptr});
}

bool onUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Nearest while each dissolve pixel covers at least one device pixel, so the grain stays crisp.
FilterQuality dissolveFilterQuality(const Canvas& canvas, double pixelWidth, double footprintWidth) {
    if (pixelWidth <= 0 || footprintWidth <= 0) return FilterQuality::none;
    const double deviceScale = CanvasRenderContext::deviceScaleOf(canvas.transform());
    // Example: 4000 pixels spread over 8000 units at device scale 1 cover 2 device pixels each and
    // stay nearest; at device scale 0.25 they cover 0.5 and are smoothed.
    return deviceScale * footprintWidth / pixelWidth >= 1 ? FilterQuality::none : FilterQuality::medium;
}

}  // namespace

QRectF blendFootprint(const EditorLayer& layer) {
    const QRectF box = transformedAabb(layer);
    if (isEmptyArea(box)) return box;
    std::vector<LayerEffect> enabled;
    for (const LayerEffect& effect : layer.effects())
        if (effect.isEnabled()) enabled.push_back(effect);
    if (enabled.empty()) return box;
    const QRectF bounds = layer.rasterBounds();
    const double reach = effectOutwardReach(enabled, bounds.height(), bounds.width());
    if (!(reach > 0)) return box;
    // The reach is measured in the layer's own units, and the transform's larger axis scale turns
    // it into document units: a reach of 10 on a layer scaled 3 by 1 grows every side by 30.
    const double grow = reach * CanvasRenderContext::deviceScaleOf(layer.common().transform);
    return box.adjusted(-grow, -grow, grow, grow);
}

double customBlendScale(const QRectF& footprint, const QTransform& canvasTransform) {
    double s = quantizeOffscreenScale(CanvasRenderContext::deviceScaleOf(canvasTransform));
    const double area = footprint.width() * footprint.height();
    // Example: 2000 x 1500 at scale 2 is 12 million pixels; sqrt(8 / 3) = 1.63 rounds down to 1.5,
    // or 6.75 million. Rounding up could pass the threshold again.
    if (area * s * s > kCustomBlendPixels) s = std::max(1.0, std::floor(std::sqrt(kCustomBlendPixels / area) / 0.25) * 0.25);
    return s;
}

double dissolveScale(const QRectF& pixelRect) {
    // Unlike the custom blend's scale, this one may go below 1: 8000 x 8000 gives sqrt(16 / 64) =
    // 0.5, so a 4000 x 4000 image.
    const double area = pixelRect.width() * pixelRect.height();
    return area > kDissolvePixels ? std::sqrt(kDissolvePixels / area) : 1;
}

QSize dissolveImageSize(const QRectF& pixelRect) {
    const double f = dissolveScale(pixelRect);
    const auto side = [f](double length) { return std::max(1, static_cast<int>(std::lround(length * f))); };
    return {side(pixelRect.width()), side(pixelRect.height())};
}

void paintCustomBlendLayer(Canvas& canvas, const SiblingStep& step) {
    const EditorLayer& layer = *step.layers[step.index];
    const QRectF footprint = snapOut(blendFootprint(layer).intersected(QRectF(QPointF(0, 0), step.size)));
    if (isEmptyArea(footprint) || !isFinite(footprint)) return;
    const double s = customBlendScale(footprint, canvas.transform());

    SnapshotRequest request;
    request.tag = "blend";
    request.enableBackdrop = true;
    // The snapshot is asked for over the same rectangle and scale as the layer's own raster, so
    // that the two line up pixel by pixel; withoutBelow relies on it.
    request.region = footprint;
    request.regionScale = s;
    std::optional<DeferredSnapshot> backdrop;
    if (ExtendedBlendShader::instance().isReady())
        backdrop = recordSnapshotBelow(step.layers, step.index, step.size, step.context, step.editingLayerId, request);
    if (!backdrop) {
        paintPlainly(canvas, step);
        return;
    }
    // Rounded up so that the images cover the whole footprint: 101 units at scale 1.25 need 127
    // pixels, which stand for 101.6 units. The draw below uses that larger size to avoid squeezing
    // the image, and the clip trims the surplus.
    const QSize pixels(static_cast<int>(std::ceil(footprint.width() * s)), static_cast<int>(std::ceil(footprint.height() * s)));
    const LayerCommon& common = layer.common();
    // The backdrop's and the layer's rasters, the blend and the draw wait for playback; the
    // program was ready when recorded and stays loaded.
    canvas.drawDeferred([below = std::make_shared<const DeferredSnapshot>(std::move(*backdrop)),
                         alone = recordLayerAlone(step, footprint, s, pixels), blendIf = common.blending.blendIf,
                         channels = common.blending.channels,
                         code = common.extendedBlend ? extendedBlendModeShaderCode(*common.extendedBlend) : -1, pixels,
                         footprint, s](Canvas& c) {
        const BackdropSnapshot snapshot = below->image();
        const std::optional<Shader> blend = ExtendedBlendShader::instance().buildShader(
            *snapshot.image, blendIf, channels, code, pixels, rasterOffscreen(pixels, alone));
        if (!blend) return;
        const QImage result = withoutBelow(filled(*blend, pixels), *snapshot.image);
        c.save();
        c.clipRect(footprint);
        Paint paint;
        paint.filterQuality = s != 1 ? FilterQuality::medium : FilterQuality::none;
        c.drawImageRect(result, QRectF(0, 0, pixels.width(), pixels.height()),
                        QRectF(footprint.topLeft(), QSizeF(pixels.width() / s, pixels.height() / s)), paint);
        c.restore();
    });
}

bool paintDissolveLayer(Canvas& canvas, const SiblingStep& step) {
    const DissolveShader& shader = DissolveShader::instance();
    // Each false return comes before anything is drawn, so the caller can still paint the layer
    // another way.
    if (!shader.isReady() || !onUiThread()) return false;
    // The deferred call holds this shared pointer too, which keeps the noise alive until playback.
    const std::shared_ptr<const QImage> noise = FrostNoiseTexture::instance().image();
    if (!noise) return false;
    const EditorLayer& layer = *step.layers[step.index];
    const QRectF box = transformedAabb(layer);
    if (isEmptyArea(box) || !isFinite(box)) return false;
    const QRectF pixelRect(QPointF(std::floor(box.left()), std::floor(box.top())),
                           QPointF(std::ceil(box.right()), std::ceil(box.bottom())));
    const QSize pixels = dissolveImageSize(pixelRect);
    const double f = dissolveScale(pixelRect);
    Paint paint;
    paint.antiAlias = false;
    paint.filterQuality = dissolveFilterQuality(canvas, pixels.width(), pixelRect.width());
    // The layer's raster, the dissolve and the draw wait for playback.
    canvas.drawDeferred([alone = recordLayerAlone(step, pixelRect, f, pixels), noise, pixels, pixelRect, f,
                         seed = layer.common().blending.dissolveSeed, paint](Canvas& c) {
        // The point passed with the noise is the rectangle's corner in image pixels, not document
        // units: a left of 200 at f = 0.5 passes 100.
        const std::optional<Shader> dissolve = DissolveShader::instance().buildShader(
            *noise, QPointF(pixelRect.left() * f, pixelRect.top() * f), seed, pixels, rasterOffscreen(pixels, alone));
        if (!dissolve) return;
        c.drawImageRect(filled(*dissolve, pixels), QRectF(0, 0, pixels.width(), pixels.height()), pixelRect, paint);
    });
    return true;
}

}  // namespace vd
