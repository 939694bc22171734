#include "vireldeck_app/app/engine_installs.h"

#include "commands/routing/undo_routing.h"
#include "core/config/preference_store_provider.h"
#include "core/fonts/bundled_fonts.h"
#include "editor/viewport/viewport_zoom_animator.h"
#include "engine/adjustment/adjustment_installs.h"
#include "engine/adjustment/graded_image.h"
#include "engine/canvas/animation_clock.h"
#include "engine/color/cmyk/cmyk_proof_cache.h"
#include "engine/color/cmyk/cmyk_proof_warmer.h"
#include "engine/color/cmyk/shared_cmyk_profile_store.h"
#include "engine/compositor/adjustment_layer_painter.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/layer_compositor_install.h"
#include "engine/compositor/mask_compositor_install.h"
#include "engine/contour/user_contour_library.h"
#include "engine/develop_preset/user_look_library.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/generators/corner_art/arts/corner_art_installs.h"
#include "engine/generators/registry/generator_installs.h"
#include "engine/gradient_fill/gradient_fill_painter.h"
#include "engine/image/collage_slot_image_cache/collage_renderer.h"
#include "engine/image/layer_cache/image_layer_warmer.h"
#include "engine/image/lut/lut_texture_cache.h"
#include "engine/image/lut/user_lut_library.h"
#include "engine/image/registries/pending_bakes_registry.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "engine/image/textures/material_texture_cache.h"
#include "engine/image/textures/seamless_pattern_cache.h"
#include "engine/patterns/seamless_tile.h"
#include "engine/patterns/user_pattern_store.h"
#include "engine/render3d/device/device_layer_install.h"
#include "engine/render3d/device/device_layer_painter.h"
#include "engine/selection/live_mask_stroke_cache.h"
#include "engine/smart_object/smart_object_baker.h"
#include "engine/style/layer_style_library.h"
#include "framework/assets/asset_paths.h"
#include "framework/async/detached.h"
#include "framework/lifetime/subscription.h"
#include "framework/providers/provider_container.h"
#include "layers/text/text_box_measurer.h"
#include "services/catalog/design_catalog.h"
#include "services/project/service/project_stores_provider.h"
#include "services/project/service/stored_template_meta.h"
#include "services/templates/design_template_meta.h"
#include "services/templates/studio_template.h"
#include "services/text_combos/user_text_style_library.h"
#include "state/documents/sessions/channel_edit_notifier.h"
#include "state/documents/studio_frame/studio_frame_state.h"
#include "state/environments/environment_providers.h"
#include "ui/widgets/tessaryn_floating_panel.h"
#include "vireldeck_app/app/cloud_element_textures.h"
#include "vireldeck_app/app/deformation_installs.h"
#include "vireldeck_app/app/document_resource_installs.h"
#include "vireldeck_app/app/effect_input_installs.h"
#include "vireldeck_app/app/effect_renderer_installs.h"
#include "vireldeck_app/app/filter_engine_installs.h"
#include "vireldeck_app/app/font_installs.h"
#include "vireldeck_app/app/generator_layer_installs.h"
#include "vireldeck_app/app/laurel_wreath_seam.h"
#include "vireldeck_app/app/layer_cache_coherence.h"
#include "vireldeck_app/app/magnifier_installs.h"
#include "vireldeck_app/app/material_installs.h"
#include "vireldeck_app/app/text_wrap_installs.h"
#include "vireldeck_app/app/vector_frame_seams.h"

#include <QCoro/QCoroFuture>

