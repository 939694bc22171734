// The Blur Gallery: its supports, a run without pins, bokeh on a flat picture, grain that stays
// with the layer when the padding changes, a lens pass that keeps its sharp area, and a contact
// sheet of iris and tilt-shift pins with bokeh and grain on a photograph.
#include "../engine/filter_test_images.h"
#include "family_test_support.h"
#include "support/keep_for_look.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/paint.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/blur/blur_shaders.h"
#include "engine/filters/gallery/blur_gallery.h"
#include "engine/filters/gallery/gallery_geometry.h"
#include "engine/filters/gallery/gallery_bokeh.h"
#include "engine/filters/gallery/gallery_noise.h"
#include "engine/filters/model/blur_pin.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/registry/filter_registry.h"
#include "support/settle_task.h"
#include "support/test_paths.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace vd {
namespace blur_gallery_test {

// Changes are applied in list order onto the kind's defaults. withValue hands back a new pin, so
// each round must reassign result or the change would be lost.
BlurPin pin(BlurPinKind kind, std::initializer_list<std::pair<const char*, BlurPinFieldValue>> changes) {
    BlurPin result = BlurPin::defaultOf(kind);
    for (const auto& [key, value] : changes) result = result.withValue(key, value);
    return result;
}

// Starts from the filter's own defaults, so a test names just the pins and the settings it cares
// about. The pins go in first and the changes after them.
FilterValues galleryValues(std::vector<BlurPin> pins,
                           std::initializer_list<std::pair<const char*, FilterValue>> changes = {}) {
    FilterValues values = filterSpecById("blur_gallery")->defaults().withValue("pins", BlurPinsValue{std::move(pins)});
    for (const auto& [key, value] : changes) values = values.withValue(key, value);
    return values;
}

// The padding is already part of the image. With an image of 120 x 84 and a pad of 12, the source
// rectangle starts at (-12, -12) and keeps the size 120 x 84, while the frame is (0, 0, 96, 60).
// Layer coordinates therefore start at the layer's own corner whatever the pad, and the image must
// be larger than twice the pad.
FilterInput inputOf(const QImage& image, int pad) {
    FilterInput input;
    input.image = image;
    input.sourceRect = QRectF(-pad, -pad, image.width(), image.height());
    input.frame = input.visibleRect = QRectF(0, 0, image.width() - 2 * pad, image.height() - 2 * pad);
    return input;
}

// Makes the image that inputOf expects: called with the same pad, the two give a frame of the
// original image's size. The painter is a temporary that ends with its statement, so it has let go
// of the picture before the return.
QImage padded(const QImage& image, int pad) {
    QImage out = test::flat(image.width() + 2 * pad, image.height() + 2 * pad, Qt::transparent);
    QPainter(&out).drawImage(pad, pad, image);
    return out;
}

// Used by the tests that run the whole filter or the lens pass. SetUp runs before each of them on
// the one shared registry, so registering the same programs again in one process has to be
// harmless.
class BlurGalleryTest : public ::testing::Test {
  protected:
    void SetUp() override { registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared()); }
};

// The result is an optional: two lens pins give one number for both, while a single spin beside an
// iris is enough to leave it empty. An empty result compares unequal to 32, so it fails the check
// instead of throwing.
TEST(BlurGallerySupport, LensPinsReachSpinsLeaveItToTheOutsets) {
    const FilterSpec* spec = filterSpecById("blur_gallery");
    const FilterValues lenses = galleryValues(
        {pin(BlurPinKind::iris, {{"blur", 15.0}}), pin(BlurPinKind::tilt, {{"blur", 10.0}, {"distortion", -0.5}})});
    EXPECT_EQ(spec->supportFor(lenses), 32.0);
    const FilterValues spin = galleryValues({pin(BlurPinKind::iris, {}), pin(BlurPinKind::spin, {})});
    EXPECT_EQ(spec->supportFor(spin), std::nullopt);
}

TEST_F(BlurGalleryTest, WithoutPinsTheInputComesBackAsANewImage) {
    const QImage image = test::detailedImage(30, 20);
    const FilterInput input = inputOf(image, 0);
    // Three ways to have nothing to blur: no pins at all, a pin whose blur is zero, and a pin
    // whose whole kind is switched off by a flag.
    for (const FilterValues& values :
         {galleryValues({}), galleryValues({pin(BlurPinKind::iris, {{"blur", 0.0}})}),
          galleryValues({pin(BlurPinKind::iris, {})}, {{"iris", FlagValue{false}}})}) {
        const QImage out = test::settle(runBlurGallery(input, values, FilterRunContext::never()));
        EXPECT_EQ(out, image);
        // Comparing images looks at pixels, and a shared copy of the input would pass that too. A
        // shared copy keeps the cache key, so a different key shows that the result has its own.
        EXPECT_NE(out.cacheKey(), image.cacheKey());
    }
}

