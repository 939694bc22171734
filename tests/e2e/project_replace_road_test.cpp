// The open project replaced from outside in the real program: the agent cannot open or start a
// project, nor render it, while the window exports a video from the open one, and the export ends
// with every frame; a project replaced while its device layer bakes leaves the window answering;
// and what twenty projects opened in turn hold outside their layers (backdrop pictures, skies,
// watermark logos) goes with each.
#include "road_support.h"
#include "support/python_runner.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::kSceneCapMs;
using vd::test::kSceneShown;
using vd::test::VireldeckProgram;

constexpr int kReplaceCapMs = 120000;

QString codeOf(const QJsonObject& answer) {
    return answer.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("code")).toString();
}

class ProjectReplaceRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
        // The one road where the program renders every template preview itself, as on its first
        // run, beside the replacements (waitForTemplatePreviews lets them end before a measure).
        program.renderTemplatePreviews();
        program.start();
        ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
        ASSERT_TRUE(program.waitForLog(kSceneShown, kSceneCapMs)) << program.log().toStdString();
    }

    QJsonObject call(const QString& tool, const QJsonObject& arguments = {}) {
        return program.callTool(tool, arguments, kReplaceCapMs);
    }

    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
};

// Rewrites a saved project's design as `design` (a JSON object of the manifest members to set, with
// "appIcon" members changed member by member and "assets" naming files to add to the editor
// project: entry name to file path) into `out`.
void redesign(const QString& saved, const QString& out, const QJsonObject& design) {
    vd::test::runPython(R"(
import io, json, sys, zipfile
saved, out, design = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
assets = design.pop("assets", {})
outer = zipfile.ZipFile(saved)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
for key, value in design.items():
    if key == "appIcon":
        for member, changes in value.items():
            manifest["appIcon"].setdefault(member, {}).update(changes)
    else:
        (manifest if key == "watermark" else page)[key] = value
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    for name, path in assets.items():
        z.write(path, name)
with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)",
                        {}, {saved, out, QString::fromUtf8(QJsonDocument(design).toJson(QJsonDocument::Compact))});
}

// How long (up to `capMs`) the process had a thread named `name` from now on: 0 when none came.
qint64 threadLifeMs(qint64 pid, const QByteArray& name, int capMs) {
    const auto present = [&] {
        for (const QString& task :
             QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(task));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) return true;
        }
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    qint64 first = -1;
    qint64 last = -1;
    while (clock.elapsed() < capMs) {
        if (present()) {
            if (first < 0) first = clock.elapsed();
            last = clock.elapsed();
        } else if (first >= 0) {
            break;
        }
        QTest::qWait(5);
    }
    return first < 0 ? 0 : last - first;
}

// The window's Export Video (Ctrl+Alt+Shift+W) into `path`, answered in its file dialog as a
// person types a path; false when no dialog came.
bool exportVideoFromTheWindow(std::uint32_t window, const QString& path) {
    vd::test::pressKeys(window, QStringLiteral("ctrl+alt+shift+w"));
    QString dialog;
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = vd::test::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^Export Video$")})
                         .section(QLatin1Char('\n'), 0, 0);
            return !dialog.isEmpty();
        },
        60000);
    if (!shown) return false;
    vd::test::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    vd::test::xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a")});
    vd::test::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), path});
    vd::test::xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
    return true;
}

// The frames ffprobe decodes from the video, -1 when it cannot read it.
int decodedFrames(const QString& path) {
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-show_streams"), QStringLiteral("-of"), QStringLiteral("json"), path});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return -1;
    const QJsonArray streams =
        QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value(QStringLiteral("streams")).toArray();
    return streams.isEmpty() ? -1
                             : streams.first().toObject().value(QStringLiteral("nb_read_frames")).toString().toInt();
}

