#include "vireldeck_app/app/magnifier_installs.h"

#include "engine/compositor/backdrop_snapshot.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/image/magnifier/magnifier_renderer.h"
#include "engine/image/textures/magnifier_lens_body_cache.h"
#include "layers/base/layer_render_context.h"
#include "layers/overlay/magnifier_geometry.h"
#include "layers/overlay/magnifier_layer.h"

#include <QImage>

namespace vd {
namespace {

void paintOverBackdrop(Canvas& canvas, const EditorLayer& layer, const BackdropPack* pack) {
    const auto* magnifier = dynamic_cast<const MagnifierLayer*>(&layer);
    if (!magnifier) return;
    if (pack && !pack->image && pack->later)
        return MagnifierRenderer::paintOverLater(canvas, *magnifier, pack->later, pack->backdropWorldRect,
                                                 pack->bodyWorldRect);
    if (!pack || !pack->image) return MagnifierRenderer::paint(canvas, *magnifier, nullptr);
    const MagnifierBackdrop backdrop{*pack->image, pack->backdropWorldRect, pack->bodyWorldRect};
    MagnifierRenderer::paint(canvas, *magnifier, &backdrop);
}

void paintRingBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext&) {
    MagnifierRenderer::paintRing(canvas, static_cast<const MagnifierLayer&>(layer));
}

}  // namespace

void installMagnifierPainting() {
    CompositorSeams seams = CompositorSeams::current();
    seams.paintMagnifier = paintOverBackdrop;
    CompositorSeams::install(std::move(seams));
    setLayerBodyPainter(MagnifierLayer::kind, &paintRingBody);
    MagnifierLensBodyCache::instance().setLensOutline([](const QRectF& rect, ShapeType shape, double cornerRadius) {
        return magnifierLensPath(rect, shape, cornerRadius);
    });
}

}  // namespace vd
