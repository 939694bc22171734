// The window probe against the real program: its pings are answered while the program idles, a
// program stopped with SIGSTOP shows as a freeze before and after it thaws, and probes stop, start
// again and run side by side.
#include "support/window_probe.h"
#include "e2e/window_probe/calm_window.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

using vd::test::VireldeckProgram;
using vd::test::WindowProbe;

using vd::test::kAnswersCapMs;
using vd::test::waitForCalm;

// Generous as well: an idle window answers in a few milliseconds.
constexpr double kIdleWorstMs = 2000;
constexpr double kFreezeMs = 400;

// Waits until `probe` has `count` answers more than now.
bool waitForAnswers(const WindowProbe& probe, int count) {
    const int target = probe.answeredCount() + count;
    return QTest::qWaitFor([&] { return probe.answeredCount() >= target; }, kAnswersCapMs);
}

class WindowProbeOnProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
        program.start();
        ASSERT_TRUE(program.waitForEndpoint(vd::test::kProgramStartCapMs)) << program.log().toStdString();
    }

    std::int64_t pid() { return program.process().processId(); }

    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
};

TEST_F(WindowProbeOnProgram, AnswersWhileIdleAndShowsAStoppedProgramAsAFreeze) {
    WindowProbe probe;
    ASSERT_TRUE(probe.start(pid())) << probe.error();
    EXPECT_NE(probe.window(), 0u);
    ASSERT_TRUE(waitForCalm(probe)) << probe.summary();
    const WindowProbe::Mark idle = probe.mark();
    ASSERT_TRUE(waitForAnswers(probe, 20)) << probe.summary(idle);
    EXPECT_LT(probe.worstSinceMs(idle), kIdleWorstMs) << probe.summary(idle);

    const WindowProbe::Mark frozen = probe.mark();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid()), SIGSTOP), 0);
    // The ping left unanswered shows the freeze while it lasts.
    const bool seen = QTest::qWaitFor([&] { return probe.worstSinceMs(frozen) >= kFreezeMs; }, kAnswersCapMs);
    ::kill(static_cast<pid_t>(pid()), SIGCONT);
    ASSERT_TRUE(seen) << probe.summary(frozen);
    // Once thawed, the answers come and the freeze stays measured as a round trip.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<WindowProbe::Ping> slowest = probe.slowest(1, frozen);
            return !slowest.empty() && slowest.front().answered;
        },
        kAnswersCapMs))
        << probe.summary(frozen);
    EXPECT_GE(probe.slowest(1, frozen).front().waitMs, kFreezeMs) << probe.summary(frozen);
    EXPECT_GE(probe.worstMs(), kFreezeMs);
}

TEST_F(WindowProbeOnProgram, StopsStartsAgainAndRunsBesideAnotherProbe) {
    WindowProbe first;
    WindowProbe second;
    ASSERT_TRUE(first.start(pid())) << first.error();
    ASSERT_TRUE(second.start(pid())) << second.error();
    EXPECT_EQ(first.window(), second.window());
    ASSERT_TRUE(waitForAnswers(first, 5)) << first.summary();
    ASSERT_TRUE(waitForAnswers(second, 5)) << second.summary();

    first.stop();
    EXPECT_FALSE(first.running());
    const int sentAtStop = first.sentCount();
    // Five answers to the other probe take five intervals, in which a running probe would ping.
    ASSERT_TRUE(waitForAnswers(second, 5)) << second.summary();
    EXPECT_EQ(first.sentCount(), sentAtStop);

    ASSERT_TRUE(first.start(pid())) << first.error();
    ASSERT_TRUE(waitForAnswers(first, 5)) << first.summary();
    EXPECT_LT(first.worstMs(), kIdleWorstMs) << first.summary();
}

TEST(WindowProbeStart, RefusesAProcessWithoutAWindow) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted());
    WindowProbe probe;
    EXPECT_FALSE(probe.start(sleeper.processId(), 300));
    EXPECT_NE(probe.error().find("takes _NET_WM_PING"), std::string::npos) << probe.error();

    const std::int64_t ended = sleeper.processId();
    sleeper.kill();
    ASSERT_TRUE(sleeper.waitForFinished());
    // An ended process is refused at once, not after the whole cap.
    EXPECT_FALSE(probe.start(ended));
    EXPECT_NE(probe.error().find("ended"), std::string::npos) << probe.error();
    EXPECT_FALSE(probe.running());
}

}  // namespace