TEST_F(ProjectReplaceRoad, OpeningOrStartingAProjectDuringAWindowExportIsRefusedAndTheExportKeepsEveryFrame) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()) GTEST_SKIP() << "ffprobe is not installed";
    // Another project to open, then the open one: a second long at 30 frames a second, unsaved.
    const QString other = program.home() + QStringLiteral("/Other.vireldeck");
    ASSERT_FALSE(call(QStringLiteral("save_project"), {{QStringLiteral("path"), other}})
                     .value(QStringLiteral("isError"))
                     .toBool());
    ASSERT_FALSE(call(QStringLiteral("save_project"),
                      {{QStringLiteral("path"), program.home() + QStringLiteral("/Exported.vireldeck")}})
                     .value(QStringLiteral("isError"))
                     .toBool());
    QJsonObject timeline = call(QStringLiteral("get_showcase"))
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("duration")] = 1000;
    settings[QStringLiteral("fps")] = 30;
    timeline[QStringLiteral("settings")] = settings;
    ASSERT_FALSE(call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}})
                     .value(QStringLiteral("isError"))
                     .toBool());

    vd::test::WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    const QString video = program.home() + QStringLiteral("/exported.mp4");
    ASSERT_TRUE(exportVideoFromTheWindow(probe.window(), video)) << "no export dialog";

    // Until the export begins the agent hears of the unsaved changes; then it is busy.
    QJsonObject opening;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            opening = call(QStringLiteral("open_project"), {{QStringLiteral("path"), other}});
            return codeOf(opening) != QStringLiteral("unsaved_changes");
        },
        kReplaceCapMs));
    const QJsonObject starting = call(QStringLiteral("new_project"));
    const QJsonObject rendering = call(QStringLiteral("render_appicon_showcase"));
    // The export has ended once the agent hears of the unsaved changes again.
    QJsonObject after;
    const bool ended = QTest::qWaitFor(
        [&] {
            after = call(QStringLiteral("new_project"));
            return codeOf(after) != QStringLiteral("export_running");
        },
        600000);
    const int frames = decodedFrames(video);
    const QString open = call(QStringLiteral("get_project"))
                             .value(QStringLiteral("structuredContent"))
                             .toObject()
                             .value(QStringLiteral("path"))
                             .toString();
    std::printf(
        "during the window's export: open_project answered \"%s\", new_project \"%s\", render_appicon_showcase "
        "\"%s\"; the video has %d frames\n",
        qPrintable(codeOf(opening)), qPrintable(codeOf(starting)), qPrintable(codeOf(rendering)), frames);
    EXPECT_EQ(codeOf(opening), QStringLiteral("export_running")) << QJsonDocument(opening).toJson().toStdString();
    EXPECT_EQ(codeOf(starting), QStringLiteral("export_running")) << QJsonDocument(starting).toJson().toStdString();
    EXPECT_EQ(codeOf(rendering), QStringLiteral("export_running")) << QJsonDocument(rendering).toJson().toStdString();
    EXPECT_TRUE(ended);
    EXPECT_EQ(codeOf(after), QStringLiteral("unsaved_changes")) << QJsonDocument(after).toJson().toStdString();
    EXPECT_EQ(frames, 31) << "a second at 30 frames a second, both ends included";
    EXPECT_TRUE(open.endsWith(QStringLiteral("/Exported.vireldeck"))) << open.toStdString();
}

// The generated phone as the design's one device layer, with a large supersampled bake: replacing
// the project closes the last document with a device layer, whose render lanes go on a thread of
// their own that finishes the frame being drawn, while the window answers.
TEST_F(ProjectReplaceRoad, ReplacingAProjectWhileItsDeviceLayerBakesKeepsTheWindowAnswering) {
    const QString plain = program.home() + QStringLiteral("/Plain.vireldeck");
    ASSERT_FALSE(call(QStringLiteral("save_project"), {{QStringLiteral("path"), plain}})
                     .value(QStringLiteral("isError"))
                     .toBool());
    const QString device = program.home() + QStringLiteral("/Device.vireldeck");
    const QJsonArray identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const QJsonObject phone{{QStringLiteral("id"), QStringLiteral("phone")},
                            {QStringLiteral("name"), QStringLiteral("phone")},
                            {QStringLiteral("type"), QStringLiteral("device3d")},
                            {QStringLiteral("transform"), identity},
                            {QStringLiteral("bounds"), QJsonArray{0, 0, 1024, 1024}},
                            {QStringLiteral("assetRef"), QStringLiteral("assets/phone.glb")},
                            {QStringLiteral("fileName"), QStringLiteral("phone.glb")},
                            {QStringLiteral("yaw"), 0.45},
                            {QStringLiteral("pitch"), 0.12},
                            {QStringLiteral("roll"), 0.0},
                            {QStringLiteral("fov"), 35.0},
                            {QStringLiteral("zoom"), 1.0},
                            {QStringLiteral("groundShadow"), true},
                            {QStringLiteral("floorReflection"), true},
                            {QStringLiteral("catalogId"), QStringLiteral("phone_island")}};
    redesign(plain, device,
             {{QStringLiteral("layers"), QJsonArray{phone}},
              {QStringLiteral("assets"),
               QJsonObject{{QStringLiteral("assets/phone.glb"), vd::test::buildPath(VD_TEST_DEVICE_GLB)}}}});
    // What replaces it draws nothing: the stretch measures the device layer's going.
    const QString empty = program.home() + QStringLiteral("/Empty.vireldeck");
    redesign(plain, empty, {{QStringLiteral("layers"), QJsonArray{}}});
    vd::test::WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    ASSERT_TRUE(vd::test::waitForTemplatePreviews(program));
    ASSERT_TRUE(vd::test::waitForCalmWindow(probe)) << probe.summary();

    const QJsonObject opened = call(QStringLiteral("open_project"), {{QStringLiteral("path"), device}});
    ASSERT_FALSE(opened.value(QStringLiteral("isError")).toBool()) << QJsonDocument(opened).toJson().toStdString();
    const vd::test::WindowProbe::Mark replacing = probe.mark();
    const QJsonObject replaced = call(QStringLiteral("open_project"), {{QStringLiteral("path"), empty}});
    ASSERT_FALSE(replaced.value(QStringLiteral("isError")).toBool()) << QJsonDocument(replaced).toJson().toStdString();
    const qint64 retiring = threadLifeMs(program.process().processId(), "vd-queue-retire", 60000);
    ASSERT_TRUE(vd::test::waitForCalmWindow(probe)) << probe.summary(replacing);
    std::printf("the last document with a device layer replaced: its render lanes retired over %lld ms; window: %s\n",
                retiring, probe.summary(replacing).c_str());
    // Generous: the bound must hold on a loaded machine; lanes stopped on the UI thread held it for
    // the whole supersampled frame.
    EXPECT_LT(probe.worstSinceMs(replacing), 1000) << probe.summary(replacing);
}

