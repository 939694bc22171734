// Two projects whose designs bevel every shape, opened in turn by an agent a hundred and twenty
// times, then a still and a short video asked at once: each open's screen starts drawing its icon,
// and what a replaced project started stops with it. The still and the video answer in about the
// time they take after a single open, memory peaks under 300 MB over what one open project with its
// still and video reached, and the window answers within 250 ms throughout.
#include "support/squeezed_timeline.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"
#include "vireldeck_app/end_to_end/hostile_projects/hostile_project_fixture.h"

#include "layers/effects/effects/bevel_emboss_effect.h"
#include "layers/effects/effects/drop_shadow_effect.h"
#include "layers/effects/layer_effect.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

// Generous, as every cap here: the machine runs other suites beside this one.
constexpr int kReplacedCalmCapMs = 90000;
constexpr int kReplacedSceneCapMs = 180000;
constexpr int kReplacedSetUpCapMs = 120000;
constexpr int kReplacedOpenCapMs = 20000;
constexpr int kReplacedRenderCapMs = 300000;
constexpr int kReplacedOpens = 120;
constexpr long kReplacedPeakOverKb = 300L * 1024;
constexpr double kReplacedWorstWaitMs = 250;

QString replacedAnswerText(const QJsonObject& answer) {
    QString text;
    for (const QJsonValue& part : answer.value(QStringLiteral("content")).toArray())
        text += part.toObject().value(QStringLiteral("text")).toString();
    return text;
}

// Sixteen shapes, each bevelled and casting a shadow: a design that takes a while to paint.
HostileProject bevelledProject(int seed) {
    BevelEmbossEffect bevel;
    bevel.id = "bevel";
    bevel.size = 40;
    bevel.soften = 4;
    bevel.highlightOpacity = 1;
    DropShadowEffect shadow;
    shadow.id = "shadow";
    const Json effects = Json::array({LayerEffect(bevel).toJson(), LayerEffect(shadow).toJson()});
    HostileProject project = HostileProject::plain();
    for (int i = 0; i < 16; ++i)
        project.layers().push_back(layerJson(
            "shape" + std::to_string(i), "shape", QRectF(double(i % 4) * 256 + 18, double(i / 4) * 256 + 18, 220, 220),
            {{"shapeType", (i + seed) % 2 ? "ellipse" : "rectangle"},
             {"fillStyle", {{"type", "solid"}, {"color", 0xFF000000u | std::uint32_t(seed * 7919 + i * 104729)}}},
             {"effects", effects}}));
    return project;
}

struct ReplacedRendered {
    double pngSeconds = 0;
    double mp4Seconds = 0;
};

