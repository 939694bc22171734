#include "services/image/document_resource_disposer/disposer_places.h"
#include "services/image/document_resource_disposer/document_resource_disposer.h"

#include "layers/generator/generator_raster_cache.h"
#include "services/ai/local_depth/depth_session_cache.h"
#include "services/ai/local_relight/relight_session_cache.h"
#include "services/ai/local_restore/restore_session_cache.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/brush/live_brush_stroke_cache.h"
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "engine/canvas/layer_entrance_controller.h"
#include "engine/color/hue_band_profile_cache.h"
#include "engine/color/palette_cache.h"
#include "engine/color/selective_color_profile_cache.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "engine/filters/maps/filter_map_store.h"
#include "services/hdri/library/sky_asset_cache.h"
#include "engine/image/animated/animated_frame_cache.h"
#include "engine/image/appicon_look_thumbnail_cache/appicon_look_thumbnail_cache.h"
#include "engine/image/appicon_preview_raster/appicon_preview_raster.h"
#include "engine/image/backdrop/backdrop_snapshot_cache.h"
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"
#include "engine/image/layer_cache/graded_image_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/wrap_contour_cache/wrap_contour_cache.h"
#include "engine/image/live_edits/live_deform_patch_cache.h"
#include "engine/image/live_edits/live_image_replace_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"
#include "engine/image/registries/background_erase_sample_cache.h"
#include "engine/image/registries/floating_selection_cache.h"
#include "engine/image/registries/live_erase_preview_cache.h"
#include "engine/image/registries/live_layer_edit_cache.h"
#include "engine/liquify/liquify_image_cache.h"
#include "engine/mask/layer_mask_cache.h"
#include "engine/image/textures/magnifier_lens_body_cache.h"
#include "services/preset/preset_thumbnail_cache.h"
#include "engine/puppet/puppet_mesh_cache.h"
#include "engine/puppet/puppet_solution_cache.h"
#include "engine/selection/live_mask_stroke_cache.h"
#include "engine/selection/quick_selection_classic_cache.h"
#include "engine/selection/selection_gate_cache.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"
#include "engine/spatial/spatial_caches.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/storage/page_thumbnail_cache.h"
#include "services/text_combos/combo_preview_cache.h"
#include "services/image/appicon_backdrop_image_cache/appicon_backdrop_image_cache.h"
#include "engine/mockups/displacement_renderer.h"
#include "engine/render3d/device/device_bake_cache.h"
#include "engine/render3d/device/device_material_scene_cache.h"
#include "engine/render3d/device/device_scene_cache.h"
#include "engine/render3d/device/device_screen_cache.h"

#include <array>
#include <map>
#include <memory>

