// The program's uniform slots: the values callers and the kernel agree on.
#include "engine/adjustment/adjustment_uniforms.h"
#include "layers/adjustments/image_adjustments.h"
#include "engine/adjustment/image_adjustments_shader.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Packs adjustments into the flat float array the program reads and checks single slots by their
// index. The tests call a short helper that fixes the picture size and the LUT size of 64, so each
// one varies only the adjustments and the LUT arguments. The slot numbers are a contract with the
// kernel: moving a value means changing the packing, the kernel and these numbers together. The
// last tests turn to the shader object, its load states and the noise and ramp pictures it makes.
std::vector<float> slotsOf(const ImageAdjustments& a, bool hasLut = false, double lutIntensity = 1) {
    return adjustmentUniforms(a, QSizeF(100, 50), hasLut, lutIntensity, 64, false);
}

TEST(AdjustmentUniforms, VignetteEdges) {
    // The four cases fit a centre of 0.5 + midpoint / 2 and a half width of 0.025 + 0.45 *
    // feather. Midpoint 0.5 with feather 0.5 gives 0.75 and 0.25, hence the edges 0.5 and 1.0.
    // Even at feather 0 the edges stay 0.05 apart.
    const struct {
        double midpoint, feather, inner, outer;
    } cases[] = {{0.5, 0, 0.725, 0.775}, {1, 1, 0.525, 1.475}, {0, 1, 0.025, 0.975}, {0.5, 0.5, 0.5, 1.0}};
    for (const auto& c : cases) {
        const auto [inner, outer] = vignetteEdges(c.midpoint, c.feather);
        EXPECT_NEAR(inner, c.inner, 1e-9) << c.midpoint << "," << c.feather;
        EXPECT_NEAR(outer, c.outer, 1e-9) << c.midpoint << "," << c.feather;
    }
}

TEST(AdjustmentUniforms, ClampedAndRoundedSlots) {
    // 2.2 lands on the lower limit 3, 7.5 rounds up to 8, and 30 is cut to the upper limit 24.
    for (const auto& [samples, slot] : std::vector<std::pair<double, float>>{{2.2, 3}, {7.5, 8}, {30, 24}}) {
        ImageAdjustments a;
        a.caSamples = samples;
        EXPECT_EQ(slotsOf(a)[117], slot) << samples;
    }
    ImageAdjustments a;
    // Slot 32 carries the LUT intensity held to 0..1, and 0 whenever there is no LUT, whatever
    // intensity was asked for.
    EXPECT_EQ(slotsOf(a, true, 1.7)[32], 1);
    EXPECT_EQ(slotsOf(a, true, -0.5)[32], 0);
    EXPECT_EQ(slotsOf(a, false, 1.7)[32], 0);
    EXPECT_EQ(slotsOf(a).size(), 190u);
    EXPECT_EQ(slotsOf(a)[33], 64);
}

TEST(AdjustmentUniforms, GradientMapKeepsTheFiveLowestStops) {
    ImageAdjustments a;
    a.gradientMap = GradientMap{};
    // The stops go in from the highest position to the lowest, so the packing has to sort them
    // before it keeps five. Stop i sits at i / 6 with red i * 30, which makes the fifth lowest
    // stop 4 / 6 with red 120.
    for (int i = 6; i >= 0; --i) a.gradientMap->stops.push_back({i / 6.0, 0xFF000000u | std::uint32_t(i * 30) << 16});
    const std::vector<float> seven = slotsOf(a);
    EXPECT_EQ(seven[104], 5);
    EXPECT_NEAR(seven[84], 0, 1e-6);
    EXPECT_NEAR(seven[88], 4 / 6.0, 1e-6);
    EXPECT_NEAR(seven[89 + 4], 120 / 255.0, 1e-6) << "the red of the fifth stop";
    // This leaves the three stops pushed first, at 1, 5/6 and 4/6. Sorted, the last one is 1 in
    // slot 86, and slot 87 repeats it.
    a.gradientMap->stops.resize(3);
    const std::vector<float> three = slotsOf(a);
    EXPECT_EQ(three[104], 3);
    EXPECT_EQ(three[87], three[86]) << "slots past the last stop repeat it";
    // A single stop makes no gradient: the count drops to 0 and the positions and colours are all
    // zero.
    a.gradientMap->stops.resize(1);
    const std::vector<float> one = slotsOf(a);
    EXPECT_EQ(one[104], 0);
    for (int i = 84; i < 104; ++i) EXPECT_EQ(one[i], 0);
}

