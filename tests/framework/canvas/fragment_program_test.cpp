// The registry of pixel programs and their execution as shaders.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"

#include <gtest/gtest.h>

#include <limits>
#include <mutex>
#include <set>
#include <thread>

namespace vd {
namespace {

// Uniforms: width, height and a premultiplied tint; sampler 0 is read at the pixel's place
// in a width x height box and multiplied by the tint.
FragmentProgram tintProgram(std::function<void()> onRow = {}) {
    return FragmentProgram{"shaders/test_tint.frag", 6, 1,
                           [onRow](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
                               if (onRow) onRow();
                               const auto& u = args.uniforms;
                               for (int i = 0; i < count; ++i) {
                                   const auto texel = args.samplers[0].sample(xs[i] / u[0], ys[i] / u[1]);
                                   for (int c = 0; c < 4; ++c) rgba[i * 4 + c] = texel[c] * u[2 + c];
                               }
                           }};
}

QImage twoColumns() {
    QImage image = test::blankCanvasImage(2, 1);
    test::setPixel(image, 0, 0, {255, 255, 255, 255});
    test::setPixel(image, 1, 0, {0, 0, 128, 128});
    return image;
}

TEST(FragmentProgramTest, registryFindsProgramsByAssetName) {
    FragmentProgramRegistry registry;
    registry.add(tintProgram());
    ASSERT_NE(registry.find("shaders/test_tint.frag"), nullptr);
    EXPECT_EQ(registry.find("shaders/test_tint.frag")->uniformCount, 6);
    EXPECT_EQ(registry.find("shaders/missing.frag"), nullptr);
    EXPECT_EQ(registry.assetNames(), std::vector<std::string>{"shaders/test_tint.frag"});
}

TEST(FragmentProgramTest, shaderChecksUniformAndSamplerCounts) {
    const FragmentProgram program = tintProgram();
    EXPECT_THROW(Shader::fragment(program, {1, 2, 3}, {twoColumns()}), std::invalid_argument);
    EXPECT_THROW(Shader::fragment(program, {1, 2, 3, 4, 5, 6}, {}), std::invalid_argument);
    EXPECT_NO_THROW(Shader::fragment(program, {1, 2, 3, 4, 5, 6}, {twoColumns()}));
}

TEST(FragmentProgramTest, runsInLocalCoordinatesWithUniformsAndSamplers) {
    QImage image = test::blankCanvasImage(60, 20);
    Canvas canvas(image);
    canvas.translate(10, 0);
    Paint paint;
    paint.shader = Shader::fragment(tintProgram(), {40, 20, 1, 0.5f, 1, 1}, {twoColumns()});
    canvas.drawRect(QRectF(0, 0, 40, 20), paint);
    // Left half of the box samples white, tinted to (1, 0.5, 1).
    EXPECT_EQ(test::pixelAt(image, 12, 10), (test::Rgba{255, 128, 255, 255}));
    // Right half samples the half-transparent blue.
    EXPECT_EQ(test::pixelAt(image, 46, 10), (test::Rgba{0, 0, 128, 128}));
    EXPECT_EQ(test::pixelAt(image, 5, 10)[3], 0);  // outside the rectangle
}

TEST(FragmentProgramTest, largeFillsRunInBandsOnSeveralThreads) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    const FragmentProgram program = tintProgram([&] {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    QImage image = test::blankCanvasImage(512, 512);
    Paint paint;
    paint.shader = Shader::fragment(program, {512, 512, 1, 1, 1, 1}, {twoColumns()});
    Canvas(image).drawPaint(paint);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(threads.size(), 1u);
    }
    EXPECT_EQ(test::pixelAt(image, 511, 511), (test::Rgba{0, 0, 128, 128}));
}

TEST(FragmentProgramTest, samplingFarBeyondOrAtInfinityIsDefined) {
    const Shader shader = Shader::fragment(tintProgram(), {40, 20, 1, 1, 1, 1}, {twoColumns()});
    // Column 40 of this perspective lies some 1e12 units to the right: the right edge.
    QImage nearHorizon = test::blankCanvasImage(44, 4);
    {
        Canvas canvas(nearHorizon);
        canvas.concat(QTransform(1, 0, 1.0 / (40.5 + 1e-9), 0, 1, 0, 0, 0, 1));
        Paint paint;
        paint.shader = shader;
        canvas.drawPaint(paint);
    }
    EXPECT_EQ(test::pixelAt(nearHorizon, 40, 1), (test::Rgba{0, 0, 128, 128}));
    // Non-finite coordinates sample nothing.
    const QImage columns = twoColumns();
    const FragmentSampler sampler{columns.constBits(), columns.width(), columns.height(), columns.bytesPerLine()};
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const auto& [u, v] : {std::pair{nan, 0.5f}, {0.5f, inf}, {-inf, 0.5f}})
        EXPECT_EQ(sampler.sample(u, v), (std::array<float, 4>{0, 0, 0, 0})) << u << ", " << v;
    EXPECT_EQ(sampler.sample(1e30f, -1e30f), sampler.texel(1, 0));
}

TEST(FragmentProgramTest, eachSamplerReadsWithTheFilterItWasGiven) {
    // A 4-texel ramp 0, 0, 255, 255 read a third of the way between texels 1 and 2.
    QImage ramp = test::blankCanvasImage(4, 1);
    for (int x = 0; x < 4; ++x) {
        const int v = x < 2 ? 0 : 255;
        test::setPixel(ramp, x, 0, {v, v, v, 255});
    }
    const float u = (1.5f + 1.0f / 3) / 4;
    const auto read = [&](SamplerFilter filter) {
        return FragmentSampler{ramp.constBits(), 4, 1, ramp.bytesPerLine(), filter}.sample(u, 0.5f)[0];
    };
    EXPECT_FLOAT_EQ(read(SamplerFilter::nearest), 0.0f);
    EXPECT_NEAR(read(SamplerFilter::linear), 1.0f / 3, 1e-5);
    // Catmull-Rom over 0, 0, 1, 1 at t = 1/3: w2 + w3 = 1/3 - 1/27 = 8/27, below linear.
    EXPECT_NEAR(read(SamplerFilter::cubic), 8.0f / 27, 1e-5);
    // At texel centres every filter returns the texel; cubic overshoot is clamped.
    for (const SamplerFilter filter : {SamplerFilter::nearest, SamplerFilter::linear, SamplerFilter::cubic}) {
        const FragmentSampler sampler{ramp.constBits(), 4, 1, ramp.bytesPerLine(), filter};
        EXPECT_FLOAT_EQ(sampler.sample(2.5f / 4, 0.5f)[0], 1.0f);
    }

    // Through a shader, the filters come per sampler in the order of the samplers.
    const FragmentProgram program = tintProgram();
    EXPECT_THROW(Shader::fragment(program, {4, 1, 1, 1, 1, 1}, {ramp}, {SamplerFilter::cubic, SamplerFilter::linear}),
                 std::invalid_argument);
    for (const SamplerFilter filter : {SamplerFilter::nearest, SamplerFilter::cubic}) {
        Paint paint;
        paint.shader = Shader::fragment(program, {4, 1, 1, 1, 1, 1}, {ramp}, {filter});
        QImage image = test::blankCanvasImage(12, 1);
        Canvas canvas(image);
        canvas.scale(3, 1);  // three pixels a texel: pixel 6 reads at texel coordinate 2 + 1/6
        canvas.drawRect(QRectF(0, 0, 4, 1), paint);
        const int seen = test::pixelAt(image, 5, 0)[0];
        if (filter == SamplerFilter::nearest)
            EXPECT_EQ(seen, 0);
        else
            EXPECT_GT(seen, 0);
    }
}

}  // namespace
}  // namespace vd
