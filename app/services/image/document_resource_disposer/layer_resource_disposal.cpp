#include "services/image/document_resource_disposer/disposer_places.h"
#include "services/image/document_resource_disposer/document_resource_disposer.h"

#include "core/platform/freed_memory.h"
#include "engine/flatten/flattens_in_flight.h"
#include "framework/async/worker_pool.h"
#include "layers/base/editor_layer.h"
#include "layers/collage/collage_layer.h"
#include "layers/device/device3d_layer.h"
#include "layers/generator/generator_raster_cache.h"
#include "layers/group/group_layer.h"
#include "layers/image/image_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "services/ai/local_depth/depth_session_cache.h"
#include "services/ai/local_relight/relight_session_cache.h"
#include "services/ai/local_restore/restore_session_cache.h"
#include "engine/brush/live_brush_stroke_cache.h"
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "engine/canvas/layer_entrance_controller.h"
#include "engine/color/hue_band_profile_cache.h"
#include "engine/color/palette_cache.h"
#include "engine/color/selective_color_profile_cache.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/image/animated/animated_frame_cache.h"
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/wrap_contour_cache/wrap_contour_cache.h"
#include "engine/image/live_edits/live_deform_patch_cache.h"
#include "engine/image/live_edits/live_image_replace_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"
#include "engine/liquify/liquify_image_cache.h"
#include "engine/puppet/puppet_mesh_cache.h"
#include "engine/puppet/puppet_solution_cache.h"
#include "engine/image/registries/background_erase_sample_cache.h"
#include "engine/image/registries/floating_selection_cache.h"
#include "engine/image/registries/live_erase_preview_cache.h"
#include "engine/image/registries/live_layer_edit_cache.h"
#include "engine/mask/layer_mask_cache.h"
#include "engine/mockups/displacement_renderer.h"
#include "services/preset/preset_thumbnail_cache.h"
#include "engine/render3d/device/device_bake_cache.h"
#include "engine/render3d/device/device_material_scene_cache.h"
#include "engine/render3d/device/device_scene_cache.h"
#include "engine/render3d/device/device_screen_cache.h"
#include "engine/selection/live_mask_stroke_cache.h"
#include "engine/selection/selection_gate_cache.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"
#include "engine/spatial/spatial_caches.h"

#include <array>
#include <span>