TEST(GalleryBokeh, AFlatOpaquePictureHasNoPeaksAndASpeckOfLightHasSome) {
    // Nearly white everywhere, so brightness alone must not count as a peak.
    const QImage flat = test::flat(40, 40, QColor(250, 250, 250));
    LensPinGeometry everywhere;
    everywhere.radiusU = everywhere.radiusV = 1;
    everywhere.feather = 0;
    everywhere.maxBlur = 8;
    // The centre lies some 1400 pixels from the picture and the oval's radius is 1, so every pixel
    // is far outside the sharp area.
    everywhere.center = QPointF(-1000, -1000);
    everywhere.axis = QPointF(1, 0);
    const BokehFindArgs args{test::bytesOf(flat), 40, 40, everywhere, 1, 0};
    EXPECT_TRUE(findBokehSprites(args).empty());
    QImage island = test::flat(40, 40, Qt::transparent);
    test::paintExactly(island, QRect(19, 19, 2, 2), QColor(255, 255, 255));
    EXPECT_FALSE(findBokehSprites({test::bytesOf(island), 40, 40, everywhere, 1, 0}).empty());
}

// Every disc adds its light over its exact area: on a black picture, a disc's light summed over
// its pixels is the light times pi r^2, whether it is small or large, on a pixel centre's grid or
// cut by the rows of the bands it is drawn in; one larger than the picture covers every pixel.
TEST(GalleryBokeh, ADiscAddsItsLightOverItsArea) {
    const QImage black = test::flat(120, 600, Qt::black).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Each disc fits inside the picture, since light cut off by a border would be missing from the
    // sum. The widest, radius 55 about x = 59.5, runs from 4.5 to 114.5 of 120 columns.
    const struct {
        double x, y, radius;
    } discs[] = {{60.5, 300.5, 0.6}, {60.5, 300.5, 1.6}, {20.5, 40.5, 7.3}, {60.5, 300.5, 40.2}, {59.5, 299.5, 55}};
    for (const auto& disc : discs) {
        SCOPED_TRACE(disc.radius);
        const QImage lit = drawBokehSprites(black, {{disc.x, disc.y, disc.radius, 0.5, 0.5, 0.5}});
        double light = 0;
        for (int y = 0; y < lit.height(); ++y)
            for (int x = 0; x < lit.width(); ++x) light += lit.constScanLine(y)[4 * x];
        // A light of 0.5 is level 128 in a fully covered pixel, so dividing the summed red bytes
        // by 128 gives an area in pixels. The tolerance has a part that grows with the radius, as
        // the count of edge pixels does: for radius 40.2 the area is about 5077 and the allowance
        // about 186.
        const double area = std::numbers::pi * disc.radius * disc.radius;
        // Each pixel the edge crosses rounds its share to a level.
        EXPECT_NEAR(light / 128, area, 0.005 * area + 4 * disc.radius);
    }
    // The farthest corner is about 307 pixels from the centre, well inside the radius of 400. No
    // edge crosses the picture, so the match has to be exact.
    const QImage covered = drawBokehSprites(black, {{60.5, 300.5, 400, 0.5, 0.5, 0.5}});
    EXPECT_EQ(test::maxByteDifference(covered, test::flat(120, 600, QColor(128, 128, 128))), 0);
}

