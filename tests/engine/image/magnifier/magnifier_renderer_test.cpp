// The magnifier painter: the backdrop enlarged inside the lens as OpenCV's bilinear resize
// enlarges it, the ring and its shadow (none at border 0), and the lens through liquid glass.
#include "engine/image/magnifier/magnifier_renderer.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/overlay/magnifier_layer.h"
#include "engine/filters/programs/glass_shaders.h"
#include "support/keep_for_look.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace vd {
namespace {

// Paints magnifier lenses onto a transparent square image and checks the pixels inside the lens,
// on its rim and outside it. A test picks a backdrop and fields, lens wraps the fields in a layer,
// and painted lays the backdrop down and hands the same image to the renderer. Backdrops share
// this side because painted declares that they cover exactly this square of the document, one
// image pixel to one unit.
constexpr int kSide = 200;

// QImage leaves new pixels uninitialised, so the fill is what makes the alpha checks meaningful.
QImage blank(int side = kSide) {
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Smooth waves of colour over the whole document.
QImage smoothBackdrop() {
    // Red follows x, green follows y and blue follows both, so a shift in either direction changes
    // the colour. The waves run from 7.5 to 247.5 and so do not clip.
    QImage image(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y,
                           qRgb(int(127.5 + 120 * std::sin(x / 9.0)), int(127.5 + 120 * std::cos(y / 11.0)),
                                int(127.5 + 120 * std::sin((x + y) / 13.0))));
    return image;
}

// Stripes that show how the glass bends them.
QImage stripedBackdrop() {
    // Neighbouring ten-pixel squares differ by 210 in red, far above the threshold of 40 used to
    // call a pixel bent.
    QImage image(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y, (x / 10 + y / 10) % 2 ? qRgb(30, 60, 160) : qRgb(240, 220, 120));
    return image;
}

MagnifierLayer lens(QRectF bounds, MagnifierFields fields) {
    LayerCommon common;
    common.id = "lens";
    common.bounds = bounds;
    return MagnifierLayer(common, fields);
}

// With a null backdrop the image stays transparent under the lens, so what shows is the renderer's
// own ring and shadow. Otherwise the backdrop is both painted beneath and passed in as the picture
// to enlarge.
QImage painted(const MagnifierLayer& layer, const QImage* backdropImage) {
    QImage out = blank();
    if (backdropImage) {
        Canvas under(out);
        under.drawImage(*backdropImage, QPointF());
    }
    Canvas canvas(out);
    if (!backdropImage) {
        MagnifierRenderer::paint(canvas, layer, nullptr);
        return out;
    }
    const MagnifierBackdrop backdrop{*backdropImage, QRectF(0, 0, kSide, kSide), layer.bounds()};
    MagnifierRenderer::paint(canvas, layer, &backdrop);
    return out;
}

// The cv::Mat built over the QImage's memory does not own it, and rgba dies on return, so the
// clone is needed. Passing bytesPerLine keeps rows aligned even if they are padded.
cv::Mat matOf(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    return cv::Mat(rgba.height(), rgba.width(), CV_8UC4, const_cast<uchar*>(rgba.bits()), rgba.bytesPerLine()).clone();
}

TEST(MagnifierRenderer, ZoomTwoEqualsBilinearResize) {
    const QImage backdrop = smoothBackdrop();
    MagnifierFields fields;
    fields.shapeType = ShapeType::rectangle;
    fields.borderWidth = 0;
    const MagnifierLayer layer = lens(QRectF(50, 50, 100, 100), fields);
    const QImage out = painted(layer, &backdrop);
    // The lens shows the 50 x 50 around its centre.
    ASSERT_EQ(MagnifierRenderer::sourceRectOf(layer, {backdrop, QRectF(0, 0, kSide, kSide), layer.bounds()}),
              QRectF(75, 75, 50, 50));
    cv::Mat expected;
    // Enlarges the same 50 by 50 region the lens reports as its source to the lens's 100 by 100,
    // which is a zoom of two.
    cv::resize(matOf(backdrop)(cv::Rect(75, 75, 50, 50)), expected, cv::Size(100, 100), 0, 0, cv::INTER_LINEAR);
    const cv::Mat actual = matOf(out)(cv::Rect(50, 50, 100, 100));
    cv::Mat difference;
    cv::absdiff(actual, expected, difference);
    // The outermost ring of pixels samples past the region's edge differently.
    double worst = 0;
    // Leaves out two pixels on each side. minMaxLoc takes a single channel, so reshape(1) spreads
    // the four channels out, and worst is the largest difference in any of them.
    cv::minMaxLoc(difference(cv::Rect(2, 2, 96, 96)).reshape(1), nullptr, &worst);
    EXPECT_LE(worst, 2);
    test::keepForLook(out, "magnifier_zoom2");
}

TEST(MagnifierRenderer, RingAndShadowOnlyWithABorder) {
    MagnifierFields fields;
    fields.borderWidth = 0;
    const QImage none = painted(lens(QRectF(50, 50, 100, 100), fields), nullptr);
    bool anything = false;
    for (int y = 0; y < kSide && !anything; ++y)
        for (int x = 0; x < kSide && !anything; ++x) anything = qAlpha(none.pixel(x, y)) != 0;
    EXPECT_FALSE(anything) << "border 0: no ring and no shadow";

    fields.borderWidth = 6;
    const QImage ring = painted(lens(QRectF(50, 50, 100, 100), fields), nullptr);
    // The ring is 6 wide and starts at x 50, so x 53 is in its middle. x 46 below lies 4 outside,
    // in the faint halo, and x 20 is beyond its reach.
    EXPECT_GT(qAlpha(ring.pixel(53, 100)), 200) << "the ring lies inside the bounds";
    EXPECT_EQ(qAlpha(ring.pixel(100, 100)), 0) << "without a backdrop the lens is empty";
    EXPECT_GT(qAlpha(ring.pixel(46, 100)), 5) << "the shadow's halo outside";
    EXPECT_LT(qAlpha(ring.pixel(46, 100)), 0x33);
    EXPECT_EQ(qAlpha(ring.pixel(20, 100)), 0);
    // A lens of no width draws nothing at all.
    const QImage flat = painted(lens(QRectF(50, 50, 0, 100), fields), nullptr);
    EXPECT_EQ(qAlpha(flat.pixel(50, 100)), 0);
    EXPECT_EQ(qAlpha(flat.pixel(44, 100)), 0);
}

TEST(MagnifierRenderer, GlassBendsTheLensNearItsRim) {
    // The programs are registered before the shader is made ready, and the test stops if it is
    // not, since the comparison below needs the glass to be drawn.
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    LiquidGlassShader::instance().ensureReady();
    ASSERT_TRUE(LiquidGlassShader::instance().isReady());
    const QImage backdrop = stripedBackdrop();
    MagnifierFields fields;
    const QImage clear = painted(lens(QRectF(40, 40, 120, 120), fields), &backdrop);
    fields.refraction = 1.5;
    const QImage glass = painted(lens(QRectF(40, 40, 120, 120), fields), &backdrop);
    test::keepForLook(clear, "magnifier_without_glass");
    test::keepForLook(glass, "magnifier_with_glass");
    const auto gap = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    };
    // The middle of the lens is flat glass; the band near the rim is bent.
    EXPECT_LE(gap(glass.pixel(100, 100), clear.pixel(100, 100)), 40);
    // The lens starts at x 40, so this samples a band 3 to 9 pixels inside its left rim, level
    // with the centre: 7 * 20 = 140 pixels, of which more than 20 must differ clearly.
    int bent = 0;
    for (int x = 43; x < 50; ++x)
        for (int y = 90; y < 110; ++y) bent += gap(glass.pixel(x, y), clear.pixel(x, y)) > 40;
    EXPECT_GT(bent, 20) << "the rim refracts";
    EXPECT_EQ(glass.pixel(20, 20), clear.pixel(20, 20)) << "nothing changes outside the lens";
}

}  // namespace
}  // namespace vd
