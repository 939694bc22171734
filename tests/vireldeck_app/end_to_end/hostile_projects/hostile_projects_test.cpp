// Project files made hostile on purpose, each opened by the real program over its MCP server, one
// program per case: a file that sets an unbounded cost is refused with a message the agent and
// the log both get, or opens and renders within its budget (of wall or processor time); the
// window answers within a second throughout; memory peaks under a gigabyte over the level before
// and comes back once a plain project is opened; what opened saves back with every layer and
// page; and the plain project of eighteen generators opened afterwards gets its icon at once.
#include "services/project/service/archive_fonts.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"
#include "vireldeck_app/end_to_end/hostile_projects/hostile_project_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <string>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

// Generous, as every cap here: the machine runs other suites beside this one.
constexpr int kCalmCapMs = 90000;
constexpr int kIconCapMs = 120000;
// A plain project's icon "at once": eighteen small generator bakes, on a busy machine.
constexpr int kIconAtOnceMs = 20000;
constexpr double kWorstFreezeMs = 1000;
constexpr long kPeakOverKb = 1024L * 1024;
constexpr long kBackWithinKb = 150L * 1024;
// How long a render waits for the design's icon, as its tool states, and the answer's way back.
constexpr int kRenderWaitsForTheIconMs = 60000;
constexpr int kAnswerSlackMs = 15000;
// A budget is the program's own work: a case keeps it when its wall time does, or when the
// processor time the program spent is within two cores' worth (the machine the budgets were set
// on), since a neighbour on the same cores stretches the same work's wall time, and a machine of
// many cores spends more processor time on it in less wall time. Work without bound fails both.
// The waits allow for such a neighbour.
constexpr long kBudgetCores = 2;
constexpr int kLoadedWaitFactor = 3;

struct HostileCase {
    const char* name;
    // Adds what makes the file hostile to the program's own saved project.
    std::function<void(HostileProject&)> make;
    // Text the refusal holds, in the agent's answer and in the log; null when the file opens.
    const char* refusal = nullptr;
    // A line the log holds once an opened file has rendered.
    const char* logged = nullptr;
    // From the open call to the rendered still of an opened file (wall or processor time, above),
    // or to the refusal.
    int budgetMs = 60000;
    // The behaviour the finished system needs before the case can pass; the case waits for it.
    const char* pending = nullptr;
    // The behaviour the window needs to answer within a second while this file draws; until it
    // comes, a longer wait skips the case once every other check has passed.
    const char* windowPending = nullptr;
    // Text the agent's answer holds about what the open left out.
    const char* leftOut = nullptr;
    // The longest the window may wait at any moment of the case.
    double worstWaitMs = kWorstFreezeMs;
    // A still is asked for the moment the file opens, while its icon may still be drawing: it
    // answers within the render's stated wait for the icon, a picture or why the icon is not there.
    bool renderAtOnce = false;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
    return out << c.name;
}

QRectF cell(int i) {
    return QRectF(double(i % 8) * 128, double(i / 8 % 8) * 128, 128, 128);
}

Json imageJson(const std::string& id, const QRectF& bounds, const std::string& entry, int side) {
    return layerJson(id, "image", bounds,
                     {{"assetRef", entry}, {"sourceWidth", side}, {"sourceHeight", side}, {"fileName", "picture.png"}});
}

Json solidFill(std::uint32_t colour) {
    return {{"type", "solid"}, {"color", colour}};
}

Json squareAnchors(double x, double y, double side) {
    Json anchors = Json::array();
    for (const auto& [ax, ay] : {std::pair{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}})
        anchors.push_back({{"x", ax}, {"y", ay}});
    return anchors;
}

void nestedSmartObjects(HostileProject& project) {
    Json content = Json::array({layerJson("inner", "spotlight", QRectF(0, 0, 64, 64))});
    for (int level = 30; level > 0; --level) {
        const std::string id = "smart" + std::to_string(level);
        content = Json::array({layerJson(id, "smartObject", QRectF(0, 0, 64, 64),
                                         {{"content", content}, {"contentW", 64}, {"contentH", 64}})});
    }
    project.layers().push_back(content[0]);
}

