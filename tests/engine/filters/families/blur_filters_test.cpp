// The blur family: Median, Box Blur and Surface Blur against ImageMagick and their definitions,
// the copies below their thresholds, the pass counts of the directional blur, Average's refusal,
// the supports, identical bytes with one worker and with seven, and a contact sheet of every blur
// on a photograph.
#include "../engine/filter_test_images.h"
#include "engine/filters/blur/average_blur.h"
#include "engine/filters/blur/binomial_blur.h"
#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/blur/box_blur.h"
#include "engine/filters/blur/directional_blur.h"
#include "engine/filters/blur/median_filter.h"
#include "engine/filters/blur/smart_blur.h"
#include "engine/filters/blur/blur_shaders.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/blur/surface_blur.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/registry/filter_registry.h"
#include "family_test_support.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "support/keep_for_look.h"
#include "support/settle_task.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

namespace vd {
namespace blur_filters_test {

// Opaque random pixels: every window holds different values, so medians and means are tested.
QImage noisyOpaque(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(int(random() % 256), int(random() % 256), int(random() % 256)));
    return image;
}

// ImageMagick's answer to the operation args on the picture, or a null image when it is missing.
QImage magick(const QImage& image, const QStringList& args, QTemporaryDir& dir) {
    const QString in = dir.filePath("in.png"), out = dir.filePath("magick.png");
    image.convertToFormat(QImage::Format_RGBA8888).save(in);
    QProcess convert;
    // One thread: ImageMagick's thread start-up costs more than these tiny pictures.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MAGICK_THREAD_LIMIT", "1");
    convert.setProcessEnvironment(environment);
    convert.start("convert", QStringList{in} + args + QStringList{out});
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0) return {};
    return QImage(out).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// ImageMagick's count of differing pixels between ours and its answer, as `compare -metric AE`.
QString absoluteError(const QImage& ours, QTemporaryDir& dir) {
    const QString path = dir.filePath("ours.png");
    ours.convertToFormat(QImage::Format_RGBA8888).save(path);
    QProcess compare;
    compare.start("compare", {"-metric", "AE", path, dir.filePath("magick.png"), "null:"});
    compare.waitForFinished(60000);
    return QString::fromUtf8(compare.readAllStandardError()).trimmed();
}

TEST(BlurPeers, MedianEqualsImageMagickExactly) {
    QTemporaryDir dir;
    const QImage source = noisyOpaque(37, 29, 3);
    for (int radius : {1, 2, 5}) {
        SCOPED_TRACE(radius);
        const QString window = QString("%1x%1").arg(2 * radius + 1);
        const QImage reference = magick(source, {"-virtual-pixel", "edge", "-statistic", "Median", window}, dir);
        if (reference.isNull()) GTEST_SKIP() << "ImageMagick is not installed";
        const QImage ours = test::settle(medianFilter(source, radius, test::noCancel()));
        EXPECT_EQ(test::maxByteDifference(ours, reference), 0);
        EXPECT_EQ(absoluteError(ours, dir), "0");
    }
}

TEST(BlurPeers, BoxBlurEqualsImageMagickMeanWithinOneLevel) {
    QTemporaryDir dir;
    // A one-row picture counts its single row 2 r + 1 times.
    for (const auto& [size, radius] : {std::pair{QSize(41, 23), 1}, {QSize(41, 23), 12}, {QSize(9, 1), 5}}) {
        const QImage source = noisyOpaque(size.width(), size.height(), 5);
        {
            SCOPED_TRACE(radius);
            const QString window = QString("%1x%1").arg(2 * radius + 1);
            const QImage reference = magick(source, {"-virtual-pixel", "edge", "-statistic", "Mean", window}, dir);
            if (reference.isNull()) GTEST_SKIP() << "ImageMagick is not installed";
            EXPECT_LE(test::maxByteDifference(test::settle(boxBlur(source, radius, test::noCancel())), reference), 1);
        }
    }
}

TEST(BlurPeers, DustAndScratchesAtThreshold255ReturnsTheInput) {
    const QImage source = noisyOpaque(23, 19, 7);
    EXPECT_EQ(test::maxByteDifference(test::settle(medianFilter(source, 3, test::noCancel(), 255)), source), 0);
    // Threshold 0 is the plain median.
    EXPECT_EQ(test::settle(medianFilter(source, 2, test::noCancel(), 0)),
              test::settle(medianFilter(source, 2, test::noCancel())));
}

TEST(SurfaceBlur, KeepsTransparentPixelsAndLoneTones) {
    QImage source = noisyOpaque(30, 30, 11);
    {
        QPainter painter(&source);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(5, 5, 10, 10, Qt::transparent);
        painter.fillRect(20, 0, 10, 30, QColor(10, 200, 90, 120));
    }
    const QImage out = test::settle(surfaceBlur(source, 3, test::noCancel(), 30));
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) ASSERT_EQ(test::rgbaAt(out, x, y), 0u);
    EXPECT_EQ(qAlpha(test::rgbaAt(out, 25, 10)), 120);
    // A flat area stays flat; a pixel with no neighbour within the threshold keeps its tone.
    QImage dot = test::flat(9, 9, QColor(40, 40, 40));
    dot.setPixelColor(4, 4, QColor(240, 240, 240));
    const QImage kept = test::settle(surfaceBlur(dot, 2, test::noCancel(), 20));
    EXPECT_EQ(test::rgbaAt(kept, 4, 4), test::rgbaAt(dot, 4, 4));
    EXPECT_EQ(test::rgbaAt(kept, 0, 0), test::rgbaAt(dot, 0, 0));
    // A threshold below 1 is used as 1: each pixel keeps its own value.
    EXPECT_EQ(test::maxByteDifference(test::settle(surfaceBlur(source, 2, test::noCancel(), 0)), source), 0);
}

