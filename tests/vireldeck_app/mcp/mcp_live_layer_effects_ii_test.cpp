// Effects whose inputs are computed in the background (a bevel's distance field, a dashed stroke's
// traced edge) and a water reflection reach the Showcase complete in a render made the moment the
// project opens: the flatten warms and settles them.
#include "mcp_live_tools_fixture.h"

#include "layers/effects/contour/contour_preset.h"
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"

namespace vd {
namespace {

using test::McpLiveTools;

// The script parses this string and stores it as a layer's whole effects list, so a single effect
// is still written as an array of one.
QString effectsJson(const std::vector<LayerEffect>& effects) {
    Json list = Json::array();
    for (const LayerEffect& effect : effects) list.push_back(effect.toJson());
    return QString::fromStdString(list.dump());
}

// The design without any layer's effects.
EditorDocumentState withoutEffects(EditorDocumentState document) {
    // The document was passed by value and each slot receives a newly made layer, so the caller's
    // document keeps its effects and can be rendered beside this one.
    for (LayerPtr& layer : document.layers) {
        LayerCommon common = layer->common();
        common.effects.clear();
        layer = layer->copyWithCommon(std::move(common));
    }
    return document;
}

// The design is rendered twice right after opening, then the same document is flattened directly,
// with and without its effects. The flat pictures are probed for the look of each effect and
// afterwards serve as icons for two reference frames, against which the first render is measured.
TEST_F(McpLiveTools, DeferredEffectInputsSettleInARenderMadeAtOpen) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    // With the global light off, the bevel is lit by its own angle, whatever the document's light
    // is. Full highlight and shadow opacity make the two bands differ clearly from the body.
    BevelEmbossEffect bevel;
    bevel.id = "bevel";
    bevel.size = 48;
    bevel.useGlobalLight = false;
    bevel.highlightOpacity = 1;
    bevel.shadowOpacity = 1;
    bevel.glossContour = contourPresetById("half_round")->contour;
    // The stroke lies outside the star, so its orange falls on empty canvas and not on the green
    // fill.
    StrokeEffect dashed;
    dashed.id = "dashed";
    dashed.fillStyle = SolidFill{0xFFFF8000u};
    dashed.width = 12;
    dashed.position = StrokePosition::outside;
    dashed.dashStyle = StrokeDashStyle::dashed;
    // The reflected picture's box ends at y 760 (560 + 200), and the reflection is looked for
    // below that line.
    ReflectionEffect water;
    water.id = "water";
    water.opacity = 0.8;
    water.length = 1;
    water.style = ReflectionStyle::water;
    water.ripple = 8;
    water.wavelength = 30;
    water.blur = 2;
    const QString design = QString::fromStdString(base + "/deferred.vireldeck");
    // The bevel, dash and water strings go to one layer each, in the order of the arguments. The
    // picture is 42 by 20 and is drawn at 420 by 200, so one of its pixels covers 10 on the page:
    // its yellow rows 16 to 19 fill y 720 to 760.
    test::runPython(R"(
import io, json, sys, zipfile
from PIL import Image
plain, design, bevel, dashed, water = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
def solid(argb): return {"type": "solid", "color": argb}
def shape(name, box, colour, effects, kind="rectangle"):
    return {"id": name, "name": name, "transform": identity, "bounds": list(box), "type": "shape",
            "shapeType": kind, "fillStyle": solid(colour), "effects": json.loads(effects)}
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = [shape("bevelled", (100, 100, 380, 380), 0xFF2878C8, bevel),
                  shape("star", (560, 80, 360, 360), 0xFF30B060, dashed, kind="star"),
                  {"id": "reflected", "name": "reflected", "transform": identity, "bounds": [300, 560, 420, 200],
                   "type": "image", "assetRef": "assets/picture.png", "sourceWidth": 42, "sourceHeight": 20,
                   "fileName": "picture.png", "effects": json.loads(water)}]
page["isBackgroundTransparent"] = False
page["backgroundFill"] = solid(0xFFFFFFFF)
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    # A picture: red above a yellow band at its bottom.
    picture = Image.new("RGB", (42, 20), (200, 60, 90))
    picture.paste((250, 200, 60), (0, 16, 42, 20))
    png = io.BytesIO()
    picture.save(png, "PNG")
    z.writestr("assets/picture.png", png.getvalue())
with zipfile.ZipFile(design, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)",
                    {}, {QString::fromStdString(plain), design, effectsJson({bevel}), effectsJson({dashed}),
                     effectsJson({water})});

    // Rendered the moment the project opens, then once more when everything has long landed.
    const std::vector<QImage> atOpen =
        renderedThroughClient(node, Json::array({call("open_project", Json{{"path", design.toStdString()}}),
                                                 call("set_showcase_timeline", stillTimeline()),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}}),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_EQ(atOpen.size(), 2u);