namespace vd {
namespace {

// What every layer has keyed by its id, in one fixed order.
constexpr std::array<LayerPlace, 31> kLayerPlaces{{
    {"LayerEffectCache.invalidateLayer",
     [](const EditorLayer& l) { LayerEffectCache::instance().invalidateLayer(l.id()); }},
    {"StrokeContourCache.remove", [](const EditorLayer& l) { StrokeContourCache::instance().remove(l.id()); }},
    {"BevelFieldCache.remove", [](const EditorLayer& l) { BevelFieldCache::instance().remove(l.id()); }},
    {"WrapContourCache.remove", [](const EditorLayer& l) { WrapContourCache::instance().remove(l.id()); }},
    {"LayerMaskCache.invalidateLayer",
     [](const EditorLayer& l) { LayerMaskCache::instance().invalidateLayer(l.id()); }},
    {"LiquifyImageCache.invalidateLayer",
     [](const EditorLayer& l) { LiquifyImageCache::instance().invalidateLayer(l.id()); }},
    {"PresetThumbnailCache.invalidateLayer",
     [](const EditorLayer& l) { PresetThumbnailCache::instance().invalidateLayer(l.id()); }},
    {"LiveErasePreviewCache.clearLayer",
     [](const EditorLayer& l) { LiveErasePreviewCache::instance().clearLayer(l.id()); }},
    {"LiveLayerEditCache.clearLayer", [](const EditorLayer& l) { LiveLayerEditCache::instance().clearLayer(l.id()); }},
    {"LiveDeformPatchCache.clear", [](const EditorLayer& l) { LiveDeformPatchCache::instance().clear(l.id()); }},
    {"FloatingSelectionCache.clearLayer",
     [](const EditorLayer& l) { FloatingSelectionCache::instance().clearLayer(l.id()); }},
    {"LiveImageReplaceCache.clear", [](const EditorLayer& l) { LiveImageReplaceCache::instance().clear(l.id()); }},
    {"LiveBrushStrokeCache.end", [](const EditorLayer& l) { LiveBrushStrokeCache::instance().end(l.id()); }},
    {"SelectionGateCache.remove", [](const EditorLayer& l) { SelectionGateCache::instance().remove(l.id()); }},
    // The quick-selection place of picture layers comes here; see kPictureOnly.
    {"BackgroundEraseSampleCache.remove",
     [](const EditorLayer& l) { BackgroundEraseSampleCache::instance().remove(l.id()); }},
    {"LiveMaskStrokeCache.clearLayer",
     [](const EditorLayer& l) { LiveMaskStrokeCache::instance().clearLayer(l.id()); }},
    {"ToneCurveLutCache.remove", [](const EditorLayer& l) { ToneCurveLutCache::instance().remove(l.id()); }},
    {"DepthSessionCache.remove", [](const EditorLayer& l) { DepthSessionCache::instance().remove(l.id()); }},
    {"RelightSessionCache.remove", [](const EditorLayer& l) { RelightSessionCache::instance().remove(l.id()); }},
    {"RestoreSessionCache.remove", [](const EditorLayer& l) { RestoreSessionCache::instance().remove(l.id()); }},
    {"PaletteCache.remove", [](const EditorLayer& l) { PaletteCache::instance().remove(l.id()); }},
    {"HueBandProfileCache.remove", [](const EditorLayer& l) { HueBandProfileCache::instance().remove(l.id()); }},
    {"SelectiveColorProfileCache.remove",
     [](const EditorLayer& l) { SelectiveColorProfileCache::instance().remove(l.id()); }},
    {"SpatialPosePreviewCache.remove",
     [](const EditorLayer& l) { SpatialPosePreviewCache::instance().remove(l.id()); }},
    {"SpatialShadowCache.remove", [](const EditorLayer& l) { SpatialShadowCache::instance().remove(l.id()); }},
    {"LayerEntranceController.remove",
     [](const EditorLayer& l) { LayerEntranceController::instance().remove(l.id()); }},
    {"GeneratorRasterCache.remove", [](const EditorLayer& l) { GeneratorRasterCache::instance().remove(l.id()); }},
    {"PuppetMeshCache.invalidateLayer",
     [](const EditorLayer& l) { PuppetMeshCache::instance().invalidateLayer(l.id()); }},
    {"PuppetSolutionCache.invalidateLayer",
     [](const EditorLayer& l) { PuppetSolutionCache::instance().invalidateLayer(l.id()); }},
    {"ImageLayerCache.remove", [](const EditorLayer& l) { ImageLayerCache::instance().remove(l.id()); }},
    {"AnimatedFrameCache.remove", [](const EditorLayer& l) { AnimatedFrameCache::instance().remove(l.id()); }},
}};

// Keyed by the picture's bytes rather than the layer id, so only picture layers have it; its place
// is right after the selection gate.
constexpr size_t kPictureOnlyAfter = 14;
constexpr LayerPlace kPictureOnly{"QuickSelectionClassicCache.remove", nullptr};

constexpr std::array<LayerPlace, 5> kDevicePlaces{{
    {"Device3DSceneCache.remove", [](const EditorLayer& l) { Device3DSceneCache::instance().remove(l.id()); }},
    {"Device3DImageCache.remove", [](const EditorLayer& l) { Device3DImageCache::instance().remove(l.id()); }},
    {"Device3DScreenCache.remove", [](const EditorLayer& l) { Device3DScreenCache::instance().remove(l.id()); }},
    {"Device3DMaterialSceneCache.remove",
     [](const EditorLayer& l) { Device3DMaterialSceneCache::instance().remove(l.id()); }},
    {"Device3DPoseThumbnailCache.invalidateLayer", nullptr},
}};

constexpr std::array<LayerPlace, 1> kCollagePlaces{{
    {"CollageSlotImageCache.remove", [](const EditorLayer& l) { CollageSlotImageCache::instance().remove(l.id()); }},
}};

constexpr std::array<LayerPlace, 5> kSmartObjectPlaces{{
    {"SmartObjectRasterCache.remove", [](const EditorLayer& l) { SmartObjectRasterCache::instance().remove(l.id()); }},
    {"LinkedPageRasterCache.remove", nullptr},
    {"SmartFilterRasterCache.remove", [](const EditorLayer& l) { SmartFilterRasterCache::instance().remove(l.id()); }},
    {"forgetLinkedSnapshot", nullptr},
    {"DisplacementMapCache.remove", [](const EditorLayer& l) { DisplacementRenderer::remove(l.id()); }},
}};

void runPlaces(std::span<const LayerPlace> places, const EditorLayer& layer) {
    for (const LayerPlace& place : places) runPlace(place, layer);
}

// Releases one layer's own entries; answers the smart object it is, whose content comes next.
const SmartObjectLayer* disposeOne(const EditorLayer& layer) {
    const bool picture = dynamic_cast<const ImageLayer*>(&layer) != nullptr;
    runPlaces(std::span(kLayerPlaces).first(kPictureOnlyAfter), layer);
    if (picture) runPlace(kPictureOnly, layer);
    runPlaces(std::span(kLayerPlaces).subspan(kPictureOnlyAfter), layer);
    // A picture is none of the kinds below: most layers are pictures, and each cast is a walk of
    // the type's bases.
    if (picture) return nullptr;
    if (dynamic_cast<const Device3DLayer*>(&layer) != nullptr) {
        runPlaces(kDevicePlaces, layer);
    } else if (dynamic_cast<const CollageLayer*>(&layer) != nullptr) {
        runPlaces(kCollagePlaces, layer);
    } else if (const auto* smart = dynamic_cast<const SmartObjectLayer*>(&layer)) {
        runPlaces(kSmartObjectPlaces, layer);
        return smart;
    }
    return nullptr;
}

// Pushes the layers so that the first is taken next.
void pushInOrder(std::vector<const EditorLayer*>& pending, const std::vector<const EditorLayer*>& layers) {
    pending.insert(pending.end(), layers.rbegin(), layers.rend());
}

// Once the last flatten that drew a closed document has ended and its caches are released: the
// pool threads that drew it allocated tens of megabytes each in their own allocator arenas, whose
// freed pages the allocator keeps until asked; a trim walks every arena, so it runs on a worker.
void returnFreedPages() {
    WorkerPool::shared().post([] { releaseFreedMemory(); });
}

}  // namespace

void disposeClosedLayers(std::vector<LayerPtr> layers) {
    const auto dispose = [](const std::vector<LayerPtr>& held) {
        for (const EditorLayer* layer : flattenGroups(held)) disposeLayerResources(*layer);
    };
    dispose(layers);
    whenFlattensRunningNowEnd([dispose, layers = std::move(layers)] {
        dispose(layers);
        returnFreedPages();
    });
}

std::vector<const EditorLayer*> flattenGroups(const std::vector<LayerPtr>& layers) {
    std::vector<const EditorLayer*> flat;
    std::vector<const EditorLayer*> pending;
    for (auto at = layers.rbegin(); at != layers.rend(); ++at) pending.push_back(at->get());
    while (!pending.empty()) {
        const EditorLayer* layer = pending.back();
        pending.pop_back();
        flat.push_back(layer);
        if (const auto* group = dynamic_cast<const GroupLayer*>(layer))
            for (auto at = group->children().rbegin(); at != group->children().rend(); ++at)
                pending.push_back(at->get());
    }
    return flat;
}

void disposeLayerResources(const EditorLayer& layer) {
    // An explicit stack in the order a recursive walk would take: nesting costs heap, not stack.
    std::vector<const EditorLayer*> pending{&layer};
    while (!pending.empty()) {
        const EditorLayer& next = *pending.back();
        pending.pop_back();
        if (const SmartObjectLayer* smart = disposeOne(next))
            pushInOrder(pending, flattenGroups(smart->fields().source.content));
    }
}

}  // namespace vd
