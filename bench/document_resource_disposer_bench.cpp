// disposeLayerResources over a 2,000-layer document (pictures, groups, collages and smart objects
// nesting groups and pictures) against a plain recursive walk of the same tree that calls the
// same caches' removals directly: the price of the fixed order, the passed-over places and the
// explicit stack. Goal: at most 2x the plain walk. A bare walk that releases nothing is printed
// beside it for scale.
#include "support/recording_reporter.h"

#include "engine/brush/live_brush_stroke_cache.h"
#include "engine/canvas/layer_entrance_controller.h"
#include "engine/color/hue_band_profile_cache.h"
#include "engine/color/palette_cache.h"
#include "engine/color/selective_color_profile_cache.h"
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "engine/image/animated/animated_frame_cache.h"
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/live_edits/live_deform_patch_cache.h"
#include "engine/image/live_edits/live_image_replace_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"
#include "engine/image/registries/background_erase_sample_cache.h"
#include "engine/image/registries/floating_selection_cache.h"
#include "engine/image/registries/live_erase_preview_cache.h"
#include "engine/image/registries/live_layer_edit_cache.h"
#include "engine/image/wrap_contour_cache/wrap_contour_cache.h"
#include "engine/liquify/liquify_image_cache.h"
#include "engine/mask/layer_mask_cache.h"
#include "engine/mockups/displacement_renderer.h"
#include "engine/puppet/puppet_mesh_cache.h"
#include "engine/puppet/puppet_solution_cache.h"
#include "engine/selection/live_mask_stroke_cache.h"
#include "engine/selection/selection_gate_cache.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"
#include "engine/spatial/spatial_caches.h"
#include "layers/collage/collage_layer.h"
#include "layers/generator/generator_raster_cache.h"
#include "layers/group/group_layer.h"
#include "layers/image/image_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "services/ai/local_depth/depth_session_cache.h"
#include "services/ai/local_relight/relight_session_cache.h"
#include "services/ai/local_restore/restore_session_cache.h"
#include "services/image/document_resource_disposer/document_resource_disposer.h"
#include "services/preset/preset_thumbnail_cache.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

using vd::LayerPtr;

// Serves as the source of layer ids, the stop condition of document() and the layer count main
// prints, so it must advance exactly once per layer.
int counter = 0;

// Each call takes the next number, giving "layer-0", "layer-1" and so on. Ids must not repeat,
// because the caches are told what to release by id alone.
vd::LayerCommon common() {
    vd::LayerCommon c;
    c.id = "layer-" + std::to_string(counter++);
    c.bounds = QRectF(0, 0, 10, 10);
    return c;
}

LayerPtr picture() {
    return std::make_shared<vd::ImageLayer>(common(), QByteArray("bytes"), vd::ImageLayerFields{});
}

// Ten blocks of 200 layers: a group of pictures, a collage, and a smart object holding a group
// with a nested smart object.
std::vector<LayerPtr> document() {
    std::vector<LayerPtr> layers;
    // The count is checked only between blocks. One block adds 61 layers for the group and its
    // pictures, 1 collage, 60 pictures for the inner smart object, 70 more pictures, then the
    // inner smart object, its group and the outer smart object, and 5 loose pictures: 61 + 1 + 60
    // + 70 + 3 + 5 = 200. The loop therefore starts at 0, 200, up to 1800 and stops at exactly
    // 2000. A block of another size could overshoot.
    while (counter < 2000) {
        std::vector<LayerPtr> children;
        for (int i = 0; i < 60; ++i) children.push_back(picture());
        layers.push_back(std::make_shared<vd::GroupLayer>(common(), std::move(children)));
        layers.push_back(std::make_shared<vd::CollageLayer>(common(), vd::CollageFields{}));
        vd::SmartObjectFields inner;
        for (int i = 0; i < 60; ++i) inner.source.content.push_back(picture());
        std::vector<LayerPtr> held;
        for (int i = 0; i < 70; ++i) held.push_back(picture());
        // The inner smart object goes in beside the 70 pictures, so its own pictures sit four
        // lists deep: top level, outer content, group, inner content.
        held.push_back(std::make_shared<vd::SmartObjectLayer>(common(), std::move(inner)));
        vd::SmartObjectFields outer;
        outer.source.content.push_back(std::make_shared<vd::GroupLayer>(common(), std::move(held)));
        layers.push_back(std::make_shared<vd::SmartObjectLayer>(common(), std::move(outer)));
        for (int i = 0; i < 5; ++i) layers.push_back(picture());
    }
    return layers;
}

// One tree is shared by the three benchmarks, so they visit identical layers. It has to be built
// just once: a second document() call would find the counter already at 2000 and return an empty
// list. The build falls inside the timed loop of whichever benchmark runs first, normally in the
// library's initial trial run.
const std::vector<LayerPtr>& tree() {
    static const std::vector<LayerPtr> layers = document();
    return layers;
}

