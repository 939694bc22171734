// Heavy designs opened through open_project in a fresh real program while the window probe pings
// it: a 12 MP photo under large smart filters, effects on text, a graded 12 MP photo under
// adjustment layers and a feathered mask, generators with a warp, a QR code and a chart, a device
// layer, all of them together, a path of the most anchors a file may hold and 5 million characters
// of text. Each opens and draws its icon; the window's worst answer while it opens and from the
// answer until its picture settles is printed per design (the freeze goals are measured, not
// asserted: timing on a shared machine is no test).
#include "e2e/window_probe/calm_window.h"
#include "support/python_runner.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace std::chrono_literals;
using vd::test::VireldeckProgram;
using vd::test::waitForCalm;
using vd::test::WindowProbe;

constexpr int kCallCapMs = 180000;
// A picture has settled once the icon is drawn and the window has answered every ping within
// kQuietMs for kQuietFor; a design still busy after kSettleCap is reported as it stands.
constexpr double kQuietMs = 60;
constexpr auto kQuietFor = 8s;
constexpr int kSettleCapMs = 150000;
// Generous: the window must come back at all; the goal (100 ms) is what the figures show.
constexpr double kThawedMs = 60000;

// Writes the named designs' project files into `folder` from the program's own empty project `base`.
constexpr const char* kDesignsScript = R"PY(
import functools, io, json, random, sys, zipfile
from PIL import Image, ImageDraw, ImageFilter
base, folder, glb, generators, *wanted = sys.argv[1:]
I = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]

@functools.cache
def photo():
    # 12 MP of detail: a gradient, discs and grain, so blurs and grades have work everywhere.
    w, h = 4000, 3000
    image = Image.linear_gradient("L").resize((w, h)).convert("RGB")
    draw = ImageDraw.Draw(image)
    rng = random.Random(5)
    for _ in range(400):
        x, y, r = rng.randrange(w), rng.randrange(h), rng.randrange(20, 240)
        draw.ellipse([x - r, y - r, x + r, y + r], fill=(rng.randrange(256), rng.randrange(256), rng.randrange(256)))
    grain = Image.effect_noise((w, h), 48).convert("RGB")
    image = Image.blend(image, grain, 0.25)
    out = io.BytesIO()
    image.save(out, "JPEG", quality=88)
    return out.getvalue()

def png(image):
    out = io.BytesIO()
    image.save(out, "PNG")
    return out.getvalue()

def layer(id, bounds, type_, **fields):
    made = {"id": id, "name": id, "transform": I, "bounds": bounds, "type": type_}
    made.update(fields)
    return made

def image(id, bounds, ref, **fields):
    return layer(id, bounds, "image", assetRef=ref, sourceWidth=4000, sourceHeight=3000, fileName=id + ".jpg", **fields)

def filtered():
    content = image("photo", [0, 0, 4000, 3000], "assets/photo.jpg")
    filters = [{"id": "f1", "kind": "filter", "specId": "gaussian_blur", "values": {"radius": 60}},
               {"id": "f2", "kind": "filter", "specId": "smart_blur", "values": {"radius": 5, "threshold": 25}},
               {"id": "f3", "kind": "filter", "specId": "median", "values": {"radius": 4}}]
    return [layer("smart", [0, 0, 1024, 1024], "smartObject", sourceId="photo-source", contentW=4000, contentH=3000,
                  contentVersion=0, fit="cover", content=[content], smartFilters=filters)]

def text(id, top, words, size, colour, **fields):
    return layer(id, [48, top, 928, size * 1.4], "text", content=words, fontSize=size, fontWeight=800,
                 fillStyle={"type": "solid", "color": colour}, **fields)

def effects():
    styled = [{"type": "drop_shadow", "id": "shadow", "blur": 28, "offsetDy": 14},
              {"type": "outer_glow", "id": "glow"},
              {"type": "stroke", "id": "stroke", "width": 8},
              {"type": "bevel_emboss", "id": "bevel", "size": 22}]
    return [text("title", 140, "Vireldeck", 190, 0xFF2F6BFF, effects=styled),
            text("tagline", 460, "Paint off the thread", 96, 0xFFFF7A1A, effects=styled),
            text("footer", 700, "Every frame on time", 88, 0xFF20B070, effects=styled[2:])]

