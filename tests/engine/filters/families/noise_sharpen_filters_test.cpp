// The noise and sharpen families: Reduce Noise's neutral settings and deblocking, Add Noise's
// repeatable grain, the supports at their defaults, Smart Sharpen's inactive tones, identical
// bytes with one worker and with seven, and a contact sheet of every filter on a photograph.
#include "../engine/filter_test_images.h"
#include "engine/filters/blur/binomial_blur.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/noise/add_noise.h"
#include "engine/filters/noise/jpeg_deblock.h"
#include "engine/filters/noise/noise_filter_runs.h"
#include "engine/filters/noise/reduce_noise.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/sharpen/basic_sharpen.h"
#include "engine/filters/sharpen/sharpen_filter_runs.h"
#include "engine/filters/sharpen/smart_sharpen.h"
#include "family_test_support.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/pixel_math.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"
#include "framework/canvas/programs/unsharp_mask_program.h"
#include "support/keep_for_look.h"
#include "support/settle_task.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace vd {
namespace noise_sharpen_test {

QImage grainy(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    QImage image = test::detailedImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = int(random() % 41) - 20;
            image.setPixelColor(x, y,
                                QColor(std::clamp(c.red() + d, 0, 255), std::clamp(c.green() - d, 0, 255),
                                       std::clamp(c.blue() + d / 2, 0, 255)));
        }
    return image;
}

TEST(ReduceNoise, NeutralSettingsReturnThePixels) {
    const QImage source = grainy(40, 30, 1);
    const QImage out = test::settle(reduceNoise(source, ReduceNoiseSettings{}, 0, 0, test::noCancel(), 1));
    EXPECT_EQ(test::maxByteDifference(out, source), 0);
}

TEST(ReduceNoise, SmoothsGrainAndKeepsAlpha) {
    QImage source = grainy(48, 40, 2);
    test::paintExactly(source, QRect(0, 0, 10, 40), QColor(0, 0, 0, 0));
    ReduceNoiseSettings settings{6, 0.6, 0.45, 0.25, true, std::nullopt};
    const QImage out = test::settle(reduceNoise(source, settings, 0, 0, test::noCancel(), 1));
    const auto roughness = [](const QImage& image) {
        long sum = 0;
        for (int y = 5; y < 35; ++y)
            for (int x = 15; x < 45; ++x) sum += std::abs(qRed(image.pixel(x, y)) - qRed(image.pixel(x + 1, y)));
        return sum;
    };
    EXPECT_LT(roughness(out), roughness(source) * 2 / 3);
    for (int y = 0; y < 40; ++y) ASSERT_EQ(test::rgbaAt(out, 3, y), 0u);
}

// One row of pixels across a block edge at column 8, with the left and right tones given.
QByteArray edgeRow(int left, int right, int alpha = 255) {
    QByteArray bytes(16 * 4, 0);
    for (int x = 0; x < 16; ++x) {
        const int v = x < 8 ? left : right;
        for (int c = 0; c < 3; ++c) bytes[x * 4 + c] = char(v * alpha / 255);
        bytes[x * 4 + 3] = char(alpha);
    }
    return bytes;
}

TEST(JpegDeblock, SoftensSmallStepsOnOpaqueRunsOnly) {
    struct Case {
        const char* name;
        int left, right, alpha, gridX;
        bool changes;
    };
    for (const Case c :
         {Case{"small step", 100, 110, 255, 0, true}, Case{"real edge", 100, 124, 255, 0, false},
          Case{"just below an edge", 100, 123, 255, 0, true}, Case{"translucent", 100, 110, 200, 0, false},
          Case{"grid moved off the step", 100, 110, 255, 3, false},
          Case{"grid moved a whole block", 100, 110, 255, -8, true}}) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = edgeRow(c.left, c.right, c.alpha);
        const QByteArray before = bytes;
        deblockJpegInPlace(bytes, 16, 1, c.gridX, 0);
        EXPECT_EQ(bytes != before, c.changes);
        if (c.changes) EXPECT_LT(std::abs(int(uchar(bytes[8 * 4])) - int(uchar(bytes[7 * 4]))), c.right - c.left);
    }
}

TEST(AddNoise, RepeatsForASizeAndNeverChangesAlpha) {
    QImage source = grainy(33, 21, 3);
    test::paintExactly(source, QRect(0, 0, 12, 21), QColor(30, 60, 90, 100));
    test::paintExactly(source, QRect(12, 0, 4, 21), QColor(0, 0, 0, 0));
    for (const auto distribution : {NoiseDistribution::uniform, NoiseDistribution::gaussian})
        for (const bool mono : {true, false}) {
            const QImage first = test::settle(addNoise(source, distribution, mono, test::noCancel(), 0.5));
            const QImage second = test::settle(addNoise(source, distribution, mono, test::noCancel(), 0.5));
            EXPECT_EQ(first, second);
            EXPECT_NE(first, source);
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x) {
                    const QRgb p = test::rgbaAt(first, x, y);
                    ASSERT_EQ(qAlpha(p), qAlpha(test::rgbaAt(source, x, y)));
                    ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p));
                }
        }
    EXPECT_EQ(test::settle(addNoise(source, NoiseDistribution::uniform, true, test::noCancel(), 0.001)), source);
    // Another size draws another pattern.
    EXPECT_NE(addNoiseSeed(33, 21), addNoiseSeed(21, 33));
}

