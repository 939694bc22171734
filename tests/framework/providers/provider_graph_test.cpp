/*
 * Tests how changes travel through a graph of providers that watch each other. Most cases set the
 * source notifier, then read or listen further down, and compare build counters or recorded values
 * with what is expected. A change marks dependents as outdated; they recompute on the next read,
 * or straight away when something listens to them. The rest covers equality, disposal, failing
 * builds and listeners, cycles, and use of a Ref after its build.
 */
#include "framework/logging/log_capture.h"
#include "framework/providers/providers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vd {
namespace {

class Counter : public Notifier<int> {
  public:
    int build(Ref&) override { return 0; }
    void set(int value) { setState(value); }
};

const NotifierProvider<Counter> source;
// Same notifier class as source but a separate provider with its own state. It serves to start a
// flush from which source is then changed.
const NotifierProvider<Counter> trigger;

int leftBuilds = 0;
int rightBuilds = 0;
int joinBuilds = 0;
int parityBuilds = 0;
int parityReaderBuilds = 0;

const Provider<int> left([](Ref& ref) {
    ++leftBuilds;
    return ref.watch(source) + 1;
});
const Provider<int> right([](Ref& ref) {
    ++rightBuilds;
    return ref.watch(source) * 10;
});
// Closes the diamond: source reaches it through both left and right. With source at 2 it gives 2 +
// 1 and 2 * 10, so "3/20"; a mix such as "3/10" would mean one side was stale.
const Provider<std::string> join([](Ref& ref) {
    ++joinBuilds;
    return std::to_string(ref.watch(left)) + "/" + std::to_string(ref.watch(right));
});
// Maps many source values to two results, so it can be rebuilt and still come out equal: 0 and 2
// are both even.
const Provider<bool> parity([](Ref& ref) {
    ++parityBuilds;
    return ref.watch(source) % 2 == 0;
});
const Provider<std::string> parityReader([](Ref& ref) {
    ++parityReaderBuilds;
    return ref.watch(parity) ? std::string("even") : std::string("odd");
});

class ProviderGraph : public ::testing::Test {
  protected:
    // GoogleTest creates a new fixture, and so a new container, for each test, but the counters
    // are globals and must be set back by hand.
    void SetUp() override { leftBuilds = rightBuilds = joinBuilds = parityBuilds = parityReaderBuilds = 0; }
    ProviderContainer container;
};

TEST_F(ProviderGraph, DiamondRecomputesEachProviderOncePerChangeAndOnlyWhenRead) {
    EXPECT_EQ(container.read(join), "1/0");
    EXPECT_EQ((std::vector<int>{leftBuilds, rightBuilds, joinBuilds}), (std::vector<int>{1, 1, 1}));

    // Two changes before the next read cost one recompute: each counter goes from 1 to 2, not to
    // 3.
    container.notifier(source).set(1);
    container.notifier(source).set(2);
    EXPECT_EQ(joinBuilds, 1) << "nothing listens, so nothing recomputes before a read";

    EXPECT_EQ(container.read(join), "3/20");
    // The second read is answered from the cache, as the counters below confirm.
    EXPECT_EQ(container.read(join), "3/20");
    EXPECT_EQ((std::vector<int>{leftBuilds, rightBuilds, joinBuilds}), (std::vector<int>{2, 2, 2}));
}

TEST_F(ProviderGraph, ListenedDiamondRecomputesOnceAndNotifiesOncePerChange) {
    std::vector<std::string> heard;
    // Listening makes join recompute on each change without a read. Four builds are the initial
    // one plus one for each of the three values, and one message per change shows that the two
    // paths to source are merged.
    auto subscription = container.listen(
        join, [&](const std::string& previous, const std::string& next) { heard.push_back(previous + "->" + next); });
    for (int value : {1, 2, 3}) container.notifier(source).set(value);

    EXPECT_EQ(heard, (std::vector<std::string>{"1/0->2/10", "2/10->3/20", "3/20->4/30"}));
    EXPECT_EQ((std::vector<int>{leftBuilds, rightBuilds, joinBuilds}), (std::vector<int>{4, 4, 4}));
}

TEST_F(ProviderGraph, AnUnchangedIntermediateValueSparesItsDependents) {
    EXPECT_EQ(container.read(parityReader), "even");
    // parity has to rebuild to find out that it is still true, hence its 2 builds. parityReader is
    // spared because the value it watched compares equal.
    container.notifier(source).set(2);
    EXPECT_EQ(container.read(parityReader), "even");
    EXPECT_EQ(parityBuilds, 2);
    EXPECT_EQ(parityReaderBuilds, 1);

    container.notifier(source).set(3);
    EXPECT_EQ(container.read(parityReader), "odd");
    EXPECT_EQ(parityReaderBuilds, 2);
}

TEST_F(ProviderGraph, ListenersHearChangesOnlyAndStopWhenClosed) {
    std::vector<std::pair<int, int>> heard;
    auto subscription = container.listen(source, [&](int previous, int next) { heard.emplace_back(previous, next); });
    auto& counter = container.notifier(source);
    counter.set(5);
    // Setting an equal value is no change, so the listener hears {0, 5} once and then {5, 6}.
    counter.set(5);
    counter.set(6);
    subscription.close();
    counter.set(7);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0, 5}, {5, 6}}));
}