def graded():
    adjustments = {"exposure": 0.6, "contrast": 25, "saturation": 20, "highlights": -30, "shadows": 40,
                   "vignette": 30, "grainIntensity": 20}
    mask = {"assetRef": "masks/graded.png", "width": 512, "height": 512, "anchorRect": [0, 0, 1024, 1024],
            "feather": 80}
    return [image("graded", [0, 0, 1024, 1024], "assets/photo.jpg", adjustments=adjustments, mask=mask),
            layer("curves", [0, 0, 1024, 1024], "adjustment", kind="curves",
                  adjustments={"contrast": 30, "temperature": 15}),
            layer("vibrance", [0, 0, 1024, 1024], "adjustment", kind="vibrance", adjustments={"saturation": 25})]

def generated():
    picked = {g["recipe"]["token"]: g for g in json.load(open(generators))}
    clouds = dict(picked["clouds"], id="clouds", bounds=[0, 0, 1024, 1024])
    qr = dict(picked["qr"], id="qr", bounds=[600, 600, 360, 360])
    chart = dict(picked["chart"], id="chart", bounds=[60, 660, 480, 320])
    warped = text("warped", 200, "Warped words", 150, 0xFFFFFFFF, warp=["arc", 50, 0, 0, False])
    return [clouds, warped, qr, chart]

def device():
    return [layer("phone", [212, 64, 600, 896], "device3d", assetRef="assets/phone.glb", fileName="phone.glb",
                  yaw=0.45, pitch=0.12, roll=0.0, fov=35.0, zoom=1.0, groundShadow=True, floorReflection=True,
                  catalogId="phone_island")]

def long_path():
    rng = random.Random(3)
    # As many anchors as the reader takes, scribbled across the canvas.
    anchors = [{"x": rng.randrange(1024), "y": rng.randrange(1024)} for _ in range(100000)]
    return [layer("scribble", [0, 0, 1024, 1024], "path", path={"anchors": anchors, "closed": True},
                  fillStyle={"type": "solid", "color": 0xFF304070})]

def long_text():
    words = ("lorem ipsum dolor sit amet " * 185186)[:5000000]
    return [layer("essay", [0, 0, 1024, 1024], "text", content=words, fontSize=12, hasFixedWidth=True,
                  fillStyle={"type": "solid", "color": 0xFF202020})]

with zipfile.ZipFile(base) as outer:
    inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
    manifest = json.loads(inner.read("manifest.json"))
    outer_entries = [(info, outer.read(info)) for info in outer.infolist()]
mask = Image.new("L", (512, 512), 0)
ImageDraw.Draw(mask).ellipse([40, 40, 472, 472], fill=255)
designs = {"filtered_photo": filtered, "text_effects": effects, "graded_photo": graded,
           "generators_warp": generated, "device": device, "long_path": long_path, "long_text": long_text}
designs["everything"] = lambda: [l for name in ["graded_photo", "filtered_photo", "generators_warp", "device",
                                                "text_effects"] for l in designs[name]()]
for name in wanted:
    layers = designs[name]()
    page = manifest["pages"][0] if "pages" in manifest else manifest
    page["layers"] = layers
    page["canvasWidth"] = page["canvasHeight"] = 1024.0
    page["isBackgroundTransparent"] = False
    page["backgroundFill"] = {"type": "solid", "color": 0xFF1C2433}
    written = json.dumps(manifest, separators=(",", ":"))
    rebuilt = io.BytesIO()
    with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
        for info in inner.infolist():
            z.writestr(info.filename, written if info.filename == "manifest.json" else inner.read(info))
        for ref, data in [("assets/photo.jpg", photo), ("masks/graded.png", lambda: png(mask)),
                          ("assets/phone.glb", lambda: open(glb, "rb").read())]:
            if ref in written:
                z.writestr(ref, data())
    with zipfile.ZipFile(folder + "/" + name + ".vireldeck", "w", zipfile.ZIP_STORED) as z:
        for info, data in outer_entries:
            z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else data)
    print(name)
)PY";

bool isError(const QJsonObject& answer) {
    return answer.isEmpty() || answer.value(QStringLiteral("isError")).toBool();
}

QString text(const QJsonObject& answer) {
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)).left(600);
}

// True once the window has seeded the design's starter Showcase: it does so when the icon is drawn.
bool iconDrawn(VireldeckProgram& program) {
    const QJsonObject answer = program.callTool(QStringLiteral("get_showcase"), {}, kCallCapMs);
    const QJsonObject content = answer.value(QStringLiteral("structuredContent")).toObject();
    return !content.value(QStringLiteral("timeline")).toObject().isEmpty();
}

struct Opened {
    // The refusal, when the program did not open the design.
    std::string answer;
    bool drawn = false;
    bool settled = false;
    double openSeconds = 0;
    double settleSeconds = 0;
    double worstWhileOpeningMs = 0;
    double worstAfterAnswerMs = 0;
    std::string slowest;
};

