#include "services/project/service/tessaryn_project_service.h"

#include "layers/content_path/content_along_path_layer.h"
#include "layers/image/image_layer.h"
#include "engine/image/decode/picture_decode_scale.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/watermark/document_watermark_settings.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "engine/project_archive/archive_format_error.h"
#include "services/project/template_image_hook.h"
#include "support/python_runner.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <QProcess>

namespace vd {
namespace {

QByteArray png(int side, QColor colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

LayerPtr picture(const std::string& id, const std::string& file, const QByteArray& bytes) {
    LayerCommon common;
    common.id = id;
    common.name = "Picture " + id;
    common.bounds = QRectF(0, 0, 100, 100);
    ImageLayerFields fields;
    fields.sourceWidth = 8;
    fields.sourceHeight = 8;
    fields.fileName = file;
    return std::make_shared<ImageLayer>(common, bytes, fields);
}

EditorDocumentState document(QSizeF canvas = QSizeF(1080, 1920)) {
    EditorDocumentState doc;
    doc.name = "Launch";
    doc.canvasSize = canvas;
    const QByteArray red = png(8, Qt::red);
    doc.layers = {picture("a", "one.png", red), picture("b", "two.png", red)};
    doc.guides = {Guide{"g1", GuideAxis::vertical, 540}};
    return doc;
}

// The archive's entries as Python's zipfile sees them, and its manifest.
nlohmann::json inspect(const std::string& bytes) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("p.tessaryn").toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    const std::string out = test::runPython(R"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({"entries": [[i.filename, i.compress_type, (i.external_attr >> 16) & 0o777] for i in z.infolist()],
                  "manifest": json.loads(z.read("manifest.json")), "text": z.read("manifest.json").decode()}))
)",
                                            {}, {QString::fromStdString(path)});
    return nlohmann::json::parse(out);
}

std::string save(const EditorDocumentState& doc, ArchiveSaveOptions options = {}) {
    return QCoro::waitFor(TessarynProjectService().saveToBytes(doc, std::move(options)));
}

// Runs the load inside a task so that a refusal comes back as text.
std::string refusalOf(std::string bytes) {
    auto attempt = [](std::string archive) -> Task<std::string> {
        try {
            co_await TessarynProjectService().loadFromBytes(std::move(archive));
        } catch (const std::exception& error) {
            co_return error.what();
        }
        co_return "";
    };
    return QCoro::waitFor(attempt(std::move(bytes)));
}

std::string zipWithManifest(const nlohmann::json& manifest) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("m.tessaryn").toStdString();
    test::runPython(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("manifest.json", sys.stdin.read())
)",
                    manifest.dump(), {QString::fromStdString(path)});
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TessarynProjectService, SinglePageArchiveIsWrittenAsTheFormatSaysAndReadsBack) {
    ArchiveSaveOptions options;
    options.appIconMeta = nlohmann::ordered_json::parse(R"({"brief":{"name":"Launch"}})");
    options.aiResults = {{"ai_results.json", "{}"}, {"ai_results/x.png", png(4, Qt::blue).toStdString()}};
    options.designChat = R"({"messages":[]})";
    const std::string bytes = save(document(), options);
    const nlohmann::json seen = inspect(bytes);

    std::map<std::string, int> method;
    for (const auto& entry : seen["entries"]) {
        method[entry[0]] = entry[1];
        EXPECT_EQ(entry[2], 0644) << entry[0];
    }
    EXPECT_EQ(method.at("manifest.json"), 8);
    EXPECT_EQ(method.at("assets/a_one.png"), 0) << "pictures are stored";
    EXPECT_EQ(method.at("ai_results/x.png"), 0);
    EXPECT_FALSE(method.contains("assets/b_two.png")) << "identical pictures share one entry";
    const nlohmann::json& manifest = seen["manifest"];
    EXPECT_EQ(manifest["version"], 4);
    EXPECT_NE(seen["text"].get<std::string>().find("\"canvasWidth\": 1080.0"), std::string::npos);
    EXPECT_FALSE(manifest.contains("dpi"));
    EXPECT_EQ(manifest["layers"][1]["assetRef"], "assets/a_one.png");
    EXPECT_EQ(manifest["appIcon"]["brief"]["name"], "Launch");

    const ArchiveLoadResult loaded = QCoro::waitFor(TessarynProjectService().loadFromBytes(bytes));
    ASSERT_EQ(loaded.pages.size(), 1u);
    EXPECT_EQ(loaded.pages[0].name, "Page 1");
    EXPECT_EQ(loaded.document.name, "Launch");
    EXPECT_EQ(loaded.document.canvasSize, QSizeF(1080, 1920));
    EXPECT_EQ(loaded.document.guides, document().guides);
    ASSERT_EQ(loaded.document.layers.size(), 2u);
    EXPECT_NE(loaded.document.layers[0]->id(), "a") << "ids are minted afresh";
    const auto& second = static_cast<const ImageLayer&>(*loaded.document.layers[1]);
    EXPECT_EQ(second.sourceBytes(), png(8, Qt::red));
    EXPECT_EQ(loaded.appIcon, options.appIconMeta);
    EXPECT_EQ(loaded.designChat, options.designChat);
    EXPECT_EQ(loaded.aiResults.size(), 2u);
}