namespace vd {
namespace {

std::map<DocumentCacheSeat, std::shared_ptr<std::function<void()>>>& seats() {
    static std::map<DocumentCacheSeat, std::shared_ptr<std::function<void()>>> installed;
    return installed;
}

void clearSeat(DocumentCacheSeat seat) {
    const auto found = seats().find(seat);
    if (found != seats().end()) (*found->second)();
}

// One fixed order, so every reset runs the same way; a cache that arrives fills its own place.
constexpr std::array<ClearPlace, 56> kClearPlaces{{
    {"ShowcaseRenderer.releaseDocumentResources", [] { ShowcaseRenderer::releaseDocumentResources(); }},
    {"FloatingSelectionCache.clear", [] { FloatingSelectionCache::instance().clear(); }},
    {"DisplacementMapCache.clear", [] { DisplacementRenderer::clear(); }},
    {"FilterMapStore.clearDecoded", [] { FilterMapStore::instance().clearDecoded(); }},
    {"ImageLayerCache.clear", [] { ImageLayerCache::instance().clear(); }},
    {"GradedImageCache.clear", [] { GradedImageCache::instance().clear(); }},
    {"AnimatedFrameCache.clear", [] { AnimatedFrameCache::instance().clear(); }},
    {"QuickSelectionClassicCache.clear", [] { QuickSelectionClassicCache::instance().clear(); }},
    {"BackgroundEraseSampleCache.clear", [] { BackgroundEraseSampleCache::instance().clear(); }},
    {"GeneratorRasterCache.clear", [] { GeneratorRasterCache::instance().clear(); }},
    {"PuppetMeshCache.clear", [] { PuppetMeshCache::instance().clear(); }},
    {"PuppetSolutionCache.clear", [] { PuppetSolutionCache::instance().clear(); }},
    {"LayerEffectCache.clear", [] { LayerEffectCache::instance().clear(); }},
    {"StrokeContourCache.clear", [] { StrokeContourCache::instance().clear(); }},
    {"BevelFieldCache.clear", [] { BevelFieldCache::instance().clear(); }},
    {"WrapContourCache.clear", [] { WrapContourCache::instance().clear(); }},
    {"LiquifyImageCache.clear", [] { LiquifyImageCache::instance().clear(); }},
    {"LayerMaskCache.clear", [] { LayerMaskCache::instance().clear(); }},
    {"PresetThumbnailCache.clear", [] { PresetThumbnailCache::instance().clear(); }},
    {"BackdropSnapshotCache.clear", [] { BackdropSnapshotCache::instance().clear(); }},
    {"CollageSlotImageCache.clear", [] { CollageSlotImageCache::instance().clear(); }},
    {"Device3DSceneCache.clear", [] { Device3DSceneCache::instance().clear(); }},
    {"Device3DImageCache.clear", [] { Device3DImageCache::instance().clear(); }},
    {"Device3DScreenCache.clear", [] { Device3DScreenCache::instance().clear(); }},
    {"Device3DMaterialSceneCache.clear", [] { Device3DMaterialSceneCache::instance().clear(); }},
    {"Device3DPoseThumbnailCache.clear", nullptr},
    {"LiveErasePreviewCache.clear", [] { LiveErasePreviewCache::instance().clear(); }},
    {"SelectionGateCache.clear", [] { SelectionGateCache::instance().clear(); }},
    {"LiveLayerEditCache.clear", [] { LiveLayerEditCache::instance().clear(); }},
    {"LiveDeformPatchCache.clearAll", [] { LiveDeformPatchCache::instance().clearAll(); }},
    {"LiveImageReplaceCache.clearAll", [] { LiveImageReplaceCache::instance().clearAll(); }},
    {"LiveBrushStrokeCache.clear", [] { LiveBrushStrokeCache::instance().clear(); }},
    {"LiveMaskStrokeCache.clear", [] { LiveMaskStrokeCache::instance().clear(); }},
    {"ComboPreviewCache.clear", [] { ComboPreviewCache::instance().clear(); }},
    {"ToneCurveLutCache.clear", [] { ToneCurveLutCache::instance().clear(); }},
    {"DepthSessionCache.clear", [] { DepthSessionCache::instance().clear(); }},
    {"RelightSessionCache.clear", [] { RelightSessionCache::instance().clear(); }},
    {"RestoreSessionCache.clear", [] { RestoreSessionCache::instance().clear(); }},
    {"PaletteCache.clear", [] { PaletteCache::instance().clear(); }},
    {"HueBandProfileCache.clear", [] { HueBandProfileCache::instance().clear(); }},
    {"SelectiveColorProfileCache.clear", [] { SelectiveColorProfileCache::instance().clear(); }},
    {"SpatialPosePreviewCache.clear", [] { SpatialPosePreviewCache::instance().clear(); }},
    {"SpatialShadowCache.clear", [] { SpatialShadowCache::instance().clear(); }},
    {"LayerEntranceController.finish", [] { LayerEntranceController::instance().finish(); }},
    {"WatermarkLogoCache.clear", [] { WatermarkLogoCache::instance().clear(); }},
    {"clearSkyAssetCache", [] { clearSkyAssetCache(); }},
    {"EnvMapCache.clear", [] { clearSeat(DocumentCacheSeat::envMaps); }},
    {"SmartObjectRasterCache.clear", [] { SmartObjectRasterCache::instance().clear(); }},
    {"LinkedPageRasterCache.clear", nullptr},
    {"SmartFilterRasterCache.clear", [] { SmartFilterRasterCache::instance().clear(); }},
    {"clearLinkedSnapshotMemo", nullptr},
    {"AppIconBackdropImageCache.clear", [] { AppIconBackdropImageCache::shared()->clear(); }},
    {"AppIconPreviewRaster.clear", [] { AppIconPreviewRaster::instance().clear(); }},
    {"AppIconLookThumbnailCache.clear", [] { AppIconLookThumbnailCache::instance().clear(); }},
    {"PageThumbnailCache.clear", [] { PageThumbnailCache::instance().clear(); }},
    {"MagnifierLensBodyCache.clear", [] { MagnifierLensBodyCache::instance().clear(); }},
}};

}  // namespace

void clearAllDocumentCaches() {
    for (const ClearPlace& place : kClearPlaces) runPlace(place);
}

Subscription installDocumentCacheClear(DocumentCacheSeat seat, std::function<void()> clear) {
    auto installed = std::make_shared<std::function<void()>>(std::move(clear));
    seats()[seat] = installed;
    return Subscription([seat, weak = std::weak_ptr(installed)] {
        const auto found = seats().find(seat);
        if (found != seats().end() && found->second == weak.lock()) seats().erase(found);
    });
}

}  // namespace vd
