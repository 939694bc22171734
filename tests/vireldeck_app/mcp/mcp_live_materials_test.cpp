// Materials and magnifiers reach the Showcase: a project whose icon holds a glass tile over a
// picture, a metal tile and two magnifiers (plain and glass) over a gradient, opened and rendered
// through the MCP client.
#include "mcp_live_tools_fixture.h"

#include "support/keep_for_look.h"
#include "support/pixels_apart.h"

namespace vd::live_materials {
namespace {

using test::McpLiveTools;

// The design without materials and without magnifiers.
EditorDocumentState plain(EditorDocumentState document) {
    // Magnifiers are left out whole, while other layers stay in their order and lose just their
    // material. Of the six layers in this test's design, four remain.
    std::vector<LayerPtr> kept;
    for (const LayerPtr& layer : document.layers) {
        if (layer->kindName() == "magnifier") continue;
        LayerCommon common = layer->common();
        common.material.reset();
        kept.push_back(layer->copyWithCommon(std::move(common)));
    }
    document.layers = std::move(kept);
    return document;
}

// The opened design is checked in two ways: pixel probes on the flattened icon tell whether each
// material and lens looks right, and whole frame comparisons tell whether the Showcase draws that
// same icon.
TEST_F(McpLiveTools, MaterialsAndMagnifiersPaintInTheShowcase) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string blank = base + "/blank.vireldeck";
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(blank), true)));
    const QString design = QString::fromStdString(base + "/materials.vireldeck");
    // The list order is the stacking order, so the glass tile follows the stripes and both lenses
    // follow the gradient they enlarge. Boxes are x, y, width and height. The stripes are drawn at
    // twice their size, which makes a stripe 80 pixels wide along a row. The gradient is doubled
    // too, so red climbs from 0 to 255 over 900 pixels.
    test::runPython(R"(
import io, json, sys, zipfile
from PIL import Image
blank, design = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
def solid(argb): return {"type": "solid", "color": argb}
def layer(name, box, kind, **fields):
    return dict({"id": name, "name": name, "transform": identity, "bounds": list(box), "type": kind}, **fields)
def tile(name, box, material):
    return layer(name, box, "shape", shapeType="rectangle", fillStyle=solid(0xFFFFFFFF), cornerTopLeft=48,
                 cornerTopRight=48, cornerBottomLeft=48, cornerBottomRight=48, material=material)
def picture(name, box, path, image):
    return layer(name, box, "image", assetRef=path, sourceWidth=image.width, sourceHeight=image.height,
                 fileName=path.split("/")[-1])
# Wide diagonal stripes under the glass; a smooth gradient under the magnifiers.
stripes = Image.new("RGB", (220, 220))
stripes.putdata([((200, 40, 60), (40, 90, 200), (250, 200, 40))[((x + y) // 40) % 3]
                 for y in range(220) for x in range(220)])
gradient = Image.new("RGB", (450, 200))
gradient.putdata([(int(x * 255 / 449), int(y * 255 / 199), 120) for y in range(200) for x in range(450)])
outer = zipfile.ZipFile(blank)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = [
    picture("stripes", (60, 60, 440, 440), "assets/stripes.png", stripes),
    tile("glass", (140, 140, 280, 280), {"type": "glass", "blurSigma": 4, "tintColor": 0xFFFFFFFF,
                                         "tintStrength": 0.12, "edgeHighlight": 0.6, "thicknessPx": 6,
                                         "refraction": 1.2}),
    tile("metal", (580, 80, 360, 360), {"type": "metal", "baseColor": 0xFF7090B0, "roughness": 0.25,
                                        "anisotropy": 0.6, "lightAngleDeg": 315}),
    picture("gradient", (60, 560, 900, 400), "assets/gradient.png", gradient),
    layer("lens", (140, 620, 280, 280), "magnifier", zoom=2, borderWidth=6),
    layer("glass lens", (600, 620, 280, 280), "magnifier", zoom=2, refraction=1.5, surfaceReach=0.45,
          borderWidth=6)]
page["isBackgroundTransparent"] = False
page["backgroundFill"] = solid(0xFFFFFFFF)
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    for path, image in (("assets/stripes.png", stripes), ("assets/gradient.png", gradient)):
        png = io.BytesIO()
        image.save(png, "PNG")
        z.writestr(path, png.getvalue())
with zipfile.ZipFile(design, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)",
                    {}, {QString::fromStdString(blank), design});

    // Two renders in a row, the first directly after opening, show whether anything still changes
    // once the design has been drawn.
    const std::vector<QImage> atOpen =
        renderedThroughClient(node, Json::array({call("open_project", Json{{"path", design.toStdString()}}),
                                                 call("set_showcase_timeline", stillTimeline()),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}}),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_EQ(atOpen.size(), 2u);

    const EditorDocumentState document = container->read(editorDocumentProvider);
    // The probes below rely on the whole design having loaded, so a lost layer ends the test here.
    ASSERT_EQ(document.layers.size(), 6u);
    const QImage flatIcon =
        QCoro::waitFor(AppIconExportService().renderComposite(document, 1024, AppIconVariant::light));
    // This icon is the yardstick for the probes: the tiles are plain white in it and the gradient
    // is not enlarged.
    const QImage bareIcon =
        QCoro::waitFor(AppIconExportService().renderComposite(plain(document), 1024, AppIconVariant::light));
    const QString flatPath = QString::fromStdString(base + "/flat.png");
    const QString barePath = QString::fromStdString(base + "/bare.png");
    // PNG keeps the pixels exact, so the reference frames start from the same icons as the probes.
    ASSERT_TRUE(flatIcon.save(flatPath));
    ASSERT_TRUE(bareIcon.save(barePath));
    const QImage flat = test::onWhite(flatIcon), bare = test::onWhite(bareIcon);
    // Kept before the probes, so the pictures are there to look at when one of them does not hold.
    test::keepForLook(flat, "materials_icon");
    test::keepForLook(bare, "materials_icon_plain");

    // Glass: the stripes below show through the white tile, softened; the rim is bright.
    EXPECT_EQ(bare.pixel(280, 280), qRgb(255, 255, 255));
    // The tile's centre lies over a yellow stripe, (250, 200, 40), whose blue is 215 short of
    // white. The light tint and the blur leave far more than 60 of that.
    EXPECT_GT(test::channelGap(flat.pixel(280, 280), qRgb(255, 255, 255)), 60) << "the backdrop shows through the glass";
    // The row from x 200 to 356 crosses all three colours. In the picture's own pixels it is y 110
    // and x 70 to 148, so x + y runs from 180 to 258; divided by 40 that gives 4, 5 and 6, hence
    // blue, yellow and red.
    int stripeColours = 0;
    for (const QRgb stripe : {qRgb(200, 40, 60), qRgb(40, 90, 200), qRgb(250, 200, 40)})
        for (int x = 200; x < 360; x += 4)
            if (test::channelGap(flat.pixel(x, 280), stripe) < 60) {
                // Leaving the inner loop at the first match counts a colour once, so a sum of 3
                // means that all three were found.
                ++stripeColours;
                break;
            }
    EXPECT_EQ(stripeColours, 3) << "each stripe is seen through the glass";
    // Metal: along its lower edge, below the bloom, the light (315 degrees) brightens it toward
    // the lower right; nothing outside the tile.
    EXPECT_GT(qGray(flat.pixel(880, 425)), qGray(flat.pixel(620, 425)) + 30) << "the lit end";
    // Both points share a column, so the difference comes from their height on the tile alone.
    EXPECT_GT(qGray(flat.pixel(700, 200)), qGray(flat.pixel(700, 425)) + 20) << "the bloom";
    // The tile begins at (580, 80). This point is 5 pixels outside it in both directions and has
    // to equal the plain icon exactly.
    EXPECT_EQ(flat.pixel(575, 75), bare.pixel(575, 75)) << "the metal keeps inside its body";
    // The plain lens: the gradient around its centre enlarged twice: half the slope.
    const double flatSlope = qRed(bare.pixel(340, 760)) - qRed(bare.pixel(220, 760));
    // The lens is centred on x 280 and the probes lie 60 to either side. At zoom 2 they show what
    // lies 30 to either side, x 250 and 310. Red rises by about 34 between the probes in the plain
    // icon and by about 17 in the lens, which gives 0.5. One step of red shifts that ratio by
    // about 0.03, so the tolerance allows for rounding.
    const double lensSlope = qRed(flat.pixel(340, 760)) - qRed(flat.pixel(220, 760));
    EXPECT_NEAR(lensSlope / flatSlope, 0.5, 0.08) << "zoom 2";
    EXPECT_LE(test::channelGap(flat.pixel(280, 760), bare.pixel(280, 760)), 6) << "the centre stays put";
    // The lens starts at x 140 and its border is 6 wide, so x 143 is the middle of the ring.
    EXPECT_LT(qGray(flat.pixel(143, 760)), 60) << "the ring";
    // The glass lens: also enlarged, bent near its rim.
    EXPECT_LE(test::channelGap(flat.pixel(740, 760), bare.pixel(740, 760)), 12) << "the glass lens's centre";
    // The probes stay within 30 pixels of the centre at x 740, far from the rim 140 away where the
    // glass bends the picture. Over this shorter span red rises by only about 17, so one step
    // weighs about 0.06 and the tolerance is wider than for the plain lens.
    const double glassSlope = qRed(flat.pixel(770, 760)) - qRed(flat.pixel(710, 760));
    const double glassFlatSlope = qRed(bare.pixel(770, 760)) - qRed(bare.pixel(710, 760));
    EXPECT_NEAR(glassSlope / glassFlatSlope, 0.5, 0.15) << "zoom 2 through the glass";

    // The project is still open, so it is enough to change the timeline's picture before each
    // render.
    const std::vector<QImage> references =
        renderedThroughClient(node, Json::array({call("set_showcase_timeline", stillTimeline(flatPath)),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}}),
                                                 call("set_showcase_timeline", stillTimeline(barePath)),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_EQ(references.size(), 2u);
    // The three counts belong together: the first shows a steady render, the second that it
    // matches the flattened icon, and the third that losing the materials and lenses would have
    // been noticed.
    const std::int64_t againFar = test::pixelsApart(atOpen[0], atOpen[1], 6);
    const std::int64_t flatFar = test::pixelsApart(atOpen[0], references[0], 6);
    const std::int64_t bareFar = test::pixelsApart(atOpen[0], references[1], 6);
    std::printf("at open against a second render: %lld; against the flattened design: %lld; plain: %lld\n",
                static_cast<long long>(againFar), static_cast<long long>(flatFar), static_cast<long long>(bareFar));
    EXPECT_LE(againFar, 100) << "a second render equals the first";
    EXPECT_LE(flatFar, 100) << "the Showcase shows the flattened design";
    EXPECT_GT(bareFar, 1000) << "materials and magnifiers are visible in the Showcase";
    test::keepForLook(atOpen[0], "materials_showcase");
    test::keepForLook(references[1], "materials_showcase_plain");
}

}  // namespace
}  // namespace vd::live_materials
