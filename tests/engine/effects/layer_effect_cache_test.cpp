// The pass image cache, its keys and generations, and drawing from it.
#include "engine/effects/layer_effect_cache.h"
#include "effect_support.h"
#include "engine/effects/effect_cache_key.h"
#include "layers/group/group_layer.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Pixels are never read here: only sizes count.
QImage image(int w, int h) {
    return QImage(w, h, QImage::Format_RGBA8888_Premultiplied);
}

TEST(LayerEffectCache, KeepsItsBudgetByRecencyAndDropsLayersByPrefix) {
    LayerEffectCache cache;
    int notices = 0;
    const Subscription listening = cache.addListener([&] { ++notices; });
    // The layer id is the part of the key before the first bar. One id here begins with the other,
    // so matching on the bare letters "a" would wrongly drop both entries.
    cache.put("a|c|k|p0", image(10, 10), {});
    cache.put("ab|c|k|p0", image(10, 10), {});
    // Two images of 10 x 10 pixels at 4 bytes each: 2 x 400.
    EXPECT_EQ(cache.bytes(), 800);
    cache.invalidateLayer("a");
    EXPECT_EQ(cache.entryCount(), 1u) << "invalidating a keeps ab";
    EXPECT_TRUE(cache.touch("ab|c|k|p0"));
    const int before = notices;
    cache.invalidateLayer("nobody");
    EXPECT_EQ(notices, before) << "nothing removed, nothing heard";
    // The tag is the number of clears, a dot, then the invalidations of this layer since the last
    // clear. The call above counted even though it removed nothing.
    EXPECT_EQ(cache.generationTag("nobody"), "0.1");

    // 10,000 x 6,000 x 4 is 240,000,000 bytes, which has to stay above the budget for this step to
    // mean anything.
    cache.put("big|c|k|p0", image(10'000, 6'000), {});
    EXPECT_EQ(cache.bytes(), 0) << "an image above the budget evicts everything, itself too";
    EXPECT_EQ(cache.entryCount(), 0u);

    // Each of these takes 64,000,000 bytes. Three fit the budget together and a fourth does not,
    // so adding w has to push one out.
    cache.put("x|c|k|p0", image(4000, 4000), {});
    cache.put("y|c|k|p0", image(4000, 4000), {});
    cache.put("z|c|k|p0", image(4000, 4000), {});
    // Without this touch x would be the oldest and the one to go. With it the order from oldest is
    // y, z, x.
    ASSERT_TRUE(cache.touch("x|c|k|p0"));
    cache.put("w|c|k|p0", image(4000, 4000), {});
    EXPECT_TRUE(cache.touch("x|c|k|p0")) << "a touched entry is the most recent";
    EXPECT_FALSE(cache.touch("y|c|k|p0")) << "the least recent went";

    cache.clear();
    // Clearing raises the first number and sets the layer's own count back to 0, so 0.1 becomes
    // 1.0.
    EXPECT_EQ(cache.generationTag("nobody"), "1.0");
    EXPECT_EQ(cache.bytes(), 0);
}

TEST(LayerEffectCache, SubtreeGenerationsWalkGroupsDepthFirst) {
    LayerEffectCache cache;
    // The clears come before the invalidations below, since a later clear would reset their
    // counts.
    for (int i = 0; i < 5; ++i) cache.clear();
    const auto leaf = [](std::string id) { return test::squareWith({}, {0, 0, 4, 4}, 0xFF000000u, std::move(id)); };
    LayerCommon h;
    h.id = "H";
    LayerCommon g;
    g.id = "G";
    const auto groupH = std::make_shared<GroupLayer>(h, std::vector<LayerPtr>{leaf("B")});
    const GroupLayer groupG(g, {leaf("A"), groupH});
    cache.invalidateLayer("A");
    cache.invalidateLayer("A");
    cache.invalidateLayer("B");
    // The order is G, A, H, B: a group first, then its children, going down into H before ending.
    // A was invalidated twice and B once. The groups' own counts stay 0, yet the whole string
    // changes when a descendant does.
    EXPECT_EQ(subtreeGenerations(groupG, cache), "5.0,5.2,5.0,5.1");
}

