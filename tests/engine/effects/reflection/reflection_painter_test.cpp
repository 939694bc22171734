/*
 * Checks reflections from their geometry up to their pixels. The placement test works out the
 * waterline and the reflected rectangle as plain numbers, and the painting tests then draw a small
 * striped body and read single pixels or rows at the positions those numbers predict. The striped
 * body makes the mirroring visible, since its blue last row has to come first below the waterline.
 * The ripple program must be ready before the tests that sample its output, and the wave behind
 * the water styles is compared with the same formulas computed in Python.
 */
#include "engine/effects/reflection/reflection_painter.h"
#include "engine/effects/reflection/water_reflection_shader.h"
#include "engine/effects/reflection/water_wave.h"
#include "support/keep_for_look.h"

#include "framework/canvas/canvas.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <sstream>

namespace vd {
namespace {

// Tall enough for the longest reflection here: from y 120, a length of 0.6 stretched by 2 covers
// 120 rows and ends at 240.
constexpr int kW = 200, kH = 320;
// Puts the 40 x 100 body at x 80 to 120 and y 20 to 120, so its centre column is x 100 and a
// waterline at its bottom is y 120. The pixel positions in the tests follow from this.
const QPointF kOffset(80, 20);

// A 40 x 100 body: red with a blue last row and a green first row.
QImage striped() {
    QImage body(40, 100, QImage::Format_RGBA8888_Premultiplied);
    body.fill(QColor(220, 40, 40));
    for (int x = 0; x < 40; ++x)
        body.setPixelColor(x, 99, QColor(0, 0, 255)), body.setPixelColor(x, 0, QColor(0, 255, 0));
    return body;
}

// Passes the body's own rectangle as the layer, so a waterline given as a fraction of the layer is
// also a fraction of the body. A test that needs a taller layer has to call the painter itself.
QImage paint(const ReflectionEffect& effect, const QImage& body = striped()) {
    QImage pass(kW, kH, QImage::Format_RGBA8888_Premultiplied);
    pass.fill(Qt::transparent);
    Canvas canvas(pass);
    paintReflectionEffect(canvas, effect, body, kOffset, BlendMode::srcOver, QRectF(kOffset, body.size()));
    return pass;
}

// Columns of row y with some coverage: first and last.
std::pair<int, int> extent(const QImage& image, int y) {
    // Both stay at -1 for a row without coverage. Alpha of 3 or less is not counted, so a faint
    // antialiased fringe doesn't widen the result.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 3) last = x, first = first < 0 ? x : first;
    return {first, last};
}

TEST(ReflectionPlacement, RectangleFromWaterlineLengthStretchAndSkew) {
    const QRectF layer(kOffset, QSizeF(40, 100));
    ReflectionEffect e;
    // The default waterline is the layer's bottom: 20 + 100 = 120. At 0.5 it is 20 + 50 = 70.
    EXPECT_DOUBLE_EQ(reflectionAxisFor(e, kOffset, layer, 100), 120);
    e.waterline = 0.5;
    EXPECT_DOUBLE_EQ(reflectionAxisFor(e, kOffset, layer, 100), 70);
    // Fixes the body at 40 x 100 with the waterline at 120. It dereferences the optional, so it
    // suits just those effects that do give a rectangle; the empty results are checked by direct
    // calls further down.
    const auto rectOf = [](ReflectionEffect effect) { return *reflectionRectFor(effect, kOffset, 40, 120, 100); };
    EXPECT_EQ(rectOf(ReflectionEffect{.length = 0.6}), QRectF(80, 120, 40, 60));
    // Stretch multiplies the depth after the length is applied: 0.6 * 100 * 2 = 120.
    EXPECT_EQ(rectOf(ReflectionEffect{.length = 0.6, .stretch = 2}).height(), 120);
    // A length above 1 is held at the body's height, since there are no further rows to mirror.
    EXPECT_EQ(rectOf(ReflectionEffect{.length = 3}).height(), 100);
    // Skew moves the far edge by tan(45) * 100 = 100, and the rectangle has to include that edge.
    EXPECT_NEAR(rectOf(ReflectionEffect{.length = 1, .skew = 45}).left(), 80 - 100, 1e-9);
    // Full perspective makes the far edge 1.5 times as wide, 60 instead of 40, which adds 10 on
    // either side. A negative one narrows the far edge, so the near edge sets the bounds and left
    // stays at 80.
    EXPECT_NEAR(rectOf(ReflectionEffect{.length = 1, .perspective = 1}).left(), 80 - 10, 1e-9);
    EXPECT_EQ(rectOf(ReflectionEffect{.length = 1, .perspective = -1}).left(), 80);
    // A waterline at y 10 lies above the body's top at 20, so nothing is left to reflect.
    EXPECT_FALSE(reflectionRectFor(ReflectionEffect{}, kOffset, 40, 10, 100));
    EXPECT_FALSE(reflectionRectFor(ReflectionEffect{.length = 0}, kOffset, 40, 120, 100));
}

TEST(ReflectionPainting, AMirrorStartsAtTheBottomAndFades) {
    const QImage image = paint(ReflectionEffect{.opacity = 1, .length = 0.6});
    test::keepForLook(image, "reflection_mirror");
    EXPECT_GT(qBlue(image.pixel(100, 120)), 200) << "the first row mirrors the body's last";
    EXPECT_EQ(qAlpha(image.pixel(100, 119)), 0);
    // A length of 0.6 gives 60 rows, y 120 to 180. Row 150 is half way, where a fade from 255 to 0
    // leaves about 128.
    EXPECT_NEAR(qAlpha(image.pixel(100, 150)), 128, 6) << "half way down the fade";
    EXPECT_LT(qAlpha(image.pixel(100, 179)), 8);
    EXPECT_EQ(qAlpha(image.pixel(100, 181)), 0) << "0.6 of the body's height";
}

TEST(ReflectionPainting, PerspectiveStretchAndSkew) {
    const QImage widened = paint(ReflectionEffect{.opacity = 1, .length = 1, .perspective = 1});
    const auto [l, r] = extent(widened, 120 + 90);
    // The width grows evenly to 1.5 times at the full depth, so 90 rows down it is 1 + 0.5 * 0.9 =
    // 1.45 times 40, or 58 pixels.
    EXPECT_NEAR(r - l + 1, 40 * 1.45, 2.5) << "row 90 of 100 is 1.45 times as wide";
    const QImage stretched = paint(ReflectionEffect{.opacity = 1, .length = 0.6, .stretch = 2});
    // Without the stretch the reflection would end 60 rows down, so coverage at row 110 shows that
    // the stretch took effect.
    EXPECT_GT(qAlpha(stretched.pixel(100, 120 + 110)), 0);
    // Row 121 is the second output row. Unstretched it would show body row 98, which is red, so
    // blue here means the last body row was doubled.
    EXPECT_GT(qBlue(stretched.pixel(100, 121)), 150) << "each source row fills two output rows";
    EXPECT_GT(qBlue(stretched.pixel(100, 121)), 2 * qRed(stretched.pixel(100, 121)));
    const QImage skewed = paint(ReflectionEffect{.opacity = 1, .length = 1, .skew = 45});
    const auto [sl, sr] = extent(skewed, 120 + 80);
    // At 45 degrees the shear is one pixel for each row, which puts the centre of row 80 at x 180.
    // The row then spans about x 160 to 200 and just fits the pass.
    EXPECT_NEAR((sl + sr) / 2.0 - 100, 80, 2.5) << "sheared by the depth";
    test::keepForLook(widened, "reflection_perspective");
    test::keepForLook(skewed, "reflection_skew");
}

TEST(ReflectionPainting, StillWaterIsTheMirrorAndTheRippleProgramRuns) {
    const QImage mirror = paint(ReflectionEffect{.opacity = 1, .length = 1});
    const QImage still =
        paint(ReflectionEffect{.opacity = 1, .length = 1, .style = ReflectionStyle::water, .ripple = 0, .blur = 0});
    // Counts pixels whose alpha or red differs by more than 2, leaving room for rounding between
    // the two ways of painting. With ripple and blur at 0 the water has nothing left to displace
    // or soften.
    int far = 0;
    for (int y = 120; y < 220; ++y)
        for (int x = 60; x < 140; ++x)
            far += std::abs(qAlpha(mirror.pixel(x, y)) - qAlpha(still.pixel(x, y))) > 2 ||
                   std::abs(qRed(mirror.pixel(x, y)) - qRed(still.pixel(x, y))) > 2;
    EXPECT_EQ(far, 0);
    // The program has to be ready before the rippled image is painted; the assertion ends the test
    // here rather than letting the pixel checks below run without it.
    WaterReflectionShader::instance().ensureReady();
    ASSERT_TRUE(WaterReflectionShader::instance().isReady());
    const ReflectionEffect ripple{.opacity = 1,
                                  .length = 1,
                                  .style = ReflectionStyle::ripple,
                                  .ripple = 6,
                                  .wavelength = 20,
                                  .blur = 3,
                                  .tint = 0xFF2060FFu,
                                  .tintAmount = 0.3};
    const QImage rippled = paint(ripple);
    test::keepForLook(rippled, "reflection_ripple");
    test::keepForLook(
        paint(ReflectionEffect{
            .opacity = 1, .length = 1, .style = ReflectionStyle::water, .ripple = 6, .wavelength = 20, .blur = 3}),
        "reflection_water");
    test::keepForLook(paint(ReflectionEffect{.opacity = 1, .length = 1, .waterlineAngle = 20}), "reflection_tilted");
    // Five rows into a fade of 100 rows the alpha would be about 242, so 200 leaves room for the
    // ripple and the blur.
    EXPECT_GT(qAlpha(rippled.pixel(100, 125)), 200);
    // Row 150 mirrors a red body row whose blue is just 40 before the fade, so the blue tint
    // raises it measurably.
    EXPECT_GT(qBlue(rippled.pixel(100, 150)), qBlue(mirror.pixel(100, 150))) << "tinted";
}

// A waterline below the body (inside a layer taller than its raster) reflects the gap between them
// as clear water, in the ripple program as in the painted rows.
TEST(ReflectionPainting, AWaterlineBelowTheBodyShowsClearWaterAboveItsReflection) {
    WaterReflectionShader::instance().ensureReady();
    ASSERT_TRUE(WaterReflectionShader::instance().isReady());
    const QImage body = striped();
    // The layer runs 60 below the body; the waterline lies 40 below its bottom, at y 160.
    const QRectF layer(kOffset, QSizeF(40, 160));
    // Both styles get the same waterline, 20 + 0.875 * 160 = 160. The body's bottom at 120 is 40
    // above it and must appear 40 below it, at 200.
    for (const ReflectionStyle style : {ReflectionStyle::ripple, ReflectionStyle::water}) {
        const ReflectionEffect effect{.opacity = 1,
                                      .length = 0.8,
                                      .style = style,
                                      .waterline = 0.875,
                                      .ripple = 0,
                                      .blur = 0,
                                      .perspective = 0.2};
        QImage pass(kW, kH, QImage::Format_RGBA8888_Premultiplied);
        pass.fill(Qt::transparent);
        Canvas canvas(pass);
        paintReflectionEffect(canvas, effect, body, kOffset, BlendMode::srcOver, layer);
        test::keepForLook(pass, QString("reflection_below_body_%1").arg(int(style)));
        // Looks at rows 161 to 197, short of the waterline at 160 and of the reflected edge at
        // 200, so that softened edge rows are not counted.
        int covered = 0;
        for (int y = 161; y < 198; ++y)
            for (int x = 60; x < 140; ++x) covered += qAlpha(pass.pixel(x, y)) > 0;
        EXPECT_EQ(covered, 0) << int(style) << ": the 40 rows of water between the waterline and the body";
        EXPECT_GT(qBlue(pass.pixel(100, 200)), 2 * qRed(pass.pixel(100, 200)))
            << int(style) << ": then the body's blue last row";
    }
}

// Computes the wave in C++ and in Python and compares the two as a stream of numbers: three
// phases, then dx and dySource in turn for five depths. The seed, ripple, wavelength, height and
// depths are written out on both sides and must be changed together.
TEST(WaterWave, MatchesAnIndependentComputation) {
    const WaterWave wave(12, 40, 7);
    std::ostringstream ours;
    ours.precision(12);
    for (const double phase : WaterWave::phases(7)) ours << phase << ' ';
    // Depth 0 checks that the displacement vanishes at the waterline, and 17.5 checks a depth
    // between rows, where the noise uses the row number rounded down.
    for (const double d : {0.0, 3.0, 17.5, 60.0, 99.0}) ours << wave.dx(d, 100) << ' ' << wave.dySource(d, 100) << ' ';
    const std::string theirs = test::runPython(R"(
import math
def fract(x): return x - math.floor(x)
seed, ripple, wl, H = 7, 12.0, 40.0, 100.0
ph = [fract(math.sin((i * 78.233 + 12.9898) * (seed + 1)) * 43758.5453) * 2 * math.pi for i in range(3)]
out = list(ph)
for d in [0.0, 3.0, 17.5, 60.0, 99.0]:
    t = min(max(d / H, 0), 1)
    s = sum(w * math.sin(2 * math.pi * d / (m * wl * (1 + 2 * t)) + p) for w, m, p in zip([0.55, 0.3, 0.15], [1.0, 0.53, 0.29], ph))
    noise = fract(math.sin(seed * 12.9898 + math.floor(d) * 78.233) * 43758.5453) * 2 - 1
    out.append(ripple * t ** 0.8 * (s + 0.15 * noise))
    out.append(ripple * 0.15 * t * math.sin(2 * math.pi * d / (wl * 0.7) + ph[0]))
print(' '.join('%.12g' % v for v in out))
)");
    std::istringstream a(ours.str()), b(theirs);
    double x = 0, y = 0;
    int count = 0;
    // The loop ends with the shorter stream, so missing numbers would pass unnoticed without the
    // count below: 3 + 5 * 2 = 13.
    while (a >> x && b >> y) {
        EXPECT_NEAR(x, y, 1e-6) << count;
        ++count;
    }
    EXPECT_EQ(count, 13);
    // The ripple scales the whole displacement, its noise included, so zero gives exactly 0.
    EXPECT_EQ(WaterWave(0, 40, 7).dx(50, 100), 0);
}

}  // namespace
}  // namespace vd