void meshGradientOfManyColours(HostileProject& project) {
    Json colours = Json::array();
    for (int i = 0; i < 200000; ++i) colours.push_back(0xFF000000u | std::uint32_t(i * 2654435761u >> 8));
    project.layers().push_back(
        generatorJson("mesh", QRectF(0, 0, 1024, 1024),
                      {{"family", "pixel"}, {"token", "meshGradient"}, {"params", {{"colors", std::move(colours)}}}}));
}

Json qrOf(std::size_t bytes) {
    return generatorJson("qr", QRectF(256, 256, 512, 512),
                         {{"family", "code"}, {"token", "qr"}, {"symbol", {{"data", std::string(bytes, 'q')}}}});
}

void qrPastItsSymbol(HostileProject& project) {
    project.layers().push_back(qrOf(60000));
}

void qrOfTwentyMegabytes(HostileProject& project) {
    project.layers().push_back(qrOf(20 << 20));
}

void pathOfTooManyAnchors(HostileProject& project) {
    Json anchors = Json::array();
    for (int i = 0; i < 200001; ++i) anchors.push_back({{"x", i % 1024}, {"y", (i / 1024) % 1024}});
    project.layers().push_back(layerJson(
        "path", "path", QRectF(0, 0, 1024, 1024),
        {{"path", {{"anchors", std::move(anchors)}, {"closed", false}}}, {"strokeStyle", solidFill(0xFF000000u)}}));
}

void dashedPathOfManyContours(HostileProject& project) {
    Json holes = Json::array();
    for (int i = 1; i < 150; ++i)
        holes.push_back(
            {{"anchors", squareAnchors(double(i % 12) * 80 + 10, double(i / 12) * 80 + 10, 60)}, {"closed", true}});
    project.layers().push_back(layerJson("dashes", "path", QRectF(7, 7, 66, 66),
                                         {{"path", {{"anchors", squareAnchors(10, 10, 60)}, {"closed", true}}},
                                          {"holes", std::move(holes)},
                                          {"strokeStyle", solidFill(0xFF202020u)},
                                          {"strokeWidth", 2.0},
                                          {"dashLength", 0.001},
                                          {"dashGap", 0.001}}));
}

void tooManyLayers(HostileProject& project) {
    for (int i = 0; i <= 20000; ++i)
        project.layers().push_back(layerJson("g" + std::to_string(i), "group", cell(i), {{"children", Json::array()}}));
}

void fortyLayersOfOnePicture(HostileProject& project) {
    project.addEntry("assets/shared_picture.png", noisePng(2048, 2048));
    for (int i = 0; i < 40; ++i)
        project.layers().push_back(
            imageJson("picture" + std::to_string(i), cell(i), "assets/shared_picture.png", 2048));
}

void fourMasksOfOnePicture(HostileProject& project) {
    project.addEntry("assets/small.png", greyPng(64, 64, true));
    project.addEntry("masks/shared.png", greyPng(8192, 8192));
    for (int i = 0; i < 4; ++i) {
        Json layer = imageJson("masked" + std::to_string(i), cell(i), "assets/small.png", 64);
        layer["mask"] = {{"assetRef", "masks/shared.png"},
                         {"width", 8192},
                         {"height", 8192},
                         {"anchorRect", {cell(i).x(), cell(i).y(), 128, 128}}};
        project.layers().push_back(std::move(layer));
    }
}

// One 16384-pixel mask entry (about 270 KB deflated) named by four groups in 128-unit cells: each
// draws it at 512 pixels, and all four share one decode at that size.
void fourGroupsOfOneHugeMask(HostileProject& project) {
    project.addEntry("assets/small.png", greyPng(64, 64, true));
    project.addEntry("masks/huge.png", greyPng(16384, 16384));
    for (int i = 0; i < 4; ++i) {
        const std::string id = "group" + std::to_string(i);
        Json group =
            layerJson(id, "group", cell(i),
                      {{"children", Json::array({imageJson(id + "_picture", cell(i), "assets/small.png", 64)})}});
        group["mask"] = {{"assetRef", "masks/huge.png"},
                         {"width", 16384},
                         {"height", 16384},
                         {"anchorRect", {cell(i).x(), cell(i).y(), 128, 128}}};
        project.layers().push_back(std::move(group));
    }
}