TEST(ReplacedProjectRenders, ManyOpensOfBevelledDesignsLeaveTheNextStillAndVideoTheirUsualTime) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
    VireldeckProgram program(buildPath(VD_VIRELDECK_BINARY));
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    ASSERT_TRUE(program.waitForLog("the 3D scene is on screen", kReplacedSceneCapMs)) << program.log().toStdString();
    WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < 250; }, kReplacedCalmCapMs))
        << probe.summary();

    const auto call = [&](const char* tool, const QJsonObject& arguments, int capMs, double* took = nullptr) {
        return program.callTool(QLatin1String(tool), arguments, capMs, took);
    };
    const auto showcase = [&] {
        return call("get_showcase", {}, kReplacedSetUpCapMs).value(QStringLiteral("structuredContent")).toObject();
    };
    const QString paths[2] = {program.home() + "/first.vireldeck", program.home() + "/second.vireldeck"};
    // Each project once, seeded with its Showcase, which is cut to the shortest video at the
    // lowest rate, and saved so.
    for (int i = 0; i < 2; ++i) {
        bevelledProject(i).write(paths[i]);
        ASSERT_FALSE(call("open_project", {{QStringLiteral("path"), paths[i]}}, kReplacedSetUpCapMs)
                         .value(QStringLiteral("isError"))
                         .toBool());
        QJsonObject seeded;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                seeded = showcase();
                return !seeded.value(QStringLiteral("timeline")).toObject().isEmpty();
            },
            kReplacedSetUpCapMs));
        const QJsonObject vocabulary = seeded.value(QStringLiteral("vocabulary")).toObject();
        int fps = INT_MAX;
        for (const QJsonValue& rate : vocabulary.value(QStringLiteral("fps")).toArray())
            fps = std::min(fps, rate.toInt());
        const int durationMs = vocabulary[QStringLiteral("durationMs")][QStringLiteral("min")].toInt();
        ASSERT_GT(durationMs, 0);
        ASSERT_LT(fps, INT_MAX);
        QJsonObject timeline = squeezedTimeline(seeded.value(QStringLiteral("timeline")).toObject(), durationMs);
        QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
        settings.insert(QStringLiteral("fps"), fps);
        timeline.insert(QStringLiteral("settings"), settings);
        const QJsonObject set = call("set_showcase_timeline", {{QStringLiteral("timeline"), timeline}}, kReplacedSetUpCapMs);
        ASSERT_FALSE(set.value(QStringLiteral("isError")).toBool()) << replacedAnswerText(set).toStdString();
        const QJsonObject saved = call("save_project", {{QStringLiteral("path"), paths[i]}}, kReplacedSetUpCapMs);
        ASSERT_FALSE(saved.value(QStringLiteral("isError")).toBool()) << replacedAnswerText(saved).toStdString();
    }

    // A still and the video, asked at once after an open; false with the reason when either failed.
    const auto render = [&](ReplacedRendered& took) -> testing::AssertionResult {
        const QJsonObject png =
            call("render_appicon_showcase", {{QStringLiteral("format"), QStringLiteral("png")}}, kReplacedRenderCapMs,
                 &took.pngSeconds);
        if (png.isEmpty() || png.value(QStringLiteral("isError")).toBool())
            return testing::AssertionFailure() << "the still after " << took.pngSeconds
                                               << " s: " << replacedAnswerText(png).toStdString();
        const QJsonObject mp4 =
            call("render_appicon_showcase", {{QStringLiteral("format"), QStringLiteral("mp4")}}, kReplacedRenderCapMs,
                 &took.mp4Seconds);
        if (mp4.isEmpty() || mp4.value(QStringLiteral("isError")).toBool())
            return testing::AssertionFailure() << "the video after " << took.mp4Seconds
                                               << " s: " << replacedAnswerText(mp4).toStdString();
        return testing::AssertionSuccess();
    };
    const auto open = [&](const QString& path) {
        return call("open_project", {{QStringLiteral("path"), path}}, kReplacedOpenCapMs);
    };

    // What one open project costs: its still and video right after it opened, and the peak.
    ASSERT_FALSE(open(paths[1]).value(QStringLiteral("isError")).toBool());
    static_cast<void>(program.settledResidentKb());
    program.restartPeakResident();
    ASSERT_FALSE(open(paths[0]).value(QStringLiteral("isError")).toBool());
    ReplacedRendered usual;
    ASSERT_TRUE(render(usual));
    const long onePeak = program.peakResidentKb();

    static_cast<void>(program.settledResidentKb());
    program.restartPeakResident();
    const WindowProbe::Mark mark = probe.mark();
    for (int i = 1; i <= kReplacedOpens; ++i) {
        const QJsonObject opened = open(paths[i % 2]);
        ASSERT_FALSE(opened.isEmpty()) << "open " << i << ": no answer within " << kReplacedOpenCapMs << " ms; "
                                       << program.endpointState() << "\n"
                                       << program.log().right(4000).toStdString();
        ASSERT_FALSE(opened.value(QStringLiteral("isError")).toBool())
            << "open " << i << ": " << replacedAnswerText(opened).toStdString();
    }
    ReplacedRendered after;
    const testing::AssertionResult rendered = render(after);
    const long peak = program.peakResidentKb();
    const double worst = probe.worstSinceMs(mark);
    std::printf("replaced project renders: after one open the still took %.1f s and the video %.1f s; after %d "
                "opens %.1f s and %.1f s; peak %ld MB with one project, %ld MB after the opens; the window's "
                "worst wait %.0f ms; %s\n",
                usual.pngSeconds, usual.mp4Seconds, kReplacedOpens, after.pngSeconds, after.mp4Seconds, onePeak / 1024,
                peak / 1024, worst, probe.summary(mark).c_str());
    ASSERT_TRUE(rendered) << program.log().right(4000).toStdString();
    // Their usual time, with room for a machine busy with other suites.
    EXPECT_LT(after.pngSeconds, 2 * usual.pngSeconds + 15);
    EXPECT_LT(after.mp4Seconds, 2 * usual.mp4Seconds + 15);
    EXPECT_LT(peak - onePeak, kReplacedPeakOverKb);
    EXPECT_LT(worst, kReplacedWorstWaitMs) << probe.summary(mark);
}

}  // namespace
}  // namespace vd::test