// Has no operator== on purpose of the test below: without one, a new value cannot be recognised as
// equal to the old.
struct Unequal {
    int value;
};

class UnequalNotifier : public Notifier<Unequal> {
  public:
    Unequal build(Ref&) override { return {0}; }
    void set(int value) { setState({value}); }
};

TEST_F(ProviderGraph, ValuesWithoutEqualityAlwaysCountAsChanged) {
    static const NotifierProvider<UnequalNotifier> unequal;
    int heard = 0;
    auto subscription = container.listen(unequal, [&](const Unequal&, const Unequal&) { ++heard; });
    container.notifier(unequal).set(1);
    container.notifier(unequal).set(1);
    EXPECT_EQ(heard, 2);
}

TEST_F(ProviderGraph, InvalidateRebuildsAfterRunningOnDispose) {
    // Statics can be used in the provider's lambdas without being captured. They also keep their
    // contents if the test is repeated in one process, so they are reset below.
    static std::vector<std::string> log;
    static int generation = 0;
    static const Provider<int> tracked([](Ref& ref) {
        // The callback keeps its own copy, so it reports the build it belongs to even after
        // generation has moved on.
        const int mine = ++generation;
        log.push_back("build " + std::to_string(mine));
        ref.onDispose([mine] { log.push_back("dispose " + std::to_string(mine)); });
        return mine;
    });
    log.clear();
    generation = 0;
    {
        ProviderContainer local;
        EXPECT_EQ(local.read(tracked), 1);
        // Only marks the element: neither the onDispose callback nor the new build has run yet, so
        // the log still holds just "build 1". The next read runs "dispose 1" and then "build 2".
        local.invalidate(tracked);
        EXPECT_EQ(log.size(), 1u) << "the rebuild waits for a read";
        EXPECT_EQ(local.read(tracked), 2);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"build 1", "dispose 1", "build 2", "dispose 2"}));
}

TEST_F(ProviderGraph, RefListenEndsWhenTheListeningProviderRebuilds) {
    static std::vector<int> heard;
    static const Provider<int> watcher([](Ref& ref) {
        // Unlike watch, this creates no dependency: a change of source calls the callback and does
        // not rebuild watcher.
        ref.listen(source, [](int, int next) { heard.push_back(next); });
        return 0;
    });
    heard.clear();
    container.read(watcher);
    container.notifier(source).set(1);
    // The rebuild must end the listener of the first build. If it stayed, the change to 2 would be
    // heard twice and give {1, 2, 2}.
    container.invalidate(watcher);
    container.read(watcher);
    container.notifier(source).set(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 2})) << "one listener per build, never two";
}