TEST(TessarynProjectService, APictureDecodedAtItsDrawnSizeIsSavedBackByteForByte) {
    QImage noise(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    QByteArray original;
    QBuffer buffer(&original);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    EditorDocumentState doc = document();
    LayerCommon common;
    common.id = "big";
    common.bounds = QRectF(0, 0, 100, 75);
    doc.layers = {std::make_shared<ImageLayer>(
        common, original, ImageLayerFields{.sourceWidth = 1600, .sourceHeight = 1200, .fileName = "big.png"})};
    const ArchiveLoadResult loaded = QCoro::waitFor(TessarynProjectService().loadFromBytes(save(doc)));
    const auto& layer = static_cast<const ImageLayer&>(*loaded.document.layers.at(0));
    const ImagePtr decoded = QCoro::waitFor(ImageLayerCache::instance().decodeAndCache(
        layer.id(), layer.sourceBytes(), layer.drawnScale(kMaxPictureRasterScale)));
    ASSERT_TRUE(decoded);
    EXPECT_LT(decoded->width(), noise.width() / 2) << "the 100-unit layer's picture decodes smaller";

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.tessaryn"));
    std::ofstream(path.toStdString(), std::ios::binary) << save(loaded.document);
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), path, QString::fromStdString("assets/" + layer.id() + "_big.png")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
    EXPECT_TRUE(unzip.readAllStandardOutput() == original) << "the saved entry is the file's own bytes";
    ImageLayerCache::instance().remove(layer.id());
}

TEST(TessarynProjectService, PagesChooseTheFormatVersionAndKeepTheirSettings) {
    ArchivePage first{"p1", "Cover", document()};
    ArchivePage second{"p2", "Detail", document()};
    second.lock = PageLock::content;
    second.hidden = true;
    second.holdMs = 1500;
    ArchiveSaveOptions options;
    options.pages = {first, second};
    options.appIconMeta = nlohmann::ordered_json::object();
    nlohmann::json manifest = inspect(save(first.document, options))["manifest"];
    EXPECT_EQ(manifest["version"], 5);
    EXPECT_FALSE(manifest["pages"][0].contains("canvasWidth"));
    EXPECT_FALSE(manifest.contains("appIcon")) << "the multi-page form carries no AppIcon section";

    options.pages[1].document.canvasSize = QSizeF(1920, 1080);
    const std::string bytes = save(first.document, options);
    manifest = inspect(bytes)["manifest"];
    EXPECT_EQ(manifest["version"], 6);
    EXPECT_EQ(manifest["pages"][1]["canvasWidth"], 1920.0);
    EXPECT_EQ(manifest["pages"][1]["lock"], "content");

    const ArchiveLoadResult loaded = QCoro::waitFor(TessarynProjectService().loadFromBytes(bytes));
    ASSERT_EQ(loaded.pages.size(), 2u);
    EXPECT_EQ(loaded.pages[1].name, "Detail");
    EXPECT_EQ(loaded.pages[1].lock, PageLock::content);
    EXPECT_TRUE(loaded.pages[1].hidden);
    EXPECT_EQ(loaded.pages[1].holdMs, 1500);
    EXPECT_EQ(loaded.pages[1].document.canvasSize, QSizeF(1920, 1080));
}