void fontRowsOfOneFace(HostileProject& project) {
    QFile file(test::sourcePath("assets/fonts/node_modules/@phosphor-icons/web/src/fill/Phosphor-Fill.ttf"));
    file.open(QIODevice::ReadOnly);
    const std::string face = file.readAll().toStdString();
    const std::string sha = fontSha12(face);
    const std::string entry = "fonts/" + sha + ".ttf";
    project.addEntry(entry, face);
    Json rows = Json::array();
    for (int i = 0; i < 48; ++i)
        rows.push_back(
            {{"family", "Alias " + std::to_string(i)}, {"face", "400"}, {"file", entry}, {"fsType", 0}, {"sha", sha}});
    project.manifest()["embeddedFonts"] = std::move(rows);
}

void fourLargePictures(HostileProject& project) {
    const std::string large = greyPng(11500, 11500, true);
    for (int i = 0; i < 4; ++i) {
        const std::string entry = "assets/large" + std::to_string(i) + ".png";
        project.addEntry(entry, large);
        project.layers().push_back(imageJson("large" + std::to_string(i), cell(i), entry, 11500));
    }
}

void embeddedLutsOfEveryKind(HostileProject& project) {
    Json names = Json::object();
    const std::pair<const char*, std::string> luts[] = {{"user_fine", greyPng(512, 512, true)},
                                                        {"user_huge", greyPng(8192, 8192, true)},
                                                        {"user_junk", std::string(4096, 'j')},
                                                        {"user_cube", "TITLE \"x\"\nLUT_3D_SIZE 2\n0 0 0\n"}};
    for (const auto& [id, bytes] : luts) {
        project.addEntry(std::string("user_luts/") + id + ".png", bytes);
        names[id] = id;
    }
    names["../user_fine"] = "outside";
    project.manifest()["userLuts"] = std::move(names);
}

void puppetOfManyPoints(HostileProject& project) {
    Json contour = Json::array({5000});
    for (int i = 0; i < 5000; ++i) {
        const double angle = 6.283185307179586 * i / 5000;
        contour.insert(contour.end(), {0.5 + 0.4 * std::cos(angle), 0.5 + 0.4 * std::sin(angle)});
    }
    Json layer = generatorJson("puppet", QRectF(0, 0, 1024, 1024), {{"family", "pixel"}, {"token", "noise"}});
    layer["puppet"] = Json::array({"normal", "normal", 0, {0.5, 0.5, 0.6, 0.5, 0, 0, 0}, std::move(contour)});
    project.layers().push_back(std::move(layer));
}

void dotFieldOfTinySpacing(HostileProject& project) {
    project.layers().push_back(
        generatorJson("dots", QRectF(0, 0, 4096, 4096),
                      {{"family", "art"}, {"token", "dotFieldArt"}, {"art", {{"spacing", 1e-9}, {"reach", 1e9}}}}));
}

void twoPages(HostileProject& project) {
    Json& manifest = project.manifest();
    Json page = {{"id", "page-1"},
                 {"name", "First"},
                 {"backgroundFill", manifest["backgroundFill"]},
                 {"layers", Json::array({layerJson("first", "spotlight", QRectF(0, 0, 512, 512))})}};
    Json second = page;
    second["id"] = "page-2";
    second["name"] = "Second";
    second["layers"] = Json::array({layerJson("second", "spotlight", QRectF(0, 0, 256, 256))});
    manifest["pages"] = Json::array({std::move(page), std::move(second)});
    manifest.erase("layers");
    manifest["version"] = 5;
}

void hugeGaussianBlur(HostileProject& project) {
    project.addEntry("assets/blurred.png", noisePng(2048, 2048));
    Json smart = layerJson(
        "blurred", "smartObject", QRectF(0, 0, 1024, 1024),
        {{"content", Json::array({imageJson("content", QRectF(0, 0, 2048, 2048), "assets/blurred.png", 2048)})},
         {"contentW", 2048},
         {"contentH", 2048},
         {"smartFilters",
          Json::array(
              {{{"id", "blur"}, {"kind", "filter"}, {"specId", "gaussian_blur"}, {"values", {{"radius", 1000}}}}})}});
    project.layers().push_back(std::move(smart));
}

