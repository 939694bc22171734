// Timelines of tens of thousands of keys sent by an agent to the real program: one of 30,000 lens
// keys, then twenty of 20,000, each answered within its budget, and one past the cap of keys a
// track may hold refused with a message naming the cap. Throughout, the window answers within
// 250 ms, memory peaks under a gigabyte over the level before and comes back within 150 MB of it.
#include "support/keyed_timeline.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

// Generous: the machine runs other suites beside this one.
constexpr int kTimelineCalmCapMs = 90000;
constexpr int kTimelineSceneCapMs = 180000;
// A write of 30,000 keys answers within this on a busy two-core machine.
constexpr int kTimelineWriteBudgetMs = 20000;
constexpr double kTimelineWorstWaitMs = 250;
constexpr double kTimelineWaitGoalMs = 100;
constexpr long kTimelinePeakOverKb = 1024L * 1024;
constexpr long kTimelineBackWithinKb = 150L * 1024;

QString timelineAnswerText(const QJsonObject& answer) {
    QString text;
    for (const QJsonValue& part : answer.value(QStringLiteral("content")).toArray())
        text += part.toObject().value(QStringLiteral("text")).toString();
    return text;
}

TEST(LargeTimelines, AreWrittenWithinTheirBudgetWhileTheWindowAnswersAndMemoryComesBack) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
    VireldeckProgram program(buildPath(VD_VIRELDECK_BINARY));
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    ASSERT_TRUE(program.waitForLog("the 3D scene is on screen", kTimelineSceneCapMs)) << program.log().toStdString();
    WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < 250; },
        kTimelineCalmCapMs))
        << probe.summary();
    const QJsonObject base = program.callTool(QStringLiteral("get_showcase"), {}, kTimelineWriteBudgetMs)
                                 .value(QStringLiteral("structuredContent"))
                                 .toObject()
                                 .value(QStringLiteral("timeline"))
                                 .toObject();
    ASSERT_FALSE(base.isEmpty()) << "the program seeds a Showcase";
    // What any long timeline leaves warm (the 30 s timeline view, the workers) is in the level before.
    ASSERT_FALSE(program
                     .callTool(QStringLiteral("set_showcase_timeline"),
                               {{QStringLiteral("timeline"), lensKeyedTimeline(base, 1000, 8.0)}},
                               kTimelineWriteBudgetMs)
                     .value(QStringLiteral("isError"))
                     .toBool());

    const long before = program.settledResidentKb();
    program.restartPeakResident();
    const WindowProbe::Mark mark = probe.mark();
    double slowest = 0;
    // One write; false, with the failure recorded, when it was not applied within its budget.
    const auto write = [&](int keys, double fStop) {
        double took = 0;
        const QJsonObject answer =
            program.callTool(QStringLiteral("set_showcase_timeline"),
                             {{QStringLiteral("timeline"), lensKeyedTimeline(base, keys, fStop)}},
                             kTimelineWriteBudgetMs, &took);
        slowest = std::max(slowest, took);
        EXPECT_FALSE(answer.isEmpty()) << keys << " keys: no answer within " << kTimelineWriteBudgetMs << " ms";
        EXPECT_FALSE(answer.value(QStringLiteral("isError")).toBool()) << timelineAnswerText(answer).toStdString();
        return !answer.isEmpty() && !answer.value(QStringLiteral("isError")).toBool();
    };
    ASSERT_TRUE(write(30000, 2.8));
    const double afterLargest = probe.worstSinceMs(mark);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(write(20000, i % 2 ? 5.6 : 4.0)) << "write " << i;

    double refusedIn = 0;
    const QJsonObject refused =
        program.callTool(QStringLiteral("set_showcase_timeline"),
                         {{QStringLiteral("timeline"), lensKeyedTimeline(base, 30002, 4.0)}}, kTimelineWriteBudgetMs,
                         &refusedIn);
    EXPECT_EQ(refused.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("code")).toString(),
              QStringLiteral("too_many_keys"))
        << QJsonDocument(refused).toJson().toStdString();
    EXPECT_TRUE(timelineAnswerText(refused).contains(QStringLiteral("tracks.lens holds 30002 keys, more than the 30001")))
        << timelineAnswerText(refused).toStdString();
    const double worst = probe.worstSinceMs(mark);
    const long peak = program.peakResidentKb();
    long after = program.settledResidentKb();
    static_cast<void>(QTest::qWaitFor(
        [&] {
            after = program.residentKb();
            return after - before < kTimelineBackWithinKb;
        },
        kTimelineCalmCapMs));
    std::printf(
        "large timelines: slowest write %.2f s, refusal %.2f s; the window's worst wait %.0f ms (30,000 keys: %.0f "
        "ms; goal %.0f ms); resident %ld MB before, peak %ld MB, %ld MB after; %s\n",
        slowest, refusedIn, worst, afterLargest, kTimelineWaitGoalMs, before / 1024, peak / 1024, after / 1024,
        probe.summary(mark).c_str());
    EXPECT_LT(worst, kTimelineWorstWaitMs) << probe.summary(mark);
    EXPECT_LT(peak - before, kTimelinePeakOverKb);
    EXPECT_LT(after - before, kTimelineBackWithinKb);
}

}  // namespace
}  // namespace vd::test
