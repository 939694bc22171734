/*
 * Runs the min/max, offset, HSB/HSL and custom kernel filters on small or random images and checks
 * the bytes that come out. Expected values come from hand-worked pixels, from OpenCV morphology or
 * from plain double arithmetic. Most filter calls pass through test::settle, which gives the
 * finished QImage to compare; the HSB row test calls its band function directly. Images hold
 * premultiplied RGBA bytes, so alpha takes part in the comparisons. The last test goes through the
 * registry and the run bindings instead, to check the step from source units to pixels.
 */
#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/straight_color.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/other/custom_kernel.h"
#include "engine/filters/other/hsb_hsl.h"
#include "engine/filters/other/min_max.h"
#include "engine/filters/other/offset.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/registry/filter_registry.h"
#include "support/settle_task.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace vd {
namespace {

// The dot sits at side / 2, so a side of 9 puts it at (4, 4) with four clear pixels on every side.
// An odd side keeps it centred.
QImage transparentWithDot(int side) {
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(side / 2, side / 2, QColor(255, 255, 255));
    return image;
}

// Only full alpha counts, so pixels that a fractional radius leaves half transparent are not
// included.
int opaqueCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

const FilterRunContext& never() { return FilterRunContext::never(); }

// At radius 1 the square covers 3 x 3 = 9 pixels. The round shape drops the corners, because 1 x 1
// + 1 x 1 = 2 is more than 1 x 1, and leaves a plus of 5.
TEST(MinMax, GrowsSquaresAndRoundShapes) {
    const QImage dot = transparentWithDot(9);
    const QImage square = test::settle(minMax(dot, MinMaxOp::max, false, never(), 1));
    EXPECT_EQ(opaqueCount(square), 9);
    EXPECT_EQ(qAlpha(square.pixel(3, 3)), 255);
    const QImage plus = test::settle(minMax(dot, MinMaxOp::max, true, never(), 1));
    EXPECT_EQ(opaqueCount(plus), 5);
    EXPECT_EQ(qAlpha(plus.pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(plus.pixel(4, 3)), 255);
    const QImage half = test::settle(minMax(dot, MinMaxOp::max, false, never(), 0.5));
    EXPECT_EQ(qAlpha(half.pixel(3, 3)), 128);  // round(255 x 0.5)
    EXPECT_EQ(qAlpha(half.pixel(4, 4)), 255);
    // Blending towards radius 1 by this fraction adds at most 255 x 0.0000005, about 0.0001, so
    // the result must equal the source.
    EXPECT_EQ(test::settle(minMax(dot, MinMaxOp::max, false, never(), 0.0000005)), dot);
}

TEST(MinMax, RoundShapesBeyondSixteenBecomeOctagons) {
    struct Case {
        int n, disc, square, diagonal;
    };
    // Up to 16 the disc carries the whole radius. At 17 it stays at 16 and the one step left goes
    // to the square; at 116 the diagonal part takes a share too.
    for (const Case c : {Case{1, 1, 0, 0}, Case{16, 16, 0, 0}, Case{17, 16, 1, 0}, Case{116, 16, 40, 28}}) {
        const RoundShape shape = roundShape(c.n);
        EXPECT_EQ(shape.disc, c.disc) << c.n;
        EXPECT_EQ(shape.square, c.square) << c.n;
        EXPECT_EQ(shape.diagonal, c.diagonal) << c.n;
    }
}

TEST(MinMax, SquareShapesEqualOpenCvMorphologyAcrossBands) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Colour bytes
    // may exceed alpha here, which does no harm because the four channels are compared
    // independently.
    std::mt19937 random(7);
    QImage image(37, 150, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() * 4; ++x) image.scanLine(y)[x] = std::uint8_t(random() & 0xFF);
    // The Mat uses the image's own memory and row stride without copying, so the image must
    // outlive it and stay unchanged while OpenCV reads it.
    cv::Mat source(image.height(), image.width(), CV_8UC4, image.bits(), image.bytesPerLine());
    // Radius 20 makes a window 41 wide over an image 37 wide, so it overhangs at every column.
    // OpenCV's default morphology border keeps outside pixels from affecting the result, and
    // minMax has to agree.
    for (const int radius : {1, 3, 20}) {
        for (const MinMaxOp op : {MinMaxOp::min, MinMaxOp::max}) {
            SCOPED_TRACE(radius);
            const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * radius + 1, 2 * radius + 1));
            cv::Mat theirs;
            if (op == MinMaxOp::min)
                cv::erode(source, theirs, element);
            else
                cv::dilate(source, theirs, element);
            const QImage ours = test::settle(minMax(image, op, false, never(), radius));
            // Rows are compared one by one over width x 4 bytes, so the two buffers may differ in
            // stride or padding.
            for (int y = 0; y < image.height(); ++y)
                ASSERT_EQ(std::memcmp(ours.constScanLine(y), theirs.ptr(y), std::size_t(image.width()) * 4), 0) << y;
        }
    }
}

