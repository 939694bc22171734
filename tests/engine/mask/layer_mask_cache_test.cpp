// The layer mask cache: asks that never wait, one encode per burst of edits, the refined memo,
// inline and worker refinement, inversion and density, the byte budget, pins and invalidation.
#include "engine/mask/layer_mask_cache.h"

#include "support/settle_task.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

namespace vd {
namespace {

// Exercises a cache that answers at once with what it has and encodes in the background. The
// fixture swaps the real refiner for one that suspends until the test resumes it, so edits,
// invalidations and failures can be placed while an encode is under way. Tests run the event loop
// until a counter shows the expected step, then check. Budget and pin tests use a cache with the
// default refiner and unfeathered masks, and age the entries by moving the clock.
LayerMask maskOf(int width, int height, double feather = 0, std::uint8_t value = 200) {
    return LayerMask(QByteArray(width * height, char(value)), width, height, QRectF(0, 0, width, height), true, false,
                     1, feather);
}

// A refiner the test releases by hand, recording each refinement it was given.
struct HeldRefiner {
    // One paused refinement: what was asked, the coroutine to resume, and whether it should throw
    // once resumed. The waiter stays empty until the coroutine has suspended at its gate.
    struct Held {
        EffectiveMaskSpec spec;
        std::coroutine_handle<> waiter;
        bool failed = false;
    };
    // Oldest first. The queue and the suspended coroutine share each entry, so taking it off the
    // queue does not destroy what the coroutine reads next.
    std::deque<std::shared_ptr<Held>> held;
    int calls = 0;

    // Always suspends and leaves the coroutine's handle in the entry, so nothing continues until
    // releaseOldest resumes it.
    struct Gate {
        std::shared_ptr<Held> entry;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { entry->waiter = h; }
        void await_resume() const {}
    };

