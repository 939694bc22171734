#include "vireldeck_app/app/deformation_installs.h"

#include "editor/canvas/deformation_renderers.h"
#include "layers/base/editor_layer.h"
#include "layers/image/image_layer.h"
#include "layers/smart_object/surface_mesh_grid.h"
#include "services/deform/distort_mesh_renderer.h"
#include "services/deform/surface_mesh_renderer.h"
#include "services/image/layer_cache/image_layer_seams.h"
#include "services/liquify/liquify_image_cache.h"
#include "services/perspective_warp/pw_renderer.h"
#include "services/puppet/puppet_renderer.h"
#include "services/warp/renderer/warp_renderer.h"

namespace vd {

void installDeformations() {
    DeformationRenderers renderers = DeformationRenderers::current();
    renderers.surfaceMesh = [](Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body) {
        if (const auto* grid = dynamic_cast<const SurfaceMeshGrid*>(layer.surfaceMesh()))
            SurfaceMeshRenderer::paint(canvas, layer, *grid, body);
        else
            body(canvas);
    };
    renderers.perspectiveWarp = [](Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body) {
        if (const PerspectiveWarpSpec* spec = layer.perspectiveWarp())
            PerspectiveWarpRenderer::paint(canvas, layer, *spec, body);
    };
    renderers.distortMesh = [](Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body) {
        if (const DistortQuad* quad = layer.distortQuad()) DistortMeshRenderer::paint(canvas, layer, *quad, body);
    };
    renderers.puppet = [](Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body) {
        return PuppetRenderer::paintBody(canvas, layer, body);
    };
    renderers.warp = [](Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body) {
        WarpRenderer::paintBody(canvas, layer, body);
    };
    DeformationRenderers::install(std::move(renderers));
    setPuppetEnvelopeProvider(puppetDeformedEnvelope);
    setImageLiquifyPainter([](const ImageLayer& layer, const ImagePtr& picture) -> ImagePtr {
        const std::optional<LiquifyMesh>& mesh = layer.fields().liquifyMesh;
        if (!mesh) return nullptr;
        return LiquifyImageCache::instance().getEffectiveMeshSync(layer.id(), picture, *mesh);
    });
}

}  // namespace vd
