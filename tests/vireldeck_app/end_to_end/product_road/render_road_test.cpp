// Renders as an agent asks for them, on the real program with its Showcase screen up: a render at
// once after open_project shows the opened design, the same picture as one taken once the program
// has long settled; the window goes on answering while stills and a video are made; and a design
// whose canvas can never be drawn is refused at open with the reason.
#include "layers/smart_object/smart_object_layer.h"
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"
#include "support/python_runner.h"
#include "support/window_probe.h"
#include "vireldeck_app/end_to_end/product_road/design_road_support.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

constexpr int kCallCapMs = 600000;
constexpr int kCalmCapMs = 120000;
// Generous: a software GL on a machine busy with other suites. What the window should manage is
// measured and printed; this only catches a render that holds the window for the whole capture.
constexpr double kWorstFreezeMs = 1500;

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// A photograph's worth of detail: 4000 × 3000 pixels of coloured noise under soft shapes.
QImage photo(quint32 seed) {
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) row[x] = 0xFF000000u | (random.generate() & 0x3F3F3Fu);
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(static_cast<int>(random.bounded(360)), 200, 230, 200));
        painter.drawEllipse(QPointF(random.bounded(4000), random.bounded(3000)), 300 + i * 40, 300 + i * 40);
    }
    return picture;
}

QImage stripes() {
    QImage picture(256, 256, QImage::Format_ARGB32);
    QPainter painter(&picture);
    for (int x = 0; x < 256; x += 16) painter.fillRect(x, 0, 8, 256, x % 32 ? QColor(20, 120, 220) : Qt::white);
    painter.fillRect(8, 0, 8, 256, QColor(240, 90, 40));
    return picture;
}

EditorDocumentState pictureDesign(const std::string& name, const QImage& picture, QSizeF canvas) {
    EditorDocumentState design;
    design.name = name;
    design.canvasSize = canvas;
    design.layers = {pictureLayer("picture", picture, QRectF(QPointF(0, 0), canvas))};
    return design;
}

EditorDocumentState smartStripes() {
    SmartObjectFields fields;
    fields.source.size = QSizeF(256, 256);
    fields.source.content = {pictureLayer("content", stripes(), QRectF(0, 0, 256, 256))};
    fields.sourceId = "stripes-source";
    LayerCommon common;
    common.id = "stripes";
    common.name = "stripes";
    common.bounds = QRectF(0, 0, 1024, 1024);
    EditorDocumentState design;
    design.name = "Stripes";
    design.canvasSize = QSizeF(1024, 1024);
    design.layers = {std::make_shared<SmartObjectLayer>(common, std::move(fields))};
    return design;
}

// A disc under a wide glow: its blur is a long pass of the design's flatten, so the icon lands
// well after the design opened.
EditorDocumentState glowingDisc() {
    QImage disc(600, 600, QImage::Format_ARGB32);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 90, 200));
        painter.drawEllipse(QRectF(40, 40, 520, 520));
    }
    EditorDocumentState design = pictureDesign("Glow", disc, QSizeF(1024, 1024));
    OuterGlowEffect glow;
    glow.id = "glow";
    glow.fillStyle = SolidFill{0xFFFF8A1Fu};
    glow.blur = 250;
    glow.spread = 0.2;
    LayerCommon common = design.layers.front()->common();
    common.bounds = QRectF(212, 212, 600, 600);
    common.effects = {glow};
    design.layers = {design.layers.front()->copyWithCommon(common)};
    return design;
}

// The project file at `path` with its page's layers replaced by the JSON list in `layersFile`.
QString withLayers(const QString& path, const QString& layersFile, const QString& out) {
    runPython(R"(
import io, json, sys, zipfile
source, layers, out = sys.argv[1:]
outer = zipfile.ZipFile(source)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = json.load(open(layers))
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)",
              {}, {path, layersFile, out});
    return out;
}