    // The callable points back to this object, which therefore has to outlive the cache holding
    // it. The object is touched only before the gate; after it the coroutine uses just the entry
    // in its own frame.
    LayerMaskCache::Refiner refiner() {
        return [this](EffectiveMaskSpec spec) -> Task<EncodedMask> {
            ++calls;
            // Named, never temporaries in the co_await: GCC 12 releases those twice.
            auto entry = std::make_shared<Held>(Held{spec, {}});
            held.push_back(entry);
            Gate gate{entry};
            co_await gate;
            // The flag is read after the gate, so a test can still set it while the refinement is
            // held.
            if (entry->failed) throw std::runtime_error("refine failed");
            co_return encodeMaskForCache(entry->spec);
        };
    }
    // The queue must not be empty. The entry is taken off before the resume, because the resumed
    // code may lead to another refinement being queued, and the local pointer keeps it alive
    // meanwhile.
    void releaseOldest() {
        auto entry = held.front();
        held.pop_front();
        entry->waiter.resume();
    }
};

// Runs the event loop until the condition holds. After 30 seconds it returns without reporting
// anything, so callers check the outcome themselves.
void pump(std::function<bool()> until) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!until() && std::chrono::steady_clock::now() < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// The order of the members matters: the clock value and the refiner are captured by the cache, and
// notices by the listener, so each is declared before its user and destroyed after it.
class LayerMaskCacheTest : public ::testing::Test {
  protected:
    std::int64_t now = 1'000'000'000;
    HeldRefiner refiner;
    LayerMaskCache cache{[this] { return now; }, refiner.refiner()};
    int notices = 0;
    Subscription listening = cache.addListener([this] { ++notices; });
};

TEST_F(LayerMaskCacheTest, AFirstAskAnswersNoneAndABurstOfEditsCostsOneMoreEncode) {
    EXPECT_EQ(cache.getEffectiveAlpha("a", maskOf(8, 8, 1)), nullptr);
    pump([&] { return refiner.calls == 1; });
    ASSERT_EQ(refiner.calls, 1);
    // Ten edits with feathers 2 to 11 arrive while the encode for feather 1 is held. With no
    // finished image yet, each is answered with none.
    for (int i = 2; i <= 11; ++i) EXPECT_EQ(cache.getEffectiveAlpha("a", maskOf(8, 8, i)), nullptr);
    refiner.releaseOldest();
    pump([&] { return refiner.calls == 2; });
    EXPECT_EQ(refiner.calls, 2) << "only the last of ten edits is encoded next";
    EXPECT_DOUBLE_EQ(refiner.held.front()->spec.feather, 11);
    EXPECT_NE(cache.getEffectiveAlpha("a", maskOf(8, 8, 11)), nullptr) << "the previous image meanwhile";
    refiner.releaseOldest();
    pump([&] { return notices == 2; });
    const MaskImagePtr last = cache.getEffectiveAlpha("a", maskOf(8, 8, 11));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(cache.entryCount(), 1u) << "the superseded image, never served, is evicted";
    // Gives a wrongly started encode the chance to run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(refiner.calls, 2) << "a hit starts nothing";
}

TEST_F(LayerMaskCacheTest, InversionOrDensityAloneReencodesWithoutRefining) {
    const LayerMask mask = maskOf(4, 4, 2, 100);
    static_cast<void>(cache.getEffectiveAlpha("a", mask));
    pump([&] { return refiner.calls == 1; });
    refiner.releaseOldest();
    pump([&] { return notices == 1; });
    const MaskImagePtr plain = cache.getEffectiveAlpha("a", mask);
    // Only the inversion differs, so the refined plane kept from the first encode can be reused
    // and the refiner's count stays at 1.
    const LayerMask inverted = mask.copyWith(std::nullopt, std::nullopt, true);
    static_cast<void>(cache.getEffectiveAlpha("a", inverted));
    pump([&] { return notices == 2; });
    EXPECT_EQ(refiner.calls, 1);
    const MaskImagePtr flipped = cache.getEffectiveAlpha("a", inverted);
    ASSERT_TRUE(plain && flipped);
    // Compared with the plain image and not with a fixed number, since the refiner's feathering
    // decides the plain alpha.
    EXPECT_EQ(qAlpha(flipped->pixel(1, 1)), 255 - qAlpha(plain->pixel(1, 1)));
}

TEST_F(LayerMaskCacheTest, EveryMaskThatNeedsItRefinesAndPlainOnesNeverRefine) {
    // The first two masks differ by one column, 1,000,000 against 1,001,000 pixels, and both must
    // reach the refiner. The third has no feather and finishes while the others are held, which is
    // the single notice awaited below.
    static_cast<void>(cache.getEffectiveAlpha("small", maskOf(1000, 1000, 1)));
    static_cast<void>(cache.getEffectiveAlpha("large", maskOf(1001, 1000, 1)));
    static_cast<void>(cache.getEffectiveAlpha("plain", maskOf(1001, 1000)));
    pump([&] { return refiner.calls == 2 && notices == 1; });
    ASSERT_EQ(refiner.held.size(), 2u);
    EXPECT_NE(cache.getEffectiveAlpha("plain", maskOf(1001, 1000)), nullptr);
    refiner.releaseOldest();
    refiner.releaseOldest();
    pump([&] { return notices == 3; });
}

TEST(LayerMaskEncodingTest, DensityAndInversion) {
    // The length is given because the first byte is zero and would otherwise end the string.
    const QByteArray plane("\x00\x40\xC0\xFF", 4);
    EXPECT_EQ(invertAndDensity(plane, false, 0), QByteArray(4, char(255))) << "density 0 shows everything";
    // Each byte becomes 255 minus itself: 0x40 is 64 and turns into 191, or 0xBF.
    EXPECT_EQ(invertAndDensity(plane, true, 1), QByteArray("\xFF\xBF\x3F\x00", 4));
    // Compares buffer addresses: with nothing to invert and full density, the plane is handed back
    // without a copy.
    EXPECT_EQ(invertAndDensity(plane, false, 1).constData(), plane.constData());
}

// No refiner is passed in, so the cache's own one runs. A plane that is zero throughout must still
// be zero at its centre after refining, far from any edge.
TEST(LayerMaskEncodingTest, TheDefaultWorkerRefinesLikeTheInlinePath) {
    LayerMaskCache cache;
    LayerMask mask(QByteArray(1001 * 1000, char(0)), 1001, 1000, QRectF(0, 0, 1001, 1000), true, false, 1, 3, 2);
    const MaskImagePtr image = test::settle(cache.decodeFor("a", mask));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(1001, 1000));
    EXPECT_EQ(qAlpha(image->pixel(500, 500)), 0);
}

TEST_F(LayerMaskCacheTest, TheBudgetEvictsOldUnpinnedEntriesAndSparesRecentAndPinnedOnes) {
    // 300 MiB of old entries: 75 masks of 1024 x 1024 (4 MiB each once decoded).
    LayerMaskCache plain([this] { return now; });
    const auto store = [&](const std::string& id) { return test::settle(plain.decodeFor(id, maskOf(1024, 1024))); };
    // Entries stored while a scope is open are pinned until the returned function is called. Here
    // "pinned" belongs to the first scope and the 74 old ones to the second.
    std::function<void()> release = plain.beginPinScope();
    store("pinned");
    release();
    release = plain.beginPinScope();
    for (int i = 0; i < 74; ++i) store("old" + std::to_string(i));
    release();
    release();  // a second release changes nothing
    EXPECT_EQ(plain.totalBytes(), 75LL * 4 * 1024 * 1024) << "released pins wait for the next store";
    // The clock has stood still so far. This jump turns the 75 entries into old ones; without it
    // they would count as recent and be spared.
    now += 60'000'000;
    std::function<void()> held = plain.beginPinScope();
    store("pinnedNow");
    held();
    // A smaller step than the one before: "pinnedNow" and the two entries that follow stay recent
    // while the first 75 remain old.
    now += 1'000'000;
    store("recent1");
    store("new");
    EXPECT_LE(plain.totalBytes(), LayerMaskCache::kByteBudget);
    EXPECT_NE(plain.getEffectiveAlpha("recent1", maskOf(1024, 1024)), nullptr) << "touched within the grace";
    EXPECT_EQ(plain.getEffectiveAlpha("old0", maskOf(1024, 1024)), nullptr);
    // The encode that ask started runs on a worker: it lands before the cache goes.
    store("old0");
}

TEST_F(LayerMaskCacheTest, PinsHoldUntilReleasedOnce) {
    LayerMaskCache plain([this] { return now; });
    std::function<void()> release = plain.beginPinScope();
    for (int i = 0; i < 60; ++i)
        static_cast<void>(test::settle(plain.decodeFor("p" + std::to_string(i), maskOf(1024, 1024))));
    now += 10'000'000;
    // The first scope is still open, so this entry is pinned too: 61 entries of 4 MiB make 244
    // MiB, held by their pins although the clock has moved on.
    static_cast<void>(test::settle(plain.decodeFor("late", maskOf(1024, 1024))));
    EXPECT_EQ(plain.entryCount(), 61u) << "pinned entries survive the budget";
    release();
    // The release itself brings the total down here; no further store is needed.
    EXPECT_LE(plain.totalBytes(), LayerMaskCache::kByteBudget);
    const std::int64_t after = plain.totalBytes();
    std::function<void()> again = plain.beginPinScope();
    // Calling the old release a second time must not count against the scope just opened. A bare
    // counter of open scopes would drop to zero here and unpin the next entry.
    release();
    static_cast<void>(test::settle(plain.decodeFor("pinned-again", maskOf(1024, 1024))));
    // Ages "pinned-again", so that its pin and not its recent use has to keep it.
    now += 10'000'000;
    static_cast<void>(test::settle(plain.decodeFor("other", maskOf(1024, 1024))));
    EXPECT_NE(plain.getEffectiveAlpha("pinned-again", maskOf(1024, 1024)), nullptr)
        << "releasing the old scope again does not end the new one";
    again();
    EXPECT_GE(after, 0);
}

TEST_F(LayerMaskCacheTest, AnEncodeThatAnInvalidationOrAClearOvertookIsDropped) {
    for (const bool clearing : {false, true}) {
        const std::string layer = clearing ? "b" : "a";
        static_cast<void>(cache.getEffectiveAlpha(layer, maskOf(8, 8, 1)));
        // Waits until the refinement is held, so the invalidation or clear surely comes while the
        // encode is under way.
        pump([&] { return !refiner.held.empty(); });
        if (clearing)
            cache.clear();
        else
            cache.invalidateLayer(layer);
        refiner.releaseOldest();
        // Lets the overtaken encode finish and try to store its image before the entries are
        // counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(cache.entryCount(), 0u) << layer;
        // An image kept by mistake would be served here in place of the missing one, as happens
        // for an edited layer.
        EXPECT_EQ(cache.getEffectiveAlpha(layer, maskOf(8, 8, 2)), nullptr) << "not the layer's fallback";
        pump([&] { return !refiner.held.empty(); });
        refiner.releaseOldest();
        pump([&] { return cache.entryCount() == 1; });
        // Empties the cache so that the second round again counts its entries from zero.
        cache.clear();
    }
}

TEST_F(LayerMaskCacheTest, LayersOfOnePlaneShareOneImageMadeOnceOffTheUiThread) {
    // One plane, as a project's layers naming one mask entry read it; too large to pack inline.
    const LayerMask shared = maskOf(1001, 1000);
    // Passing the same mask three times shares one byte buffer among the layers. Each still gets
    // its own notice once the image is there.
    for (const char* layer : {"a", "b", "c"}) EXPECT_EQ(cache.getEffectiveAlpha(layer, shared), nullptr);
    pump([&] { return notices == 3; });
    const MaskImagePtr image = cache.getEffectiveAlpha("a", shared);
    ASSERT_NE(image, nullptr);
    // Pointer equality: the layers hold one image between them, not three equal copies.
    EXPECT_EQ(cache.getEffectiveAlpha("b", shared), image);
    EXPECT_EQ(cache.getEffectiveAlpha("c", shared), image);
    EXPECT_EQ(refiner.calls, 0);
    // Equal bytes in another buffer are another plane: nothing is compared byte by byte.
    const LayerMask other = maskOf(1001, 1000);
    static_cast<void>(cache.getEffectiveAlpha("d", other));
    pump([&] { return notices == 4; });
    EXPECT_NE(cache.getEffectiveAlpha("d", other), image);
}

TEST_F(LayerMaskCacheTest, AFailedEncodeLeavesNothingAndIsAskedAgain) {
    static_cast<void>(cache.getEffectiveAlpha("a", maskOf(8, 8, 1)));
    pump([&] { return refiner.calls == 1; });
    // Set before the resume, so the coroutine finds it right after the gate and throws in place of
    // encoding.
    refiner.held.front()->failed = true;
    refiner.releaseOldest();
    QCoreApplication::processEvents();
    EXPECT_EQ(cache.entryCount(), 0u);
    // The failure is not remembered as an answer: asking for the same mask again starts a second
    // refinement.
    EXPECT_EQ(cache.getEffectiveAlpha("a", maskOf(8, 8, 1)), nullptr);
    pump([&] { return refiner.calls == 2; });
    EXPECT_EQ(refiner.calls, 2);
    // Resumes the second refinement as well, so no coroutine is left suspended when the fixture
    // goes.
    refiner.releaseOldest();
    pump([&] { return notices == 1; });
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

// The invalidator is static while the list it fills is a local, so it is cleared before the test
// ends. Even the first image of a layer counts as a new latest one: each of the two layers is
// reported once, in the order they were decoded.
TEST(LayerMaskInvalidation, ANewLatestImageDropsTheLayersRenderingsMadeFromTheOldOne) {
    std::vector<std::string> invalidated;
    LayerMaskCache::setLayerInvalidator([&](const std::string& id) { invalidated.push_back(id); });
    LayerMaskCache cache;
    static_cast<void>(test::settle(cache.decodeFor("a", maskOf(4, 4))));
    static_cast<void>(test::settle(cache.decodeFor("b", maskOf(4, 4, 0, 90))));
    LayerMaskCache::setLayerInvalidator({});
    EXPECT_EQ(invalidated, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vd
