/*
 * Tests the life of a single pending colour pick: arming, takeover by another owner, disarming by
 * the same owner, completion and disposal. Each pick is awaited by a small coroutine that appends
 * its answer to a list, so the length of the list tells how many picks have resolved. The holder
 * is then asked who has armed it and whether anything is still pending.
 */
#include "state/library/eyedropper_pick_notifier.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

namespace vd {
namespace {

struct CountingSampler : CanvasColorSampler {
    int refreshes = 0;
    void refreshComposite() override { ++refreshes; }
};

// Takes the pick by value so that the coroutine keeps the task alive while it waits. The list is
// written after the caller has moved on, so it must outlive the pick.
Task<void> record(Task<std::optional<uint32_t>> pick, std::vector<std::optional<uint32_t>>* results) {
    results->push_back(co_await pick);
}

TEST(EyedropperPick, ArmingEndsThePendingPickAndTheSameOwnerDisarms) {
    auto sampler = std::make_shared<CountingSampler>();
    ProviderContainer container{
        {canvasColorSamplerProvider.overrideWithValue(std::shared_ptr<CanvasColorSampler>(sampler))}};
    auto& holder = container.notifier(eyedropperPickActiveProvider);
    EXPECT_FALSE(container.read(eyedropperPickActiveProvider));
    EXPECT_EQ(holder.sampler(), sampler.get());

    // Only the addresses of these variables matter; they identify the owners.
    int a = 0, b = 0;
    std::vector<std::optional<uint32_t>> results;
    // The coroutine starts at once and goes on after its task object is discarded, so the cast
    // only silences the unused result.
    static_cast<void>(record(holder.arm({}, &a), &results));
    EXPECT_TRUE(container.read(eyedropperPickActiveProvider));
    EXPECT_TRUE(holder.isArmedBy(&a));
    EXPECT_TRUE(results.empty());

    // Another owner takes over: the first pick resolves with no colour.
    static_cast<void>(record(holder.arm({}, &b), &results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_TRUE(holder.isArmedBy(&b));
    EXPECT_FALSE(holder.isArmedBy(&a));

    // The same owner again: both its pending pick and the new call answer none, nothing armed.
    static_cast<void>(record(holder.arm({}, &b), &results));
    // One answer from the takeover, one from the pending pick of b and one from the new call,
    // which resolves at once.
    EXPECT_EQ(results.size(), 3u);
    EXPECT_FALSE(container.read(eyedropperPickActiveProvider));
    EXPECT_FALSE(holder.hasPendingPick());

    holder.complete();  // nothing pending: harmless
    static_cast<void>(record(holder.arm({}, &a), &results));
    holder.complete();
    // Completing resolves the pick too, bringing the fourth answer.
    EXPECT_EQ(results.size(), 4u);
    EXPECT_FALSE(container.read(eyedropperPickActiveProvider));
}

TEST(EyedropperPick, DisposingTheHolderResolvesThePendingPick) {
    // Declared outside the block because the answer arrives while the container is being
    // destroyed.
    std::vector<std::optional<uint32_t>> results;
    {
        ProviderContainer container;
        int owner = 0;
        static_cast<void>(record(container.notifier(eyedropperPickActiveProvider).arm({}, &owner), &results));
        EXPECT_TRUE(results.empty());
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
}

}  // namespace
}  // namespace vd
