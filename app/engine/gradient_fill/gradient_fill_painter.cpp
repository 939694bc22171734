/*
 * Registers a plain function as the body painter for one layer kind and hands back a subscription
 * whose callback unregisters it. When painting, the function asks the ramp program for a shader
 * and fills the layer's bounds with it, or passes the same fields to the fallback painter if no
 * shader comes back.
 */
#include "engine/gradient_fill/gradient_fill_painter.h"

#include "engine/filters/programs/gradient_ramp_shader.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "layers/base/layer_render_context.h"
#include "layers/gradient_fill/gradient_fill_fallback.h"
#include "layers/gradient_fill/gradient_fill_layer.h"

#include <optional>
#include <utility>

namespace vd {
namespace {

void paintGradientFillBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext&) {
    // The downcast is unchecked and relies on the registration below, which ties this function to
    // GradientFillLayer::kind.
    const auto& fill = static_cast<const GradientFillLayer&>(layer);
    const QRectF& box = fill.bounds();
    // Written as a negated test so that a box with a NaN edge is skipped too, along with empty and
    // inverted ones.
    if (!(box.left() < box.right() && box.top() < box.bottom())) return;
    const GradientFillFields& fields = fill.fields();
    const auto [end, start] = fill.points();
    std::optional<Shader> shader = GradientRampShader::instance().buildShader(
        fields.dither, end, fields.ramp, fields.reverse, fields.shape, fields.aspect, start);
    if (!shader) {
        paintGradientFallback(canvas, box, fields.ramp, fields.shape, fields.reverse, end, start);
        return;
    }
    Paint paint;
    paint.shader = std::move(shader);
    canvas.drawRect(box, paint);
}

}  // namespace

Subscription installGradientFillPainting() {
    setLayerBodyPainter(GradientFillLayer::kind, &paintGradientFillBody);
    return Subscription([] { setLayerBodyPainter(GradientFillLayer::kind, nullptr); });
}

}  // namespace vd
