// The live-edit and session registries the disposer releases: a layer's entries go without
// touching a layer whose id merely begins the same, and only a change that forgot something is
// told to the listeners.
#include "services/ai/local_relight/relight_session_cache.h"
#include "engine/brush/live_brush_stroke_cache.h"
#include "engine/image/registries/background_erase_sample_cache.h"
#include "engine/image/registries/live_erase_preview_cache.h"
#include "engine/image/registries/live_layer_edit_cache.h"
#include "services/preset/preset_thumbnail_cache.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Checks that each registry forgets what it is asked to and that the registries with listeners
// tell them only when something was really held. This template runs one script over the registries
// that keep lists of edits per layer, and the other tests spell out their steps where the
// interface differs. All of them use process-wide instances, so each sequence ends with a clear,
// and the silent first clears depend on finding the registry empty.
template <class Cache>
void expectListsReleaseAndTellOnlyOfRealChanges(Cache& cache, typename Cache::Edits::mapped_type::value_type edit) {
    int notices = 0;
    const Subscription listening = cache.addListener([&notices] { ++notices; });
    cache.clearLayer("absent");
    cache.clear();
    EXPECT_EQ(notices, 0) << "nothing held, nothing to tell";
    cache.add("layer", edit);
    cache.add("layer-2", edit);
    // The adds may have told the listener too. Starting again from zero makes the next notice the
    // release of "layer" alone.
    notices = 0;
    cache.clearLayer("layer");
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(cache.edits().contains("layer"));
    EXPECT_TRUE(cache.edits().contains("layer-2"));
    cache.clear();
    EXPECT_EQ(notices, 2);
    EXPECT_TRUE(cache.edits().empty());
}

TEST(LiveRegistries, EditListsReleaseALayerOrAllAndTellOnlyOfRealChanges) {
    // The edit's type is not deduced from this argument but taken from the cache's Edits map, so
    // each registry receives its own kind of entry.
    expectListsReleaseAndTellOnlyOfRealChanges(LiveLayerEditCache::instance(), MaskEditEntry{});
    expectListsReleaseAndTellOnlyOfRealChanges(LiveErasePreviewCache::instance(), LiveEraseStroke{});
}

TEST(LiveRegistries, BrushStrokesEndPerLayerAndClearTellsOnlyWhenSomethingWasDrawn) {
    LiveBrushStrokeCache& strokes = LiveBrushStrokeCache::instance();
    int notices = 0;
    const Subscription listening = strokes.addListener([&notices] { ++notices; });
    strokes.clear();
    EXPECT_EQ(notices, 0);
    strokes.draw("a", LiveStroke{});
    strokes.draw("b", LiveStroke{});
    EXPECT_TRUE(strokes.hasStroke("a"));
    strokes.end("a");
    EXPECT_FALSE(strokes.hasStroke("a"));
    EXPECT_TRUE(strokes.hasStroke("b"));
    // Drops the notices from drawing and ending. Stroke "b" is still held, so the clear that
    // follows has something to forget and tells once.
    notices = 0;
    strokes.clear();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(strokes.hasStroke("b"));
}

TEST(LiveRegistries, KeyedStoresKeepLayersWhoseIdsOnlyShareABeginning) {
    PresetThumbnailCache& previews = PresetThumbnailCache::instance();
    // "s10" begins with "s1", so a release that compared only the start of the key would take both
    // previews.
    previews.put(PresetThumbnailCache::keyFor("s1", "look"), std::make_shared<const QImage>());
    previews.put(PresetThumbnailCache::keyFor("s10", "look"), std::make_shared<const QImage>());
    previews.invalidateLayer("s1");
    EXPECT_FALSE(previews.get(PresetThumbnailCache::keyFor("s1", "look")));
    EXPECT_TRUE(previews.get(PresetThumbnailCache::keyFor("s10", "look")));
    previews.clear();

    RelightSessionCache& relight = RelightSessionCache::instance();
    relight.put("s1", RelightSessionEntry{QImage(2, 2, QImage::Format_ARGB32)});
    // An entry without an image still counts as held: contains goes by the id, not by the picture.
    relight.put("s10", RelightSessionEntry{});
    relight.remove("s1");
    EXPECT_FALSE(relight.contains("s1"));
    EXPECT_TRUE(relight.contains("s10"));
    relight.clear();
    EXPECT_TRUE(relight.empty());

    // This registry has two stores. Removing a layer touches only the finished samples and leaves
    // a running sampling, while clear empties both.
    BackgroundEraseSampleCache& samples = BackgroundEraseSampleCache::instance();
    samples.samples().put("s1", {});
    samples.sampling().put("s1", {});
    samples.remove("s1");
    EXPECT_FALSE(samples.samples().contains("s1"));
    EXPECT_TRUE(samples.sampling().contains("s1")) << "a sampling in flight is its owner's to drop";
    samples.clear();
    EXPECT_TRUE(samples.sampling().empty());
}

}  // namespace
}  // namespace vd