TEST(EffectKey, SaysWhatThePassesDependOn) {
    const auto layer = test::squareWith({DropShadowEffect{}});
    const std::string prefix = tagPrefixFor(*layer);
    const auto key = [&](const EditorLayer& l, double scale) {
        const std::vector<LayerEffect> effects = l.effects();
        return effectKey(EffectKeyInput{l, effects, scale, nullptr, tagPrefixFor(l), std::nullopt, std::nullopt});
    };
    // Scale 1 leaves no scale tag, and neither does the default fill opacity; a tag appears in the
    // key when the value differs.
    EXPECT_EQ(key(*layer, 1).find("|rs="), std::string::npos);
    EXPECT_TRUE(key(*layer, 2).ends_with("|rs=2.0"));
    EXPECT_EQ(key(*layer, 1).find("|f="), std::string::npos);
    LayerCommon moved = layer->common();
    moved.bounds.translate(40, 10);
    EXPECT_EQ(key(*layer->copyWithCommon(moved), 1), key(*layer, 1)) << "a move reuses the passes";
    LayerCommon faded = layer->common();
    faded.fillOpacity = 0.5;
    EXPECT_NE(key(*layer->copyWithCommon(faded), 1).find("|f=0.5"), std::string::npos);
    const auto recoloured = test::squareWith({DropShadowEffect{}}, {32, 32, 64, 64}, 0xFFFF0000u);
    EXPECT_NE(key(*recoloured, 1), key(*layer, 1)) << "a body edit renders the effects again";
    // No effects and effects that are all switched off both hash to the empty string.
    EXPECT_TRUE(effectsHash({}).empty());
    DropShadowEffect off;
    off.isEnabled = false;
    EXPECT_TRUE(effectsHash({off}).empty());
    EXPECT_EQ(contourTagFor({SatinEffect{}}).substr(0, 4), "|ct=");
}

TEST(EffectRenderer, DrawsFromTheCacheWhenEveryPassIsThere) {
    DropShadowEffect multiply;
    multiply.blendMode = BlendMode::multiply;
    const auto layer = test::squareWith({multiply, OuterGlowEffect{}});
    int rasterised = 0;
    // Stands in for the layer's own body drawing and counts how often the renderer asks for it,
    // which tells a cache hit from a miss.
    const EffectBodyPainter body = [&](Canvas& canvas) {
        ++rasterised;
        layer->render(canvas, LayerRenderContext{});
    };
    // The cache is shared by the whole process and this layer has the default id, so leftovers
    // could turn the first render into a hit or upset the entry count.
    LayerEffectCache::instance().clear();
    const QImage first = test::renderLayer(*layer, {128, 128}, 1, false, &body);
    EXPECT_EQ(rasterised, 1);
    EXPECT_EQ(LayerEffectCache::instance().entryCount(), 3u) << "a multiply pass, a glow pass and the body";
    const QImage second = test::renderLayer(*layer, {128, 128}, 1, false, &body);
    EXPECT_EQ(rasterised, 1) << "with all passes cached, nothing is rasterised";
    EXPECT_EQ(first, second);
    test::renderLayer(*layer, {128, 128}, 1, true, &body);
    EXPECT_EQ(rasterised, 2) << "a bypassed render neither reads nor writes";
    // The bypassed render left the entries in place, so they must be dropped before a normal
    // render rasterises the body again, taking the count from 2 to 3.
    LayerEffectCache::instance().invalidateLayer(layer->id());
    test::renderLayer(*layer, {128, 128}, 1, false, &body);
    EXPECT_EQ(rasterised, 3);
}

}  // namespace
}  // namespace vd