// On a photograph, the discs a pin's bokeh finds draw what a canvas drew, each an anti-aliased
// oval of its light in the plus mode in turn: within a level but for the odd edge pixel.
TEST(GalleryBokeh, OnAPhotographTheDiscsDrawWhatACanvasDrawsWithinALevel) {
    const QImage photo = QImage(test::sourcePath(VD_TEST_SOURCE_DIR "/earlier_output/photo.png"))
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    ASSERT_FALSE(photo.isNull());
    const int w = photo.width(), h = photo.height();
    LensPinGeometry everywhere;
    everywhere.radiusU = everywhere.radiusV = 1;
    everywhere.feather = 0;
    everywhere.maxBlur = 4;
    everywhere.center = QPointF(-1000, -1000);
    everywhere.axis = QPointF(1, 0);
    const std::vector<BokehSprite> sprites = findBokehSprites({test::bytesOf(photo), w, h, everywhere, 1, 0.5});
    // Makes sure that the comparison below rests on many discs and cannot pass on an empty list.
    ASSERT_GT(sprites.size(), 100u);
    // The canvas draws into its own copy, because the untouched photo is the ground for
    // drawBokehSprites later.
    QImage expected = photo.copy();
    Canvas canvas(expected);
    for (const BokehSprite& sprite : sprites) {
        // The light is split into a hue at full strength and an alpha of the brightest channel.
        // Light (0.4, 0.2, 0.1) becomes colour (1, 0.5, 0.25) at alpha 0.4, which premultiplies
        // back to the same light. The brightest channel must be above zero for the division.
        const double m = std::max({sprite.red, sprite.green, sprite.blue});
        Paint paint;
        paint.antiAlias = true;
        paint.blendMode = BlendMode::plus;
        paint.color =
            QColor::fromRgbF(float(sprite.red / m), float(sprite.green / m), float(sprite.blue / m), float(m)).rgba();
        canvas.drawOval(QRectF(sprite.x - sprite.radius, sprite.y - sprite.radius, 2 * sprite.radius, 2 * sprite.radius),
                        paint);
    }
    // Shows that the discs change the photo by more than 20 levels somewhere, so leaving them out
    // could not pass the limit of 2 below.
    ASSERT_GT(test::maxByteDifference(photo, expected), 20);
    const QImage drawn = drawBokehSprites(photo, sprites);
    // Counts bytes, not pixels, that are off by more than one level. The limit is one in a
    // thousand: 240 of the 240000 bytes of a 300 x 200 picture.
    int strays = 0;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < 4 * w; ++i) strays += std::abs(int(drawn.constScanLine(y)[i]) - int(expected.constScanLine(y)[i])) > 1;
    EXPECT_LE(strays, w * h * 4 / 1000);
    EXPECT_LE(test::maxByteDifference(drawn, expected), 2);
}

TEST(GalleryNoise, GrainStaysWithTheLayerWhenThePaddingChanges) {
    const QImage layer = test::detailedImage(24, 18);
    const auto noisy = [&](int pad) {
        const QImage image = padded(layer, pad);
        LensPinGeometry lens;
        lens.isTilt = true;
        // The lens moves with the padding and so stays at the same place on the layer, halfway
        // along its top edge.
        lens.center = QPointF(pad + 12, pad);
        lens.axis = QPointF(1, 0);
        lens.radiusU = 2;
        lens.radiusV = 6;
        lens.maxBlur = 10;
        // The image's corner is passed as (-pad, -pad) in layer coordinates. With a pad of 7,
        // column 10 of the image is column 3 of the layer, the same column it is with no pad.
        GalleryNoiseArgs args{test::bytesOf(image), image.width(), image.height(), -pad, -pad, {lens}, {},
                              GalleryNoiseType::grain, 0.5, 0.4, 0.3, 0.5, 1, 7};
        const QByteArray bytes = galleryNoiseBytes(std::move(args));
        // This QImage only borrows the bytes. The copy both crops the padding away and takes
        // ownership, which it must do before the byte array dies at the return.
        return QImage(reinterpret_cast<const uchar*>(bytes.constData()), image.width(), image.height(),
                      QImage::Format_RGBA8888_Premultiplied)
            .copy(pad, pad, layer.width(), layer.height());
    };
    const QImage tight = noisy(0);
    // Without this, the two equalities below would also hold if no grain were drawn at all.
    EXPECT_NE(tight, layer);
    EXPECT_EQ(noisy(7), tight);
    EXPECT_EQ(noisy(13), tight);
}

TEST_F(BlurGalleryTest, AnIrisKeepsItsCentreSharpAndBlursItsOutside) {
    const QImage image = test::detailedImage(80, 80);
    const FilterValues values = galleryValues({pin(BlurPinKind::iris, {{"blur", 8.0}, {"feather", 0.8}})});
    const QImage out = test::settle(runBlurGallery(inputOf(image, 0), values, FilterRunContext::never()));
    // The 8 x 8 square around the middle, (40, 40), has to stay within a level, while the corner
    // farthest from the pin has to change clearly.
    EXPECT_LE(test::maxByteDifference(out.copy(36, 36, 8, 8), image.copy(36, 36, 8, 8)), 1);
    EXPECT_GT(test::maxByteDifference(out.copy(0, 0, 10, 10), image.copy(0, 0, 10, 10)), 8);
}

// The sampler keeps a bare pointer to the pixels, so the image must outlive it and stay
// unmodified. That is why definedLensPass holds the pyramid and the noise in named locals.
FragmentSampler samplerOf(const QImage& image, SamplerFilter filter) {
    return {image.constBits(), image.width(), image.height(), image.bytesPerLine(), filter};
}