// Wider than one column tile of the disc at every radius, tall enough for several bands.
TEST(MinMax, RoundShapesEqualOpenCvWithTheirDiscAcrossTilesAndBands) {
    std::mt19937 random(11);
    QImage image(1700, 120, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() * 4; ++x) image.scanLine(y)[x] = std::uint8_t(random() & 0xFF);
    cv::Mat source(image.height(), image.width(), CV_8UC4, image.bits(), image.bytesPerLine());
    // Builds the disc as an explicit mask centred on (radius, radius). For radius 2 the offset (1,
    // 1) is in, since 2 <= 4, and (2, 1) is out, since 5 > 4. A changed membership rule here would
    // no longer match the filter's disc.
    const auto theirs = [&](MinMaxOp op, int radius) {
        cv::Mat element(2 * radius + 1, 2 * radius + 1, CV_8U);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                element.at<std::uint8_t>(dy + radius, dx + radius) = dx * dx + dy * dy <= radius * radius;
        cv::Mat out;
        if (op == MinMaxOp::min)
            cv::erode(source, out, element);
        else
            cv::dilate(source, out, element);
        return out;
    };
    // 16 is the largest radius that roundShape, as tested above, still gives as a pure disc, so a
    // plain disc mask is a fair comparison for all four.
    for (const int radius : {1, 2, 5, 16}) {
        for (const MinMaxOp op : {MinMaxOp::min, MinMaxOp::max}) {
            SCOPED_TRACE(radius);
            const cv::Mat expected = theirs(op, radius);
            const QImage ours = test::settle(minMax(image, op, true, never(), radius));
            for (int y = 0; y < image.height(); ++y)
                ASSERT_EQ(std::memcmp(ours.constScanLine(y), expected.ptr(y), std::size_t(image.width()) * 4), 0) << y;
        }
    }
    // A fraction blends the two whole radii byte by byte, rounded.
    const cv::Mat two = theirs(MinMaxOp::max, 2), three = theirs(MinMaxOp::max, 3);
    const QImage blended = test::settle(minMax(image, MinMaxOp::max, true, never(), 2.25));
    for (int y = 0; y < image.height(); ++y)
        for (int i = 0; i < image.width() * 4; ++i) {
            // The disc of radius 3 contains that of radius 2, so for max the second value is never
            // the smaller. With 10 and 12 the blend is 10 + 2 x 0.25 = 10.5, and lround takes it
            // to 11.
            const int from = two.ptr(y)[i], to = three.ptr(y)[i];
            ASSERT_EQ(blended.constScanLine(y)[i], std::lround(from + (to - from) * 0.25)) << y << " " << i;
        }
}

// Red tells the column and green the row, so a pixel shows where it came from. Width and height
// must stay at 32 or less: 31 x 8 = 248 fits a colour channel, 32 x 8 = 256 does not.
QImage numbered(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor(x * 8, y * 8, 100));
    return image;
}

