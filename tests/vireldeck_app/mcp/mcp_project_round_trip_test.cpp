// A project an older build saved, opened and saved again through the real MCP client over the
// bridge: every text wrap survives in its stored form, a wrap on a kind that takes none goes,
// and the older liquify field comes back as the mesh it stands for. jq, unzip and Python read the
// saved file; reopening it gives the same layers.
#include "support/mcp_client_node.h"
#include "support/no_file_dialogs.h"
#include "app_mcp_server.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "layers/generator/generator_bakers.h"
#include "layers/generator/generator_layer.h"
#include "layers/image/image_layer.h"
#include "mcp_test_support.h"
#include "services/mcp/endpoint/mcp_endpoint_file.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"
#include "services/mcp/protocol/mcp_dispatcher.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/protocol/mcp_resource_registry.h"
#include "services/mcp/server/mcp_server.h"
#include "services/storage/storage_test_support.h"
#include "state/sessions/document_session_manager.h"
#include "support/python_runner.h"
#include "support/settle_task.h"
#include "support/test_paths.h"
#include "vireldeck_app/app/engine_installs.h"
#include "vireldeck_app/app/mcp_project_tools.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

namespace fs = std::filesystem;

using test::NoDialogs;

// The layers as an older build stored them: a wrap on each of the six kinds that take one and on
// a text layer, and a picture liquified with the older field of 2 x 2 samples.
constexpr const char* kOlderLayers = R"([
 {"id":"icon","name":"Icon","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,40,40],"type":"vector_icon",
  "svgPath":"M0 0L10 10Z","textWrap":{"mode":"boundingBox","edges":[1,2,3,4]}},
 {"id":"shape","name":"Shape","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[50,0,40,40],"type":"shape","shapeType":"ellipse",
  "textWrap":{"mode":"contour"}},
 {"id":"path","name":"Path","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,1,1],"type":"path",
  "path":{"anchors":[{"x":0,"y":60},{"x":30,"y":60},{"x":15,"y":90}],"closed":true},
  "textWrap":{"mode":"jumpObject","offset":6,"side":"largest"}},
 {"id":"smart","name":"Smart","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[100,0,40,40],
  "type":"smartObject","sourceId":"src","textWrap":{"mode":"boundingBox","offset":3,"side":"left"}},
 {"id":"group","name":"Group","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,0,0],"type":"group",
  "children":[],"textWrap":{"mode":"contour","offset":0,"side":"right"}},
 {"id":"img","name":"Portrait","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,100,100],"type":"image",
  "assetRef":"assets/img_p.png","sourceWidth":4,"sourceHeight":4,"fileName":"p.png",
  "textWrap":{"mode":"contour","offset":8.5},
  "liquify":{"assetRef":"liquify/img.field","gridW":2,"gridH":2,"anchorRect":[0,0,100,100]}},
 {"id":"text","name":"Caption","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,100,200,40],"type":"text",
  "content":"Caption","fontSize":14,"fillStyle":{"type":"solid","color":4278190080},"textWrap":{"mode":"contour"}}
])";

// What the save writes for each layer, in order; null where the kind takes no wrap.
constexpr const char* kSavedWraps = R"([
 {"mode":"boundingBox","offset":12.0,"edges":[1.0,2.0,3.0,4.0]},
 {"mode":"contour","offset":12.0},
 {"mode":"jumpObject","offset":6.0,"side":"largest"},
 {"mode":"boundingBox","offset":3.0,"side":"left"},
 {"mode":"contour","offset":0.0,"side":"right"},
 {"mode":"contour","offset":8.5},
 null
])";

QByteArray png() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs a shell pipeline and answers its standard output; fails the test on a non-zero exit.
std::string shell(const std::string& command) {
    QProcess process;
    process.start("bash", {"-c", QString::fromStdString(command)});
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitCode() == 0)
        << command << "\n" << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

class McpProjectRoundTrip : public test::AppDataFolders {
  protected:
    void SetUp() override {
        AppDataFolders::SetUp();
        std::vector<Override> overrides{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            newProjectDocumentOverride()};
        for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
        for (Override& tools : mcpProjectToolOverrides([this] { return project.get(); }))
            overrides.push_back(std::move(tools));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        installEngine(*container);
        project = std::make_unique<VireldeckProject>(*container, std::make_unique<NoDialogs>(), root / "media");
        QCoro::waitFor(project->newProject());
    }
    void TearDown() override {
        project.reset();
        container.reset();
        AppDataFolders::TearDown();
    }