TEST(BandedBlurs, SameBytesWithOneWorkerAndWithSeven) {
    QImage source = noisyOpaque(61, 150, 13);
    test::paintExactly(source, QRect(10, 40, 30, 20), QColor(0, 0, 0, 0));
    EXPECT_EQ(test::settle(medianFilter(source, 4, test::noCancel(), -1, 1)),
              test::settle(medianFilter(source, 4, test::noCancel(), -1, 7)));
    EXPECT_EQ(test::settle(surfaceBlur(source, 4, test::noCancel(), 25, 1)),
              test::settle(surfaceBlur(source, 4, test::noCancel(), 25, 7)));
    EXPECT_EQ(test::settle(boxBlur(source, 9, test::noCancel(), 1)),
              test::settle(boxBlur(source, 9, test::noCancel(), 7)));
}

// Each output pixel from its whole clamped window: the mean rounded half up and the lower median.
QByteArray bruteWindow(const QByteArray& bytes, int width, int height, int radius, bool median) {
    QByteArray out(bytes.size(), '\0');
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::int64_t area = std::int64_t(2 * radius + 1) * (2 * radius + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                std::int64_t histogram[256] = {}, sum = 0;
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx) {
                        const int v =
                            in[(std::clamp(y + dy, 0, height - 1) * width + std::clamp(x + dx, 0, width - 1)) * 4 + c];
                        ++histogram[v];
                        sum += v;
                    }
                int value = 0;
                for (std::int64_t seen = histogram[0]; seen <= area / 2; seen += histogram[++value]) {
                }
                out[(y * width + x) * 4 + c] = char(median ? value : int((2 * sum + area) / (2 * area)));
            }
    return out;
}

// Pictures wider than one median stripe, with radii that take the reciprocal's lanes (up to the
// largest, on a picture narrower than its window and than a step of four pixels), the
// single-precision division and the double-precision one.
TEST(BandedBlurs, BoxBlurAndMedianEqualTheWholeWindowsByteForByte) {
    for (const auto& [width, height, radius] : {std::tuple{300, 9, 3}, std::tuple{260, 5, 12}, std::tuple{45, 7, 63},
                                                std::tuple{142, 3, 70}, std::tuple{150, 4, 130}}) {
        const QImage source = noisyOpaque(width, height, unsigned(radius));
        const QByteArray bytes(reinterpret_cast<const char*>(source.constBits()), source.sizeInBytes());
        EXPECT_EQ(boxBlurRgba(bytes, width, height, radius), bruteWindow(bytes, width, height, radius, false))
            << radius;
        const QImage median = test::settle(medianFilter(source, radius, test::noCancel(), -1, 3));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(median.constBits()), median.sizeInBytes()),
                  bruteWindow(bytes, width, height, radius, true))
            << radius;
    }
}

