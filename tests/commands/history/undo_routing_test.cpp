/*
 * Checks where an undo or redo key goes: to an open edit session if one is held, else to the
 * history once pending bakes are done. The fixture executes one timeline step, so studio.showcase
 * tells whether the history has moved: after means the step stands, before means it was undone.
 * performUndo and performRedo are coroutines, and QCoro::waitFor runs the event loop until they
 * end.
 */
#include "commands/routing/undo_routing.h"
#include "commands/showcase/app_icon_studio_edits.h"
#include "commands/showcase/set_showcase_timeline_command.h"
#include "state/documents/sessions/edit_session_holders.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTimer>

#include <chrono>
#include <stdexcept>

namespace vd {
namespace {

using namespace std::chrono_literals;

class Studio : public AppIconStudioEdits {
  public:
    void setShowcase(std::optional<ShowcaseTimeline> timeline) override { showcase = std::move(timeline); }
    void setBrief(const AppIconBrief&) override {}
    std::optional<ShowcaseTimeline> showcase;
};

class OneStepLiquify : public LiquifySession {
  public:
    explicit OneStepLiquify(int position) : position(position) {}
    // Sessions are replaced and not changed in place: a step gives a new object, so position 5
    // becomes 4 on undo and 6 on redo.
    std::shared_ptr<const LiquifySession> stepped(bool back) const override {
        return std::make_shared<OneStepLiquify>(position + (back ? -1 : 1));
    }
    int position;
};

class UndoRoutingTest : public ::testing::Test {
  protected:
    UndoRoutingTest() : history(container.notifier(historyStateProvider)) {
        context.appIconStudio = &studio;
        before.settings.durationMs = 4000;
        after.settings.durationMs = 6000;
        studio.showcase = before;
        history.execute(std::make_shared<SetShowcaseTimelineCommand>(before, after, "Duration"), context);
    }
    // Installed services outlive the fixture, and those below capture locals of the test body by
    // reference, so they must be gone before the next test.
    ~UndoRoutingTest() override { UndoRoutingServices::install({}); }

    ProviderContainer container;
    HistoryManager history;
    Studio studio;
    CommandContext context;
    ShowcaseTimeline before, after;
};

TEST_F(UndoRoutingTest, HistoryStepsWaitForPendingBakes) {
    std::vector<std::string> order;
    UndoRoutingServices services;
    services.awaitPendingBakes = [&order]() -> Task<void> {
        co_await QCoro::sleepFor(10ms);
        order.push_back("bakes done");
    };
    UndoRoutingServices::install(services);
    Task<void> undo = performUndo(container, history, context);
    // A QCoro task starts running at once and has stopped at the sleep; the event loop has not run
    // since, so the history step can't have happened yet.
    EXPECT_EQ(studio.showcase, after);  // still waiting
    QCoro::waitFor(undo);
    EXPECT_EQ(studio.showcase, before);
    EXPECT_EQ(order, std::vector<std::string>{"bakes done"});
    QCoro::waitFor(performRedo(container, history, context));
    EXPECT_EQ(studio.showcase, after);
}

TEST_F(UndoRoutingTest, AFailedBakeSkipsTheStepAndPropagates) {
    UndoRoutingServices services;
    services.awaitPendingBakes = []() -> Task<void> {
        co_await QCoro::sleepFor(1ms);
        throw std::runtime_error("bake failed");
    };
    UndoRoutingServices::install(services);
    std::string failure;
    // The lambda has a name because its coroutine keeps using the captures through the closure
    // after it suspends, so the closure must live until the task is done.
    auto caught = [&]() -> Task<void> {
        try {
            Task<void> undo = performUndo(container, history, context);
            co_await undo;
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
    };
    Task<void> run = caught();
    // Waits in slices, at most 500 of 2 ms, so a task that never ends fails the test instead of
    // hanging it.
    for (int i = 0; i < 500 && !run.isReady(); ++i) QCoro::waitFor(QCoro::sleepFor(2ms));
    EXPECT_EQ(failure, "bake failed");
    EXPECT_EQ(studio.showcase, after);
    EXPECT_EQ(history.undoStack().size(), 1u);
}

TEST_F(UndoRoutingTest, OpenEditSessionsTakeTheKeyFirst) {
    auto& liquify = container.notifier(liquifySessionProvider);
    liquify.setState(std::make_shared<OneStepLiquify>(5));
    QCoro::waitFor(performUndo(container, history, context));
    EXPECT_EQ(dynamic_cast<const OneStepLiquify&>(*liquify.state()).position, 4);
    QCoro::waitFor(performRedo(container, history, context));
    EXPECT_EQ(dynamic_cast<const OneStepLiquify&>(*liquify.state()).position, 5);
    EXPECT_EQ(studio.showcase, after);
    liquify.setState(nullptr);

    std::vector<std::string> calls;
    UndoRoutingServices services;
    services.closeFloatingPanel = [&](const std::string& id) { calls.push_back("close " + id); };
    UndoRoutingServices::install(services);

    // The session type is the editor runtime's; the routing only asks whether one is held, so a
    // non-null stand-in that is never dereferenced serves.
    const auto marker = std::make_shared<int>(1);
    // The aliasing constructor shares ownership of the int, so releasing the session deletes the
    // int and never a MaskRefineSession.
    container.notifier(maskRefineSessionProvider)
        .setState(
            std::shared_ptr<const MaskRefineSession>(marker, reinterpret_cast<const MaskRefineSession*>(marker.get())));
    QCoro::waitFor(performRedo(container, history, context));  // swallowed
    EXPECT_TRUE(calls.empty());
    QCoro::waitFor(performUndo(container, history, context));
    EXPECT_EQ(calls, (std::vector<std::string>{"close select_and_mask"}));
    EXPECT_FALSE(container.notifier(maskRefineSessionProvider).isOpen());
    EXPECT_EQ(studio.showcase, after);
    EXPECT_EQ(history.undoStack().size(), 1u);

    // With the session gone the history gets the key.
    QCoro::waitFor(performUndo(container, history, context));
    // These services leave awaitPendingBakes unset, so the history step must also work without it.
    EXPECT_EQ(studio.showcase, before);
}

}  // namespace
}  // namespace vd
