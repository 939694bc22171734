// The generator raster cache: keys, bake slots, latest-request-wins, recall of the previous
// raster, removal mid-bake, failed bakes and the chart font term. Bakes here wait on gates the
// test opens, so every interleaving is chosen by the test.
#include "layers/generator/generator_raster_cache.h"

#include "framework/async/one_shot_gate.h"
#include "layers/generator/generator_bake_cancel.h"
#include "layers/generator/generator_catalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vd {
namespace {

ParamsSchemaPtr cachedNoiseSchema() {
    return ParamsSchema::make("noise", {{"amount", ParamFieldKind::doubleField, 0.5},
                                        {"monochrome", ParamFieldKind::boolField, true},
                                        {"gaussian", ParamFieldKind::boolField, false}});
}

GeneratorRecipe noise(int seed) {
    return GeneratorRecipe::fromJson(Json{{"family", "pixel"}, {"token", "noise"}, {"seed", seed}});
}

// A bake that waits until the test opens its gate, counting how many run at once.
struct GatedBakes {
    struct Pending {
        std::string signature;
        std::shared_ptr<OneShotGate> gate = std::make_shared<OneShotGate>();
        GeneratorBakeFlag cancel;
    };
    std::vector<Pending> pending;
    int running = 0;
    int mostAtOnce = 0;
    int started = 0;
    bool fail = false;

    GeneratorRasterCache::Bake bake() {
        return [this](GeneratorRecipe recipe, RasterSize size) -> Task<QImage> {
            ++started;
            mostAtOnce = std::max(mostAtOnce, ++running);
            pending.push_back(Pending{recipe.signature()});
            pending.back().cancel = generatorBakeCancelSlot().get();
            const std::shared_ptr<OneShotGate> gate = pending.back().gate;
            co_await *gate;
            --running;
            if (fail) throw std::runtime_error("bake broke");
            QImage image(size.width, size.height, QImage::Format_RGBA8888_Premultiplied);
            image.fill(Qt::white);
            co_return image;
        };
    }
    // Opens the oldest gate still closed.
    void finishNext() {
        for (Pending& p : pending)
            if (!p.gate->isOpen()) return p.gate->open();
        FAIL() << "no bake is waiting";
    }
    // Opens every gate, also those of bakes the opened ones start, so no bake is left suspended.
    void finishAll() {
        for (size_t i = 0; i < pending.size(); ++i) {
            const std::shared_ptr<OneShotGate> gate = pending[i].gate;
            if (!gate->isOpen()) gate->open();
        }
    }
};

// The error a finished task ended with, or null.
std::exception_ptr errorOf(Task<void>& task) {
    EXPECT_TRUE(task.isReady());
    std::exception_ptr error;
    [[maybe_unused]] Task<void> taking = [](Task<void>& awaited, std::exception_ptr& out) -> Task<void> {
        try {
            co_await awaited;
        } catch (...) {
            out = std::current_exception();
        }
    }(task, error);
    return error;
}

class GeneratorRasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GeneratorCatalog::clearForTesting();
        GeneratorCatalog::registerPixelGenerator(cachedNoiseSchema());
    }
    void TearDown() override {
        bakes.finishAll();
        GeneratorRasterCache::setFontProbe({});
        GeneratorCatalog::clearForTesting();
    }
    GatedBakes bakes;
    GeneratorRasterCache cache{bakes.bake()};
    const RasterSize size{512, 512};
};

TEST_F(GeneratorRasterCacheTest, KeyIsSignatureThenSize) {
    EXPECT_EQ(GeneratorRasterCache::keyFor(noise(7), size),
              "px|noise|amount=0.5|monochrome=true|gaussian=false|seed=7|512x512");
}

