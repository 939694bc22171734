// A project of a few kilobytes whose 3D device layers carry models made to cost gigabytes: one
// mesh of 4000 primitives naming one accessor of a million vertices, once at a one-byte stride
// (overlapping elements) and once over twelve megabytes of zeros. The models are refused as each
// primitive is counted, the rest of the design opens, renders and saves back, the window answers
// within 250 ms, memory stays under a gigabyte over the level before and comes back after a plain
// project.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"
#include "vireldeck_app/end_to_end/hostile_projects/hostile_project_fixture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <string>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

constexpr int kDeviceCapMs = 120000;
constexpr long kDevicePeakOverKb = 1024L * 1024;
constexpr long kDeviceBackWithinKb = 150L * 1024;
constexpr double kDeviceWorstWaitMs = 250;
// From the open call to the rendered still, as a hostile project's open is given.
constexpr int kDeviceBudgetMs = 60000;

void appendWord(std::string& out, std::uint32_t value) {
    out.append(reinterpret_cast<const char*>(&value), 4);
}

// A GLB of one mesh whose `primitives` each name the one POSITION accessor of `vertices` vertices
// over `binBytes` bytes of zeros, read at `stride`.
std::string sharedAccessorGlb(int primitives, std::uint32_t vertices, std::uint32_t stride, std::uint32_t binBytes) {
    Json primitive = {{"attributes", {{"POSITION", 0}}}};
    Json document = {
        {"asset", {{"version", "2.0"}}},
        {"buffers", Json::array({{{"byteLength", binBytes}}})},
        {"bufferViews", Json::array({{{"buffer", 0}, {"byteLength", binBytes}, {"byteStride", stride}}})},
        {"accessors", Json::array({{{"bufferView", 0}, {"componentType", 5126}, {"count", vertices}, {"type", "VEC3"}}})},
        {"meshes", Json::array({{{"primitives", Json::array()}}})},
        {"nodes", Json::array({{{"mesh", 0}}})},
        {"scenes", Json::array({{{"nodes", {0}}}})},
        {"scene", 0}};
    for (int i = 0; i < primitives; ++i) document["meshes"][0]["primitives"].push_back(primitive);
    std::string text = document.dump();
    while (text.size() % 4) text.push_back(' ');
    std::string glb;
    appendWord(glb, 0x46546C67);
    appendWord(glb, 2);
    appendWord(glb, static_cast<std::uint32_t>(28 + text.size() + binBytes));
    appendWord(glb, static_cast<std::uint32_t>(text.size()));
    appendWord(glb, 0x4E4F534A);
    glb += text;
    appendWord(glb, binBytes);
    appendWord(glb, 0x004E4942);
    glb.append(binBytes, '\0');
    return glb;
}

void addDeviceLayer(HostileProject& project, const std::string& id, const QRectF& bounds, const std::string& glb) {
    const std::string digest =
        QCryptographicHash::hash(QByteArray::fromStdString(glb), QCryptographicHash::Sha1).toHex().left(20).toStdString();
    const std::string entry = "assets/glb_" + digest + ".glb";
    project.addEntry(entry, glb);
    project.layers().push_back(layerJson(id, "device3d", bounds, {{"assetRef", entry}, {"fileName", id + ".glb"}}));
}

class DeviceModelProjects : public ::testing::Test {
  protected:
    QString pathOf(const char* name) const { return program.home() + QLatin1Char('/') + name + ".vireldeck"; }

    QJsonObject call(const QString& tool, const QJsonObject& arguments, int capMs = kDeviceCapMs,
                     double* seconds = nullptr) {
        return program.callTool(tool, arguments, capMs, seconds);
    }
    static bool failed(const QJsonObject& answer) {
        return answer.isEmpty() || answer.value(QStringLiteral("isError")).toBool();
    }
    static std::string text(const QJsonObject& answer) {
        return QJsonDocument(answer).toJson(QJsonDocument::Compact).left(2000).toStdString();
    }