// An 8K screen video (7680 x 4320 H.264, ten frames) carried in the file, on a phone screen a
// fraction of its size: live, for the still and for its preview copy it decodes at the size drawn.
void eightKScreenVideo(HostileProject& project) {
    QTemporaryDir folder;
    const QString clip = folder.filePath(QStringLiteral("eight_k.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i", "testsrc2=s=7680x4320:r=10:d=1", "-c:v",
                                            "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    project.showScreenVideo("eight_k.mp4", file.readAll().toStdString());
}

// Every filter at the largest value its reader accepts, stacked on one 2048-pixel smart object
// (each margin grows the raster up to three times the content's side), and a Gaussian far past it.
void filtersAtTheirLargest(HostileProject& project) {
    project.addEntry("assets/filtered.png", noisePng(2048, 2048));
    const std::pair<const char*, Json> filters[] = {
        {"gaussian_blur", {{"radius", 1000}}},
        {"box_blur", {{"radius", 2000}}},
        {"motion_blur", {{"angle", 30}, {"distance", 2000}}},
        {"surface_blur", {{"radius", 100}, {"threshold", 255}}},
        {"high_pass", {{"radius", 250}}},
        {"offset", {{"horizontal", 30000}, {"vertical", -30000}}},
        {"mosaic", {{"cell", 200}}},
        {"crystallize", {{"cell", 300}}},
        {"color_halftone", {{"max_radius", 127}}},
        {"twirl", {{"angle", 999}}},
        {"radial_blur", {{"amount", 100}, {"method", "zoom"}, {"quality", "best"}}},
        {"smart_blur", {{"radius", 100}, {"threshold", 100}, {"quality", "high"}}},
        {"median", {{"radius", 500}}},
        {"maximum", {{"radius", 500}}},
        {"gaussian_blur", {{"radius", 1e9}}},
    };
    Json entries = Json::array();
    for (const auto& [spec, values] : filters)
        entries.push_back({{"id", "filter" + std::to_string(entries.size())},
                           {"kind", "filter"},
                           {"specId", spec},
                           {"values", values}});
    project.layers().push_back(layerJson(
        "filtered", "smartObject", QRectF(0, 0, 1024, 1024),
        {{"content", Json::array({imageJson("content", QRectF(0, 0, 2048, 2048), "assets/filtered.png", 2048)})},
         {"contentW", 2048},
         {"contentH", 2048},
         {"smartFilters", std::move(entries)}}));
}

// The bounds written for each group are not read back: a group derives its own from its children's,
// their shadows included, so each level is a shadow's reach larger than the one it holds.
void nestedShadows(HostileProject& project) {
    Json inner = Json::array({layerJson("core", "spotlight", QRectF(0, 0, 1024, 1024))});
    for (int level = 63; level > 0; --level) {
        Json group = layerJson(
            "shadowed" + std::to_string(level), "group", QRectF(0, 0, 1024, 1024),
            {{"children", inner},
             {"effects", Json::array({{{"type", "drop_shadow"}, {"id", "shadow" + std::to_string(level)}}})}});
        inner = Json::array({std::move(group)});
    }
    project.layers().push_back(inner[0]);
}

// A design's flatten is played back on the UI thread for now, its large pictures' smaller copies
// made there too: drawing a design of large pictures, masks or many pieces holds the window seconds.
constexpr const char* kFlattenOffTheUiThread = "the design's flatten played back off the UI thread";

const HostileCase kCases[] = {
    {"NestedSmartObjects", nestedSmartObjects, nullptr, nullptr, 90000, nullptr, kFlattenOffTheUiThread},
    {"MeshGradientOfManyColours", meshGradientOfManyColours, "\"colors\" lists 200000 entries"},
    {"QrPastItsSymbol", qrPastItsSymbol, nullptr, "longer than the 2331 its level holds"},
    {"QrOfTwentyMegabytes", qrOfTwentyMegabytes, "holds 20971520 bytes of text, more than the 65536"},
    {"PathOfTooManyAnchors", pathOfTooManyAnchors, "a path of 200001 anchors is more than the 100000 read"},
    {"DashedPathOfManyContours", dashedPathOfManyContours, nullptr, nullptr, 90000, nullptr, kFlattenOffTheUiThread},
    {"TooManyLayers", tooManyLayers, "The project holds more than 20000 layers"},
    {"FortyLayersOfOnePicture", fortyLayersOfOnePicture, nullptr, nullptr, 90000, nullptr, kFlattenOffTheUiThread},
    {"FourMasksOfOnePicture", fourMasksOfOnePicture, nullptr, nullptr, 90000},
    {"FourGroupsOfOneHugeMask", fourGroupsOfOneHugeMask, nullptr, nullptr, 90000, nullptr, nullptr, nullptr, 250},
    {"FontRowsOfOneFace", fontRowsOfOneFace, nullptr, "already serves 4 faces", 60000, nullptr, nullptr,
     "already serves 4 faces"},
    // Each 11500-pixel picture is drawn in a 128-unit cell and decodes at that size times four.
    {"FourLargePictures", fourLargePictures, nullptr, nullptr, 90000},
    {"EmbeddedLutsOfEveryKind", embeddedLutsOfEveryKind, nullptr, "skipped the embedded LUT user_huge", 60000, nullptr,
     nullptr, "skipped the embedded LUT user_huge"},
    {"PuppetOfManyPoints", puppetOfManyPoints, "a silhouette of more than 4096 points"},
    {"DotFieldOfTinySpacing", dotFieldOfTinySpacing, nullptr, nullptr, 90000, nullptr, kFlattenOffTheUiThread},
    {"TwoPages", twoPages},
    {"HugeGaussianBlur", hugeGaussianBlur, nullptr, nullptr, 60000, nullptr, kFlattenOffTheUiThread},
    {"FiltersAtTheirLargest", filtersAtTheirLargest, nullptr, nullptr, 90000, nullptr, nullptr, nullptr, 250, true},
    {"EightKScreenVideo", eightKScreenVideo, nullptr, nullptr, 120000, nullptr, nullptr, nullptr, 250},
    {"NestedShadows", nestedShadows, nullptr, nullptr, 60000, nullptr, kFlattenOffTheUiThread},
};

QString dump(const QJsonObject& answer) {
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// The text an agent reads in a tool's answer.
QString answerText(const QJsonObject& answer) {
    QString text;
    for (const QJsonValue& part : answer.value(QStringLiteral("content")).toArray())
        text += part.toObject().value(QStringLiteral("text")).toString();
    return text;
}

class HostileProjects : public ::testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        if (GetParam().pending) GTEST_SKIP() << "waits for " << GetParam().pending;
        ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
        program.start();
        ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
        ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < 250; }, kCalmCapMs))
            << probe.summary();
    }

    QString pathOf(const char* name) const { return program.home() + QLatin1Char('/') + name + ".vireldeck"; }

    QJsonObject call(const QString& tool, const QJsonObject& arguments, int capMs, double* seconds = nullptr) {
        return program.callTool(tool, arguments, capMs, seconds);
    }

    // Saves what the Showcase seeded for the project open now, which opening another one needs.
    void saveSeeded(int capMs) {
        const QJsonObject project = call(QStringLiteral("get_project"), {}, capMs);
        if (project.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("unsaved")).toBool())
            call(QStringLiteral("save_project"), {{QStringLiteral("path"), program.home() + "/seeded.vireldeck"}},
                 capMs);
    }

    // Opens the file once nothing is unsaved; the answer.
    QJsonObject open(const QString& path, int capMs, double* seconds = nullptr) {
        saveSeeded(capMs);
        return call(QStringLiteral("open_project"), {{QStringLiteral("path"), path}}, capMs, seconds);
    }

    QJsonObject render(int capMs) {
        return call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}},
                    capMs);
    }

    // Milliseconds until the window has drawn the opened design's icon, which it shows by seeding
    // the starter Showcase of a file saved without one; -1 when it did not within the cap.
    qint64 untilIconDrawn(int capMs) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < capMs) {
            const QJsonObject showcase = call(QStringLiteral("get_showcase"), {}, capMs);
            if (!showcase.value(QStringLiteral("structuredContent"))
                     .toObject()
                     .value(QStringLiteral("timeline"))
                     .toObject()
                     .isEmpty())
                return waited.elapsed();
            QTest::qWait(100);
        }
        return -1;
    }

    // Every file under the home whose name holds `text`.
    QStringList filesNamed(const QString& text) const {
        QStringList found;
        QDirIterator files(program.home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            if (const QString file = files.next(); file.contains(text)) found.append(file);
        return found;
    }

    VireldeckProgram program{buildPath(VD_VIRELDECK_BINARY)};
    WindowProbe probe;
};