    // A project file of this application whose editor project holds the older layers: a save of
    // the new project with its manifest's layers and entries replaced, as an older build wrote them.
    fs::path olderProject(const QString& layers = QString::fromUtf8(kOlderLayers)) {
        const fs::path base = root / "base.vireldeck";
        EXPECT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(base.string()), true)));
        const fs::path picture = root / "p.png";
        QFile file(QString::fromStdString(picture.string()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png());
        file.close();
        const fs::path older = root / "older.vireldeck";
        test::runPython(R"(
import io, json, struct, sys, zipfile
base, layers, picture, out = sys.argv[1:]
outer = zipfile.ZipFile(base)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
manifest["layers"] = json.loads(layers)
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    z.writestr("assets/img_p.png", open(picture, "rb").read())
    # (dx, dy) of cells (0,0), (1,0), (0,1), (1,1): their mean is (6, 1).
    z.writestr("liquify/img.field", struct.pack("<8f", 4, 0, 8, 2, 0, -4, 12, 6))
with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)",
                        {},
                        {QString::fromStdString(base.string()), layers,
                         QString::fromStdString(picture.string()), QString::fromStdString(older.string())});
        return older;
    }

    // Each layer with the first list's identifiers: every open gives layers fresh ones.
    static std::vector<LayerPtr> withIdsOf(const std::vector<LayerPtr>& layers, const std::vector<LayerPtr>& ids) {
        std::vector<LayerPtr> out;
        for (size_t i = 0; i < layers.size() && i < ids.size(); ++i) {
            LayerCommon common = layers[i]->common();
            common.id = ids[i]->id();
            out.push_back(layers[i]->copyWithCommon(common));
        }
        return out;
    }

    // Opens older and saves it as saved through the MCP SDK client over the bridge, against this
    // fixture's providers: the client's answer (no calls when the client failed).
    nlohmann::json openAndSaveThroughClient(const QString& node, const fs::path& older, const fs::path& saved) {
        const std::unique_ptr<McpServer> server = test::startAppMcpServer(*container);
        EXPECT_TRUE(McpEndpointFile::write(*server->token(), server->url(), root.string()));
        const Json calls = Json::array({Json{{"name", "open_project"}, {"arguments", {{"path", older.string()}}}},
                                        Json{{"name", "save_project"}, {"arguments", {{"path", saved.string()}}}}});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(root.string()));
        QProcess client;
        client.setProcessEnvironment(environment);
        const int code = test::runProcess(
            client, node,
            {test::sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs"), node, test::sourcePath(VD_MCP_BRIDGE_SCRIPT),
             "get_project", QString::fromStdString(calls.dump())},
            120000);
        EXPECT_EQ(code, 0) << client.readAllStandardError().toStdString();
        const auto answer = nlohmann::json::parse(client.readAllStandardOutput().toStdString(), nullptr, false);
        EXPECT_TRUE(answer.is_object()) << answer.dump();
        return answer.is_object() ? answer : nlohmann::json::object({{"calls", nlohmann::json::array()}});
    }

    std::vector<LayerPtr> openLayers() {
        return container->notifier(documentSessionManagerProvider).captureActive().document.layers;
    }

    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<VireldeckProject> project;
};