// Every sum every lane-rounded window can hold, against the exact rounding of its mean.
TEST(BandedBlurs, BoxBlurReciprocalRoundsEverySumExactly) {
    for (int radius = 1; radius <= kBoxBlurReciprocalRadius; ++radius) {
        const std::int32_t area = (2 * radius + 1) * (2 * radius + 1);
        std::int32_t wrong = -1;
        for (std::int32_t sum = 0; sum <= 255 * area && wrong < 0; ++sum)
            if (boxBlurReciprocalMean(sum, radius) != (2 * sum + area) / (2 * area)) wrong = sum;
        EXPECT_EQ(wrong, -1) << radius;
    }
}

// The small windows' lane programs against the definition, on translucent pixels whose channel
// medians can rise above their alpha: sizes narrower than a window and than a vector, odd and
// even widths, several bands; each channel's median, kept as its own within the threshold, and
// no colour above its alpha.
TEST(BandedBlurs, SmallWindowsEqualTheirDefinitionWithThresholdsAndAlpha) {
    std::mt19937 random(17);
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 7), QSize(9, 5), QSize(17, 40), QSize(70, 90)}) {
        QImage source(size, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int alpha = int(random() % 256);
                const int red = int(random() % (alpha + 1)), green = int(random() % (alpha + 1)),
                          blue = int(random() % (alpha + 1));
                const std::uint8_t pixel[4] = {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue),
                                               std::uint8_t(alpha)};
                std::memcpy(source.scanLine(y) + x * 4, pixel, 4);
            }
        const QByteArray bytes(reinterpret_cast<const char*>(source.constBits()), source.sizeInBytes());
        for (const int radius : {1, 2}) {
            const QByteArray medians = bruteWindow(bytes, size.width(), size.height(), radius, true);
            for (const int threshold : {-1, 0, 20}) {
                QByteArray expected = medians;
                for (qsizetype i = 0; i < expected.size(); i += 4) {
                    for (qsizetype k = i; k < i + 4; ++k) {
                        const int median = std::uint8_t(expected[k]), own = std::uint8_t(bytes[k]);
                        if (threshold >= 0 && std::abs(median - own) <= threshold) expected[k] = char(own);
                    }
                    for (qsizetype k = i; k < i + 3; ++k)
                        expected[k] = char(std::min(std::uint8_t(expected[k]), std::uint8_t(expected[i + 3])));
                }
                const QImage ours = test::settle(medianFilter(source, radius, test::noCancel(), threshold, 3));
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ours.constBits()), ours.sizeInBytes()), expected)
                    << size.width() << "x" << size.height() << " r " << radius << " threshold " << threshold;
            }
        }
    }
}

// How many of the positions center - radius .. center + radius clamp to index on a line of size.
std::int64_t clampedTaps(int center, int radius, int size, int index) {
    const std::int64_t low = std::int64_t(center) - radius, high = std::int64_t(center) + radius;
    if (size == 1) return high - low + 1;
    if (index == 0) return std::max<std::int64_t>(0, std::min<std::int64_t>(high, 0) - low + 1);
    if (index == size - 1) return std::max<std::int64_t>(0, high - std::max<std::int64_t>(low, size - 1) + 1);
    return low <= index && index <= high ? 1 : 0;
}