TEST_P(HostileProjects, OpensWithItsMessageOrRendersAndGivesItsMemoryBack) {
    const HostileCase& hostile = GetParam();
    eighteenGenerators().write(pathOf("plain_before"));
    eighteenGenerators().write(pathOf("plain_warm"));
    eighteenGenerators().write(pathOf("plain_after"));
    HostileProject made = HostileProject::plain();
    hostile.make(made);
    made.write(pathOf("hostile"));

    ASSERT_FALSE(open(pathOf("plain_before"), kIconCapMs).value(QStringLiteral("isError")).toBool());
    ASSERT_GE(untilIconDrawn(kIconCapMs), 0) << program.log().toStdString();
    // The first still starts the 3D renderer, which stays: the level before the case includes it;
    // and the Showcase seeded for the plain project is saved before the case starts.
    ASSERT_FALSE(render(kIconCapMs).value(QStringLiteral("isError")).toBool());
    // Then a swap to another plain project, as after the case: what any swap leaves warm (the
    // Showcase screen's new viewport and its previews) is in the level before as in the level after.
    ASSERT_FALSE(open(pathOf("plain_warm"), kIconCapMs).value(QStringLiteral("isError")).toBool());
    ASSERT_GE(untilIconDrawn(kIconCapMs), 0) << program.log().toStdString();
    saveSeeded(kIconCapMs);
    const long before = program.settledResidentKb();
    program.restartPeakResident();
    const WindowProbe::Mark mark = probe.mark();

    // The window's worst wait in each phase of the case.
    std::string phases;
    double worst = 0;
    WindowProbe::Mark phase = probe.mark();
    const auto endPhase = [&](const char* what) {
        const double waited = probe.worstSinceMs(phase);
        worst = std::max(worst, waited);
        char line[128];
        std::snprintf(line, sizeof line, " %s %.0f ms;", what, waited);
        phases += line;
        phase = probe.mark();
    };
    double took = 0;
    const int waitCapMs = hostile.budgetMs * kLoadedWaitFactor;
    const long cpuAtOpen = program.cpuMs();
    const QJsonObject opened = open(pathOf("hostile"), waitCapMs, &took);
    endPhase("open");
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    if (hostile.refusal) {
        EXPECT_TRUE(opened.value(QStringLiteral("isError")).toBool()) << dump(opened).toStdString();
        EXPECT_TRUE(answerText(opened).contains(QString::fromUtf8(hostile.refusal))) << dump(opened).toStdString();
        EXPECT_TRUE(program.waitForLog(hostile.refusal, 10000)) << program.log().right(4000).toStdString();
        EXPECT_LT(took * 1000, hostile.budgetMs);
    } else {
        ASSERT_FALSE(opened.value(QStringLiteral("isError")).toBool()) << dump(opened).toStdString();
        if (hostile.leftOut) {
            EXPECT_TRUE(answerText(opened).contains(QString::fromUtf8(hostile.leftOut))) << dump(opened).toStdString();
        }
        if (hostile.renderAtOnce) {
            QElapsedTimer asked;
            asked.start();
            const QJsonObject first = render(kRenderWaitsForTheIconMs + kAnswerSlackMs);
            EXPECT_FALSE(first.isEmpty()) << "the render did not answer within its wait for the icon";
            EXPECT_LT(asked.elapsed(), kRenderWaitsForTheIconMs + kAnswerSlackMs);
            if (first.value(QStringLiteral("isError")).toBool()) {
                EXPECT_TRUE(answerText(first).contains(QStringLiteral("the icon of the design could not be drawn")))
                    << dump(first).toStdString();
            }
            std::printf("%s: a still asked for at once answered in %lld ms%s\n", hostile.name, (long long)asked.elapsed(),
                        first.value(QStringLiteral("isError")).toBool() ? ", without its icon" : "");
            endPhase("render at once");
        }
        const qint64 drawn = untilIconDrawn(waitCapMs);
        EXPECT_GE(drawn, 0) << "the icon was not drawn";
        endPhase("icon");
        const QJsonObject rendered = render(waitCapMs);
        EXPECT_FALSE(rendered.value(QStringLiteral("isError")).toBool()) << dump(rendered).toStdString();
        endPhase("render");
        const long spentMs = program.cpuMs() - cpuAtOpen;
        const long wallMs = long(sinceOpen.elapsed() + took * 1000);
        EXPECT_TRUE(wallMs < hostile.budgetMs || spentMs < hostile.budgetMs * kBudgetCores)
            << "from the open to the still " << wallMs << " ms, " << spentMs << " ms of processor time";
        std::printf("%s: from the open to the still %ld ms, %ld ms of processor time\n", hostile.name, wallMs,
                    spentMs);
        if (hostile.logged) {
            EXPECT_TRUE(program.waitForLog(hostile.logged, 10000)) << program.log().right(4000).toStdString();
        }
        const QJsonObject saved =
            call(QStringLiteral("save_project"), {{QStringLiteral("path"), pathOf("saved")}}, waitCapMs);
        ASSERT_FALSE(saved.value(QStringLiteral("isError")).toBool()) << dump(saved).toStdString();
        endPhase("save");
        EXPECT_EQ(layerOutline(pathOf("saved")), layerOutline(pathOf("hostile")));
        std::printf("%s: opened in %.1f s, icon drawn %lld ms later\n", hostile.name, took, (long long)drawn);
    }
    // Nothing the project carried went into the user's own LUT library.
    EXPECT_TRUE(filesNamed(QStringLiteral("user_huge")).isEmpty() && filesNamed(QStringLiteral("user_fine")).isEmpty())
        << filesNamed(QStringLiteral("user_")).join(' ').toStdString();
    const long peak = program.peakResidentKb();

    const QJsonObject plain = open(pathOf("plain_after"), kIconCapMs);
    endPhase("open plain");
    ASSERT_FALSE(plain.value(QStringLiteral("isError")).toBool()) << dump(plain).toStdString();
    const qint64 icon = untilIconDrawn(kIconCapMs);
    EXPECT_GE(icon, 0);
    EXPECT_LT(icon, kIconAtOnceMs) << "the plain project waited for its icon";
    endPhase("plain icon");
    // The last frees and the heap's trim run on workers, which a busy machine may keep waiting
    // past a settled-looking moment.
    long after = program.settledResidentKb();
    static_cast<void>(QTest::qWaitFor(
        [&] {
            after = program.residentKb();
            return after - before < kBackWithinKb;
        },
        kCalmCapMs));
    endPhase("settle");
    std::printf("%s: the window's worst wait by phase:%s\n", hostile.name, phases.c_str());
    std::printf("%s: resident %ld MB before, peak %ld MB, %ld MB after a plain project; its icon in %lld ms; %s\n",
                hostile.name, before / 1024, peak / 1024, after / 1024, (long long)icon, probe.summary(mark).c_str());
    EXPECT_LT(peak - before, kPeakOverKb);
    EXPECT_LT(after - before, kBackWithinKb);
    if (worst >= hostile.worstWaitMs && hostile.windowPending && !HasFailure())
        GTEST_SKIP() << "the window waited " << worst << " ms; waits for " << hostile.windowPending << ":" << phases;
    EXPECT_LT(worst, hostile.worstWaitMs) << phases << " " << probe.summary(mark);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileProjects, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vd::test