TEST_F(GeneratorRasterCacheTest, AtMostTwoBakesAtOnceAndSlotsPassInOrder) {
    int notified = 0;
    const Subscription watch = cache.addListener([&] { ++notified; });
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(cache.imageFor(id, noise(1), size), nullptr);
    EXPECT_EQ(bakes.started, 2);
    EXPECT_TRUE(cache.hasAnyRaster());
    bakes.finishNext();
    EXPECT_EQ(bakes.started, 3);  // the third took the freed slot
    bakes.finishNext();
    bakes.finishNext();
    EXPECT_EQ(bakes.mostAtOnce, 2);
    EXPECT_EQ(notified, 3);
    for (const char* id : {"a", "b", "c"}) EXPECT_NE(cache.imageFor(id, noise(1), size), nullptr);
    EXPECT_EQ(bakes.started, 3);  // shown keys start nothing
}

TEST_F(GeneratorRasterCacheTest, GoingBackShowsThePreviousRasterWithoutABake) {
    cache.imageFor("l", noise(1), size);
    bakes.finishNext();
    const auto a = cache.imageFor("l", noise(1), size);
    const auto stillA = cache.imageFor("l", noise(2), size);  // B requested: A shows meanwhile
    EXPECT_EQ(stillA, a);
    bakes.finishNext();
    const auto b = cache.imageFor("l", noise(2), size);
    ASSERT_NE(b, a);
    EXPECT_EQ(cache.imageFor("l", noise(1), size), a);  // in the same call, no bake
    EXPECT_EQ(bakes.started, 2);
    EXPECT_EQ(cache.imageFor("l", noise(2), size), b);  // and forth again
    EXPECT_EQ(bakes.started, 2);
}

TEST_F(GeneratorRasterCacheTest, OnlyTheNewestRequestIsBakedAfterTwoChangesMidBake) {
    cache.imageFor("l", noise(1), size);
    cache.imageFor("l", noise(2), size);
    cache.imageFor("l", noise(3), size);
    EXPECT_EQ(bakes.started, 1);
    bakes.finishNext();  // the result of 1 is dropped, the loop goes on with 3
    EXPECT_FALSE(cache.displayedKeyFor("l"));
    ASSERT_EQ(bakes.started, 2);
    EXPECT_EQ(bakes.pending[1].signature, noise(3).signature());
    bakes.finishNext();
    EXPECT_EQ(cache.displayedKeyFor("l"), GeneratorRasterCache::keyFor(noise(3), size));
}

TEST_F(GeneratorRasterCacheTest, ABakeNoLongerWantedIsCancelledAndItsSlotPassesOnAtOnce) {
    for (const char* id : {"a", "b", "c"}) cache.imageFor(id, noise(1), size);
    ASSERT_EQ(bakes.started, 2);
    ASSERT_TRUE(bakes.pending[0].cancel && bakes.pending[1].cancel);
    // Another key for "a": its bake is told to stop and "c" bakes before it has.
    cache.imageFor("a", noise(2), size);
    EXPECT_TRUE(bakes.pending[0].cancel->load());
    EXPECT_FALSE(bakes.pending[1].cancel->load());
    EXPECT_EQ(bakes.started, 3);
    // A removed layer and a cleared cache cancel theirs as well.
    cache.remove("b");
    EXPECT_TRUE(bakes.pending[1].cancel->load());
    cache.clear();
    EXPECT_TRUE(bakes.pending[2].cancel->load());
    // The cancelled bakes' ends count as no failure and bake no stale key.
    bakes.fail = true;
    bakes.finishAll();
    bakes.fail = false;
    cache.imageFor("a", noise(2), size);
    bakes.finishAll();
    EXPECT_EQ(cache.displayedKeyFor("a"), GeneratorRasterCache::keyFor(noise(2), size));
    EXPECT_FALSE(cache.displayedKeyFor("b"));
}