TEST_F(McpProjectRoundTrip, WrapsAndTheOlderLiquifySurviveOpenAndSave) {
    const QString node = vd::test::mcpClientNode(test::sourcePath(VD_MCP_CLIENT_DIR));
    if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;

    const fs::path older = olderProject();
    const fs::path saved = root / "saved.vireldeck";
    const nlohmann::json answer = openAndSaveThroughClient(node, older, saved);
    ASSERT_EQ(answer["calls"].size(), 2u) << answer.dump();
    EXPECT_EQ(answer["calls"][0]["structuredContent"]["path"], older.string()) << answer["calls"][0].dump();
    EXPECT_EQ(answer["calls"][1]["structuredContent"]["path"], saved.string()) << answer["calls"][1].dump();
    const std::vector<LayerPtr> opened = openLayers();
    ASSERT_EQ(opened.size(), 7u);

    // The saved manifest as jq reads it, and as its raw text stands.
    const std::string manifest = "unzip -p '" + saved.string() + "' project.tessaryn > '" + (root / "p.zip").string() +
                                 "' && unzip -p '" + (root / "p.zip").string() + "' manifest.json";
    const Json wraps = Json::parse(shell(manifest + " | jq -c '[.layers[] | .textWrap]'"));
    EXPECT_EQ(wraps, Json::parse(kSavedWraps)) << wraps.dump();
    const Json liquify = Json::parse(
        shell(manifest + " | jq -c '.layers[] | select(.type == \"image\") | {older: has(\"liquify\"), mesh: .liquifyMesh}'"));
    EXPECT_FALSE(liquify["older"].get<bool>());
    EXPECT_EQ(liquify["mesh"]["gridW"], 256);
    EXPECT_EQ(liquify["mesh"]["anchorRect"], Json::parse("[0, 0, 100, 100]"));
    // Without the writer's indentation, so the numbers are compared as the text holds them.
    const std::string raw = shell(manifest + " | tr -d ' \\n' | grep -o '\"textWrap\":{[^}]*}'");
    EXPECT_NE(raw.find(R"("textWrap":{"mode":"contour","offset":12.0})"), std::string::npos) << raw;
    EXPECT_NE(raw.find(R"("edges":[1.0,2.0,3.0,4.0])"), std::string::npos) << raw;
    std::printf("saved wraps (jq):\n%s\nraw:\n%s", wraps.dump().c_str(), raw.c_str());

    // The mesh's vertices as Python reads them from the archive.
    const std::string mesh = test::runPython(R"(
import json, struct, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
layer = [l for l in json.loads(z.read("manifest.json"))["layers"] if l["type"] == "image"][0]["liquifyMesh"]
w, h = layer["gridW"], layer["gridH"]
left, top, width, height = layer["anchorRect"]
moved = struct.unpack("<%df" % (w * h * 2), z.read(layer["assetRef"]))
def rest(k, j):
    return left + k * width / (w - 1), top + j * height / (h - 1)
outside_moved, inside = 0, 0
for j in range(h):
    for k in range(w):
        x, y = rest(k, j)
        dx, dy = moved[(j * w + k) * 2] - x, moved[(j * w + k) * 2 + 1] - y
        if 25 <= x <= 75 and 25 <= y <= 75:
            inside += 1
        elif abs(dx) > 1e-4 or abs(dy) > 1e-4:
            outside_moved += 1
# (50, 50) lies midway between four vertices; bilinear between them gives its displacement.
c = w // 2
around = [(moved[(j * w + k) * 2] - rest(k, j)[0], moved[(j * w + k) * 2 + 1] - rest(k, j)[1])
          for j in (c - 1, c) for k in (c - 1, c)]
print(json.dumps({"outsideMoved": outside_moved, "inside": inside,
                  "centre": [sum(d[0] for d in around) / 4, sum(d[1] for d in around) / 4]}))
)",
                                             {}, {QString::fromStdString((root / "p.zip").string())});
    const Json vertices = Json::parse(mesh);
    std::printf("mesh: %s\n", vertices.dump().c_str());
    EXPECT_EQ(vertices["outsideMoved"], 0);
    EXPECT_GT(vertices["inside"].get<int>(), 100 * 100);
    EXPECT_NEAR(vertices["centre"][0].get<double>(), 6.0, 1e-3);
    EXPECT_NEAR(vertices["centre"][1].get<double>(), 1.0, 1e-3);

    // Reopening the saved file gives the layers the first open gave.
    ASSERT_TRUE(QCoro::waitFor(project->openFile(QString::fromStdString(saved.string()), VireldeckOpenSource::open)));
    const std::vector<LayerPtr> reopened = withIdsOf(openLayers(), opened);
    ASSERT_EQ(reopened.size(), opened.size());
    for (size_t i = 0; i < opened.size(); ++i) EXPECT_TRUE(reopened[i]->equals(*opened[i])) << opened[i]->name();
    const auto* image = dynamic_cast<const ImageLayer*>(reopened[5].get());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->needsLiquifyMeshPath());
}