class RenderRoad : public ProductRoad {
  protected:
    // The project files the renders open: designs built here and the smart-filter fixture.
    std::vector<std::pair<QString, QString>> designs() {
        std::vector<std::pair<QString, QString>> files;
        files.emplace_back(QStringLiteral("photo"), savedDesign(program.home(), QStringLiteral("photo"),
                                                                pictureDesign("Photo", photo(7), QSizeF(1024, 1024))));
        files.emplace_back(QStringLiteral("second photo"),
                           savedDesign(program.home(), QStringLiteral("second photo"),
                                       pictureDesign("Second photo", photo(11), QSizeF(1024, 1024))));
        files.emplace_back(QStringLiteral("glow"), savedDesign(program.home(), QStringLiteral("glow"), glowingDisc()));
        // Eighteen generator layers, baked on workers after the open.
        files.emplace_back(QStringLiteral("generators"),
                           withLayers(files.front().second, sourcePath(VD_GENERATOR_LAYERS),
                                      program.home() + QStringLiteral("/generators.vireldeck")));
        files.emplace_back(QStringLiteral("stripes"),
                           savedDesign(program.home(), QStringLiteral("stripes"), smartStripes()));
        const QString filters = program.home() + QStringLiteral("/filters.vireldeck");
        QFile::copy(sourcePath(VD_SMART_FILTER_DESIGN), filters);
        files.emplace_back(QStringLiteral("smart filters"), filters);
        return files;
    }

    QJsonObject tool(const QString& name, const QJsonObject& arguments = {}) {
        return program.callTool(name, arguments, kCallCapMs);
    }

    // Opens the project file, saving the one open before: opening refuses an unsaved project.
    QJsonObject open(const QString& path) {
        if (std::exchange(_opened, true)) tool(QStringLiteral("save_project"));
        return tool(QStringLiteral("open_project"), {{QStringLiteral("path"), path}});
    }

    // Opens the project file, waits for the window to seed its starter Showcase and saves it with
    // it, as a project an agent made before: a render after its next open goes straight to the scene.
    void saveWithItsShowcase(const QString& path) {
        ASSERT_FALSE(open(path).value(QStringLiteral("isError")).toBool()) << path.toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return tool(QStringLiteral("get_showcase"))
                    .value(QStringLiteral("structuredContent"))
                    .toObject()
                    .value(QStringLiteral("timeline"))
                    .isObject();
            },
            kCalmCapMs))
            << "the window seeded no Showcase for " << path.toStdString();
        ASSERT_FALSE(tool(QStringLiteral("save_project")).value(QStringLiteral("isError")).toBool());
    }

    QImage still() {
        const QJsonObject rendered =
            tool(QStringLiteral("render_appicon_showcase"),
                 {{QStringLiteral("format"), QStringLiteral("png")}, {QStringLiteral("timeMs"), 0}});
        return frameOf(rendered);
    }

    // Waits until the window has answered promptly for a second.
    bool calm(const WindowProbe& probe) {
        return QTest::qWaitFor(
            [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < 250; }, kCalmCapMs);
    }

    static std::string textOf(const QJsonObject& result) {
        return QJsonDocument(result).toJson(QJsonDocument::Compact).toStdString();
    }

  private:
    bool _opened = false;
};

// Each design, saved with its Showcase, opened after another in one program: a render at once after
// the open shows the design as a render taken once the program has long settled shows it, never a
// black screen or the design opened before. VD_OPEN_RENDER_RUNS repeats the road.
TEST_F(RenderRoad, ARenderAtOnceAfterAnOpenShowsTheOpenedDesign) {
    const int runs = fromEnvironment("VD_OPEN_RENDER_RUNS", 1);
    const std::vector<std::pair<QString, QString>> files = designs();
    for (const auto& [name, path] : files) ASSERT_NO_FATAL_FAILURE(saveWithItsShowcase(path)) << name.toStdString();
    for (int run = 0; run < runs; ++run) {
        for (const auto& [name, path] : files) {
            const QJsonObject opened = open(path);
            ASSERT_FALSE(opened.value(QStringLiteral("isError")).toBool()) << name.toStdString() << textOf(opened);
            const QImage atOnce = still();
            QElapsedTimer settling;
            settling.start();
            ASSERT_TRUE(program.waitUntilSettled(kCalmCapMs)) << name.toStdString() << " never settled";
            const qint64 settleMs = settling.elapsed();
            const QImage settled = still();
            ASSERT_FALSE(atOnce.isNull()) << name.toStdString();
            ASSERT_EQ(atOnce.size(), settled.size()) << name.toStdString();
            const std::string kept = "open_render_" + name.toStdString() + "_" + std::to_string(run);
            keepForLook(atOnce, QString::fromStdString(kept));
            keepForLook(settled, QString::fromStdString(kept + "_settled"));
            const int64_t apart = pixelsApart(atOnce, settled, 6);
            std::printf(
                "run %d, %s: the render at once after the open is %lld pixels beyond 6 levels from one once "
                "settled, %lld ms later\n",
                run + 1, name.toLocal8Bit().constData(), static_cast<long long>(apart), static_cast<long long>(settleMs));
            EXPECT_LE(apart, 100) << name.toStdString() << " in run " << run + 1;
            expectLivelyCentre(atOnce, 200, "the device screen at once after the open");
        }
    }
}