// The lens pass's definition pixel by pixel: the pin's blur radius, and over it taps / 4 reads on
// a golden-angle spiral of half that radius turned by the noise texel, each the blend of the two
// pyramid levels around log2 of the spread, read at normalised coordinates.
QImage definedLensPass(const QImage& image, QPointF noiseOrigin, const LensPinGeometry& g, int taps) {
    const std::vector<QImage> levels = galleryPyramid(image, FilterRunContext::never());
    const QImage noise = test::settle(blurNoiseTexture()).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    std::vector<FragmentSampler> samplers;
    for (const QImage& level : levels) samplers.push_back(samplerOf(level, SamplerFilter::linear));
    const FragmentSampler noiseTexels = samplerOf(noise, SamplerFilter::nearest);
    const double w = image.width(), h = image.height();
    const int count = taps / 4;
    QImage out(image.size(), QImage::Format_RGBA8888_Premultiplied);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            const double x = px + 0.5, y = py + 0.5;
            const double radius = g.radiusAt({x, y});
            std::array<float, 4> colour{};
            // Under a quarter of a pixel there is no spiral: the pixel is read once, at its
            // centre, from the first level.
            if (radius < 0.25) {
                colour = samplers[0].sample(float(x / w), float(y / h));
            } else {
                // The remainder of a negative number is negative in C++, and a negative noise
                // origin leads there. With a side of 10, -8 gives -8, then 2 after the side is
                // added, then 2 again.
                const auto wrap = [](int v, int side) { return ((v % side) + side) % side; };
                const double turn = noiseTexels.texel(wrap(int(std::floor(x + noiseOrigin.x())), noise.width()),
                                                      wrap(int(std::floor(y + noiseOrigin.y())), noise.height()))[0] *
                                    6.2831853;
                // Signed distance from the pin's centre at right angles to its axis. For an axis
                // of (1, 0) it is y minus the centre's y, so it is positive below the line.
                const double across = (x - g.center.x()) * -g.axis.y() + (y - g.center.y()) * g.axis.x();
                // Distortion acts on tilt pins alone, and on the positive side only unless the pin
                // is symmetric. A distortion of 0.6 gives 1.6; the floor of -0.9 keeps the factor
                // at 0.1 or more, so the spiral never collapses or flips.
                const double stretch = g.isTilt && (g.symmetric || across > 0) ? 1 + std::max(-0.9, g.distortion) : 1.0;
                const double spread = radius / 2;
                // Below a spread of 2 the level rises linearly, and both branches give 1 at 2, so
                // there is no jump. A radius of 12 has a spread of 6 and a level of about 2.58:
                // level 2 blended 58 percent towards level 3.
                const double blended = spread < 2 ? spread / 2 : std::min(std::log2(spread), 6.0);
                // Stopping at 5 keeps low + 1 within level 6. At the cap of 6 the blend becomes 1,
                // which reads level 6 alone.
                const int low = std::min(int(std::floor(blended)), 5);
                const double t = std::clamp(blended - low, 0.0, 1.0);
                for (int k = 0; k < count; ++k) {
                    // The square root gives each tap an equal share of the disc's area. With 8
                    // taps the distances run from 0.25 to about 0.97 of the spread.
                    const double r = spread * std::sqrt((k + 0.5) / count), a = k * 2.39996323 + turn;
                    double ox = r * std::cos(a), oy = r * std::sin(a);
                    // Only the part of the offset across the axis is stretched. With axis (1, 0),
                    // stretch 1.6 and offset (3, 2), the share is 2 and the offset becomes (3,
                    // 3.2). The share is taken before either coordinate changes, as both
                    // corrections need the original value.
                    const double share = ox * -g.axis.y() + oy * g.axis.x();
                    ox += -g.axis.y() * share * (stretch - 1);
                    oy += g.axis.x() * share * (stretch - 1);
                    const auto lo = samplers[low].sample(float((x + ox) / w), float((y + oy) / h));
                    const auto hi = samplers[low + 1].sample(float((x + ox) / w), float((y + oy) / h));
                    for (int c = 0; c < 4; ++c) colour[c] += float(lo[c] + (hi[c] - lo[c]) * t) / float(count);
                }
            }
            uchar* p = out.scanLine(py) + 4 * px;
            for (int c = 0; c < 4; ++c) p[c] = uchar(std::clamp(std::lround(colour[c] * 255), 0L, 255L));
        }
    return out;
}