TEST(NoiseBands, SameBytesWithOneWorkerAndWithSeven) {
    const QImage source = grainy(50, 140, 4);
    ReduceNoiseSettings settings{8,   0.3,  0.6,
                                 0.5, true, std::vector<std::pair<double, double>>{{4, 0.2}, {0, 0}, {6, 0}}};
    EXPECT_EQ(test::settle(reduceNoise(source, settings, 0, 0, test::noCancel(), 1, 1)),
              test::settle(reduceNoise(source, settings, 0, 0, test::noCancel(), 1, 7)));
}

FilterValues valuesFor(const std::string& id, std::initializer_list<std::pair<const char*, FilterValue>> changes) {
    FilterValues values = filterSpecById(id)->defaults();
    for (const auto& [key, value] : changes) values = values.withValue(key, value);
    return values;
}

TEST(NoiseSharpenDeclarations, Supports) {
    struct Case {
        const char* id;
        FilterValues values;
        double support;
    };
    const std::vector<Case> cases = {
        {"reduce_noise", valuesFor("reduce_noise", {}), 22},
        {"reduce_noise", valuesFor("reduce_noise", {{"reduce_color_noise", NumberValue{0}}}), 13},
        {"reduce_noise", valuesFor("reduce_noise", {{"reduce_color_noise", NumberValue{100}}}), 31},
        {"sharpen", valuesFor("sharpen", {}), 8},
        {"smart_sharpen", valuesFor("smart_sharpen", {}), 5},
        {"smart_sharpen", valuesFor("smart_sharpen", {{"remove", ChoiceValue{"motion"}}, {"radius", NumberValue{10}}}),
         10 * std::sqrt(12.0) / 2 + 1 + 2},
        {"smart_sharpen",
         valuesFor("smart_sharpen", {{"remove", ChoiceValue{"gaussian"}},
                                     {"radius", NumberValue{2}},
                                     {"shadow_fade", NumberValue{50}},
                                     {"shadow_radius", NumberValue{20}}}),
         62},
    };
    for (const Case& c : cases) {
        const std::optional<double> support = filterSpecById(c.id)->supportFor(c.values);
        ASSERT_TRUE(support) << c.id;
        EXPECT_NEAR(*support, c.support, 0.01) << c.id;
    }
}

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared()); }
};

TEST_F(ProgramTest, InactiveTonesReuseTheSourceAndActiveOnesBlur) {
    const QImage source = grainy(20, 20, 5);
    EXPECT_EQ(test::settle(smartSharpenToneMask(source, {0, 10, 0.5}, FilterRunContext::never())).cacheKey(),
              source.cacheKey());
    EXPECT_EQ(test::settle(smartSharpenToneMask(source, {0.5, 10, 0}, FilterRunContext::never())).cacheKey(),
              source.cacheKey());
    EXPECT_NE(test::settle(smartSharpenToneMask(source, {0.5, 10, 0.5}, FilterRunContext::never())), source);
}

TEST_F(ProgramTest, SharpeningRaisesContrastAcrossAnEdge) {
    QImage edge = test::flat(20, 10, QColor(80, 80, 80));
    test::paintExactly(edge, QRect(10, 0, 10, 10), QColor(160, 160, 160));
    const QImage basic = test::settle(basicSharpen(edge, test::noCancel(), 1));
    EXPECT_LT(qRed(test::rgbaAt(basic, 9, 5)), 80);
    EXPECT_GT(qRed(test::rgbaAt(basic, 10, 5)), 160);
    EXPECT_EQ(test::rgbaAt(basic, 2, 5), test::rgbaAt(edge, 2, 5));
    const QImage smart =
        test::settle(smartSharpen(edge, {}, SmartSharpenRemove::gaussian, test::noCancel(), {}, 1, 0, 1.5, 0));
    EXPECT_LT(qRed(test::rgbaAt(smart, 9, 5)), 80);
    // A shadow fade of 100 % over the whole tonal range holds the dark side back.
    const QImage held =
        test::settle(smartSharpen(edge, {}, SmartSharpenRemove::gaussian, test::noCancel(), {1, 1, 1}, 1, 0, 1.5, 0));
    EXPECT_GT(qRed(test::rgbaAt(held, 9, 5)), qRed(test::rgbaAt(smart, 9, 5)));
}

