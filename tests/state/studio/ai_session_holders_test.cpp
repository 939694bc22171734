/*
 * Checks three guards around long AI work: the action holder's leases and generation, the preview
 * session's generation counter, and the process-wide design run lock. The first two use a fresh
 * container per test. The lock is a singleton, so its test has to switch it off again at the end,
 * and it drives a coroutine on the event loop to show who counts as the agent.
 */
#include "state/studio/ai_action_state.h"
#include "state/studio/design_run_lock.h"
#include "state/studio/generate_preview_session.h"

#include <qcorotimer.h>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(AiActionNotifier, RestoreAdvancesTheGenerationUnlessTheRunningActionHoldsIt) {
    ProviderContainer container;
    auto& action = container.notifier(aiActionStateProvider);
    const AiActionState running{true};

    action.restore(running);
    EXPECT_EQ(action.generation(), 1);
    EXPECT_EQ(action.pageSnapshot(), running);

    const AiActionLease lease = action.takeLease();
    // The lease was taken at generation 1. While it is held, a restore changes neither the
    // generation nor the running state.
    EXPECT_TRUE(action.isCurrent(lease));
    // A running action is not stored with the page, and a page switch leaves it its state.
    EXPECT_EQ(action.pageSnapshot(), AiActionState::idle());
    action.restore(AiActionState::idle());
    EXPECT_EQ(action.generation(), 1);
    EXPECT_EQ(container.read(aiActionStateProvider), running);

    // Once the generation moves on the old lease no longer holds it.
    action.releaseLease();
    action.restore(AiActionState::idle());
    EXPECT_EQ(action.generation(), 2);
    EXPECT_FALSE(action.isCurrent(lease));
    // Taken at generation 2 and not released, so the restore below does not move the generation
    // on.
    const AiActionLease stale = action.takeLease();
    action.restore(running);  // lease of the current generation: kept
    EXPECT_TRUE(action.isCurrent(stale));

    // A lease from another holder is never current.
    ProviderContainer other;
    EXPECT_FALSE(other.notifier(aiActionStateProvider).isCurrent(AiActionLease{0, {}}));
}

// Cancelling twice in a row counts twice, and a reset carries the counter on to 3 instead of
// starting it again.
TEST(GeneratePreviewSession, EachCancelOrResetMovesTheGenerationOn) {
    ProviderContainer container;
    auto& session = container.notifier(generatePreviewSessionProvider);
    session.cancel();
    session.cancel();
    EXPECT_EQ(container.read(generatePreviewSessionProvider).generation, 2);
    EXPECT_EQ(session.resetSession().generation, 3);
}

Task<std::vector<bool>> agentWritesAcrossAwaits() {
    // Read before the first suspension, while the caller's write scope is still open.
    std::vector<bool> seen{DesignRunLock::isAgentWrite()};
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(10);
    co_await timer;
    // Records whether the write is refused after the await, so false here means the agent may
    // still write.
    seen.push_back(DesignRunLock::instance().refusal().has_value());
    co_return seen;
}

TEST(DesignRunLock, RefusesOthersWhileRunningButNotTheAgentAcrossAwaits) {
    DesignRunLock& lock = DesignRunLock::instance();
    EXPECT_FALSE(lock.refusal().has_value());
    lock.setRunning(true);
    EXPECT_EQ(lock.refusal(), "AI is designing this page - wait or press Cancel.");

    std::vector<bool> seenByUi;
    QTimer ui;
    // Ticks every 2 ms against the agent's 10 ms wait, so UI callbacks run while the agent is
    // suspended.
    ui.setInterval(2);
    QObject::connect(&ui, &QTimer::timeout, [&] { seenByUi.push_back(DesignRunLock::isAgentWrite()); });
    ui.start();
    Task<std::vector<bool>> run = [] {
        // The scope ends when the lambda returns, which is at the coroutine's first suspension.
        // The code after it is no longer the agent, yet the resumed coroutine still must be.
        DesignAgentWriteScope scope;
        return agentWritesAcrossAwaits();
    }();
    EXPECT_FALSE(DesignRunLock::isAgentWrite());
    EXPECT_EQ(QCoro::waitFor(run), (std::vector<bool>{true, false}));
    ui.stop();
    // Without a recorded tick the loop below would pass without checking anything.
    ASSERT_FALSE(seenByUi.empty());
    for (bool agent : seenByUi) EXPECT_FALSE(agent);

    lock.setRunning(false);
    EXPECT_FALSE(lock.refusal().has_value());
}

}  // namespace
}  // namespace vd