// Surface Blur's definition pixel by pixel: each colour channel the mean of its clamped window's
// straight values weighted by alpha and a tent of half width threshold, rounded half up. Taps
// that clamp to one pixel are counted together, so that radii past the picture stay quick.
QByteArray bruteSurface(const QImage& image, int radius, int threshold) {
    const int width = image.width(), height = image.height();
    std::vector<std::array<std::pair<int, int>, 3>> straight(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = test::rgbaAt(image, x, y);
            const int a = qAlpha(p);
            for (int c = 0; c < 3; ++c) {
                const int v = c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
                straight[std::size_t(y) * width + x][c] = {a, a == 0 ? 0 : std::min(255, (v * 255 + a / 2) / a)};
            }
        }
    const auto straightAt = [&](int x, int y, int c) { return straight[std::size_t(y) * width + x][c]; };
    QByteArray out(qsizetype(width) * height * 4, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(test::rgbaAt(image, x, y));
            out[(y * width + x) * 4 + 3] = char(a);
            if (a == 0) continue;
            for (int c = 0; c < 3; ++c) {
                const int v = straightAt(x, y, c).second;
                std::int64_t weight = 0, weighted = 0;
                for (int ty = std::max(0, y - radius); ty <= std::min(height - 1, y + radius); ++ty)
                    for (int tx = std::max(0, x - radius); tx <= std::min(width - 1, x + radius); ++tx) {
                        const std::int64_t taps =
                            clampedTaps(y, radius, height, ty) * clampedTaps(x, radius, width, tx);
                        const auto [tapAlpha, tap] = straightAt(tx, ty, c);
                        const std::int64_t w = taps * tapAlpha * std::max(0, threshold - std::abs(tap - v));
                        weight += w;
                        weighted += w * tap;
                    }
                out[(y * width + x) * 4 + c] = char((a * ((weighted + weight / 2) / weight) + 127) / 255);
            }
        }
    return out;
}

// The small radii visit their windows, the larger ones keep sliding histograms in strips of
// columns: both answer the definition, at the edges and the strips' seams, through transparent
// pixels, at the largest threshold, and with windows whose sums outgrow 32 bits.
TEST(SurfaceBlur, EqualsItsDefinitionByteForByte) {
    const auto picture = [](int width, int height) {
        QImage source = noisyOpaque(width, height, 29);
        test::paintExactly(source, QRect(6, 2, 12, 9), QColor(0, 0, 0, 0));
        test::paintExactly(source, QRect(width / 2, 3, 15, height), QColor(30, 140, 220, 90));
        return source;
    };
    struct Case {
        QSize size;
        int radius, threshold;
    };
    for (const Case& c :
         {Case{{40, 70}, 1, 12}, Case{{40, 70}, 2, 12}, Case{{40, 70}, 3, 12}, Case{{40, 70}, 5, 40},
          Case{{40, 70}, 5, 255}, Case{{40, 70}, 6, 40}, Case{{40, 70}, 9, 255}, Case{{40, 70}, 10, 255}, Case{{300, 24}, 10, 15},
          Case{{300, 24}, 40, 60}, Case{{40, 70}, 100, 255}, Case{{5, 7}, 1500, 200}}) {
        const QImage source = picture(c.size.width(), c.size.height());
        const QImage out = test::settle(surfaceBlur(source, c.radius, test::noCancel(), c.threshold));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.constBits()), out.sizeInBytes()),
                  bruteSurface(source, c.radius, c.threshold))
            << c.size.width() << "x" << c.size.height() << " radius " << c.radius << " threshold " << c.threshold;
    }
}

// Smart Blur's first pass as its program draws it, tap by tap.
QImage smartBlurProgram(const QImage& source, double radius, double threshold, SmartBlurQuality quality, bool jitter,
                        QPointF origin) {
    test::settle(requireProgram(SmartBlurShader::instance()));
    const QImage noise = test::settle(blurNoiseTexture());
    const std::vector<float> uniforms = {float(source.width()), float(source.height()), 0, 0, float(radius),
                                         float(threshold), float(int(quality)), jitter ? 1.0f : 0.0f, 1,
                                         float(origin.x()), float(origin.y())};
    const std::optional<Shader> shader = SmartBlurShader::instance().buildShader(source, noise, uniforms);
    return test::settle(runPixelProgram(*shader, source.width(), source.height()))
        .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// A smooth picture with grain, so that thresholds split windows, a transparent hole and a
// half-transparent strip reaching the edges.
QImage grainyGradient(int width, int height) {
    std::mt19937 random(11);
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto grain = [&] { return int(random() % 41) - 20; };
            image.setPixelColor(x, y, QColor(std::clamp(x * 4 + grain(), 0, 255), std::clamp(y * 5 + grain(), 0, 255),
                                             std::clamp(200 - x * 2 + grain(), 0, 255)));
        }
    test::paintExactly(image, QRect(9, 6, 10, 8), QColor(0, 0, 0, 0));
    test::paintExactly(image, QRect(width - 14, 0, 9, height), QColor(40, 160, 230, 100));
    return image;
}