TEST(AdjustmentUniforms, InactiveBlocksKeepTheirFallbacks) {
    ImageAdjustments tinted;
    tinted.calibration = CameraCalibration{};
    // A shadow tint alone does not touch the colour matrix: slots 62 to 70 stay the identity and
    // its switch in slot 71 stays 0, while slot 151 turns on for the calibration.
    tinted.calibration->shadowTint = 3;
    const std::vector<float> t = slotsOf(tinted);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(t[62 + i], identity[i]);
    EXPECT_EQ(t[71], 0);
    EXPECT_EQ(t[151], 1);

    ImageAdjustments split;
    split.splitTone = SplitTone{};
    split.splitTone->s = 0xFFFF0000u;
    const std::vector<float> s = slotsOf(split);
    EXPECT_EQ(s[83], 1);
    for (int i = 135; i < 138; ++i) EXPECT_EQ(s[i], 0) << "the default grey tints nothing";
    EXPECT_EQ(s[72], 1);

    ImageAdjustments relative;
    relative.selectiveColor = SelectiveColor{};
    relative.selectiveColor->c[0] = 0.4;
    const std::vector<float> r = slotsOf(relative);
    EXPECT_EQ(r[188], 0);
    EXPECT_EQ(r[189], 1);
    EXPECT_NEAR(r[152], 0.4, 1e-6);
}

TEST(AdjustmentUniforms, MixerTimesCalibration) {
    ImageAdjustments a;
    a.channelMixer = ChannelMixer{{0.5, 0.5, 0, 0, 1, 0, 0, 0, 1}};
    a.calibration = CameraCalibration{};
    a.calibration->rH = 0.5;
    const std::vector<float> values = slotsOf(a);
    // The order of the factors matters, because a matrix product changes when they are swapped:
    // the mixer stands on the left and the calibration on the right.
    const auto product = multiply3x3(a.channelMixer->m, calibrationMatrix(*a.calibration));
    ASSERT_TRUE(product);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(values[62 + i], (*product)[i], 1e-6);
    EXPECT_EQ(values[71], 1);
    // Each calibrated row sums to one, so greys stay grey.
    const auto calibration = *calibrationMatrix(*a.calibration);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(calibration[3 * row] + calibration[3 * row + 1] + calibration[3 * row + 2], 1, 1e-9);
}

TEST(ImageAdjustmentsShader, NoShaderBeforeTheLoadOrAfterAFailedOne) {
    ImageAdjustmentsShader& shader = ImageAdjustmentsShader::instance();
    // The shader is one shared instance, so a load made by an earlier test in the same process
    // would otherwise still be in place here.
    shader.resetForTesting();
    QImage picture(4, 4, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::red);
    ImageAdjustments a;
    a.exposure = 1;
    EXPECT_FALSE(shader.buildShader(a, nullptr, QSizeF(4, 4), picture, nullptr, 0));
    shader.forceLoadFailureForTesting(true);
    shader.ensureReady();
    EXPECT_TRUE(shader.hasFailed());
    EXPECT_FALSE(shader.buildShader(a, nullptr, QSizeF(4, 4), picture, nullptr, 0));
    // Both the forced failure and the recorded state are cleared before loading again, which also
    // leaves a loaded program for the tests that follow.
    shader.forceLoadFailureForTesting(false);
    shader.resetForTesting();
    shader.ensureReady();
    EXPECT_TRUE(shader.buildShader(a, nullptr, QSizeF(4, 4), picture, nullptr, 0));
}

TEST(ImageAdjustmentsShader, NoiseIsTheSameEveryRun) {
    const QImage noise = ImageAdjustmentsShader::makeNoiseTexture();
    EXPECT_EQ(noise, ImageAdjustmentsShader::instance().noiseTexture());
    ASSERT_EQ(noise.size(), QSize(256, 256));
    // The first draws of splitmix64 seeded 42, modulo 256 (worked out by hand from its steps).
    const int first[6] = {149, 3, 82, 148, 242, 6};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(noise.pixelColor(x, 0).red(), first[x]) << x;
    // Counts how many different levels the first row holds. 256 even draws from 256 levels hit
    // about 162 of them, so a bound of 120 leaves room for chance but catches noise that keeps to
    // a few levels.
    std::array<int, 256> seen{};
    for (int x = 0; x < 256; ++x) ++seen[noise.pixelColor(x, 0).red()];
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 120) << "spread over the levels";
    const QImage ramp = ImageAdjustmentsShader::makeIdentityLut();
    EXPECT_EQ(ramp.size(), QSize(256, 1));
    EXPECT_EQ(qRed(ramp.pixel(200, 0)), 200);
}

}  // namespace
}  // namespace vd
