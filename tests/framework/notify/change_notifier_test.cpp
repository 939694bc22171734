/*
 * Checks the lifetime and notification rules that listeners depend on: when an AliveToken turns
 * false, which listeners a running notification still calls, and when a ValueNotifier stays
 * silent. Listeners record their calls in local variables, and the returned Subscription objects
 * are held in locals so that they can be closed in the middle of a notification or after the
 * notifier has gone.
 */
#include "framework/lifetime/alive_token.h"
#include "framework/logging/log_capture.h"
#include "framework/notify/value_notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd {
namespace {

TEST(AliveToken, ExpiresWithItsFlagAndWhenTheFlagIsRenewed) {
    AliveToken detached;
    EXPECT_FALSE(detached);

    auto owner = std::make_unique<AliveFlag>();
    const AliveToken first = owner->token();
    EXPECT_TRUE(first);

    // A newer round makes the holders of older tokens stale, not the newest.
    const AliveToken second = owner->renew();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);

    owner->expire();
    EXPECT_FALSE(second);
    // Expiry lasts: a token asked for after expire() is false from the start.
    EXPECT_FALSE(owner->token());

    owner = std::make_unique<AliveFlag>();
    const AliveToken third = owner->token();
    owner.reset();
    EXPECT_FALSE(third);
}

// Gives the tests a public way to set off a notification.
class Counter : public ChangeNotifier {
  public:
    void bump() { notifyListeners(); }
};

TEST(ChangeNotifier, ListenersAddedOrRemovedDuringANotificationWaitForTheNext) {
    Counter counter;
    std::vector<std::string> calls;
    std::optional<Subscription> late;
    // Declared before first so that its listener can capture it by reference; it is filled in
    // below, before any bump.
    Subscription second;
    Subscription first = counter.addListener([&] {
        calls.push_back("first");
        second.close();
        if (!late) late = counter.addListener([&] { calls.push_back("late"); });
    });
    second = counter.addListener([&] { calls.push_back("second"); });

    // In this bump the first listener closes second before its turn and adds late, so neither is
    // called. The next bump calls first, then late.
    counter.bump();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    counter.bump();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));

    first.close();
    late->close();
    EXPECT_FALSE(counter.hasListeners());
}

TEST(ChangeNotifier, AThrowingListenerIsReportedOnceAndTheOthersStillHear) {
    LogCapture log;
    Counter counter;
    int heard = 0;
    Subscription broken = counter.addListener([] { throw std::runtime_error("listener broke"); });
    Subscription fine = counter.addListener([&] { ++heard; });
    counter.bump();
    // The listener added after the throwing one still runs, and the exception does not leave
    // bump().
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ChangeNotifier: A listener failed: listener broke"}));
}

TEST(ChangeNotifier, ANotifierDestroyedByItsListenerStopsAndLaterClosesAreSafe) {
    auto counter = std::make_unique<Counter>();
    int afterwards = 0;
    // The listener destroys the notifier whose notification is still running, so the loop must not
    // touch its members or go on to next.
    Subscription destroys = counter->addListener([&] { counter.reset(); });
    Subscription next = counter->addListener([&] { ++afterwards; });
    counter->bump();
    EXPECT_EQ(counter, nullptr);
    EXPECT_EQ(afterwards, 0);
    next.close();
    destroys.close();
}

TEST(ValueNotifier, NotifiesOnlyForAnUnequalValue) {
    ValueNotifier<std::string> current("plain");
    std::vector<std::string> seen;
    Subscription subscription = current.addListener([&] { seen.push_back(current.value()); });
    current.setValue("plain");
    current.setValue("gradient");
    current.setValue("gradient");
    current.setValue("plain");
    // Setting "plain" at the start and "gradient" a second time changes nothing, so four calls
    // give two notifications.
    EXPECT_EQ(seen, (std::vector<std::string>{"gradient", "plain"}));
}

}  // namespace
}  // namespace vd
