/*
 * Runs the engine's blurs, distortions and sharpeners on small generated pictures and bounds how
 * far any byte lands from a reference: OpenCV's blur, the kernel run in one piece, or the input
 * itself. FilterEngine's image operations return work that test::settle turns into a picture,
 * while the kernels and the budgeted blur answer directly. The fixture fills the shared program
 * registry before each test, and the last test changes a shared shader that it has to restore.
 */
#include "engine/filters/engine/filter_engine.h"

#include "filter_test_images.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/engine/budgeted_gaussian_blur.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/programs/high_pass_shader.h"
#include "support/settle_task.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <set>

namespace vd {
namespace {

class FilterEngineTest : public ::testing::Test {
  protected:
    void SetUp() override { registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared()); }
};

// A zero Size lets OpenCV derive the kernel width from sigma, for 8-bit pixels about three sigmas
// to each side: 1.5 gives 11 taps, and 0.011 gives a single tap, which is a copy. BORDER_REPLICATE
// repeats the edge pixels, the counterpart of TileMode::clamp.
QImage openCvBlur(const QImage& image, double sigma) {
    QImage copy = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    cv::Mat source(copy.height(), copy.width(), CV_8UC4, copy.bits(), copy.bytesPerLine());
    cv::Mat blurred;
    cv::GaussianBlur(source, blurred, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    // This QImage only wraps memory owned by blurred, which is freed on return; copy() makes the
    // result own its pixels.
    QImage out(blurred.data, blurred.cols, blurred.rows, int(blurred.step), QImage::Format_RGBA8888_Premultiplied);
    return out.copy();
}

TEST_F(FilterEngineTest, GaussianBlurMatchesOpenCvAndCopiesBelowItsThreshold) {
    const QImage image = test::detailedImage(64, 48);
    EXPECT_EQ(test::maxByteDifference(test::settle(FilterEngine::gaussianBlur(image, 0.01)), image), 0);
    for (const double sigma : {0.011, 1.5, 4.0}) {
        SCOPED_TRACE(sigma);
        EXPECT_LE(
            test::maxByteDifference(test::settle(FilterEngine::gaussianBlur(image, sigma)), openCvBlur(image, sigma)),
            2);
    }
}

// Wide blurs run on a reduced copy: they stay within a level or two of the full convolution, at
// the edges too (where the reduced copy must see the repeated edge, not its own last block).
TEST_F(FilterEngineTest, WideBlursRunReducedAndStayCloseToTheFullBlur) {
    QImage image = test::detailedImage(360, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 8; ++x) image.setPixelColor(x, y, QColor(255, 255, 255));  // a bright left edge
    for (int y = 100; y < 140; ++y)
        for (int x = 150; x < 200; ++x) image.setPixelColor(x, y, QColor(0, 0, 0));
    for (const double sigma : {40.0, 150.0}) {
        SCOPED_TRACE(sigma);
        // Confirms that these sigmas do take the reduced path; at a reduction of 1 the comparison
        // below would not test it.
        EXPECT_GT(gaussianReduction(sigma), 1);
        const QImage full = kernels::gaussianBlur(image, sigma, sigma, TileMode::clamp).image;
        EXPECT_LE(test::maxByteDifference(test::settle(FilterEngine::gaussianBlur(image, sigma)), full), 1);
    }
    EXPECT_EQ(gaussianReduction(kDirectBlurSigma), 1);
}

// A tall image is blurred in bands of rows, each with the kernel's reach, so the picture is the
// one the kernel makes in one piece; a cancelled run stops between bands.
TEST_F(FilterEngineTest, TallImagesBlurInBandsToTheSamePictureAndStopWhenCancelled) {
    const QImage image = test::detailedImage(2048, 2200);
    const QImage whole = kernels::gaussianBlur(image, 6, 6, TileMode::clamp).image;
    EXPECT_EQ(budgetedGaussianBlur(image, 6, FilterRunContext::never()), whole);
    // The first question answers false (1 > 1) and lets the run go on, the second answers true (2
    // > 1) and must throw. A count of exactly 2 shows that nothing asks again after that.
    int asked = 0;
    const FilterRunContext stopping{[&asked] { return ++asked > 1; }};
    EXPECT_THROW(budgetedGaussianBlur(image, 6, stopping), FilterCancelledSignal);
    EXPECT_EQ(asked, 2);
}

// Small blurs run in fixed point with OpenCV's kernel: on noise (where every rounding shows)
// each byte is within one level of cv::GaussianBlur, for colour with replicated edges and for
// an alpha plane with transparency outside.
TEST_F(FilterEngineTest, SmallBlursAgreeWithOpenCvToOneLevelOnNoise) {
    QImage noise(97, 61, QImage::Format_RGBA8888_Premultiplied);
    std::uint32_t state = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int a = int(state >> 24);
            uchar* p = noise.scanLine(y) + 4 * x;
            // Premultiplied colours may not exceed their alpha, hence the scaling: a raw 200 at
            // alpha 128 is stored as 200 * 128 / 255 = 100.
            for (int c = 0; c < 3; ++c) p[c] = uchar(((state >> (8 * c)) & 0xFF) * a / 255);
            p[3] = uchar(a);
        }
    const QImage alpha = noise.convertToFormat(QImage::Format_Alpha8);
    // The Mat borrows alpha's pixels, so alpha must outlive it. QImage pads rows to four bytes:
    // the 97-byte rows lie 100 apart and need the explicit stride.
    const cv::Mat plane(alpha.height(), alpha.width(), CV_8UC1, const_cast<uchar*>(alpha.constBits()),
                        alpha.bytesPerLine());
    for (const double sigma : {0.5, 1.0, 2.0, 2.6}) {
        SCOPED_TRACE(sigma);
        EXPECT_LE(
            test::maxByteDifference(test::settle(FilterEngine::gaussianBlur(noise, sigma)), openCvBlur(noise, sigma)),
            1);
        const kernels::BlurredImage ours = kernels::gaussianBlur(alpha, sigma, sigma, TileMode::decal);
        cv::Mat theirs;
        cv::GaussianBlur(plane, theirs, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
        int worst = 0;
        // The decal blur can answer a picture whose corner is not the source's, so offset is
        // subtracted from each source position: with an offset of -3, source column 0 is read from
        // column 3.
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x)
                worst =
                    std::max(worst, std::abs(int(ours.image.constScanLine(y - ours.offset.y())[x - ours.offset.x()]) -
                                             int(theirs.at<uchar>(y, x))));
        EXPECT_LE(worst, 1);
    }
}

// Neutral settings have to hand back the picture: high pass at 0.005 gives the input, not the mid
// grey it draws for flat areas. Pinch and wave may differ by one level, the others not at all.
TEST_F(FilterEngineTest, OperationsWithNothingToDoAnswerTheImage) {
    const QImage image = test::detailedImage(40, 30);
    EXPECT_EQ(test::maxByteDifference(test::settle(FilterEngine::unsharpMask(image, 0, 5, 0)), image), 0);
    EXPECT_EQ(test::maxByteDifference(test::settle(FilterEngine::highPass(image, 0.005)), image), 0);
    EXPECT_EQ(test::maxByteDifference(test::settle(FilterEngine::pixelate(image, 1)), image), 0);
    EXPECT_LE(test::maxByteDifference(test::settle(FilterEngine::pinch(image, 0)), image), 1);
    EXPECT_LE(test::maxByteDifference(test::settle(FilterEngine::wave(image, 0, 30)), image), 1);
}

TEST_F(FilterEngineTest, PixelateMakesCellsAnchoredAtTheCorner) {
    const QImage image = test::detailedImage(100, 50);
    const QImage out = test::settle(FilterEngine::pixelate(image, 16));
    std::set<QRgb> alongRow, alongColumn;
    for (int x = 0; x < 100; ++x) alongRow.insert(out.pixel(x, 0));
    for (int y = 0; y < 50; ++y) alongColumn.insert(out.pixel(0, y));
    // Cells of 16 from the corner make 6 whole columns and one of 4 pixels across 100, and 3 whole
    // rows and one of 2 across 50. The sets count colours, so the cells along a line must differ.
    EXPECT_EQ(alongRow.size(), 7u);
    EXPECT_EQ(alongColumn.size(), 4u);
}

TEST_F(FilterEngineTest, WaveRaisesShortWavelengthsAndPinchKeepsTheOutside) {
    const QImage image = test::detailedImage(64, 64);
    EXPECT_EQ(test::settle(FilterEngine::wave(image, 3, 0.5)), test::settle(FilterEngine::wave(image, 3, 1)));
    // Column 8 is a quarter of the 32-pixel wave, where a sine peaks, so it shifts by about the
    // full 6 pixels and row 0 has nothing to read.
    const QImage waved = test::settle(FilterEngine::wave(image, 6, 32));
    EXPECT_EQ(qAlpha(waved.pixel(8, 0)), 0);  // the column moved down from the top edge
    for (const double amount : {-0.8, 0.8}) {
        // The pinch circle in a 64 by 40 picture is centred on (32, 20) with half the shorter
        // side, 20, as its radius. The corner point is about 35 away and stays, a point 10 away
        // moves, and one exactly 20 away stays.
        const QPointF corner = FilterEngine::pinchPoint(2, 2, 64, 40, amount);
        EXPECT_EQ(corner, QPointF(2, 2));
        const QPointF inside = FilterEngine::pinchPoint(32 + 10, 20, 64, 40, amount);
        EXPECT_NE(inside, QPointF(42, 20));
        EXPECT_EQ(FilterEngine::pinchPoint(32 + 20, 20, 64, 40, amount), QPointF(52, 20));  // on the circle
    }
}

TEST_F(FilterEngineTest, HighPassAndUnsharpMaskWorkAroundTheBlur) {
    QImage flat(30, 20, QImage::Format_RGBA8888_Premultiplied);
    flat.fill(QColor(200, 40, 90));
    const QImage grey = test::settle(FilterEngine::highPass(flat, 3));
    EXPECT_NEAR(qRed(grey.pixel(15, 10)), 128, 1);
    EXPECT_NEAR(qGreen(grey.pixel(15, 10)), 128, 1);
    const QImage image = test::detailedImage(40, 30);
    const QImage sharper = test::settle(FilterEngine::unsharpMask(image, 2, 2, 0));
    EXPECT_GT(test::maxByteDifference(sharper, image), 10);
    EXPECT_EQ(test::maxByteDifference(test::settle(FilterEngine::unsharpMask(image, 2, 2, 255)), image), 0);
}

TEST_F(FilterEngineTest, AMissingProgramRefusesThroughTheGuardAndCopiesInTheOperation) {
    // This is the shared instance, which earlier tests may have loaded, so it is reset before the
    // failure is forced.
    HighPassShader& shader = HighPassShader::instance();
    shader.resetForTesting();
    shader.forceLoadFailureForTesting(true);
    const QImage image = test::detailedImage(20, 20);
    EXPECT_EQ(test::maxByteDifference(test::settle(FilterEngine::highPass(image, 4)), image), 0);
    try {
        test::settle(ensureShaderReady([&shader] { return shader.isReady(); }, [&shader] { shader.preload(); }));
        FAIL() << "no refusal";
    } catch (const FilterRefusal& refusal) {
        EXPECT_EQ(refusal.message(), "This filter could not start - try again");
    }
    // Clearing the flag and resetting leaves the shader usable for later tests in the process, and
    // the guard must then succeed, so one failed load is not final.
    shader.forceLoadFailureForTesting(false);
    shader.resetForTesting();
    EXPECT_NO_THROW(
        test::settle(ensureShaderReady([&shader] { return shader.isReady(); }, [&shader] { shader.preload(); })));
}

}  // namespace
}  // namespace vd
