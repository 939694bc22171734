/*
 * Tests the handover of a pending colour pick between owners. Arming returns a task that stays
 * pending until the pick is completed, disarmed, taken over or its holder goes away. A small
 * coroutine records the end of that task, so the tests can look at its outcome without waiting on
 * it.
 */
#include "state/preferences/eyedropper_pick_notifier.h"

#include "framework/providers/provider_container.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

namespace vd {
namespace {

// A pick's answer once it has ended; none while it is still pending.
struct Outcome {
    // Needed beside the colour, because a pick that ended without one looks the same as a pending
    // pick.
    bool ended = false;
    PickedColor color;
};

// Both parameters are taken by value so that they live in the coroutine while it is suspended,
// after arm has returned.
Task<void> track(Task<PickedColor> pick, std::shared_ptr<Outcome> outcome) {
    outcome->color = co_await pick;
    outcome->ended = true;
}

class EyedropperPickTest : public testing::Test {
  protected:
    std::shared_ptr<Outcome> arm(const void* owner) {
        auto outcome = std::make_shared<Outcome>();
        static_cast<void>(track(notifier().arm({}, owner), outcome));
        return outcome;
    }
    EyedropperPickNotifier& notifier() { return providers->notifier(eyedropperPickActiveProvider); }
    bool active() { return providers->read(eyedropperPickActiveProvider); }

    std::unique_ptr<ProviderContainer> providers = std::make_unique<ProviderContainer>();
    // Owners are told apart by address, so the equal values of a and b do not matter.
    const int a = 0;
    const int b = 0;
};

TEST_F(EyedropperPickTest, ArmingAgainFromTheSameOwnerDisarms) {
    auto first = arm(&a);
    EXPECT_TRUE(active());
    EXPECT_FALSE(first->ended);
    auto second = arm(&a);
    EXPECT_TRUE(first->ended);
    // The second call ends its own task at once too: it cancels the pick rather than starting
    // another.
    EXPECT_TRUE(second->ended);
    EXPECT_EQ(first->color, std::nullopt);
    EXPECT_EQ(second->color, std::nullopt);
    EXPECT_FALSE(active());
    EXPECT_FALSE(notifier().isArmedBy(&a));
}

TEST_F(EyedropperPickTest, AnotherOwnerTakesThePickOver) {
    auto first = arm(&a);
    auto second = arm(&b);
    EXPECT_TRUE(first->ended);
    EXPECT_FALSE(second->ended);
    EXPECT_TRUE(active());
    EXPECT_TRUE(notifier().isArmedBy(&b));
    EXPECT_FALSE(notifier().isArmedBy(&a));

    notifier().complete();
    EXPECT_TRUE(second->ended);
    EXPECT_EQ(second->color, std::nullopt);
    EXPECT_FALSE(active());
    // Nothing pending: completing again changes nothing.
    notifier().complete();
    EXPECT_FALSE(active());
}

TEST_F(EyedropperPickTest, APickStillPendingEndsWithTheHolder) {
    auto pending = arm(&a);
    // Without an answer at disposal, a coroutine awaiting the pick would stay suspended.
    providers->dispose();
    EXPECT_TRUE(pending->ended);
    EXPECT_EQ(pending->color, std::nullopt);
}

}  // namespace
}  // namespace vd