// The vector lanes (from planes for taps a whole number of pixels apart, read texel by texel for
// the others) and the two passes (a grid that stays put and passes every colour) draw what the
// program draws, at the edges, beside transparent
// pixels and for every grid size: within a level, bar the odd threshold decision that the
// reordered sums flip.
TEST(SmartBlur, FastPassesDrawWhatTheProgramDraws) {
    struct Case {
        double radius, threshold;
        SmartBlurQuality quality;
        bool jitter;
    };
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    const QImage picture = grainyGradient(61, 47);
    const QPointF origin(13, 7);
    const Case cases[] = {{3, 25, SmartBlurQuality::medium, true}, {6, 40, SmartBlurQuality::medium, true},
                          {8, 100, SmartBlurQuality::high, true},  {4, 10, SmartBlurQuality::low, false},
                          {2, 255, SmartBlurQuality::high, false}, {5, 255, SmartBlurQuality::high, false},
                          {3, 255, SmartBlurQuality::medium, false}, {3, 25, SmartBlurQuality::low, true},
                          {3, 25, SmartBlurQuality::high, true},    {20, 30, SmartBlurQuality::medium, true},
                          {51, 60, SmartBlurQuality::medium, true}, {0.5, 25, SmartBlurQuality::medium, true}};
    // A layer smaller than the grid reads its edges for nearly every tap.
    for (const QImage& source : {picture, picture.copy(8, 5, 3, 2)}) {
        for (const Case& c : cases) {
            const QImage fast = test::settle(smartBlur(source, SmartBlurMode::normal, c.quality, test::noCancel(),
                                                       c.radius, c.threshold, c.jitter, origin))
                                    .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            const QImage program = smartBlurProgram(source, c.radius, c.threshold, c.quality, c.jitter, origin);
            int strays = 0, worst = 0;
            for (int y = 0; y < source.height(); ++y)
                for (int i = 0; i < source.width() * 4; ++i) {
                    const int d = std::abs(int(fast.constScanLine(y)[i]) - int(program.constScanLine(y)[i]));
                    worst = std::max(worst, d);
                    strays += d > 1;
                }
            EXPECT_LE(strays, 3) << source.width() << "x" << source.height() << " radius " << c.radius
                                 << " threshold " << c.threshold << ": worst " << worst;
        }
    }
}

class DirectionalBlurTest : public ::testing::Test {
  protected:
    void SetUp() override { registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared()); }
};

TEST_F(DirectionalBlurTest, BelowTheirThresholdsBlursAnswerCopies) {
    const QImage source = noisyOpaque(20, 20, 17);
    const auto& never = test::noCancel();
    EXPECT_EQ(test::settle(motionBlur(source, never, 30, 0.99)), source);
    EXPECT_EQ(test::settle(radialBlur(source, {10, 10}, RadialMethod::zoom, RadialQuality::best, never, 0.009)),
              source);
    EXPECT_EQ(test::settle(boxBlur(source, 0, never)), source);
    EXPECT_EQ(test::settle(binomialBlur(source, 0, never)), source);
}

TEST_F(DirectionalBlurTest, PassCountsDoubleTheTapDistance) {
    struct Case {
        double extent, maxStep;
        int passes;
    };
    for (const Case c : {Case{0.4, 1, 0}, Case{1, 1, 1}, Case{2, 1, 1}, Case{3, 1, 2}, Case{4, 1, 2}, Case{5, 1, 3},
                         Case{1e9, 0.5, 14}, Case{100, 2, 6}})
        EXPECT_EQ(uniformAveragePassCount(c.extent, c.maxStep), c.passes) << c.extent;
}

TEST_F(DirectionalBlurTest, MotionBlurMovesAlongItsAngleOnlyAndKeepsOpaqueEdges) {
    QImage bar = test::flat(40, 40, QColor(0, 0, 0));
    test::paintExactly(bar, QRect(19, 0, 2, 40), QColor(255, 255, 255));
    const QImage across = test::settle(motionBlur(bar, test::noCancel(), 0, 8));
    EXPECT_GT(qRed(test::rgbaAt(across, 16, 20)), 0);
    EXPECT_EQ(qAlpha(test::rgbaAt(across, 0, 0)), 255);
    EXPECT_EQ(qAlpha(test::rgbaAt(across, 39, 39)), 255);
    const QImage along = test::settle(motionBlur(bar, test::noCancel(), 90, 8));
    EXPECT_LE(test::maxByteDifference(along, bar), 1);
}