// The window's longest wait for an answer while a design's 1080p still is rendered (each design
// opened and settled first, the starter among them) and while a second of 1080p video is.
TEST_F(RenderRoad, TheWindowAnswersWhileStillsAndAVideoAreRendered) {
    WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    std::vector<std::pair<QString, QString>> files = designs();
    files.emplace(files.begin(), QStringLiteral("starter"), QString());
    for (const auto& [name, path] : files) {
        if (!path.isEmpty()) {
            ASSERT_FALSE(open(path).value(QStringLiteral("isError")).toBool()) << name.toStdString();
        }
        ASSERT_FALSE(still().isNull()) << name.toStdString();
        ASSERT_TRUE(calm(probe)) << probe.summary();
        const WindowProbe::Mark from = probe.mark();
        ASSERT_FALSE(still().isNull()) << name.toStdString();
        std::printf("%s, a 1080p still: the window's worst wait %.0f ms (%s)\n", name.toLocal8Bit().constData(),
                    probe.worstSinceMs(from), probe.summary(from).c_str());
        EXPECT_LT(probe.worstSinceMs(from), kWorstFreezeMs) << name.toStdString() << " " << probe.summary(from);
    }

    QJsonObject timeline = tool(QStringLiteral("get_showcase"))
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("duration")] = 1000;
    timeline[QStringLiteral("settings")] = settings;
    ASSERT_FALSE(tool(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}})
                     .value(QStringLiteral("isError"))
                     .toBool());
    ASSERT_TRUE(calm(probe)) << probe.summary();
    const WindowProbe::Mark from = probe.mark();
    const QJsonObject video =
        tool(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("mp4")}});
    const QString written =
        video.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("path")).toString();
    ASSERT_TRUE(QFile::exists(written)) << textOf(video);
    std::printf("a second of 1080p video: the window's worst wait %.0f ms (%s)\n", probe.worstSinceMs(from),
                probe.summary(from).c_str());
    EXPECT_LT(probe.worstSinceMs(from), kWorstFreezeMs) << probe.summary(from);
}

TEST_F(RenderRoad, ACanvasThatCanNeverBeDrawnIsRefusedAtOpenWithTheReason) {
    struct Case {
        const char* name;
        QSizeF canvas;
        const char* reason;
    };
    const Case cases[] = {
        {"negative", QSizeF(-1024, 1024), "the canvas must have a positive size, not -1024 x 1024"},
        {"sliver", QSizeF(1, 250), "a canvas of 1 x 250 is too large to draw"},
    };
    const QString good =
        savedDesign(program.home(), QStringLiteral("good"), pictureDesign("Good", stripes(), QSizeF(256, 256)));
    ASSERT_FALSE(open(good).value(QStringLiteral("isError")).toBool());
    ASSERT_FALSE(still().isNull());
    for (const Case& c : cases) {
        // A hand-edited or damaged file's canvas.
        EditorDocumentState design = pictureDesign(c.name, stripes(), QSizeF(256, 256));
        design.canvasSize = c.canvas;
        const QJsonObject opened = open(savedDesign(program.home(), QString::fromLatin1(c.name), design));
        EXPECT_TRUE(opened.value(QStringLiteral("isError")).toBool()) << c.name << textOf(opened);
        EXPECT_NE(textOf(opened).find(c.reason), std::string::npos) << c.name << textOf(opened);
    }
    // The program goes on with the design it had.
    EXPECT_FALSE(still().isNull());
}

}  // namespace
}  // namespace vd::test