TEST(Offset, MovesTheFrameContentAndFillsAsAsked) {
    const QImage image = numbered(30, 6);
    // Right and bottom are exclusive, so the frame spans columns 2 to 26 and rows 1 to 4.
    const PixelFrame frame{2, 1, 27, 5};  // 25 wide
    struct Case {
        OffsetUndefined fill;
        QRgb atFrameLeft;  // what pixel (2, 2) shows afterwards
    };
    // After a move of 10, pixel (2, 2) looks for column 2 - 10 = -8. Wrapping adds the width, -8 +
    // 25 = 17; repeating stops at the frame's edge, column 2, and not at the image's edge.
    const Case cases[] = {{OffsetUndefined::wrapAround, image.pixel(17, 2)},
                          {OffsetUndefined::repeatEdge, image.pixel(2, 2)},
                          {OffsetUndefined::transparent, 0}};
    for (const Case& c : cases) {
        const QImage out = test::settle(offsetImage(image, 10, 0, frame, never(), c.fill));
        EXPECT_EQ(out.pixel(2, 2), c.atFrameLeft);
        // Column 11 is the last without a source, since 11 - 10 = 1 lies left of the frame; with
        // the transparent fill it must be empty.
        EXPECT_EQ(out.pixel(11, 2), c.fill == OffsetUndefined::transparent ? 0 : out.pixel(11, 2));
        EXPECT_EQ(out.pixel(12, 2), image.pixel(2, 2));  // moved 10 right
        EXPECT_EQ(out.pixel(0, 2), image.pixel(0, 2));   // outside the frame
        EXPECT_EQ(out.pixel(12, 0), image.pixel(12, 0));
    }
    // A move by the full frame width of 25 wraps every pixel onto itself.
    EXPECT_EQ(test::settle(offsetImage(image, 25, 0, frame, never(), OffsetUndefined::wrapAround)), image);
}

// Hue, saturation and brightness or lightness are stored in the red, green and blue bytes in that
// order. Grey has no hue, so both hue and saturation must be 0, and a clear pixel stays all zero.
// Pure red has lightness 0.5, and 127.5 rounds to 128.
TEST(HsbHsl, ConvertsChannelOrders) {
    QImage image(3, 1, QImage::Format_RGBA8888_Premultiplied);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(1, 0, QColor(128, 128, 128));
    image.setPixel(2, 0, qRgba(0, 0, 0, 0));
    const QImage hsb = test::settle(hsbHsl(image, HsbHslMode::rgb, HsbHslMode::hsb, never()));
    EXPECT_EQ(hsb.pixelColor(0, 0), QColor(0, 255, 255));
    EXPECT_EQ(hsb.pixelColor(1, 0), QColor(0, 0, 128));
    EXPECT_EQ(hsb.pixel(2, 0), 0u);
    const QImage back = test::settle(hsbHsl(hsb, HsbHslMode::hsb, HsbHslMode::rgb, never()));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(255, 0, 0));
    const QImage hsl = test::settle(hsbHsl(image, HsbHslMode::rgb, HsbHslMode::hsl, never()));
    EXPECT_EQ(hsl.pixelColor(0, 0), QColor(0, 255, 128));
}

// RGB to HSB of one premultiplied pixel through the double maths, rounded as the filter rounds.
std::array<std::uint8_t, 4> hsbByDoubleMaths(const std::uint8_t* p) {
    const std::uint8_t a = p[3];
    // With zero alpha there is no straight colour to recover, so the answer is fixed at zero
    // before any conversion.
    if (a == 0) return {0, 0, 0, 0};
    const auto hsb = rgbToHsb(toStraight(p[0], a) / 255.0, toStraight(p[1], a) / 255.0, toStraight(p[2], a) / 255.0);
    std::array<std::uint8_t, 4> out{0, 0, 0, a};
    for (int c = 0; c < 3; ++c) {
        const double scaled = hsb[c] * 255;
        // The limits are tested before the cast because a double outside the byte range has no
        // defined conversion. Adding 0.5 and truncating rounds halves up, so 127.5 becomes 128.
        // The result is then premultiplied again, hue included.
        out[c] = toPremultiplied(scaled <= 0 ? 0 : scaled >= 255 ? 255 : std::uint8_t(scaled + 0.5), a);
    }
    return out;
}