// Opens the design, then waits for its icon and a quiet window: the figures of that stretch.
Opened openAndSettle(VireldeckProgram& program, const WindowProbe& probe, const QString& path) {
    Opened opened;
    const WindowProbe::Mark beforeOpen = probe.mark();
    const QJsonObject answer = program.callTool(QStringLiteral("open_project"), {{QStringLiteral("path"), path}},
                                                kCallCapMs, &opened.openSeconds);
    opened.answer = isError(answer) ? text(answer).toStdString() : std::string();
    if (!opened.answer.empty()) return opened;
    const WindowProbe::Mark answered = probe.mark();
    opened.worstWhileOpeningMs = probe.worstSinceMs(beforeOpen);
    const QDeadlineTimer cap(kSettleCapMs);
    while (!cap.hasExpired() && !(opened.drawn = iconDrawn(program))) QTest::qWait(200);
    const auto quiet = [&] {
        const WindowProbe::Mark now = probe.mark();
        return now - answered > kQuietFor && probe.worstSinceMs(now - kQuietFor) < kQuietMs;
    };
    opened.settled = opened.drawn && QTest::qWaitFor(quiet, int(cap.remainingTime()));
    opened.settleSeconds = std::chrono::duration<double>(probe.mark() - answered).count();
    opened.worstAfterAnswerMs = probe.worstSinceMs(answered);
    opened.slowest = probe.summary(answered);
    return opened;
}

// The program's own empty project, saved once for the suite by a program that then quits (it
// would otherwise draw beside the one measured); each design's file is written from it when a
// test first needs it.
class HeavyDesigns : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() {
        if (VireldeckProgram::cannotStart()) return;
        maker = new VireldeckProgram(vd::test::buildPath(VD_VIRELDECK_BINARY));
        maker->start();
        if (!maker->waitForEndpoint(vd::test::kProgramStartCapMs)) return;
        const QJsonObject saved =
            maker->callTool(QStringLiteral("save_project"), {{QStringLiteral("path"), basePath()}}, kCallCapMs);
        static_cast<void>(maker->quit(kCallCapMs));
        if (isError(saved)) QFile::remove(basePath());
    }
    static void TearDownTestSuite() {
        delete maker;
        maker = nullptr;
    }
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
        ASSERT_TRUE(maker && QFile::exists(basePath())) << "the program saved no empty project";
        if (!QFile::exists(designPath()))
            vd::test::runPython(kDesignsScript, {},
                                {basePath(), maker->home(), vd::test::buildPath(VD_TEST_DEVICE_GLB),
                                 vd::test::sourcePath(VD_GENERATOR_LAYERS), QString::fromUtf8(GetParam())});
        ASSERT_TRUE(QFile::exists(designPath())) << "the design was not written";
    }

    static QString basePath() { return maker->home() + QStringLiteral("/base.vireldeck"); }

    static QString designPath() {
        return maker->home() + QLatin1Char('/') + QString::fromUtf8(GetParam()) + QStringLiteral(".vireldeck");
    }

    static inline VireldeckProgram* maker = nullptr;
};

TEST_P(HeavyDesigns, OpensAndDrawsWhileTheWindowKeepsAnswering) {
    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(vd::test::kProgramStartCapMs)) << program.log().toStdString();
    WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    ASSERT_TRUE(waitForCalm(probe)) << probe.summary();
    const QString path =
        program.home() + QLatin1Char('/') + QString::fromUtf8(GetParam()) + QStringLiteral(".vireldeck");
    ASSERT_TRUE(QFile::copy(designPath(), path));

    const Opened opened = openAndSettle(program, probe, path);
    ASSERT_TRUE(opened.answer.empty()) << opened.answer;
    std::printf(
        "window %-16s open_project %.2f s, worst while opening %.0f ms; after the answer: worst %.0f ms "
        "until %s after %.1f s (goal 100 ms, ratio %.2f) | %s\n",
        GetParam(), opened.openSeconds, opened.worstWhileOpeningMs, opened.worstAfterAnswerMs,
        opened.settled ? "settled" : "still busy", opened.settleSeconds, opened.worstAfterAnswerMs / 100,
        opened.slowest.c_str());
    std::fflush(stdout);
    EXPECT_TRUE(opened.drawn) << "no icon was drawn";
    EXPECT_LT(probe.worstMs(), kThawedMs) << probe.summary();
    probe.stop();
    EXPECT_TRUE(program.quit(kCallCapMs));
}

INSTANTIATE_TEST_SUITE_P(Designs, HeavyDesigns,
                         ::testing::Values("filtered_photo", "text_effects", "graded_photo", "generators_warp",
                                           "device", "everything", "long_path", "long_text"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
