// Pixels of the generators at their worked values, the frozen seeded generator, and bytes that
// do not depend on threads, runs or processes.
#include "framework/async/worker_pool.h"
#include "engine/generators/generators/particles_generator.h"
#include "engine/generators/noise/seeded_random.h"
#include "engine/generators/palette/palette_harmony.h"
#include "engine/generators/registry/generator_installs.h"
#include "engine/generators/registry/generator_isolate.h"
#include "engine/generators/registry/generator_registry.h"
#include "layers/generator/generator_bakers.h"
#include "support/settle_task.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <array>

namespace vd {
namespace {

using Pixel = std::array<int, 4>;

// Keys the JSON leaves out are settled by the metadata's own paramsFromJson, so the tests that
// pass the empty object pin those fallback values too.
GeneratorParams paramsOf(GeneratorKind kind, const char* json = "{}") {
    return GeneratorRegistry::meta(kind).paramsFromJson(Json::parse(json));
}

// Bakes one raster through runGenerator, bypassing recipes and the baker. The result holds w * h *
// 4 bytes, row after row with no padding, which is what at() relies on.
QByteArray run(GeneratorKind kind, int w, int h, const char* json = "{}", int64_t seed = 0) {
    return runGenerator(GenContext{w, h, seed, paramsOf(kind, json)});
}

// Reads the four bytes of a pixel at (y * w + x) * 4, in the order red, green, blue, alpha. For w
// 6, the pixel x 5, y 2 starts at byte 68. Nothing is range-checked: w must be the width the
// raster was baked with, and x and y must lie inside it.
Pixel at(const QByteArray& raster, int w, int x, int y) {
    const auto* p = reinterpret_cast<const uint8_t*>(raster.constData()) + (size_t(y) * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Recipes carry a seed, so a changed sequence would change the pixels of seeded generators. The
// literals hold the algorithm itself in place, not just its repeatability.
TEST(SeededRandom, TheSequenceIsFrozen) {
    SeededRandom seven(7);
    EXPECT_EQ(seven.nextU64(), 0x63cbe1e459320dd7ull);
    EXPECT_EQ(seven.nextU64(), 0x044c3cd7f43c661cull);
    EXPECT_EQ(seven.nextU64(), 0xe6984080bab12a02ull);
    // This is the fourth draw of the same object, so it depends on the three integer draws before
    // it having moved the state on.
    EXPECT_DOUBLE_EQ(seven.nextDouble(), 0.5829302930280781);
    SeededRandom negative(-1);
    EXPECT_EQ(negative.nextU64(), 0xe4d971771b652c20ull);
    SeededRandom one(1);
    std::vector<uint64_t> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(one.nextInt(10));
    EXPECT_EQ(draws, (std::vector<uint64_t>{5, 9, 0, 5, 1, 8}));
    // A bound of zero has no valid result below it and must give 0 instead of dividing by zero.
    EXPECT_EQ(one.nextInt(0), 0u);
    SeededRandom skipped(7);
    // Skipping two draws must land on the third value of seed 7 above. A row can only start in the
    // middle of a sequence if skipping and drawing move the state alike.
    skipped.discard(2);
    EXPECT_EQ(skipped.nextU64(), 0xe6984080bab12a02ull);
}

TEST(GeneratorPixels, NoiseDrawsOneSequenceInBufferOrder) {
    // Rows start their draws in parallel at their place in the sequence; the bytes are those of
    // one generator drawn pixel after pixel, red, green and blue in turn.
    const int w = 301, h = 200;
    // Each pixel takes three draws, so row 1 begins at draw 903 of the sequence, counted from 0.
    // The odd width keeps rows from starting at round offsets.
    const QByteArray raster = run(GeneratorKind::noise, w, h, R"({"monochrome":false,"amount":1})", 9);
    SeededRandom random(9);
    bool same = true;
    // The loop stops at the first wrong byte and reports once, instead of logging up to 180600
    // failures.
    for (int i = 0; i < w * h && same; ++i)
        for (int c = 0; c < 3; ++c) {
            // A draw in [0, 1) is stretched to [-255, 255) and negative values become 0, so about
            // half the channels are black. A draw of 0.25 gives -127.5 and ends as 0; 0.75 gives
            // 127.5 and rounds to 128.
            const double v = 255 * (2 * random.nextDouble() - 1);
            const int expected = v < 0 ? 0 : int(std::round(v));
            same = same && uint8_t(raster[i * 4 + c]) == expected && uint8_t(raster[i * 4 + 3]) == 255;
        }
    EXPECT_TRUE(same);
}

TEST(GeneratorPixels, WorkedValuesOfTheGradientsAndTheLight) {
    // The four values fit a ramp from 0.1 to 0.9 of the width, sampled at pixel centres. Pixel 9
    // lies at 0.095, before the start. Pixel 10 gives (0.105 - 0.1) / 0.8 * 255 = 1.59, rounded to
    // 2; pixel 89 gives 253.4; pixel 90, at 0.905, is past the end.
    const QByteArray gradient = run(GeneratorKind::gradient, 100, 1);
    EXPECT_EQ(at(gradient, 100, 9, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(gradient, 100, 10, 0), (Pixel{2, 2, 2, 255}));
    EXPECT_EQ(at(gradient, 100, 89, 0), (Pixel{253, 253, 253, 255}));
    EXPECT_EQ(at(gradient, 100, 90, 0), (Pixel{255, 255, 255, 255}));
    // The end point has x 0.1, which is also where the default ramp above starts. The corner pixel
    // must come out as the ramp's end colour, opaque white.
    const QByteArray radialPoint = run(GeneratorKind::gradient, 4, 4, R"({"type":1,"x1":0.1,"y1":0.5})");
    EXPECT_EQ(at(radialPoint, 4, 0, 0), (Pixel{255, 255, 255, 255}));
    // The colours are 0x80FF0000 and 0x80FFFFFF. Both have alpha 128, so a mix of them must keep
    // it.
    const QByteArray halfAlpha = run(GeneratorKind::gradient, 8, 1, R"({"colorA":2164195328,"colorB":2164260863})");
    EXPECT_EQ(at(halfAlpha, 8, 0, 0)[3], 128);

    // The single colour is 0x80FF0000, and the expected red is 128, not 255: the mesh gradient's
    // bytes are premultiplied by alpha.
    const QByteArray oneColour = run(GeneratorKind::meshGradient, 6, 3, R"({"colors":[2164195328]})");
    for (int x = 0; x < 6; ++x) EXPECT_EQ(at(oneColour, 6, x, 2), (Pixel{128, 0, 0, 128}));
    // An empty colour list still gives a raster of full size, with alpha zero as well as colour.
    const QByteArray none = run(GeneratorKind::meshGradient, 6, 3, R"({"colors":[]})");
    EXPECT_EQ(none, QByteArray(6 * 3 * 4, '\0'));
    EXPECT_EQ(run(GeneratorKind::meshGradient, 9, 9, R"({"softness":0.1})"),
              run(GeneratorKind::meshGradient, 9, 9, R"({"softness":0.4})"));

    // Pixel 350 of 1000 is 0.35 of the way along each axis. Alpha 204 is 0.8 of 255, a lower bound
    // and not an exact value.
    EXPECT_GE(at(run(GeneratorKind::lensFlare, 1000, 1000), 1000, 350, 350)[3], 204);
    // Zero strength has to clear alpha too. Opaque black would cover the content below under
    // ordinary blending.
    EXPECT_EQ(run(GeneratorKind::lensFlare, 16, 16, R"({"brightness":0})"), QByteArray(16 * 16 * 4, '\0'));
    EXPECT_EQ(run(GeneratorKind::lightRays, 16, 16, R"({"intensity":0})", 4), QByteArray(16 * 16 * 4, '\0'));
}

TEST(GeneratorPixels, ParticleCountsAndColourSteps) {
    const struct {
        ParticleStyle style;
        int fewest, most;
    } counts[] = {{ParticleStyle::bokeh, 6, 46},
                  {ParticleStyle::sparkles, 12, 220},
                  {ParticleStyle::confetti, 12, 180},
                  {ParticleStyle::snow, 40, 420}};
    for (const auto& c : counts) {
        EXPECT_EQ(particleCount(c.style, 0), c.fewest);
        // A density below the range counts as 0, so a negative value cannot lead to a negative
        // count.
        EXPECT_EQ(particleCount(c.style, -3), c.fewest);
        EXPECT_EQ(particleCount(c.style, 1), c.most);
    }
    // Halfway between the bokeh limits: 6 + 0.5 * (46 - 6) = 26.
    EXPECT_EQ(particleCount(ParticleStyle::bokeh, 0.5), 26);
    EXPECT_EQ(hslToArgb(0, 1, 0.5), 0xFFFF0000u);
    EXPECT_EQ(hslToArgb(120, 1, 0.5), 0xFF00FF00u);
    // Hue is in degrees and wraps, so -120 means 240, which is blue.
    EXPECT_EQ(hslToArgb(-120, 1, 0.5), 0xFF0000FFu);
    // Equal channels leave hue and saturation without a meaning, and both must be exactly 0. The
    // alpha of 128 does not enter the lightness.
    const HslColor grey = argbToHsl(0x80808080u);
    EXPECT_EQ(grey.hue, 0);
    EXPECT_EQ(grey.saturation, 0);
    EXPECT_DOUBLE_EQ(grey.lightness, 128 / 255.0);
    // Particles at no opacity still draw their random numbers and leave the raster clear.
    EXPECT_EQ(run(GeneratorKind::particles, 20, 20, R"({"opacity":0,"style":2})", 5), QByteArray(20 * 20 * 4, '\0'));
}

TEST(GeneratorPixels, SeedsMeanWhatEachGeneratorSays) {
    // Seed 0 stands for a fixed seed of each generator's own.
    EXPECT_EQ(run(GeneratorKind::clouds, 24, 16, "{}", 0), run(GeneratorKind::clouds, 24, 16, "{}", 506952121));
    EXPECT_EQ(run(GeneratorKind::noise, 24, 16, "{}", 0), run(GeneratorKind::noise, 24, 16, "{}", 1));
    EXPECT_EQ(run(GeneratorKind::blobs, 24, 16, "{}", 0), run(GeneratorKind::blobs, 24, 16, "{}", 1));
    // The fixed seed of the clouds is not shared here: the light rays must treat seed 0
    // differently from 506952121.
    EXPECT_NE(run(GeneratorKind::lightRays, 24, 16, "{}", 0), run(GeneratorKind::lightRays, 24, 16, "{}", 506952121));
    // Palette blocks keep their order at seed 0 and shuffle otherwise.
    const QByteArray ordered = run(GeneratorKind::paletteBlocks, 8, 1);
    EXPECT_EQ(at(ordered, 8, 0, 0), (Pixel{0x35, 0x5C, 0x7D, 255}));
    EXPECT_EQ(at(ordered, 8, 7, 0), (Pixel{0xF6, 0x72, 0x80, 255}));
    // A shuffle must depend on the seed alone, so two runs with seed 9 agree byte for byte.
    EXPECT_EQ(run(GeneratorKind::paletteBlocks, 8, 1, "{}", 9), run(GeneratorKind::paletteBlocks, 8, 1, "{}", 9));
    // Generators without a seeded step ignore the seed.
    for (const GeneratorKind kind : {GeneratorKind::gradient, GeneratorKind::lensFlare, GeneratorKind::dotField,
                                     GeneratorKind::ripples})
        EXPECT_EQ(run(kind, 24, 16, "{}", 3), run(kind, 24, 16, "{}", 77)) << generatorKindName(kind);
}

TEST(GeneratorPixels, RowsSplitOverTheWorkersGiveTheSingleThreadBytes) {
    // On the calling thread large rasters spread their rows; inside a worker job they run inline.
    for (const GeneratorMeta& meta : GeneratorRegistry::all()) {
        const GenContext context{300, 200, 12, meta.defaults()};
        const QByteArray spread = runGenerator(context);
        // The same bake, now as a pool job, with settle waiting for its result. The job captures
        // its own copy of the context and ignores the array it is handed.
        const QByteArray inline_ = test::settle(WorkerPool::shared().run(
            [context](QByteArray) { return runGenerator(context); }, QByteArray()));
        EXPECT_EQ(spread, inline_) << meta.schema()->token();
    }
}

// Writes one baked recipe as PNG when the stability test below starts this suite again.
TEST(GeneratorStability, WritePngWhenAsked) {
    // The variable holds a path prefix, not a file name: a value ending in "a" yields a0.png and
    // a1.png. An ordinary run of the suite has it unset and skips.
    const QString path = qEnvironmentVariable("VD_GENERATOR_PNG");
    if (path.isEmpty()) GTEST_SKIP() << "run by GeneratorStability.TwoProcessesBakeEqualPngs";
    // The child process runs this test alone, so no earlier test can have done the installation
    // the bakes below need.
    installGenerators();
    const char* recipes[] = {R"({"family":"pixel","token":"particles","seed":21,"params":{"style":1}})",
                             R"({"family":"pixel","token":"clouds","seed":-4,"params":{"difference":true}})"};
    for (int i = 0; i < 2; ++i) {
        const QImage image =
            test::settle(GeneratorBakers::bake(GeneratorRecipe::fromJson(Json::parse(recipes[i])), {96, 64}));
        // A failed save ends the test, and the child's exit code then tells the parent.
        ASSERT_TRUE(image.save(path + QString::number(i) + ".png"));
    }
}

// Two fresh processes differ in addresses, thread timing and Qt's per-process hash seed. Equal
// digests show that none of these reaches the pixels or the PNG encoding.
TEST(GeneratorStability, TwoProcessesBakeEqualPngs) {
    QTemporaryDir dir;
    QStringList sums;
    for (const char* name : {"a", "b"}) {
        QProcess suite;
        // Starting from the full system environment keeps what the child needs to load and run;
        // only one variable is added.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VD_GENERATOR_PNG", dir.filePath(name));
        suite.setProcessEnvironment(env);
        // The filter also prevents recursion. Without it the child would run this test as well and
        // start children of its own.
        suite.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GeneratorStability.WritePngWhenAsked"});
        ASSERT_TRUE(suite.waitForFinished(60000));
        ASSERT_EQ(suite.exitCode(), 0) << suite.readAllStandardOutput().toStdString();
        QProcess sha;
        // The tool prints a digest and a path per line. Only the digest is kept, because the paths
        // differ between the two rounds.
        sha.start("sha256sum", {dir.filePath(QString(name) + "0.png"), dir.filePath(QString(name) + "1.png")});
        ASSERT_TRUE(sha.waitForFinished(30000));
        QStringList digests;
        for (const QString& line : QString::fromUtf8(sha.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            digests << line.section(' ', 0, 0);
        // A skipped test exits with 0 too. If the child wrote no files, there are no digests and
        // the round fails here instead of comparing two empty strings.
        ASSERT_EQ(digests.size(), 2);
        sums << digests.join(' ');
    }
    EXPECT_EQ(sums[0], sums[1]);
}

// A contact sheet of every kind: its defaults and two variants, for a person to look at.
TEST(GeneratorContactSheet, EveryKindWithItsDefaultsAndTwoVariants) {
    // Row k belongs to entry k of GeneratorRegistry::all(), so a new kind needs its row at the
    // same position. A row left out at the end would hold null pointers, which the parser below
    // cannot read.
    const char* variants[kGeneratorKindCount][2] = {
        {R"({"difference":true,"octaves":8})", R"({"scale":0.08,"roughness":0.7,"fgColor":4279374354})"},
        {R"({"variance":0,"strength":1})", R"({"variance":1,"fgColor":4286595072,"bgColor":4294964192})"},
        {R"({"monochrome":false})", R"({"gaussian":true,"amount":1})"},
        {R"({"type":1,"x0":0.5,"y0":0.5,"x1":1,"y1":1,"colorA":4294922834})", R"({"type":2,"x0":0.5,"y0":0.5})"},
        {R"({"softness":0.4})", R"({"colors":[4294901760,4278255360,4278190335],"pointsXY":[],"softness":3})"},
        {R"({"count":12,"softness":0})", R"({"size":0.2,"softness":1})"},
        {R"({"layout":3,"colors":[4294901760,4278255360,4278190335,4294967040,4278255615]})", R"({"layout":2})"},
        {R"({"style":1,"density":0.3})", R"({"style":2})"},
        {R"({"density":6,"sourceX":0.1})", R"({"length":2,"intensity":1})"},
        {R"({"centerX":0.5,"centerY":0.5})", R"({"centerX":0.8,"centerY":0.2,"brightness":1.5})"},
        {R"({"kind":5,"angleRad":0.3})", R"({"kind":6,"paletteColors":[4294922834,4282434815,4294956800],"scale":0.1})"},
        {R"({"waviness":1,"spacing":0.05})", R"({"originX":0.5,"originY":0.5,"colorB":4279374354})"},
        {R"({"waviness":0.8,"thickness":0.01})", R"({"originX":0.5,"originY":0.5,"colorB":4279374354})"},
        {R"({"shape":2,"paletteColors":[4294922834,4282434815]})", R"({"shape":1,"rotation":0.5,"pixelSize":0.04})"},
    };
    const int tile = 128, gap = 4;
    // Three columns, one row per kind, with a gap on every side: the width is 3 * 132 + 4 = 400.
    QImage sheet(3 * (tile + gap) + gap, int(kGeneratorKindCount) * (tile + gap) + gap, QImage::Format_RGBA8888);
    sheet.fill(QColor(60, 60, 64));
    QPainter painter(&sheet);
    for (size_t k = 0; k < kGeneratorKindCount; ++k) {
        const GeneratorMeta& meta = GeneratorRegistry::all()[k];
        const GeneratorParams sets[] = {meta.defaults(), meta.paramsFromJson(Json::parse(variants[k][0])),
                                        meta.paramsFromJson(Json::parse(variants[k][1]))};
        for (int v = 0; v < 3; ++v) {
            // The light kinds are shown over black, as they are meant to be laid over content.
            const QByteArray pixels = runGenerator(GenContext{tile, tile, 5, sets[v]});
            EXPECT_EQ(pixels.size(), tile * tile * 4);
            // The second kind's last variant, k 1 and v 2, starts at x 268, y 136.
            const QPoint corner(gap + v * (tile + gap), gap + int(k) * (tile + gap));
            if (meta.blendMode == BlendMode::plus) painter.fillRect(QRect(corner, QSize(tile, tile)), Qt::black);
            painter.drawImage(corner, imageFromPixels(pixels, tile, tile));
        }
    }
    // Painting is finished before the image is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(QDir(test::outputDir("generators_pixel")).filePath("contact_sheet.png")));
}

}  // namespace
}  // namespace vd