// The fast row conversion rounds its integer quotients and takes the double maths' answer where a
// hue or a saturation lies exactly halfway between two bytes: every opaque colour, and random
// partly transparent pixels, come out as the double maths makes them.
TEST(HsbHsl, RgbToHsbRowsMatchTheDoubleMaths) {
    // 4096 x 4096 is 2^24, exactly one pixel for each opaque colour. The 64 extra rows hold
    // 262,144 random pixels.
    const int width = 4096, height = 4096 + 64;
    // The buffer starts uninitialised, so the two loops below must together write every byte.
    QByteArray pixels(qsizetype(width) * height * 4, Qt::Uninitialized);
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels.data());
    for (std::uint32_t i = 0; i < (1u << 24); ++i) {
        // The lowest byte of the index becomes red: i = 0x010203 gives red 3, green 2, blue 1.
        for (int c = 0; c < 3; ++c) bytes[4 * i + c] = std::uint8_t(i >> (8 * c));
        bytes[4 * i + 3] = 255;
    }
    std::mt19937 random(3);
    for (qsizetype i = qsizetype(1) << 24; i < qsizetype(width) * height; ++i) {
        const auto a = std::uint8_t(random());
        // The remainder keeps each colour byte at or below alpha, as premultiplied pixels require;
        // alpha 0 gives x % 1 = 0.
        for (int c = 0; c < 3; ++c) bytes[4 * i + c] = std::uint8_t(random() % (a + 1u));
        bytes[4 * i + 3] = a;
    }
    const BandSlice slice{pixels, 0, width, height, 0, height};
    std::vector<std::uint8_t> converted(pixels.size());
    hsbHslBand(slice, converted.data(), HsbHslMode::rgb, HsbHslMode::hsb);
    int mismatches = 0;
    // The search ends after five mismatches, because a systematic error would otherwise print
    // millions of failures.
    for (qsizetype i = 0; i < qsizetype(width) * height && mismatches < 5; ++i) {
        const auto expected = hsbByDoubleMaths(bytes + 4 * i);
        const std::uint8_t* got = converted.data() + 4 * i;
        if (std::equal(expected.begin(), expected.end(), got)) continue;
        ++mismatches;
        ADD_FAILURE() << "pixel " << i << ": " << int(got[0]) << "," << int(got[1]) << "," << int(got[2]) << " for "
                      << int(expected[0]) << "," << int(expected[1]) << "," << int(expected[2]);
    }
}

TEST(CustomKernel, KeepsAFlatColourAndScales) {
    QImage flat(12, 40, QImage::Format_RGBA8888_Premultiplied);
    flat.fill(QColor(90, 150, 30));
    // The weights are a 5 x 5 grid in row order with 5 at the centre. They sum to 5 - 4 = 1, so a
    // flat colour survives at scale 1, borders included, and scale 2 halves it: 90 to 45, 150 to
    // 75, 30 to 15. Alpha is expected to stay 255.
    const CustomKernel sharpen{0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, -1, 5, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(test::settle(customKernel(flat, sharpen, 0, never(), 1)), flat);
    const QImage halved = test::settle(customKernel(flat, sharpen, 0, never(), 2));
    EXPECT_EQ(halved.pixelColor(5, 20), QColor(45, 75, 15));
}

// The id must be a registered one, since the lookup result is used without a check.
FilterValues defaultsOf(const char* id) { return filterSpecById(id)->defaults(); }

TEST(OtherFilterRuns, ConvertSourceUnitsAndDeclareTheirSupports) {
    const std::pair<const char*, std::optional<double>> supports[] = {
        {"custom", 2}, {"high_pass", 11}, {"hsb_hsl", 0}, {"minimum", 2}, {"maximum", 2}, {"offset", std::nullopt}};
    for (const auto& [id, support] : supports) EXPECT_EQ(filterSpecById(id)->supportFor(defaultsOf(id)), support) << id;

    // Binding comes before FilterRunBindings::find, which is asked for the offset run below.
    bindOtherFilterRuns();
    FilterInput input;
    input.image = numbered(20, 4);
    // The 20 x 4 pixels stand for 40 x 8 source units, and filter values are given in source
    // units.
    input.scale = 0.5;
    input.sourceRect = QRectF(0, 0, 40, 8);
    input.frame = QRectF(0, 0, 40, 8);
    input.visibleRect = input.frame;
    const FilterValues values =
        defaultsOf("offset").withValue("horizontal", NumberValue{5}).withValue("undefined", ChoiceValue{"transparent"});
    const QImage out = test::settle(FilterRunBindings::find("offset")(input, values, never()));
    // Column 2 is the last one uncovered by a move of 3. Rounding 2.5 down would put column 0 here
    // instead.
    EXPECT_EQ(qAlpha(out.pixel(2, 1)), 0);
    EXPECT_EQ(out.pixel(3, 1), input.image.pixel(0, 1));  // 5 x 0.5 rounds to 3 pixels
}

}  // namespace
}  // namespace vd