TEST_F(ProviderGraph, AFailingBuildThrowsToTheReaderAndIsRetried) {
    static bool fail = true;
    static const Provider<int> flaky([](Ref& ref) {
        // The watch comes before the throw. Once a build succeeds, a change of source to 1 makes
        // the next read return 101.
        const int base = ref.watch(source);
        if (fail) throw std::runtime_error("not ready");
        return base + 100;
    });
    EXPECT_THROW(container.read(flaky), std::runtime_error);
    // No invalidate is needed after the failure: the error is not kept as a result, and the next
    // read simply runs the build again.
    fail = false;
    EXPECT_EQ(container.read(flaky), 100);
    container.notifier(source).set(1);
    EXPECT_EQ(container.read(flaky), 101);
}

TEST_F(ProviderGraph, AFailingListenerNeitherSilencesTheOthersNorDropsLaterChanges) {
    LogCapture log;
    std::vector<int> heard;
    // Registered ahead of the recording listener, so the test shows that delivery goes on past a
    // failure. The second one throws an int, which carries no text and is logged as "unknown
    // error".
    auto throwsStd = container.listen(source, [](int, int) { throw std::runtime_error("listener broke"); });
    auto throwsOther = container.listen(source, [](int, int) { throw 42; });
    auto records = container.listen(source, [&](int, int next) { heard.push_back(next); });
    // Two changes made inside one flush reach source's listeners in a single delivery.
    auto twice = container.listen(trigger, [&](int, int) {
        container.notifier(source).set(5);
        container.notifier(source).set(6);
    });
    // Starts the flush in which the listener above sets source to 5 and then 6. Both values must
    // be heard, not just the last, although two listeners throw on the way.
    container.notifier(trigger).set(1);
    container.notifier(source).set(7);
    EXPECT_EQ(heard, (std::vector<int>{5, 6, 7}));
    EXPECT_TRUE(log.contains("A provider listener failed: listener broke"));
    EXPECT_TRUE(log.contains("A provider listener failed: unknown error"));
}

TEST_F(ProviderGraph, ChangesStillArriveAfterAnUnknownExceptionLeftAFlush) {
    static bool fail = false;
    static const Provider<int> brittle([](Ref& ref) {
        const int value = ref.watch(source);
        if (fail) throw 7;
        return value;
    });
    std::vector<int> heard;
    // The listener makes brittle rebuild during the flush itself. Without it, the failing build
    // would wait for a read and set() would not throw.
    auto keepsBrittleListened = container.listen(brittle, [](int, int) {});
    auto records = container.listen(source, [&](int, int next) { heard.push_back(next); });
    fail = true;
    // The int thrown by the build leaves through set(). The change is not lost: the recording
    // listener has heard 1 by the end, and the next change goes through as usual.
    EXPECT_ANY_THROW(container.notifier(source).set(1));
    fail = false;
    container.notifier(source).set(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(container.read(brittle), 2);
}

// Lets loopA name loopB before its definition. A const at namespace scope needs extern for such a
// declaration, and the lambdas run only on a read, when both objects exist.
extern const Provider<int> loopB;
const Provider<int> loopA([](Ref& ref) { return ref.watch(loopB) + 1; });
const Provider<int> loopB([](Ref& ref) { return ref.watch(loopA) + 1; });

TEST_F(ProviderGraph, CircularDependencyIsReported) {
    // The cycle has to end in an exception; without detection the two builds would call each other
    // without end.
    EXPECT_THROW(container.read(loopA), std::logic_error);
}

TEST_F(ProviderGraph, WatchOutsideABuildIsRefused) {
    static Ref* kept = nullptr;
    static const Provider<int> keeper([](Ref& ref) {
        kept = &ref;
        return 1;
    });
    container.read(keeper);
    // The build has returned, so there is nothing to attach a dependency to and watch is refused.
    // read registers no dependency and still works while the container lives.
    EXPECT_THROW(kept->watch(source), std::logic_error);
    EXPECT_EQ(kept->read(source), 0);
}

}  // namespace
}  // namespace vd