// Blur's passes answer the two-tap program's passes to the bit, also where the integer mean
// stands aside for the program's float steps: levels beside 255 whose sum falls on a half, and
// translucent pixels on bands' seams (the picture is taller than a band).
TEST_F(DirectionalBlurTest, BlurPassesAreTheProgramsToTheBit) {
    constexpr int kLevels[] = {0, 1, 5, 9, 13, 25, 49, 53, 57, 93, 128, 200, 254, 255, 255, 255};
    QImage source(45, 90, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(23);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = (x + y) % 11 == 0 ? kLevels[random() % 16] : 255;
            std::uint8_t* p = source.scanLine(y) + 4 * x;
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::min(kLevels[random() % 16], alpha));
            p[3] = std::uint8_t(alpha);
        }
    test::settle(requireProgram(DirectionalBlurShader::instance()));
    for (const int passes : {1, 3}) {
        QImage program = source;
        for (int pass = 0; pass < passes; ++pass)
            for (const QPointF direction : {QPointF(1, 0), QPointF(0, 1)})
                program = test::settle(directionalPass(program, BlurMotion::translate(direction), false, -0.5, 0.5));
        EXPECT_EQ(test::settle(binomialBlur(source, passes, test::noCancel())), program) << passes;
    }
}

// Motion Blur's passes, drawn band by band in one run, answer the program's passes over the
// picture padded with its repeated edges to the bit: along the rows and across them, on a
// translucent picture taller than a band, short and long enough to take either way of running.
TEST_F(DirectionalBlurTest, MotionBlurIsTheProgramsPassesToTheBit) {
    QImage source(41, 77, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(31);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = (x * 3 + y) % 7 == 0 ? int(random() % 256) : 255;
            std::uint8_t* p = source.scanLine(y) + 4 * x;
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::min(int(random() % 256), alpha));
            p[3] = std::uint8_t(alpha);
        }
    test::settle(requireProgram(DirectionalBlurShader::instance()));
    struct Case {
        double angle, distance;
    };
    for (const Case c : {Case{0, 24}, Case{30, 6}, Case{-70, 13}, Case{90, 3}, Case{90, 300}}) {
        const double theta = c.angle * std::numbers::pi / 180;
        const QPointF direction(std::cos(theta), -std::sin(theta));
        const int padX = std::abs(direction.x()) > 1e-9 ? 2 : 0, padY = std::abs(direction.y()) > 1e-9 ? 2 : 0;
        QImage padded(source.width() + 2 * padX, source.height() + 2 * padY, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < padded.height(); ++y)
            for (int x = 0; x < padded.width(); ++x)
                std::memcpy(padded.scanLine(y) + 4 * x,
                            source.constScanLine(std::clamp(y - padY, 0, source.height() - 1)) +
                                4 * std::clamp(x - padX, 0, source.width() - 1),
                            4);
        const int passes = uniformAveragePassCount(c.distance, 1);
        for (int i = 0; i < passes; ++i) {
            const double l = c.distance / std::ldexp(1.0, passes) * std::ldexp(1.0, i) / 2;
            padded = test::settle(directionalPass(padded, BlurMotion::translate(direction), false, -l, l));
        }
        EXPECT_EQ(test::settle(motionBlur(source, test::noCancel(), c.angle, c.distance)),
                  padded.copy(padX, padY, source.width(), source.height()))
            << c.angle << " " << c.distance;
    }
}

TEST_F(DirectionalBlurTest, BlurIsTheBinomialKernel) {
    QImage dot = test::flat(7, 7, QColor(0, 0, 0));
    dot.setPixelColor(3, 3, QColor(255, 255, 255));
    const QImage out = test::settle(binomialBlur(dot, 1, test::noCancel()));
    EXPECT_NEAR(qRed(test::rgbaAt(out, 3, 3)), 255 * 4 / 16, 1);
    EXPECT_NEAR(qRed(test::rgbaAt(out, 2, 3)), 255 * 2 / 16, 1);
    EXPECT_NEAR(qRed(test::rgbaAt(out, 2, 2)), 255 / 16, 1);
    EXPECT_EQ(qRed(test::rgbaAt(out, 1, 1)), 0);
}