    // Saves what the Showcase seeded for the open project, which opening another one needs.
    void saveSeeded() {
        const QJsonObject project = call(QStringLiteral("get_project"), {});
        if (project.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("unsaved")).toBool())
            call(QStringLiteral("save_project"), {{QStringLiteral("path"), program.home() + "/seeded.vireldeck"}});
    }
    QJsonObject open(const QString& path, double* seconds = nullptr) {
        saveSeeded();
        return call(QStringLiteral("open_project"), {{QStringLiteral("path"), path}}, kDeviceCapMs, seconds);
    }
    // The opened design's icon is drawn once the Showcase it seeds for a file saved without one is there.
    bool iconDrawn() {
        return QTest::qWaitFor(
            [&] {
                return !call(QStringLiteral("get_showcase"), {})
                            .value(QStringLiteral("structuredContent"))
                            .toObject()
                            .value(QStringLiteral("timeline"))
                            .toObject()
                            .isEmpty();
            },
            kDeviceCapMs);
    }
    QJsonObject render() {
        return call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}});
    }

    VireldeckProgram program{buildPath(VD_VIRELDECK_BINARY)};
    WindowProbe probe;
};

TEST_F(DeviceModelProjects, ModelsOfManyPrimitivesOverOneAccessorAreRefusedAsEachIsCounted) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    HostileProject made = HostileProject::plain();
    addDeviceLayer(made, "overlapping", QRectF(0, 0, 512, 512), sharedAccessorGlb(4000, 1 << 20, 1, (1 << 20) + 11));
    addDeviceLayer(made, "shared", QRectF(512, 512, 512, 512), sharedAccessorGlb(4000, 1 << 20, 12, 12 << 20));
    made.write(pathOf("devices"));
    for (const char* plain : {"plain_before", "plain_warm", "plain_after"}) HostileProject::plain().write(pathOf(plain));

    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < 250; }, kDeviceCapMs))
        << probe.summary();
    // The level before includes the 3D renderer a first still starts, and what a swap leaves warm.
    ASSERT_FALSE(failed(open(pathOf("plain_before"))));
    ASSERT_TRUE(iconDrawn()) << program.log().toStdString();
    ASSERT_FALSE(failed(render()));
    ASSERT_FALSE(failed(open(pathOf("plain_warm"))));
    ASSERT_TRUE(iconDrawn());
    saveSeeded();
    const long before = program.settledResidentKb();
    program.restartPeakResident();
    const WindowProbe::Mark mark = probe.mark();

    QElapsedTimer sinceOpen;
    sinceOpen.start();
    double took = 0;
    const QJsonObject opened = open(pathOf("devices"), &took);
    ASSERT_FALSE(failed(opened)) << text(opened);
    EXPECT_TRUE(iconDrawn()) << "the icon was not drawn";
    const QJsonObject rendered = render();
    EXPECT_FALSE(failed(rendered)) << text(rendered);
    EXPECT_LT(sinceOpen.elapsed(), kDeviceBudgetMs);
    // The layers' ids are the program's own once opened: the refusals are known by their reasons.
    EXPECT_TRUE(program.waitForLog("A buffer view's stride of 1 bytes is shorter than its 12-byte elements.", kDeviceCapMs))
        << program.log().right(4000).toStdString();
    EXPECT_TRUE(program.waitForLog("The model emits too many meshes.", kDeviceCapMs))
        << program.log().right(4000).toStdString();
    const QJsonObject saved = call(QStringLiteral("save_project"), {{QStringLiteral("path"), pathOf("saved")}});
    EXPECT_FALSE(failed(saved)) << text(saved);
    EXPECT_EQ(layerOutline(pathOf("saved")), layerOutline(pathOf("devices")));
    const long peak = program.peakResidentKb();
    const double worst = probe.worstSinceMs(mark);

    ASSERT_FALSE(failed(open(pathOf("plain_after"))));
    EXPECT_TRUE(iconDrawn());
    long after = program.settledResidentKb();
    static_cast<void>(QTest::qWaitFor(
        [&] {
            after = program.residentKb();
            return after - before < kDeviceBackWithinKb;
        },
        kDeviceCapMs));
    std::printf("DeviceModelProjects: opened in %.1f s; resident %ld MB before, peak %ld MB, %ld MB after; %s\n", took,
                before / 1024, peak / 1024, after / 1024, probe.summary(mark).c_str());
    EXPECT_LT(peak - before, kDevicePeakOverKb);
    EXPECT_LT(after - before, kDeviceBackWithinKb);
    EXPECT_LT(worst, kDeviceWorstWaitMs) << probe.summary(mark);
}

}  // namespace
}  // namespace vd::test
