/*
 * Exercises the notice list without widgets or real time: the tests call tick() themselves and
 * count how many calls a notice survives. A tick stands for 100 ms, and a controller keeps at most
 * three notices, newest first. An attached host decides whether the controller reports that it is
 * ticking, while a pause makes tick() leave the lifetimes alone. Listeners are told of changes,
 * and errors thrown by actions go to the error sink.
 */
#include "ui/widgets/tessaryn_notice_controller.h"

#include "framework/logging/error_sink.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vd {
namespace {

using namespace std::chrono_literals;

// Ticks until the notice goes; returns how many ticks it lived (capped).
int ticksUntilGone(TessarynNoticeController& controller, int id) {
    // The tick comes before the check, so the smallest result is 1. The cap turns a notice that
    // never expires into -1 instead of an endless loop.
    for (int ticks = 1; ticks <= 1000; ++ticks) {
        controller.tick();
        if (!controller.isShown(id)) return ticks;
    }
    return -1;
}

TEST(TessarynNoticeController, LifetimesFollowKindActionAndExplicitDuration) {
    struct Case {
        NoticeKind kind;
        bool action;
        std::optional<std::chrono::microseconds> duration;
        int ticks;
    };
    // Without a duration the kind decides, and an action raises info from 50 to 100 ticks. A given
    // duration wins over both: 2 s is 20 ticks even with an action. A part of a tick counts as a
    // whole one, so 150 ms gives 2, while zero and negative durations end at the first tick.
    const Case cases[] = {
        {NoticeKind::info, false, {}, 50},   {NoticeKind::success, false, {}, 50}, {NoticeKind::warning, false, {}, 70},
        {NoticeKind::error, false, {}, 100}, {NoticeKind::info, true, {}, 100},    {NoticeKind::warning, true, 2s, 20},
        {NoticeKind::error, false, 0s, 1},   {NoticeKind::info, false, -5s, 1},    {NoticeKind::info, false, 150ms, 2},
    };
    for (const Case& c : cases) {
        // A new controller for each case keeps earlier notices from merging with or pushing out
        // the one measured.
        TessarynNoticeController controller;
        std::optional<NoticeAction> action;
        if (c.action) action = NoticeAction{"Undo", [] {}};
        const int id = controller.show("m", action, c.duration, c.kind).id;
        // No host is attached here, yet calling tick() directly still counts down.
        EXPECT_EQ(ticksUntilGone(controller, id), c.ticks) << int(c.kind) << " action " << c.action;
    }
}

TEST(TessarynNoticeController, KeepsThreeNewestFirstAndMergesARepeatedMessageOfTheSameKind) {
    TessarynNoticeController controller;
    int changes = 0;
    auto listening = controller.addListener([&] { ++changes; });
    const int a = controller.show("a").id;
    const int b = controller.show("b").id;
    const int c = controller.show("c").id;
    const int d = controller.show("d").id;
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(controller.isShown(a)) << "the fourth pushes out the oldest";
    ASSERT_EQ(controller.notices().size(), 3u);
    EXPECT_EQ(controller.notices()[0].message, "d");
    EXPECT_EQ(controller.notices()[2].message, "b");
    // Four shows give four notifications, although the last one both adds a notice and drops the
    // oldest.
    EXPECT_EQ(changes, 4);

    // b again: same id, moved to the top, with the new action and a fresh lifetime.
    for (int i = 0; i < 30; ++i) controller.tick();
    const NoticeHandle again = controller.show("b", NoticeAction{"Open", [] {}});
    EXPECT_EQ(again.id, b);
    EXPECT_EQ(controller.notices()[0].id, b);
    ASSERT_TRUE(controller.notices()[0].action);
    EXPECT_EQ(controller.notices()[0].action->label, "Open");
    EXPECT_EQ(controller.notices().size(), 3u);
    // The full 100 ticks of a notice with an action, not the 20 that were left before the repeat.
    EXPECT_EQ(ticksUntilGone(controller, b), 100);

    // The same text of another kind is another notice.
    TessarynNoticeController other;
    const int info = other.show("same").id;
    const int error = other.show("same", std::nullopt, std::nullopt, NoticeKind::error).id;
    EXPECT_NE(info, error);
    EXPECT_EQ(other.notices().size(), 2u);
}

TEST(TessarynNoticeController, CountsDownOnlyWithAHostAndWhileNotPaused) {
    TessarynNoticeController controller;
    const int id = controller.show("waiting").id;
    EXPECT_FALSE(controller.isTicking()) << "without a host nothing expires";
    controller.attachHost();
    EXPECT_TRUE(controller.isTicking());

    // 20 of 50 ticks pass here and the 500 during the pause do not count, which leaves the 30
    // expected after resume.
    for (int i = 0; i < 20; ++i) controller.tick();
    controller.pause();
    for (int i = 0; i < 500; ++i) controller.tick();
    EXPECT_TRUE(controller.isShown(id)) << "paused";
    controller.resume();
    EXPECT_EQ(ticksUntilGone(controller, id), 30) << "continues from where it stood";
    EXPECT_FALSE(controller.isTicking()) << "stops once nothing is listed";

    controller.show("next");
    EXPECT_TRUE(controller.isTicking());
    controller.detachHost();
    EXPECT_FALSE(controller.isTicking());
    controller.detachHost();  // unbalanced: the count must not go below zero
    // One attach must be enough after the extra detach. Had the count fallen to -1, this would
    // only bring it back to 0 and the controller would not tick.
    controller.attachHost();
    EXPECT_TRUE(controller.isTicking());
    controller.detachHost();
}

TEST(TessarynNoticeController, ClosingAndActionsChangeOnlyWhatIsShown) {
    TessarynNoticeController controller;
    int changes = 0;
    auto listening = controller.addListener([&] { ++changes; });
    const int plain = controller.show("plain").id;
    controller.runAction(plain);
    EXPECT_TRUE(controller.isShown(plain)) << "no action: nothing happens";
    controller.close(plain);
    // Taken after the first close, which is a real change, so that only the two closes without
    // effect are measured.
    const int before = changes;
    controller.close(plain);
    controller.close(42);
    EXPECT_EQ(changes, before) << "closing what is not shown notifies nobody";

    int runs = 0;
    // Starts as true so that the check below can pass only if the action ran and found its notice
    // gone.
    bool shownDuringAction = true;
    // Declared before the call because the action reads it by reference; it holds the real id by
    // the time runAction is called.
    int id = 0;
    id = controller
             .show("act", NoticeAction{"Go",
                                       [&] {
                                           ++runs;
                                           shownDuringAction = controller.isShown(id);
                                       }})
             .id;
    controller.runAction(id);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(shownDuringAction) << "closed before the action runs";

    std::vector<std::string> reports;
    // The hook collects reports in a local vector, so it must be removed before this test ends.
    ErrorSink::setHook([&](const ErrorReport& report) {
        reports.push_back(report.message);
        return true;
    });
    const int throwing = controller.show("boom", NoticeAction{"Go", [] { throw std::runtime_error("bad"); }}).id;
    // The exception must not reach the caller; it becomes one report, and the notice is closed all
    // the same.
    EXPECT_NO_THROW(controller.runAction(throwing));
    // Cleared before the assertion below, which can leave the test early.
    ErrorSink::setHook({});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("running a notice action"), std::string::npos);
    EXPECT_FALSE(controller.isShown(throwing));
}

}  // namespace
}  // namespace vd