FilterInput inputOf(const QImage& image) {
    FilterInput input;
    input.image = image;
    input.sourceRect = QRectF(0, 0, image.width(), image.height());
    input.frame = input.sourceRect;
    input.visibleRect = input.sourceRect;
    return input;
}

TEST(AverageBlur, MeanOfTheOpaquePartAndRefusalWhenTransparent) {
    QImage half = test::flat(10, 10, Qt::transparent);
    test::paintExactly(half, QRect(0, 0, 5, 10), QColor(200, 100, 50));
    const QImage out = test::settle(averageBlur(inputOf(half)));
    EXPECT_EQ(test::rgbaAt(out, 2, 2), qRgba(200, 100, 50, 255));
    EXPECT_EQ(test::rgbaAt(out, 7, 2), 0u);
    try {
        test::settle(averageBlur(inputOf(test::flat(6, 6, Qt::transparent))));
        FAIL() << "no refusal";
    } catch (const FilterRefusal& refusal) {
        EXPECT_EQ(refusal.message(), "Nothing to average - the area is fully transparent");
    }
}

TEST(BlurDeclarations, SupportsAtTheDefaults) {
    const std::vector<std::pair<const char*, std::optional<double>>> expected = {
        {"box_blur", 11}, {"gaussian_blur", 20}, {"motion_blur", 14}, {"smart_blur", 5},  {"surface_blur", 6},
        {"blur", 2},      {"blur_more", 4},      {"average", {}},     {"radial_blur", {}}};
    for (const auto& [id, support] : expected) {
        const FilterSpec* spec = filterSpecById(id);
        ASSERT_NE(spec, nullptr) << id;
        EXPECT_EQ(spec->supportFor(spec->defaults()), support) << id;
    }
}

FilterValues valuesFor(const std::string& id, std::initializer_list<std::pair<const char*, FilterValue>> changes) {
    FilterValues values = filterSpecById(id)->defaults();
    for (const auto& [key, value] : changes) values = values.withValue(key, value);
    return values;
}

// Every blur through its run binding on a photograph, kept as a contact sheet where VD_KEEP_RENDER asks.
TEST_F(DirectionalBlurTest, EveryBlurDrawsThePhotograph) {
    const QImage source = test::wizardPhoto();
    if (source.isNull()) GTEST_SKIP() << "ImageMagick is not installed";
    bindBlurFilterRuns();
    const FilterInput input = inputOf(source);
    const std::vector<std::pair<std::string, FilterValues>> runs = {
        {"average", valuesFor("average", {})},
        {"blur", valuesFor("blur", {})},
        {"blur_more", valuesFor("blur_more", {})},
        {"box_blur", valuesFor("box_blur", {{"radius", NumberValue{4}}})},
        {"gaussian_blur", valuesFor("gaussian_blur", {{"radius", NumberValue{4}}})},
        {"motion_blur", valuesFor("motion_blur", {{"angle", NumberValue{30}}})},
        {"radial_blur", valuesFor("radial_blur", {{"amount", NumberValue{20}}})},
        {"radial_blur", valuesFor("radial_blur", {{"method", ChoiceValue{"zoom"}}, {"amount", NumberValue{30}}})},
        {"radial_blur", valuesFor("radial_blur", {{"quality", ChoiceValue{"draft"}}, {"amount", NumberValue{30}}})},
        {"smart_blur", valuesFor("smart_blur", {{"radius", NumberValue{6}}})},
        {"smart_blur", valuesFor("smart_blur", {{"mode", ChoiceValue{"edge_only"}}})},
        {"smart_blur", valuesFor("smart_blur", {{"mode", ChoiceValue{"overlay_edge"}}})},
        {"surface_blur", valuesFor("surface_blur", {{"threshold", NumberValue{40}}})},
    };
    std::vector<std::pair<std::string, QImage>> samples{{"original", source}};
    for (const auto& [id, values] : runs) {
        SCOPED_TRACE(id);
        const QImage out = test::settle(FilterRunBindings::find(id)(input, values, FilterRunContext::never()));
        EXPECT_EQ(out.size(), source.size());
        EXPECT_NE(out, source);
        samples.emplace_back(id, out);
    }
    test::keepForLook(test::contactSheet(samples, 5, false), "blur_filters");
}

}  // namespace blur_filters_test
}  // namespace vd