// Sharpen, Sharpen More and Sharpen Edges draw the unsharp-mask program's pixels against one
// pass of Blur, opaque or translucent: the program's straight colours, sharpened, premultiplied
// and held to alpha as its row shader stores them.
TEST(BasicSharpen, DrawsTheProgramsPixelsOverBlur) {
    QImage source(37, 70, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(41);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = (x + 2 * y) % 5 == 0 ? int(random() % 256) : 255;
            std::uint8_t* p = source.scanLine(y) + 4 * x;
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::min(int(random() % 256), alpha));
            p[3] = std::uint8_t(alpha);
        }
    const QImage blurred = test::settle(binomialBlur(source, 1, test::noCancel()));
    struct Case {
        double amount, kneeLow, kneeHigh;
    };
    for (const Case c : {Case{1, 0, 0}, Case{3, 0, 0}, Case{1.5, 8, 24}}) {
        const float threshold = float(c.kneeLow / 255), knee = float((c.kneeHigh - c.kneeLow) / 255);
        QImage expected = source;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const auto unit = [x](const QImage& image, int y) {
                    const std::uint8_t* p = image.constScanLine(y) + 4 * x;
                    constexpr float k = 1.0f / 255.0f;
                    return program_math::straight({p[0] * k, p[1] * k, p[2] * k, p[3] * k});
                };
                const program_math::Rgba in = unit(source, y), soft = unit(blurred, y);
                float sharp[3], rgba[4];
                for (int k = 0; k < 3; ++k)
                    sharp[k] = unsharp::sharpen(in[k], soft[k], float(c.amount), threshold, knee);
                program_math::storePremultiplied(rgba, sharp[0], sharp[1], sharp[2], in[3]);
                std::uint8_t* out = expected.scanLine(y) + 4 * x;
                out[3] = kernels::toByte(std::clamp(rgba[3], 0.0f, 1.0f));
                for (int k = 0; k < 3; ++k) out[k] = std::min(kernels::toByte(std::clamp(rgba[k], 0.0f, 1.0f)), out[3]);
            }
        EXPECT_EQ(test::settle(basicSharpen(source, test::noCancel(), c.amount, c.kneeLow, c.kneeHigh)), expected)
            << c.amount << " " << c.kneeLow;
    }
}

// Every noise and sharpen filter through its run binding on a photograph, kept as a contact
// sheet where VD_KEEP_RENDER asks.
TEST_F(ProgramTest, EveryNoiseAndSharpenFilterDrawsThePhotograph) {
    const QImage source = test::wizardPhoto({"-attenuate", "0.4", "+noise", "Gaussian"});
    if (source.isNull()) GTEST_SKIP() << "ImageMagick is not installed";
    bindNoiseFilterRuns();
    bindSharpenFilterRuns();
    FilterInput input;
    input.image = source;
    input.sourceRect = QRectF(0, 0, source.width(), source.height());
    input.frame = input.visibleRect = input.sourceRect;
    const std::vector<std::pair<std::string, FilterValues>> runs = {
        {"noise", valuesFor("noise", {{"amount", NumberValue{40}}})},
        {"noise", valuesFor("noise", {{"distribution", ChoiceValue{"gaussian"}}, {"monochromatic", FlagValue{false}}})},
        {"reduce_noise", valuesFor("reduce_noise", {{"strength", NumberValue{10}}})},
        {"despeckle", valuesFor("despeckle", {})},
        {"dust_and_scratches",
         valuesFor("dust_and_scratches", {{"radius", NumberValue{3}}, {"threshold", NumberValue{20}}})},
        {"median", valuesFor("median", {{"radius", NumberValue{4}}})},
        {"sharpen", valuesFor("sharpen", {{"amount", NumberValue{200}}})},
        {"smart_sharpen", valuesFor("smart_sharpen", {{"amount", NumberValue{300}}, {"radius", NumberValue{2}}})},
        {"smart_sharpen",
         valuesFor("smart_sharpen", {{"remove", ChoiceValue{"motion"}}, {"amount", NumberValue{300}}})},
        {"smart_sharpen", valuesFor("smart_sharpen", {{"remove", ChoiceValue{"gaussian"}},
                                                      {"amount", NumberValue{300}},
                                                      {"highlight_fade", NumberValue{100}}})},
        {"sharpen_basic", valuesFor("sharpen_basic", {})},
        {"sharpen_more", valuesFor("sharpen_more", {})},
        {"sharpen_edges", valuesFor("sharpen_edges", {})},
    };
    std::vector<std::pair<std::string, QImage>> samples{{"original", source}};
    for (const auto& [id, values] : runs) {
        SCOPED_TRACE(id);
        const QImage out = test::settle(FilterRunBindings::find(id)(input, values, FilterRunContext::never()));
        EXPECT_EQ(out.size(), source.size());
        EXPECT_NE(out, source);
        samples.emplace_back(id, out);
    }
    test::keepForLook(test::contactSheet(samples, 5, false), "noise_sharpen_filters");
}

}  // namespace noise_sharpen_test
}  // namespace vd