    // The client's open_project call changed the document of this very process, so the container
    // now holds the design as the app loaded it.
    const EditorDocumentState document = container->read(editorDocumentProvider);
    ASSERT_EQ(document.layers.size(), 3u);
    // As the Showcase's own icon is: transparent around the shapes.
    const QImage flatIcon = QCoro::waitFor(AppIconExportService().renderComposite(document, 1024, AppIconVariant::light));
    // The same renderer and size as above, so a difference between the two icons comes from the
    // effects alone.
    const QImage bareIcon =
        QCoro::waitFor(AppIconExportService().renderComposite(withoutEffects(document), 1024, AppIconVariant::light));
    const QString flatPath = QString::fromStdString(base + "/flat.png");
    const QString barePath = QString::fromStdString(base + "/bare.png");
    // The files are needed again further down, where the timeline takes them by path.
    ASSERT_TRUE(flatIcon.save(flatPath));
    ASSERT_TRUE(bareIcon.save(barePath));
    // Colour probes read the copies on white, as a half transparent pixel has no settled colour of
    // its own. Alpha probes have to read the icons themselves.
    const QImage flat = test::onWhite(flatIcon), bare = test::onWhite(bareIcon);
    // The light comes from the upper left (120 degrees): the left band is lit, the right one shaded,
    // the plateau keeps the body's colour.
    const QRgb body = bare.pixel(290, 290);
    // The bevel's size is 48 and the box runs from x 100 to 480, so x 115 and x 465 both lie 15
    // pixels inside an edge, within the band. The body is (40, 120, 200): red has the most room to
    // rise in the light, here to above 80.
    EXPECT_GT(qRed(flat.pixel(115, 290)), qRed(body) + 40) << "the lit left band";
    // Blue starts at 200 and has the most room to fall, here to below 160.
    EXPECT_LT(qBlue(flat.pixel(465, 290)), qBlue(body) - 40) << "the shaded right band";
    // The centre is 190 pixels from every edge, far beyond the bevel's 48.
    EXPECT_NEAR(qBlue(flat.pixel(290, 290)), qBlue(body), 3) << "the plateau";
    // Orange dashes around the star, and gaps between them.
    int orange = 0;
    // The star's box (560 to 920 by 80 to 440) widened by 20 on each side, which leaves room for
    // the 12 pixel stroke.
    for (int y = 60; y < 460; ++y)
        for (int x = 540; x < 940; ++x) {
            const QRgb p = flat.pixel(x, y);
            // The stroke's colour is (255, 128, 0). The star's fill (48, 176, 96) fails on red,
            // and the white ground fails on blue.
            orange += qRed(p) > 200 && qGreen(p) > 90 && qGreen(p) < 170 && qBlue(p) < 60;
        }
    EXPECT_GT(orange, 1500) << "the dashed stroke";
    EXPECT_LT(orange, 30000);
    // The water below the picture: its yellow bottom band first, then its red, fading.
    EXPECT_EQ(qAlpha(bareIcon.pixel(510, 800)), 0);
    // Ten pixels below the picture's edge, at a point of the column where the icon without effects
    // is transparent.
    EXPECT_GT(qAlpha(flatIcon.pixel(510, 770)), 100) << "the reflection under the waterline";
    EXPECT_GT(qGreen(flat.pixel(510, 770)), qBlue(flat.pixel(510, 770)) + 60) << "the mirrored yellow band";
    // The mirrored yellow takes up y 760 to 800, so y 850 lies in the red part, whose source
    // colour is (200, 60, 90).
    EXPECT_GT(qRed(flat.pixel(510, 850)), qGreen(flat.pixel(510, 850)) + 20) << "the mirrored red";
    // Both points belong to the reflection, 20 and 190 pixels below the edge.
    EXPECT_LT(qAlpha(flatIcon.pixel(510, 950)), qAlpha(flatIcon.pixel(510, 780))) << "it fades";

    // The flattened icons go through the Showcase as well, so that its lighting and scaling affect
    // both sides of the comparison alike.
    const std::vector<QImage> references =
        renderedThroughClient(node, Json::array({call("set_showcase_timeline", stillTimeline(flatPath)),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}}),
                                                 call("set_showcase_timeline", stillTimeline(barePath)),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_EQ(references.size(), 2u);
    // Two equal renders alone would not prove that the effects arrived, as both could lack them.
    // The flattened reference settles that, and the icon without effects shows that the comparison
    // can see them at all.
    const std::int64_t againFar = test::pixelsApart(atOpen[0], atOpen[1], 6);
    const std::int64_t flatFar = test::pixelsApart(atOpen[0], references[0], 6);
    const std::int64_t bareFar = test::pixelsApart(atOpen[0], references[1], 6);
    std::printf("at open against a later render: %lld; against the flattened design: %lld; without effects: %lld\n",
                static_cast<long long>(againFar), static_cast<long long>(flatFar), static_cast<long long>(bareFar));
    EXPECT_LE(againFar, 100) << "the render at open equals a later one";
    EXPECT_LE(flatFar, 100) << "the render at open shows the settled design";
    EXPECT_GT(bareFar, 1000) << "the effects are visible in the Showcase";
    test::keepForLook(atOpen[0], "deferred_at_open");
    test::keepForLook(references[1], "deferred_without_effects");
    test::keepForLook(flat, "deferred_flat");
}

}  // namespace
}  // namespace vd