// The pass reads its taps four at a time through the texel lanes with the spiral turned once a
// pixel: within a level of its definition, for an iris and a stretched tilt-shift, at either
// quality.
TEST_F(BlurGalleryTest, TheLensPassEqualsItsDefinitionWithinALevel) {
    const QImage image = padded(test::detailedImage(96, 72), 8).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const FilterInput input = inputOf(image, 8);
    const GalleryFrame frame = GalleryFrame::of(input);
    // Matches the padding, so the noise is counted from the layer's corner and the padded border
    // reads it at negative positions.
    const QPointF noiseOrigin(-8, -8);
    for (const BlurPin& lens : {pin(BlurPinKind::iris, {{"blur", 12.0}, {"feather", 0.3}}),
                                pin(BlurPinKind::tilt, {{"angle", 20.0}, {"blur", 9.0}, {"distortion", 0.6}})})
        for (const int taps : {32, 64}) {
            const LensPinGeometry geometry = *LensPinGeometry::of(lens, frame);
            const QImage out =
                test::settle(galleryLensPass(image, noiseOrigin, geometry, FilterRunContext::never(), taps, 0, 0));
            EXPECT_LE(test::maxByteDifference(out.convertToFormat(QImage::Format_RGBA8888_Premultiplied),
                                              definedLensPass(image, noiseOrigin, geometry, taps)),
                      1)
                << (geometry.isTilt ? "tilt" : "iris") << " " << taps;
        }
}

// Iris and tilt-shift with bokeh and grain, and a spin, on a photograph, kept as a
// contact sheet where VD_KEEP_RENDER asks.
TEST_F(BlurGalleryTest, IrisAndTiltWithBokehAndGrainDrawThePhotograph) {
    QTemporaryDir dir;
    const QString path = dir.filePath("rose.png");
    // The exit code is not looked at: if the tool is absent no file is written, the image loads as
    // null, and the test is skipped below.
    QProcess::execute("convert", {"rose:", "-resize", "300%", path});
    const QImage photo = QImage(path).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (photo.isNull()) GTEST_SKIP() << "ImageMagick is not installed";
    const QImage source = padded(photo, 12);
    const FilterInput input = inputOf(source, 12);
    const BlurPin iris = pin(BlurPinKind::iris, {{"x", 0.3}, {"y", 0.45}, {"blur", 14.0}, {"rx", 0.2}, {"ry", 0.3}});
    const BlurPin tilt = pin(BlurPinKind::tilt, {{"y", 0.4}, {"angle", 15.0}, {"blur", 10.0}, {"distortion", 0.6}});
    const std::vector<std::pair<std::string, FilterValues>> runs = {
        {"iris", galleryValues({iris})},
        {"tilt", galleryValues({tilt})},
        {"iris+tilt bokeh grain", galleryValues({iris, tilt}, {{"bokeh", NumberValue{80}},
                                                              {"bokeh_color", NumberValue{50}},
                                                              {"noise_amount", NumberValue{60}}})},
        {"spin", galleryValues({pin(BlurPinKind::spin, {{"angle", 30.0}, {"rx", 0.4}, {"ry", 0.4}})})},
    };
    std::vector<std::pair<std::string, QImage>> samples{{"original", source}};
    for (const auto& [label, values] : runs) {
        SCOPED_TRACE(label);
        const QImage out = test::settle(runBlurGallery(input, values, FilterRunContext::never()));
        EXPECT_EQ(out.size(), source.size());
        EXPECT_NE(out, source);
        samples.emplace_back(label, out);
    }
    // Specks of light on a dark ground grow into discs where the iris blurs.
    QImage lights = test::flat(photo.width(), photo.height(), QColor(20, 24, 40));
    // The steps of 37 and 53 scatter the specks, wrapped to the picture's size. Green stays within
    // 200 to 254 and blue within 120 to 254, so the colours remain valid and warm.
    for (int i = 0; i < 60; ++i)
        test::paintExactly(lights, QRect((i * 37) % photo.width(), (i * 53) % photo.height(), 2, 2),
                           QColor(255, 200 + i % 55, 120 + (i * 7) % 135));
    // This picture is only added to the sheet for the eye; no expectation is placed on it.
    const QImage litOut = test::settle(runBlurGallery(
        inputOf(padded(lights, 12), 12), galleryValues({iris}, {{"bokeh", NumberValue{100}}}), FilterRunContext::never()));
    samples.emplace_back("lights with bokeh", litOut);
    test::keepForLook(test::contactSheet(samples, int(samples.size()), true), "blur_gallery");
}

}  // namespace blur_gallery_test
}  // namespace vd
