// The disposer: both operations pass every place in the fixed order (places without a cache are
// passed over), a smart object's content is released with it however deep it nests, and a reset
// run twice is harmless.
#include "services/image/document_resource_disposer/document_resource_disposer.h"

#include "layers/collage/collage_layer.h"
#include "layers/device/device3d_layer.h"
#include "layers/group/group_layer.h"
#include "layers/image/image_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/brush/live_brush_stroke_cache.h"
#include "engine/color/palette_cache.h"
#include "engine/image/appicon_look_thumbnail_cache/appicon_look_thumbnail_cache.h"
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/registries/floating_selection_cache.h"
#include "services/preset/preset_thumbnail_cache.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vd {
namespace {

// A place as the trace reports it: the call, and "-" when it was passed over.
using Trace = std::vector<std::string>;

// Checks the release of document caches in two ways: by the trace the disposer reports place by
// place, and by what the caches still hold afterwards. The Recording fixture installs a trace hook
// that turns each report into text through place, which adds " -" to a skipped one, and the tests
// compare the result with fixed lists. Small builders make layers from an id, so a whole tree fits
// on one line. The hook and the caches are shared by the process, so what one test leaves behind
// can be seen by the next.
std::string place(std::string_view call, bool skipped) {
    return std::string(call) + (skipped ? " -" : "");
}

class Recording : public ::testing::Test {
  protected:
    // The hook captures this fixture, so it may stay installed only while the fixture lives.
    // TearDown takes it out, since a later disposal would otherwise write into a destroyed trace.
    void SetUp() override {
        setDisposerTraceForTesting(
            [this](std::string_view call, bool skipped) { trace.push_back(place(call, skipped)); });
    }
    void TearDown() override { setDisposerTraceForTesting({}); }
    // Hands over the trace and leaves an empty one, so each comparison sees only the calls made
    // since the previous take.
    Trace take() { return std::exchange(trace, {}); }

