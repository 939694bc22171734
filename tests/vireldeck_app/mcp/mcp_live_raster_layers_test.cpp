// Layers painted from a raster, a backdrop or a ramp, through the MCP client: a gradient fill, a
// noise generator, a two-cell collage and a half-opaque spotlight in the AppIcon each show on
// the Showcase's device screen, and the generator fixtures render with every kind baked.
#include "mcp_live_tools_fixture.h"
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"

#include "layers/generator/generator_layer.h"
#include "engine/flatten/document_flatten.h"
#include "support/settle_task.h"
#include "layers/generator/generator_raster_cache.h"
#include "state/sessions/document_session_manager.h"
#include "support/python_runner.h"
#include "support/test_paths.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <set>

namespace vd::test {
namespace {

// Writes <folder>/<name>.vireldeck from the plain project with the page's layers replaced by the
// JSON list `layers`, and the collage slot pictures and a white icon beside it.
constexpr const char* kBuildProject = R"(
import io, json, sys, zipfile
from PIL import Image, ImageDraw
plain, out, layers = sys.argv[1:]
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = json.loads(layers)
page["isBackgroundTransparent"] = False
page["backgroundFill"] = {"type": "solid", "color": 0xFF3C4250}
def picture(colour, accent):
    image = Image.new("RGB", (300, 400), colour)
    draw = ImageDraw.Draw(image)
    for i in range(4):
        draw.ellipse([30 + i * 20, 40 + i * 80, 150 + i * 20, 120 + i * 80], fill=accent)
    data = io.BytesIO()
    image.save(data, "PNG")
    return data.getvalue()
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    z.writestr("assets/col_slot_0", picture((220, 40, 60), (255, 220, 0)))
    z.writestr("assets/col_slot_1", picture((30, 90, 220), (0, 230, 160)))
with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)";

const Json kIdentity = Json::array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

Json layerOf(const std::string& id, const std::string& type, Json bounds, Json fields) {
    Json layer{{"id", id}, {"name", id}, {"transform", kIdentity}, {"bounds", std::move(bounds)}, {"type", type}};
    layer.update(fields);
    return layer;
}

// The four layers bottom to top, each keyed by its id.
std::vector<Json> rasterLayers() {
    const Json ramp{{"colorStops", Json::array({Json{{"color", 0xFFFF8A00u}, {"position", 0}},
                                                Json{{"color", 0xFF6A1B9Au}, {"position", 1}}})}};
    return {
        layerOf("fill", "gradientFill", Json::array({0, 0, 1024, 1024}),
                Json{{"ramp", ramp}, {"shape", "linear"}, {"originX", 0.0}, {"originY", 0.0}, {"angleDeg", 45}}),
        layerOf("noise", "generator", Json::array({96, 96, 384, 384}),
                Json{{"recipe", Json{{"family", "pixel"}, {"token", "noise"}, {"seed", 7},
                                     {"params", Json{{"monochrome", false}, {"amount", 1.0}}}}},
                     {"cornerTopLeft", 48}, {"cornerTopRight", 48}, {"cornerBottomLeft", 48}, {"cornerBottomRight", 48}}),
        layerOf("col", "collage", Json::array({544, 96, 384, 384}),
                Json{{"layout", "horizontal"}, {"spacing", 16}, {"outerMargin", 16}, {"cornerRadius", 24},
                     {"background", Json{{"type", "solid"}, {"color", 0xFFFFFFFFu}}},
                     {"slots", Json::array({Json{{"assetRef", "assets/col_slot_0"}, {"w", 300}, {"h", 400}},
                                            Json{{"assetRef", "assets/col_slot_1"}, {"w", 300}, {"h", 400}}})}}),
        layerOf("spot", "spotlight", Json::array({160, 600, 704, 320}),
                Json{{"opacity", 0.5}, {"shapeType", "ellipse"}, {"darkness", 0.9}, {"feather", 32},
                     {"overlayColor", 0xFF000000u}}),
    };
}

// Distinct colours among a sparse grid of the raster's pixels: one for a blank raster.
int distinctColours(const QImage& raster) {
    std::set<QRgb> seen;
    const int step = std::max(1, std::min(raster.width(), raster.height()) / 16);
    for (int y = 0; y < raster.height(); y += step)
        for (int x = 0; x < raster.width(); x += step) seen.insert(raster.pixel(x, y));
    return int(seen.size());
}

class McpLiveRasterLayers : public McpLiveTools {
  protected:
    // A project whose page holds `layers`, next to the plain project it starts from.
    std::string projectWith(const std::string& name, const Json& layers) {
        const std::string plain = root.string() + "/plain.vireldeck";
        if (!QFile::exists(QString::fromStdString(plain)))
            EXPECT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
        const std::string out = root.string() + "/" + name + ".vireldeck";
        test::runPython(kBuildProject, {},
                        {QString::fromStdString(plain), QString::fromStdString(out),
                         QString::fromStdString(layers.dump())});
        return out;
    }
    // Saved after the render: opening marks older projects as changed, and the next open waits
    // for unsaved work.
    static Json openAndRender(const std::string& path) {
        return Json::array({call("open_project", Json{{"path", path}}), call("render_appicon_showcase", Json{{"timeMs", 0}}),
                            call("save_project", Json::object())});
    }
    std::vector<LayerPtr> openLayers() {
        return container->notifier(documentSessionManagerProvider).captureActive().document.layers;
    }
    // Every generator layer of the open page shows a baked raster with something drawn in it.
    void expectEveryGeneratorBaked(size_t count) {
        size_t generators = 0;
        for (const LayerPtr& layer : openLayers()) {
            const auto* generator = dynamic_cast<const GeneratorLayer*>(layer.get());
            if (!generator) continue;
            ++generators;
            const GeneratorRasterCache::ImagePtr raster = GeneratorRasterCache::instance().imageFor(
                generator->id(), generator->recipe(), generator->rasterSize());
            ASSERT_NE(raster, nullptr) << generator->name();
            EXPECT_EQ(GeneratorRasterCache::instance().displayedKeyFor(generator->id()),
                      GeneratorRasterCache::keyFor(generator->recipe(), generator->rasterSize()))
                << generator->name();
            EXPECT_GT(distinctColours(*raster), 1) << generator->name() << " shows nothing";
        }
        EXPECT_EQ(generators, count);
    }
    const QString node = clientNode();
};

// The full design renders the same twice; leaving out any one of its layers changes the device
// screen visibly, so each of them shows. The design flattened in this process is kept to be
// looked at in full size, the Showcase draws the icon small.
TEST_F(McpLiveRasterLayers, GradientFillNoiseCollageAndSpotlightEachShowOnTheShowcase) {
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::vector<Json> layers = rasterLayers();
    Json calls = Json::array();
    for (size_t left = 0; left < layers.size(); ++left) {
        Json without = Json::array();
        for (size_t i = 0; i < layers.size(); ++i)
            if (i != left) without.push_back(layers[i]);
        for (Json& step : openAndRender(projectWith("without_" + layers[left]["id"].get<std::string>(), without)))
            calls.push_back(std::move(step));
    }
    for (Json& step : openAndRender(projectWith("raster_layers", Json(layers)))) calls.push_back(std::move(step));
    calls.push_back(call("render_appicon_showcase", Json{{"timeMs", 0}}));
    const std::vector<QImage> frames = renderedThroughClient(node, calls);
    ASSERT_EQ(frames.size(), layers.size() + 2);
    const QImage& full = frames[layers.size()];
    keepForLook(full, "raster_layers_showcase");
    EXPECT_EQ(full, frames[layers.size() + 1]) << "a second render equals the first";
    for (size_t left = 0; left < layers.size(); ++left) {
        const std::string id = layers[left]["id"].get<std::string>();
        keepForLook(frames[left], QString::fromStdString("raster_layers_without_" + id));
        const int64_t changed = test::pixelsApart(full, frames[left], 24);
        std::printf("without %s: %lld pixels differ\n", id.c_str(), static_cast<long long>(changed));
        EXPECT_GT(changed, 1000) << id << " shows on the device screen";
    }
    EditorDocumentState document = container->notifier(documentSessionManagerProvider).captureActive().document;
    ASSERT_EQ(document.layers.size(), layers.size());
    keepForLook(test::settle(flattenLayers(std::move(document))), "raster_layers_icon");
}

// The generator fixtures, every pixel kind, code, chart and corner art, spread over the icon:
// each layer's raster is baked with something in it when the Showcase renders.
TEST_F(McpLiveRasterLayers, EveryGeneratorFixtureKindBakesAndRenders) {
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    struct Fixture {
        const char* path;
        const char* name;
        size_t count;
    };
    for (const Fixture& fixture : {Fixture{VD_GENERATOR_LAYERS, "generator_fixture", 18},
                                   Fixture{VD_CORNER_ART_LAYERS, "corner_art_fixture", 12}}) {
        QFile file(sourcePath(fixture.path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Json layers = Json::parse(file.readAll().toStdString());
        // The fixtures lay their tiles from the origin; spread them over the 1024-unit icon.
        double right = 0, bottom = 0;
        for (const Json& layer : layers) {
            right = std::max(right, layer["bounds"][0].get<double>() + layer["bounds"][2].get<double>());
            bottom = std::max(bottom, layer["bounds"][1].get<double>() + layer["bounds"][3].get<double>());
        }
        const double scale = std::min(1.5, 992 / std::max(right, bottom));
        const double dx = (1024 - scale * right) / 2, dy = (1024 - scale * bottom) / 2;
        for (Json& layer : layers) {
            Json& b = layer["bounds"];
            b = Json::array({dx + scale * b[0].get<double>(), dy + scale * b[1].get<double>(), scale * b[2].get<double>(),
                             scale * b[3].get<double>()});
        }
        const std::vector<QImage> frames =
            renderedThroughClient(node, openAndRender(projectWith(fixture.name, layers)));
        ASSERT_EQ(frames.size(), 1u);
        keepForLook(frames[0], QString::fromUtf8(fixture.name));
        expectEveryGeneratorBaked(fixture.count);
        EditorDocumentState document = container->notifier(documentSessionManagerProvider).captureActive().document;
        keepForLook(test::settle(flattenLayers(std::move(document))), QString::fromUtf8(fixture.name) + "_icon");
    }
}

}  // namespace
}  // namespace vd::test