// Also for a bake asked for at once (a flatten's): its raster would stay with no layer to drop it.
TEST_F(GeneratorRasterCacheTest, RemoveMidBakeLeavesNoRaster) {
    cache.imageFor("l", noise(1), size);
    Task<void> now = cache.bakeNow("n", noise(2), size);
    cache.remove("l");
    cache.remove("n");
    EXPECT_TRUE(bakes.pending[1].cancel->load()) << "the bake now is told to stop";
    bakes.finishAll();
    EXPECT_FALSE(errorOf(now));
    EXPECT_FALSE(cache.displayedKeyFor("l"));
    EXPECT_FALSE(cache.displayedKeyFor("n"));
    EXPECT_FALSE(cache.hasAnyRaster());
    // The slots are free again, and a bake now of a layer still there installs.
    Task<void> kept = cache.bakeNow("k", noise(3), size);
    bakes.finishNext();
    EXPECT_FALSE(errorOf(kept));
    EXPECT_EQ(cache.displayedKeyFor("k"), GeneratorRasterCache::keyFor(noise(3), size));
}

TEST_F(GeneratorRasterCacheTest, ALayerRemovedWhileWaitingForASlotIsNotBaked) {
    for (const char* id : {"a", "b", "c"}) cache.imageFor(id, noise(1), size);
    cache.remove("c");
    bakes.finishNext();
    bakes.finishNext();
    EXPECT_EQ(bakes.started, 2);
    EXPECT_FALSE(cache.displayedKeyFor("c"));
    cache.imageFor("d", noise(1), size);  // the slots are all free again
    EXPECT_EQ(bakes.started, 3);
}

TEST_F(GeneratorRasterCacheTest, AFailedBakeIsTriedAgainOnlyForAnotherKey) {
    bakes.fail = true;
    cache.imageFor("l", noise(1), size);
    bakes.finishNext();
    for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(cache.imageFor("l", noise(1), size), nullptr);
    EXPECT_EQ(bakes.started, 1);
    bakes.fail = false;
    cache.imageFor("l", noise(2), size);
    EXPECT_EQ(bakes.started, 2);
    bakes.finishNext();
    EXPECT_NE(cache.imageFor("l", noise(2), size), nullptr);
}

TEST_F(GeneratorRasterCacheTest, BakeNowInstallsAndRaisesFailures) {
    Task<void> baking = cache.bakeNow("l", noise(4), size);
    bakes.finishNext();
    EXPECT_FALSE(errorOf(baking));
    EXPECT_EQ(cache.displayedKeyFor("l"), GeneratorRasterCache::keyFor(noise(4), size));
    bakes.fail = true;
    Task<void> failing = cache.bakeNow("l", noise(5), size);
    bakes.finishNext();
    EXPECT_TRUE(errorOf(failing));
    EXPECT_EQ(cache.displayedKeyFor("l"), GeneratorRasterCache::keyFor(noise(4), size));
}

TEST_F(GeneratorRasterCacheTest, ChartFontTermFollowsTheFontProbe) {
    const GeneratorRecipe chart = GeneratorRecipe::chart("bar", Json::object(), Json{{"fontFamily", "Inter"}});
    const GeneratorRecipe plain = GeneratorRecipe::chart("bar", Json::object(), Json::object());
    EXPECT_EQ(GeneratorRasterCache::fontTerm(chart), "|font=0");
    bool live = false;
    GeneratorRasterCache::setFontProbe([&](const std::string& family) { return family == "Inter" && live; });
    EXPECT_EQ(GeneratorRasterCache::fontTerm(chart), "|font=0");
    live = true;
    EXPECT_EQ(GeneratorRasterCache::fontTerm(chart), "|font=1");
    EXPECT_EQ(GeneratorRasterCache::fontTerm(plain), "|font=1");
    EXPECT_EQ(GeneratorRasterCache::fontTerm(noise(1)), "");
    GeneratorRasterCache::setFontProbe([](const std::string&) -> bool { throw std::runtime_error("no fonts"); });
    EXPECT_EQ(GeneratorRasterCache::fontTerm(chart), "|font=0");
}

}  // namespace
}  // namespace vd
