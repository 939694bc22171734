#include "vireldeck_app/app/deformation_installs.h"

#include "engine/compositor/deformation_renderers.h"
#include "engine/deform/distort_mesh_renderer.h"
#include "engine/deform/surface_mesh_renderer.h"
#include "engine/effects/effect_seams.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/image/layer_cache/image_layer_seams.h"
#include "engine/liquify/liquify_image_cache.h"
#include "engine/mockups/displacement_renderer.h"
#include "engine/perspective_warp/pw_renderer.h"
#include "engine/puppet/puppet_renderer.h"
#include "engine/warp/renderer/warp_renderer.h"
#include "layers/base/editor_layer.h"
#include "layers/image/image_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "layers/smart_object/surface_mesh_grid.h"

namespace vd {
namespace {

Task<void> warmDisplacement(WarmRecord record) {
    auto smart = std::dynamic_pointer_cast<const SmartObjectLayer>(record.layer);
    if (!smart) co_return;
    Task<void> warming = DisplacementRenderer::warm(std::move(smart));
    co_await std::move(warming);
}

// Mockup displacement: the deformed-body painter displaces, effect caches tell a displaced body
// from one drawn before its map landed, and a flatten finds the maps decoded.
void installDisplacement(DeformationRenderers& renderers) {
    renderers.displacement = [](Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body) {
        DisplacementRenderer::paint(canvas, layer, body);
    };
    EffectSeams seams = EffectSeams::current();
    seams.displacementTag = [](const EditorLayer& layer) { return DisplacementRenderer::tag(layer); };
    EffectSeams::install(std::move(seams));
    static const Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{.warmLayer = &warmDisplacement});
}

// A flatten paints each puppet with its solver system made, off the UI thread, before it records.
Task<void> warmPuppet(WarmRecord record) {
    Task<void> solvable = whenPuppetSolvable(std::move(record.layer));
    co_await std::move(solvable);
}

}  // namespace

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
    installDisplacement(renderers);
    DeformationRenderers::install(std::move(renderers));
    setPuppetEnvelopeProvider(puppetDeformedEnvelope);
    static const Subscription puppetWarmers = installExportCacheWarmers(ExportCacheWarmers{.warmLayer = &warmPuppet});
    setImageLiquifyPainter([](const ImageLayer& layer, const ImagePtr& picture) -> ImagePtr {
        const std::optional<LiquifyMesh>& mesh = layer.fields().liquifyMesh;
        if (!mesh) return nullptr;
        return LiquifyImageCache::instance().getEffectiveMeshSync(layer.id(), picture, *mesh);
    });
}

}  // namespace vd