// Twenty projects opened in turn, each with backdrop pictures (its icon's and its Showcase's) and a
// watermark logo of its own and one of the three skies: each rendered once, and resident memory
// after the twentieth close to where it was after the first. Kept, their pictures and logos would
// take hundreds of megabytes.
TEST_F(ProjectReplaceRoad, TwentyProjectsOpenedInTurnLeaveMemoryWhereTheFirstLeftIt) {
    constexpr int kProjects = 20;
    const QString folder = program.home() + QStringLiteral("/projects");
    ASSERT_TRUE(QDir().mkpath(folder));
    // 2400 × 1600 pictures (15 MB each decoded), kept small on disk as JPEG; logos of noise, 4 MB
    // each even as PNG.
    vd::test::runPython(R"(
import os, sys
from PIL import Image
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    tint = (40 + 10 * i, 200 - 8 * i, 90 + 7 * i)
    Image.new("RGB", (2400, 1600), tint).save("%s/backdrop_%d.jpg" % (folder, i), quality=80)
    Image.new("RGB", (2400, 1600), tint[::-1]).save("%s/icon_backdrop_%d.jpg" % (folder, i), quality=80)
    Image.frombytes("RGBA", (1024, 1024), os.urandom(1024 * 1024 * 4)).save("%s/logo_%d.png" % (folder, i))
)",
                        {}, {folder, QString::number(kProjects)});
    QJsonObject timeline = call(QStringLiteral("get_showcase"))
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
    ASSERT_FALSE(timeline.isEmpty());
    const QStringList skies{QStringLiteral("env_daylight"), QStringLiteral("env_sunset"), QStringLiteral("env_studio")};
    QStringList projects;
    for (int i = 0; i < kProjects; ++i) {
        QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
        settings[QStringLiteral("backdropImage")] = QStringLiteral("%1/backdrop_%2.jpg").arg(folder).arg(i);
        settings[QStringLiteral("environment")] = skies[i % skies.size()];
        timeline[QStringLiteral("settings")] = settings;
        ASSERT_FALSE(call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}})
                         .value(QStringLiteral("isError"))
                         .toBool());
        const QString saved = QStringLiteral("%1/saved_%2.vireldeck").arg(folder).arg(i);
        ASSERT_FALSE(call(QStringLiteral("save_project"), {{QStringLiteral("path"), saved}})
                         .value(QStringLiteral("isError"))
                         .toBool());
        const QString logo = QStringLiteral("logo_%1").arg(i);
        projects.push_back(QStringLiteral("%1/project_%2.vireldeck").arg(folder).arg(i));
        const QJsonObject iconBackdrop{
            {QStringLiteral("kind"), QStringLiteral("image")},
            {QStringLiteral("imagePath"), QStringLiteral("%1/icon_backdrop_%2.jpg").arg(folder).arg(i)}};
        redesign(saved, projects.back(),
                 {{QStringLiteral("watermark"),
                   QJsonObject{{QStringLiteral("enabled"), true}, {QStringLiteral("logoAssetId"), logo}}},
                  {QStringLiteral("appIcon"), QJsonObject{{QStringLiteral("backdrop"), iconBackdrop}}},
                  {QStringLiteral("assets"), QJsonObject{{QStringLiteral("assets/watermark_%1.png").arg(logo),
                                                          QStringLiteral("%1/%2.png").arg(folder, logo)}}}});
    }

    long afterFirst = 0;
    long afterLast = 0;
    for (int i = 0; i < kProjects; ++i) {
        SCOPED_TRACE("project " + std::to_string(i));
        const QJsonObject opened = call(QStringLiteral("open_project"), {{QStringLiteral("path"), projects[i]}});
        ASSERT_FALSE(opened.value(QStringLiteral("isError")).toBool()) << QJsonDocument(opened).toJson().toStdString();
        const QJsonObject rendered = call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("timeMs"), 0}});
        ASSERT_FALSE(rendered.value(QStringLiteral("isError")).toBool())
            << QJsonDocument(rendered).toJson().toStdString();
        if (i == 0) afterFirst = program.settledResidentKb();
    }
    afterLast = program.settledResidentKb();
    std::printf("resident memory after the first of %d projects %ld MB, after the last %ld MB\n", kProjects,
                afterFirst / 1024, afterLast / 1024);
    EXPECT_LT(afterLast - afterFirst, 150 * 1024);
}

}  // namespace