// One generator layer of each pixel kind, an art recipe, a QR code, an EAN-13 and a bar chart:
// open and save through the real client write every recipe back byte for byte, and every pixel,
// code and chart recipe bakes.
TEST_F(McpProjectRoundTrip, GeneratorRecipesSurviveOpenAndSaveByteForByte) {
    const QString node = vd::test::mcpClientNode(test::sourcePath(VD_MCP_CLIENT_DIR));
    if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;

    QFile fixture(test::sourcePath(VD_GENERATOR_LAYERS));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray layers = fixture.readAll();
    const fs::path older = olderProject(QString::fromUtf8(layers));
    const fs::path saved = root / "saved.vireldeck";
    const nlohmann::json answer = openAndSaveThroughClient(node, older, saved);
    ASSERT_EQ(answer["calls"].size(), 2u) << answer.dump();
    EXPECT_EQ(answer["calls"][1]["structuredContent"]["path"], saved.string()) << answer["calls"][1].dump();

    const std::string manifest = "unzip -p '" + saved.string() + "' project.tessaryn > '" + (root / "p.zip").string() +
                                 "' && unzip -p '" + (root / "p.zip").string() + "' manifest.json";
    const std::string written = shell(manifest + " | jq -c '[.layers[] | .recipe]'");
    const std::string given =
        shell("jq -c '[.[] | .recipe]' '" + test::sourcePath(VD_GENERATOR_LAYERS).toStdString() + "'");
    EXPECT_EQ(written, given);
    // jq rewrites numbers (1.0 reads 1), so the raw text must hold each recipe as the fixture does.
    const std::string raw = shell(manifest + " | tr -d ' \\n'");
    for (const Json& layer : Json::parse(layers.toStdString())) {
        const std::string text = layer["recipe"].dump();
        EXPECT_NE(raw.find("\"recipe\":" + text), std::string::npos) << text;
    }

    int pixelLayers = 0;
    int vectorLayers = 0;
    for (const LayerPtr& layer : openLayers()) {
        const auto* generator = dynamic_cast<const GeneratorLayer*>(layer.get());
        ASSERT_NE(generator, nullptr) << layer->name();
        const GeneratorFamily family = generator->recipe().family();
        if (family == GeneratorFamily::code || family == GeneratorFamily::chart) {
            // Codes and charts bake at the layer's size, with something drawn.
            ++vectorLayers;
            const RasterSize size{int(generator->bounds().width()), int(generator->bounds().height())};
            const QImage image = test::settle(GeneratorBakers::bake(generator->recipe(), size));
            EXPECT_EQ(image.size(), QSize(size.width, size.height)) << layer->name();
            int inked = 0;
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4) inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            EXPECT_GT(inked, 0) << layer->name();
        }
        if (family != GeneratorFamily::pixel) continue;
        ++pixelLayers;
        const QImage image = test::settle(GeneratorBakers::bake(generator->recipe(), generator->rasterSize()));
        EXPECT_EQ(image.size(), QSize(128, 128)) << layer->name();
    }
    EXPECT_EQ(pixelLayers, 14);
    EXPECT_EQ(vectorLayers, 3);
}

// One generator layer of each corner art, in its anchors, seeds and styles: open and save through
// the real client write every recipe back byte for byte, and every art bakes to visible pixels.
TEST_F(McpProjectRoundTrip, CornerArtRecipesSurviveOpenAndSaveByteForByte) {
    const QString node = vd::test::mcpClientNode(test::sourcePath(VD_MCP_CLIENT_DIR));
    if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;

    QFile fixture(test::sourcePath(VD_CORNER_ART_LAYERS));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray layers = fixture.readAll();
    const fs::path saved = root / "saved.vireldeck";
    const nlohmann::json answer = openAndSaveThroughClient(node, olderProject(QString::fromUtf8(layers)), saved);
    ASSERT_EQ(answer["calls"].size(), 2u) << answer.dump();

    const std::string manifest = "unzip -p '" + saved.string() + "' project.tessaryn > '" + (root / "p.zip").string() +
                                 "' && unzip -p '" + (root / "p.zip").string() + "' manifest.json";
    EXPECT_EQ(shell(manifest + " | jq -c '[.layers[] | .recipe]'"),
              shell("jq -c '[.[] | .recipe]' '" + test::sourcePath(VD_CORNER_ART_LAYERS).toStdString() + "'"));
    const std::string raw = shell(manifest + " | tr -d ' \\n'");
    for (const Json& layer : Json::parse(layers.toStdString()))
        EXPECT_NE(raw.find("\"recipe\":" + layer["recipe"].dump()), std::string::npos) << layer["recipe"].dump();

    int artLayers = 0;
    for (const LayerPtr& layer : openLayers()) {
        const auto* generator = dynamic_cast<const GeneratorLayer*>(layer.get());
        ASSERT_NE(generator, nullptr) << layer->name();
        ASSERT_EQ(generator->recipe().family(), GeneratorFamily::art) << layer->name();
        ++artLayers;
        const QImage image = test::settle(GeneratorBakers::bake(generator->recipe(), generator->rasterSize()));
        ASSERT_EQ(image.size(), QSize(128, 128)) << layer->name();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) painted += image.pixelColor(x, y).alpha() > 0;
        EXPECT_GT(painted, 20) << layer->name();
    }
    EXPECT_EQ(artLayers, 12);
}

}  // namespace
}  // namespace vd