namespace vd {
namespace {

// What a project archive carries beside its layers, member by member as the subsystems that own
// each store arrive; the others stay the empty stores, which hold and accept nothing.
ProjectStores projectStores(ProviderContainer& container, std::shared_ptr<UserLutLibrary> luts) {
    ProjectStores stores = ProjectStores::empty();
    stores.fonts = projectFontServices(container);
    stores.profiles = SharedCmykProfileStore::instance();
    stores.luts = std::move(luts);
    stores.patterns = SharedUserPatternStore::instance();
    stores.textMeasurer = std::make_shared<const TextLayerMeasurer>();
    return stores;
}

// The user's LUTs, read in the background: painting and project opening find them once loaded.
std::shared_ptr<UserLutLibrary> userLuts(ProviderContainer& container) {
    auto library = std::make_shared<UserLutLibrary>(container.read(preferenceStoreProvider));
    detach(library->load(), "[luts]", "the user's LUTs were not read");
    LutTextureCache::instance().setUserLuts(library);
    return library;
}

// The user's looks, layer styles and contours, read in the background; the styles' library
// takes over an older version's list from the preferences, so it is made once per process.
void loadUserLibraries(ProviderContainer& container) {
    static const std::shared_ptr<LayerStyleLibrary> styles = [&container] {
        auto library = std::make_shared<LayerStyleLibrary>(container.read(preferenceStoreProvider));
        LayerStyleLibrary::install(library);
        return library;
    }();
    detach(UserLookLibrary::instance().load(), "[looks]", "the user's looks were not read");
    detach(styles->load(), "[styles]", "the user's layer styles were not read");
    detach(UserContourLibrary::instance().load(), "[contours]", "the user's contours were not read");
}

void installExportWarmers() {
    // Once per process: the caches they warm are the process's.
    static const Subscription cmykProofs = installExportCacheWarmers(ExportCacheWarmers{
        .warmDocument = [](EditorDocumentState document) { return warmCmykProof(CmykProofCache::instance(), document); },
        .warmLayer = {},
        .bakeSmartObjects = {},
    });
}

// A playing animation asks the clock for its next frame; page moves glide; a channel edit that
// ends drops its live strokes.
void installCanvasDrivers() {
    // Made here, on the UI thread, so its timer lives there whichever thread paints first.
    AnimationClock::instance();
    CompositorSeams seams = CompositorSeams::current();
    seams.scheduleRepaintIn = [](std::int64_t ms) { AnimationClock::instance().scheduleRepaintIn(ms); };
    CompositorSeams::install(std::move(seams));
    installViewportZoomAnimator();
    setLiveMaskStrokeDropper([](const std::string& key) { LiveMaskStrokeCache::instance().clearLayer(key); });
}

// Pattern textures read user pictures from the process's pattern store and repeat as seamless tiles.
void installUserPatterns() {
    MaterialTextureCache::instance().setUserPatterns(SharedUserPatternStore::instance());
    SeamlessPatternCache::setTileMaker([](std::vector<std::uint8_t> rgba, int width, int height) {
        return makeSeamlessRgba(rgba, width, height);
    });
}

// The parts that serve the whole process, kept for its lifetime.
void installProcessParts() {
    // Text lays out with the shipped families from the first frame on.
    static const int bundledFonts = loadBundledFonts(assetPath(QStringLiteral("fonts")));
    static_cast<void>(bundledFonts);
    startInstalledFonts();
    installCornerArts();
    installGenerators();
    // Read off the UI thread; the first frame does not wait, what reads them awaits their loads.
    static_cast<void>(DesignCatalog::ensureLoaded());
    detach(UserTextStyleLibrary::instance().load(), "[text styles]", "the user's text styles were not read");
    static const Subscription imageLayers = installImageLayerPainting();
    static const Subscription deviceLayers = installDevice3DPainting();
    static const Subscription collages = installCollagePainting();
    static const Subscription gradientFills = installGradientFillPainting();
    static const Subscription smartObjects = installSmartObjectPainting();
    installLayerCompositor();
    installMaskCompositor();
    installFilterEngine();
    installDeformations();
    installEffectRenderer();
    installEffectInputs();
    installMaterialRenderer();
    installGeneratorLayers();
    installLayerCacheCoherence();
    static const Subscription grading = installAdjustmentGrading();
    setAdjustmentGrader(&adjustmentLayerGrade);
    installVectorFrameSeams();
    installLaurelWreathSeam();
    installMagnifierPainting();
    installTextWrap();
    installCanvasDrivers();
    setTemplateMetaReader([](const Json& stored) -> DocumentTemplateMetaPtr {
        return std::make_shared<DesignTemplateMeta>(DesignTemplateMeta::fromJson(stored));
    });
    setLocalStudioTemplateLookup(localStudioTemplateJson);
    FrostNoiseTexture::instance().warm();
    installUserPatterns();
    UndoRoutingServices routing = UndoRoutingServices::current();
    routing.awaitPendingBakes = [] { return PendingBakesRegistry::instance().awaitAll(); };
    routing.closeFloatingPanel = [](const std::string& id) { TessarynFloatingPanel::close(QString::fromStdString(id)); };
    UndoRoutingServices::install(std::move(routing));
}

// A free coroutine: the cache lives in its frame, not in a lambda the caller may drop.
Task<EnvMapPtr> loadDeviceEnvironment(std::shared_ptr<EnvMapCache> maps, std::string id) {
    QFuture<EnvMapCache::MapPtr> loading = maps->loadInto(id);
    co_return co_await loading;
}

// Device layers light with the environments of this container's library.
void installDeviceEnvironments(ProviderContainer& container) {
    const std::shared_ptr<EnvMapCache> maps = container.read(envMapCacheProvider);
    if (!maps) return;
    Device3DEnvironments environments;
    environments.ensureLoaded = [maps](const std::string& id) { maps->ensureLoaded(id); };
    environments.loaded = [maps](const std::string& id) { return maps->get(id); };
    environments.load = [maps](std::string id) { return loadDeviceEnvironment(maps, std::move(id)); };
    Device3DEnvironments::install(std::move(environments));
}

}  // namespace

void installEngine(ProviderContainer& container) {
    installProcessParts();
    installDeviceEnvironments(container);
    container.notifier(projectStoresProvider).replace(projectStores(container, userLuts(container)));
    loadUserLibraries(container);
    installCloudElementTextures(container);
    installExportWarmers();
    installDocumentResources();
}

}  // namespace vd