    Trace trace;
};

LayerCommon common(std::string id) {
    LayerCommon c;
    c.id = std::move(id);
    c.bounds = QRectF(0, 0, 10, 10);
    return c;
}

// The bytes are no decodable picture. That is enough here, because the tests release these layers
// and never draw them.
LayerPtr image(std::string id) {
    return std::make_shared<ImageLayer>(common(std::move(id)), QByteArray("bytes"), ImageLayerFields{});
}

LayerPtr group(std::string id, std::vector<LayerPtr> children) {
    return std::make_shared<GroupLayer>(common(std::move(id)), std::move(children));
}

// Returns the concrete type instead of LayerPtr, so a caller can read the nested content through
// fields() without a cast. It still converts to LayerPtr where a list of children is built.
std::shared_ptr<const SmartObjectLayer> smart(std::string id, std::vector<LayerPtr> content) {
    SmartObjectFields fields;
    fields.source.size = QSizeF(10, 10);
    fields.source.content = std::move(content);
    return std::make_shared<SmartObjectLayer>(common(std::move(id)), std::move(fields));
}

LayerPtr collage(std::string id) {
    return std::make_shared<CollageLayer>(common(std::move(id)), CollageFields{});
}

LayerPtr device(std::string id) {
    Device3DFields fields;
    fields.glbBytes = std::make_shared<const QByteArray>("glTF");
    return std::make_shared<Device3DLayer>(common(std::move(id)), std::move(fields));
}

// Every place of the reset in order; "-" marks a place whose cache this program lacks so far.
const Trace kClearPlaces{"ShowcaseRenderer.releaseDocumentResources",
                         "FloatingSelectionCache.clear",
                         "DisplacementMapCache.clear",
                         "FilterMapStore.clearDecoded",
                         "ImageLayerCache.clear",
                         "GradedImageCache.clear",
                         "AnimatedFrameCache.clear",
                         "QuickSelectionClassicCache.clear",
                         "BackgroundEraseSampleCache.clear",
                         "GeneratorRasterCache.clear",
                         "PuppetMeshCache.clear",
                         "PuppetSolutionCache.clear",
                         "LayerEffectCache.clear",
                         "StrokeContourCache.clear",
                         "BevelFieldCache.clear",
                         "WrapContourCache.clear",
                         "LiquifyImageCache.clear",
                         "LayerMaskCache.clear",
                         "PresetThumbnailCache.clear",
                         "BackdropSnapshotCache.clear",
                         "CollageSlotImageCache.clear",
                         "Device3DSceneCache.clear",
                         "Device3DImageCache.clear",
                         "Device3DScreenCache.clear",
                         "Device3DMaterialSceneCache.clear",
                         "Device3DPoseThumbnailCache.clear -",
                         "LiveErasePreviewCache.clear",
                         "SelectionGateCache.clear",
                         "LiveLayerEditCache.clear",
                         "LiveDeformPatchCache.clearAll",
                         "LiveImageReplaceCache.clearAll",
                         "LiveBrushStrokeCache.clear",
                         "LiveMaskStrokeCache.clear",
                         "ComboPreviewCache.clear",
                         "ToneCurveLutCache.clear",
                         "DepthSessionCache.clear",
                         "RelightSessionCache.clear",
                         "RestoreSessionCache.clear",
                         "PaletteCache.clear",
                         "HueBandProfileCache.clear",
                         "SelectiveColorProfileCache.clear",
                         "SpatialPosePreviewCache.clear",
                         "SpatialShadowCache.clear",
                         "LayerEntranceController.finish",
                         "WatermarkLogoCache.clear",
                         "clearSkyAssetCache",
                         "EnvMapCache.clear",
                         "SmartObjectRasterCache.clear",
                         "LinkedPageRasterCache.clear -",
                         "SmartFilterRasterCache.clear",
                         "clearLinkedSnapshotMemo -",
                         "AppIconBackdropImageCache.clear",
                         "AppIconPreviewRaster.clear",
                         "AppIconLookThumbnailCache.clear",
                         "PageThumbnailCache.clear",
                         "MagnifierLensBodyCache.clear"};

// Every place of one layer's release before its kind's branch; the picture-only place is marked "*".
const Trace kLayerPlaces{"LayerEffectCache.invalidateLayer",
                         "StrokeContourCache.remove",
                         "BevelFieldCache.remove",
                         "WrapContourCache.remove",
                         "LayerMaskCache.invalidateLayer",
                         "LiquifyImageCache.invalidateLayer",
                         "PresetThumbnailCache.invalidateLayer",
                         "LiveErasePreviewCache.clearLayer",
                         "LiveLayerEditCache.clearLayer",
                         "LiveDeformPatchCache.clear",
                         "FloatingSelectionCache.clearLayer",
                         "LiveImageReplaceCache.clear",
                         "LiveBrushStrokeCache.end",
                         "SelectionGateCache.remove",
                         "*QuickSelectionClassicCache.remove -",
                         "BackgroundEraseSampleCache.remove",
                         "LiveMaskStrokeCache.clearLayer",
                         "ToneCurveLutCache.remove",
                         "DepthSessionCache.remove",
                         "RelightSessionCache.remove",
                         "RestoreSessionCache.remove",
                         "PaletteCache.remove",
                         "HueBandProfileCache.remove",
                         "SelectiveColorProfileCache.remove",
                         "SpatialPosePreviewCache.remove",
                         "SpatialShadowCache.remove",
                         "LayerEntranceController.remove",
                         "GeneratorRasterCache.remove",
                         "PuppetMeshCache.invalidateLayer",
                         "PuppetSolutionCache.invalidateLayer",
                         "ImageLayerCache.remove",
                         "AnimatedFrameCache.remove"};

// A branch lists what one kind of layer releases beyond the shared places. The texts must match
// the disposer's reports exactly, including the skip mark.
const Trace kDeviceBranch{"Device3DSceneCache.remove", "Device3DImageCache.remove", "Device3DScreenCache.remove",
                          "Device3DMaterialSceneCache.remove", "Device3DPoseThumbnailCache.invalidateLayer -"};
const Trace kCollageBranch{"CollageSlotImageCache.remove"};
// These are the places of the smart object itself. Layers in its content add their own full sets
// of places, which is why the test that compares against this list uses an empty one.
const Trace kSmartObjectBranch{"SmartObjectRasterCache.remove", "LinkedPageRasterCache.remove -",
                               "SmartFilterRasterCache.remove", "forgetLinkedSnapshot -",
                               "DisplacementMapCache.remove"};

// Builds the trace expected for one layer. An entry that starts with "*" is kept only for a
// picture and loses its star; the others are kept for every kind, and the branch follows at the
// end. A picture therefore gets 32 places, while a device gets 31 shared ones and 5 of its own, 36
// in all. Entries must not be empty, because front() is read from each.
Trace layerPlaces(bool picture, const Trace& branch = {}) {
    Trace expected;
    for (const std::string& each : kLayerPlaces) {
        if (each.front() != '*')
            expected.push_back(each);
        else if (picture)
            expected.push_back(each.substr(1));
    }
    expected.insert(expected.end(), branch.begin(), branch.end());
    return expected;
}

TEST_F(Recording, BothOperationsPassEveryPlaceInTheFixedOrder) {
    // The sizes guard the lists themselves: a place removed from both the disposer and its list
    // would still compare equal.
    ASSERT_EQ(kClearPlaces.size(), 56u);
    ASSERT_EQ(layerPlaces(true).size(), 32u);
    clearAllDocumentCaches();
    EXPECT_EQ(take(), kClearPlaces);

    // The trace carries no layer ids, so extra releases show up as extra entries. If disposing the
    // group also released its child, 32 more places would follow the 31 expected.
    const struct {
        const char* what;
        LayerPtr layer;
        Trace expected;
    } kinds[] = {
        {"picture", image("i"), layerPlaces(true)},
        {"group (its own entries only)", group("g", {image("child")}), layerPlaces(false)},
        {"device", device("d"), layerPlaces(false, kDeviceBranch)},
        {"collage", collage("c"), layerPlaces(false, kCollageBranch)},
        {"empty smart object", smart("s", {}), layerPlaces(false, kSmartObjectBranch)},
    };
    for (const auto& kind : kinds) {
        disposeLayerResources(*kind.layer);
        // Taking the trace also empties it, so one kind's calls do not run into the next
        // comparison.
        EXPECT_EQ(take(), kind.expected) << kind.what;
    }
}

TEST_F(Recording, ASmartObjectReleasesItsNestedGroupsAndSmartObjectsInWalkOrder) {
    // smart "outer" holds [picture "a", group "g" [picture "b", smart "inner" [picture "c"]]].
    const auto inner = smart("inner", {image("c")});
    const auto outer = smart("outer", {image("a"), group("g", {image("b"), inner})});
    // This test looks at cache contents and a count, so the fixture's recorder is switched off
    // while the caches are filled.
    setDisposerTraceForTesting({});
    for (const char* id : {"outer", "a", "g", "b", "inner", "c", "bystander"}) {
        // Every id gets an entry in two caches, one keyed by the id alone and one by id and look.
        // "bystander" is in no tree and must keep both.
        PaletteCache::instance().put(id, PaletteEntry{{0xFF000000u}});
        PresetThumbnailCache::instance().put(PresetThumbnailCache::keyFor(id, "look"), std::make_shared<QImage>());
    }
    int released = 0;
    // One palette removal is reported for each layer released, so counting that single place
    // counts layers. The hook refers to a local variable, so no disposal may run between the end
    // of this test body and TearDown.
    setDisposerTraceForTesting([&released](std::string_view call, bool) { released += call == "PaletteCache.remove"; });
    disposeLayerResources(*outer);
    EXPECT_EQ(released, 6) << "the smart object, its two pictures, the group, the nested smart object and its picture";
    for (const char* id : {"outer", "a", "g", "b", "inner", "c"}) {
        EXPECT_FALSE(PaletteCache::instance().contains(id)) << id;
        EXPECT_FALSE(PresetThumbnailCache::instance().get(PresetThumbnailCache::keyFor(id, "look"))) << id;
    }
    EXPECT_TRUE(PaletteCache::instance().contains("bystander"));
    EXPECT_TRUE(PresetThumbnailCache::instance().get(PresetThumbnailCache::keyFor("bystander", "look")));
    // Both caches outlive the test, and the bystander's entries are still in them.
    PaletteCache::instance().clear();
    PresetThumbnailCache::instance().clear();
}

TEST(DocumentResourceDisposer, DeeplyNestedSmartObjectsAreReleasedOnASmallStack) {
    // Far deeper than the layer reader's 64 levels: a recursive release would need megabytes of
    // stack here, the thread below has 256 KiB.
    constexpr int kDepth = 20000;
    // Each pass of the loop wraps the chain in a group and then a smart object. With 20000 passes
    // that makes 40000 layers around the leaf smart object and its picture.
    std::shared_ptr<const SmartObjectLayer> nested = smart("leaf", {image("deepest")});
    for (int level = 0; level < kDepth; ++level)
        nested = smart("s" + std::to_string(level), {group("g" + std::to_string(level), {nested})});
    // The stroke belongs to the innermost picture, so it disappears only if the release has walked
    // all the way down.
    LiveBrushStrokeCache::instance().draw("deepest", LiveStroke{});
    // The lambda holds nested by reference, so this thread leaves the chain alone until wait has
    // returned. QThread::create gives a thread that has not started and belongs to the caller.
    std::unique_ptr<QThread> releasing(QThread::create([&nested] { disposeLayerResources(*nested); }));
    // The stack size counts only for a thread that has yet to start, so it is set before start.
    releasing->setStackSize(256 * 1024);
    releasing->start();
    // The wait is limited to 60 seconds, so a release that hangs fails the test instead of
    // blocking the run.
    ASSERT_TRUE(releasing->wait(QDeadlineTimer(60000)));
    EXPECT_FALSE(LiveBrushStrokeCache::instance().hasStroke("deepest"));
    // Let go of the chain from the top, one level at a time, so its destructors do not recurse either.
    while (nested) {
        // front() is valid on every level, since each smart object here holds exactly one layer.
        // At the leaf that layer is a picture, the cast gives null, and the loop ends.
        const auto holder = std::dynamic_pointer_cast<const GroupLayer>(nested->fields().source.content.front());
        const LayerPtr next = holder ? holder->children().front() : nullptr;
        // holder and next still own the lower levels when this assignment drops the upper smart
        // object. By the time they go, nested owns the next one, so each destructor ends after a
        // single level.
        nested = std::dynamic_pointer_cast<const SmartObjectLayer>(next);
    }
}

TEST(DocumentResourceDisposer, ClearingTwiceIsHarmlessAndEmptiesWhatWasHeld) {
    // The four entries use different keys: a layer id, an id with an index, and a session with a
    // look. One clear has to reach them all.
    ImageLayerCache::instance().put("layer", std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32));
    FloatingSelectionCache::instance().put("layer", FloatingSelectionEntry{});
    CollageSlotImageCache::instance().put("c", 0, std::make_shared<const QImage>(), nullptr);
    AppIconLookThumbnailCache::instance().put(AppIconLookThumbnailCache::keyFor("session", "look"), {QImage()});
    clearAllDocumentCaches();
    EXPECT_FALSE(ImageLayerCache::instance().contains("layer"));
    EXPECT_FALSE(FloatingSelectionCache::instance().get("layer"));
    EXPECT_EQ(CollageSlotImageCache::instance().size(), 0u);
    EXPECT_TRUE(AppIconLookThumbnailCache::instance().empty());
    int notices = 0;
    // The listener joins after the first clear, so it can only hear the second one, which finds
    // the registry already empty.
    const Subscription floating = FloatingSelectionCache::instance().addListener([&notices] { ++notices; });
    EXPECT_NO_THROW(clearAllDocumentCaches());
    EXPECT_EQ(notices, 0) << "an empty registry has nothing to tell";
}

// A parent comes before its children and siblings keep their order, so h and b follow a. The smart
// object s is listed, but its content "hidden" is not, which leaves descending into smart objects
// to the caller.
TEST(DocumentResourceDisposer, FlattenGroupsGivesPreOrderAndLeavesSmartObjectContentAlone) {
    const LayerPtr tree = group("g", {image("a"), group("h", {image("b")}), smart("s", {image("hidden")})});
    // The layers outlive the loop: the flattened list points into them.
    const std::vector<LayerPtr> layers{tree, image("z")};
    std::vector<std::string> ids;
    for (const EditorLayer* layer : flattenGroups(layers)) ids.push_back(layer->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"g", "a", "h", "b", "s", "z"}));
}

}  // namespace
}  // namespace vd