// The same removals the disposer makes, written out by hand in a plain order.
void releaseByHand(const vd::EditorLayer& layer) {
    const std::string& id = layer.id();
    // The calls from here to the animated frame cache are made for every layer, whatever its kind:
    // 31 calls, or 62,000 over the 2,000 layers. This list has to stay in step with what
    // disposeLayerResources releases, or the ratio compares different work.
    vd::LayerEffectCache::instance().invalidateLayer(id);
    vd::StrokeContourCache::instance().remove(id);
    vd::BevelFieldCache::instance().remove(id);
    vd::WrapContourCache::instance().remove(id);
    vd::LayerMaskCache::instance().invalidateLayer(id);
    vd::LiquifyImageCache::instance().invalidateLayer(id);
    vd::PresetThumbnailCache::instance().invalidateLayer(id);
    vd::LiveErasePreviewCache::instance().clearLayer(id);
    vd::LiveLayerEditCache::instance().clearLayer(id);
    vd::LiveDeformPatchCache::instance().clear(id);
    vd::FloatingSelectionCache::instance().clearLayer(id);
    vd::LiveImageReplaceCache::instance().clear(id);
    vd::LiveBrushStrokeCache::instance().end(id);
    vd::SelectionGateCache::instance().remove(id);
    vd::BackgroundEraseSampleCache::instance().remove(id);
    vd::LiveMaskStrokeCache::instance().clearLayer(id);
    vd::ToneCurveLutCache::instance().remove(id);
    vd::DepthSessionCache::instance().remove(id);
    vd::RelightSessionCache::instance().remove(id);
    vd::RestoreSessionCache::instance().remove(id);
    vd::PaletteCache::instance().remove(id);
    vd::HueBandProfileCache::instance().remove(id);
    vd::SelectiveColorProfileCache::instance().remove(id);
    vd::SpatialPosePreviewCache::instance().remove(id);
    vd::SpatialShadowCache::instance().remove(id);
    vd::LayerEntranceController::instance().remove(id);
    vd::GeneratorRasterCache::instance().remove(id);
    vd::PuppetMeshCache::instance().invalidateLayer(id);
    vd::PuppetSolutionCache::instance().invalidateLayer(id);
    vd::ImageLayerCache::instance().remove(id);
    vd::AnimatedFrameCache::instance().remove(id);
    // Only collages and smart objects have further entries to release. With 10 collages and 20
    // smart objects in the tree, these branches add 10 + 3 × 20 = 70 calls to a pass.
    if (dynamic_cast<const vd::CollageLayer*>(&layer) != nullptr) vd::CollageSlotImageCache::instance().remove(id);
    if (dynamic_cast<const vd::SmartObjectLayer*>(&layer) != nullptr) {
        vd::SmartObjectRasterCache::instance().remove(id);
        vd::SmartFilterRasterCache::instance().remove(id);
        vd::DisplacementRenderer::remove(id);
    }
}

// Visits a layer before anything inside it, then recurses into group children and smart object
// content; other kinds are leaves. The visitor is a template parameter, so the call can be
// inlined, and it is passed by reference so that one object serves the whole recursion.
template <class Visit>
void walk(const std::vector<LayerPtr>& layers, Visit& visit) {
    for (const LayerPtr& layer : layers) {
        visit(*layer);
        if (const auto* group = dynamic_cast<const vd::GroupLayer*>(layer.get())) walk(group->children(), visit);
        if (const auto* smart = dynamic_cast<const vd::SmartObjectLayer*>(layer.get()))
            walk(smart->fields().source.content, visit);
    }
}

// Flattening is repeated in every iteration, so its cost counts towards the disposer's time. The
// layer pointers remain valid because the tree is static and disposal takes each layer by const
// reference.
void disposer(benchmark::State& state) {
    for (auto _ : state)
        for (const vd::EditorLayer* layer : vd::flattenGroups(tree())) vd::disposeLayerResources(*layer);
}

// Releases the same ids again on every iteration. No code in this file fills the caches, so what
// is timed is the removal calls themselves plus the walk.
void plainWalk(benchmark::State& state) {
    auto visit = [](const vd::EditorLayer& layer) { releaseByHand(layer); };
    for (auto _ : state) walk(tree(), visit);
}

// Summing the id lengths gives the visitor a result that depends on every layer; handing that sum
// to DoNotOptimize keeps the compiler from dropping the walk as unused.
void bareWalk(benchmark::State& state) {
    size_t seen = 0;
    auto visit = [&seen](const vd::EditorLayer& layer) { seen += layer.id().size(); };
    for (auto _ : state) walk(tree(), visit);
    benchmark::DoNotOptimize(seen);
}

// The function name, the minimum time and the real-time setting all become part of the reported
// name, such as "disposer/min_time:1.000/real_time", which main uses as its lookup key. Changing
// any of them here means changing the key there, and the microsecond unit has to match the printed
// text.
BENCHMARK(disposer)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1);
BENCHMARK(plainWalk)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1);
BENCHMARK(bareWalk)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this must be
    // set before that. The offscreen plugin lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double mine = reporter.times["disposer/min_time:1.000/real_time"];
    const double plain = reporter.times["plainWalk/min_time:1.000/real_time"];
    const double bare = reporter.times["bareWalk/min_time:1.000/real_time"];
    // The ratio is printed as 0.00 when the plain time is zero, which avoids a division by zero.
    // With 900 us for the disposer and 600 us for the plain walk it prints 1.50, within the goal.
    std::printf(
        "disposeLayerResources over a %d-layer document: %.1f us, plain walk releasing the same caches "
        "%.1f us, ratio %.2f (goal <= 2.0); a bare walk releasing nothing %.1f us\n",
        counter, mine, plain, plain > 0 ? mine / plain : 0.0, bare);
    benchmark::Shutdown();
}
