/*
 * Builds a project archive by hand, opens it through the MCP client and judges the Showcase by
 * comparing whole frames. The running project is saved first, and a Python script copies that
 * archive, swapping the first page's layers and background and adding the phone model and its
 * screen picture. A single client session then opens the copy, renders it twice, replaces the
 * timeline with one made from a white picture and renders again. The order of the calls matters,
 * because the frames are told apart by their position alone.
 */
#include "mcp_live_tools_fixture.h"
#include "support/keep_for_look.h"

#include "support/python_runner.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace vd::test {
namespace {

// The AppIcon holds the generated phone as a device layer with a screen picture, under the built-in
// sky, with its floor reflection and contact shadow. Rendered the moment the project opens, the
// Showcase shows it: the frame differs widely from a blank icon's, and a second render equals the
// first.
TEST_F(McpLiveTools, ADeviceLayerReachesTheShowcaseRightAfterOpening) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    // The rewrite starts from a project the app itself has saved, so the entries that the script
    // does not touch stay as the app wrote them. The script could not read its input if this save
    // failed, hence the assertion.
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    const QString designed = QString::fromStdString(base + "/device.vireldeck");
    const QString white = QString::fromStdString(base + "/white.png");
    // The project is a zip within a zip: the page lives in manifest.json of the inner
    // project.tessaryn. Both levels are therefore rebuilt, the inner one in memory and the outer
    // one on disk. The four arguments must keep the order in which the script unpacks them from
    // sys.argv.
    test::runPython(R"(
import io, json, sys, zipfile
from PIL import Image, ImageDraw
plain, designed, glb, white = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
phone = {"id": "phone", "name": "phone", "transform": identity, "bounds": [112, 64, 800, 896],
         "type": "device3d", "assetRef": "assets/phone.glb", "fileName": "phone.glb",
         "yaw": 0.45, "pitch": 0.12, "roll": 0.0, "fov": 35.0, "zoom": 1.0,
         "screenAssetRef": "assets/phone_screen.png", "groundShadow": True, "floorReflection": True,
         "catalogId": "phone_island"}
screen = Image.new("RGB", (390, 844), (255, 140, 30))
draw = ImageDraw.Draw(screen)
for i in range(8):
    draw.rectangle([40, 140 + i * 80, 350, 190 + i * 80], fill=(30, 60 + i * 20, 200))
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = [phone]
page["isBackgroundTransparent"] = False
page["backgroundFill"] = {"type": "solid", "color": 0xFF2B3A55}
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    z.writestr("assets/phone.glb", open(glb, "rb").read())
    png = io.BytesIO()
    screen.save(png, "PNG")
    z.writestr("assets/phone_screen.png", png.getvalue())
with zipfile.ZipFile(designed, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
Image.new("RGB", (1024, 1024), (255, 255, 255)).save(white, "PNG")
)",
                    {}, {QString::fromStdString(plain), designed, buildPath(VD_TEST_DEVICE_GLB), white});

    // Five calls give three frames, since opening and setting the timeline return no picture. The
    // render directly after open_project has no step between that could give the phone time to
    // load.
    const std::vector<QImage> frames = renderedThroughClient(
        node, Json::array({call("open_project", Json{{"path", designed.toStdString()}}),
                           call("render_appicon_showcase", Json{{"timeMs", 0}}),
                           call("render_appicon_showcase", Json{{"timeMs", 0}}),
                           call("set_showcase_timeline", stillTimeline(white)),
                           call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    // The frames are indexed below, so a missing one has to end the test here.
    ASSERT_EQ(frames.size(), 3u);
    keepForLook(frames[0], "device_layer_showcase");
    keepForLook(frames[2], "device_layer_blank");
    EXPECT_EQ(frames[0], frames[1]) << "a second render equals the first";
    int64_t differing = 0;
    for (int y = 0; y < frames[0].height(); ++y)
        for (int x = 0; x < frames[0].width(); ++x) {
            const QRgb a = frames[0].pixel(x, y), b = frames[2].pixel(x, y);
            // A pixel counts as one when its largest channel difference is above 24: red 100
            // against 124 adds nothing, 100 against 125 adds 1. Small shading differences thus
            // stay out of the sum.
            differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))}) > 24;
        }
    EXPECT_GT(differing, 2000) << "the design's phone shows on the icon";
}

}  // namespace
}  // namespace vd::test