TEST(TessarynProjectService, TheWatermarkAndItsLogoTravelWithTheDocument) {
    WatermarkSettings watermark;
    watermark.enabled = true;
    watermark.text = "Draft";
    watermark.logoAssetId = "logo1";
    WatermarkLogoCache::instance().putBytes("logo1", png(6, Qt::green));
    EditorDocumentState doc = document();
    doc.watermark = std::make_shared<DocumentWatermarkSettings>(watermark);
    const std::string bytes = save(doc);
    const nlohmann::json seen = inspect(bytes);
    EXPECT_EQ(seen["manifest"]["watermark"]["text"], "Draft");
    bool logoStored = false;
    for (const auto& entry : seen["entries"]) logoStored |= entry[0] == "assets/watermark_logo1.png";
    EXPECT_TRUE(logoStored);

    WatermarkLogoCache::instance().clear();
    const ArchiveLoadResult loaded = QCoro::waitFor(TessarynProjectService().loadFromBytes(bytes));
    EXPECT_EQ(watermarkSettingsOf(loaded.document.watermark), watermark);
    EXPECT_EQ(WatermarkLogoCache::instance().storedBytes("logo1"), png(6, Qt::green));
    EXPECT_FALSE(inspect(save(document()))["manifest"].contains("watermark")) << "the default watermark is not kept";
}

// A large manifest takes seconds to build, so the pages are built on a worker; what the layers
// hand the process (here a content template picture) is the hook's to carry home.
TEST(TessarynProjectService, PagesAreBuiltOffTheLoadingThread) {
    LayerCommon common;
    common.id = "along";
    ContentAlongPathFields fields;
    fields.itemTemplate = picture("template", "t.png", png(8, Qt::green));
    fields.path = VectorPath{{PathAnchor{{0, 0}}, PathAnchor{{50, 0}}}, false};
    EditorDocumentState doc = document();
    doc.layers.push_back(std::make_shared<ContentAlongPathLayer>(common, fields));
    const std::string bytes = save(doc);

    std::vector<bool> offLoadingThread;
    const Subscription hook = installTemplateImageRead([&offLoadingThread](const ImageLayer&) {
        offLoadingThread.push_back(QThread::currentThread() != QCoreApplication::instance()->thread());
    });
    const ArchiveLoadResult loaded = QCoro::waitFor(TessarynProjectService().loadFromBytes(bytes));
    ASSERT_EQ(loaded.document.layers.size(), 3u);
    EXPECT_EQ(loaded.document.layers[2]->kindName(), ContentAlongPathLayer::kind);
    EXPECT_EQ(offLoadingThread, std::vector<bool>{true});
}

TEST(TessarynProjectService, StudioFrameCountFollowsAWholeNumberOfDeviceWidths) {
    ArchiveSaveOptions options;
    options.studioMeta = nlohmann::ordered_json::parse(R"({"deviceId":"iphone_6_9","frameCount":2})");
    EXPECT_EQ(inspect(save(document(QSizeF(3960, 2868)), options))["manifest"]["studio"]["frameCount"], 3);
    EXPECT_EQ(inspect(save(document(QSizeF(11 * 1320, 2868)), options))["manifest"]["studio"]["frameCount"], 2);
}

TEST(TessarynProjectService, LoadingRefusesMalformedPagesAndCleansOddValues) {
    const nlohmann::json fill = nlohmann::json::parse(R"({"type":"solid","color":4294967295})");
    const auto base = [&] {
        return nlohmann::json{{"version", 5}, {"name", "D"}, {"canvasWidth", 100}, {"canvasHeight", 50}};
    };
    const std::vector<std::pair<nlohmann::json, std::string>> refusals = {
        {{{"pages", nlohmann::json::object()}}, "Invalid .tessaryn file: \"pages\" is not an array"},
        {{{"pages", nlohmann::json::array()}}, "Invalid .tessaryn file: \"pages\" must not be empty"},
        {{{"pages", {7}}}, "Invalid .tessaryn file: page 0 is not an object"},
        {{{"pages", {{{"backgroundFill", fill}}}}}, "Invalid .tessaryn file: page 0 is missing \"layers\""},
        {{{"pages", {{{"layers", nlohmann::json::array()}}}}},
         "Invalid .tessaryn file: page 0 is missing \"backgroundFill\""},
        {{{"version", 7}}, "Unsupported .tessaryn format version: 7 (max supported: 6)"},
    };
    for (const auto& [extra, message] : refusals) {
        nlohmann::json manifest = base();
        manifest.update(extra);
        EXPECT_EQ(refusalOf(zipWithManifest(manifest)), message) << extra.dump();
    }
    EXPECT_EQ(refusalOf("not a zip"), "Invalid .tessaryn file: missing manifest.json");

    nlohmann::json manifest = base();
    manifest["dpi"] = 0;
    nlohmann::json pages = nlohmann::json::array();
    for (const nlohmann::json& hold :
         {nlohmann::json(100), nlohmann::json(30000), nlohmann::json(1234.6), nlohmann::json("x")})
        pages.push_back(
            {{"layers", nlohmann::json::array()}, {"backgroundFill", fill}, {"holdMs", hold}, {"canvasWidth", 0}});
    manifest["pages"] = pages;
    const ArchiveLoadResult loaded = QCoro::waitFor(TessarynProjectService().loadFromBytes(zipWithManifest(manifest)));
    std::vector<int> holds;
    for (const ArchivePage& page : loaded.pages) holds.push_back(page.holdMs);
    EXPECT_EQ(holds, (std::vector<int>{500, 20000, 1235, 3000}));
    EXPECT_EQ(loaded.pages[1].name, "Page 2");
    EXPECT_EQ(loaded.document.dpi, 96);
    EXPECT_TRUE(loaded.document.isBackgroundTransparent);
    EXPECT_EQ(loaded.document.canvasSize, QSizeF(100, 50)) << "a page size of 0 takes the top-level size";
}

TEST(TessarynProjectService, LoadingRefusesACanvasThatCanNeverBeDrawn) {
    const nlohmann::json fill = nlohmann::json::parse(R"({"type":"solid","color":4294967295})");
    const auto manifestOf = [&](double width, double height, nlohmann::json page) {
        page.update({{"layers", nlohmann::json::array()}, {"backgroundFill", fill}});
        return nlohmann::json{
            {"version", 5}, {"name", "D"}, {"canvasWidth", width}, {"canvasHeight", height}, {"pages", {page}}};
    };
    const std::string tooLarge =
        " is too large to draw (at most 65536 pixels a side and 268435456 in all, also when "
        "drawn 1024 pixels wide)";
    const std::vector<std::tuple<nlohmann::json, std::string>> cases = {
        {manifestOf(-1024, 1024, {}), "Invalid .tessaryn file: the canvas must have a positive size, not -1024 x 1024"},
        {manifestOf(512, 0, {}), "Invalid .tessaryn file: the canvas must have a positive size, not 512 x 0"},
        // Drawn 1024 pixels wide, the icon would be 256,000 pixels tall.
        {manifestOf(1, 250, {}), "Invalid .tessaryn file: a canvas of 1 x 250" + tooLarge},
        {manifestOf(70000, 10, {}), "Invalid .tessaryn file: a canvas of 70000 x 10" + tooLarge},
        {manifestOf(20000, 20000, {}), "Invalid .tessaryn file: a canvas of 20000 x 20000" + tooLarge},
        // A page's own size is checked as the document's is.
        {manifestOf(1024, 1024, {{"canvasWidth", 2}, {"canvasHeight", 1000}}),
         "Invalid .tessaryn file: a canvas of 2 x 1000" + tooLarge},
        {manifestOf(1024, 1024, {}), ""},
        {manifestOf(16384, 16384, {}), ""},
        {manifestOf(16, 1024, {}), ""},
    };
    for (const auto& [manifest, message] : cases)
        EXPECT_EQ(refusalOf(zipWithManifest(manifest)), message) << manifest.dump();
}

}  // namespace
}  // namespace vd
