// Fills: the JSON form and its failures, equality and hashing, sampling, and the canvas
// gradient painting what sampling predicts.
#include "core/fill/fill_style.h"

#include "framework/canvas/canvas.h"
#include "core/json/layer_read_error.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vd {
namespace {

using json = Json;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Red at 0 and blue at 1, with angle, centre and radius left at their defaults, so a sampled
// colour shows directly how far along the gradient a point lies.
GradientFill twoStop(GradientType type) {
    return GradientFill{type, {{kRed, 0}, {kBlue, 1}}};
}

TEST(FillStyleJson, SolidKeepsItsArgbInteger) {
    // The number is 0xFFFF0000 in decimal. It is above the largest signed 32-bit integer, so the
    // reader must not go through int.
    const FillStyle red = FillStyle::fromJson(json::parse(R"({"type":"solid","color":4294901760})"));
    ASSERT_TRUE(red.isSolid());
    EXPECT_EQ(red.solid()->color, 0xFFFF0000u);
    // The text is compared as a whole, so the order of the keys counts: "type" comes before
    // "color", which is not alphabetical.
    EXPECT_EQ(red.toJson().dump(), R"({"type":"solid","color":4294901760})");
}

TEST(FillStyleJson, GradientWritesEveryKeyAndReadsDefaults) {
    // Only the type and the stops are given here. Angle, centre and radius take their defaults,
    // and a gradient with no stops at all is accepted and samples as fully transparent.
    const FillStyle read =
        FillStyle::fromJson(json::parse(R"({"type":"gradient","gradientType":"linear","stops":[]})"));
    ASSERT_TRUE(read.isGradient());
    const GradientFill& g = *read.gradient();
    EXPECT_EQ(g.angle, std::numbers::pi / 2);
    EXPECT_EQ(g.center, QPointF(0.5, 0.5));
    EXPECT_EQ(g.radius, 0.5);
    EXPECT_EQ(g.sampleAt({0.3, 0.3}), 0x00000000u);

    const FillStyle sweep = GradientFill{GradientType::sweep, {{0x80112233u, 0.25}, {kBlue, 1}}, 1.5, {0.2, 0.7}, 0.9};
    const json written = sweep.toJson();
    // Every key is written, even one that could be left to its default. Colours are plain
    // integers, so 0x80112233 becomes 2148606515, and positions stay floating point, so 1 is
    // written as 1.0.
    EXPECT_EQ(written.dump(),
              R"({"type":"gradient","gradientType":"sweep","stops":[{"color":2148606515,"position":0.25},)"
              R"({"color":4278190335,"position":1.0}],"angle":1.5,"centerX":0.2,"centerY":0.7,"radius":0.9})");
    EXPECT_EQ(FillStyle::fromJson(json::parse(written.dump())), sweep);
    // Any type but "solid" reads a gradient; integer numbers are accepted as doubles.
    EXPECT_TRUE(
        FillStyle::fromJson(json::parse(R"({"gradientType":"radial","stops":[{"color":1,"position":1}],"radius":2})"))
            .isGradient());
}

TEST(FillStyleJson, WrongValuesFailTheRead) {
    // Each text has one thing wrong: a value that is not an object, a missing key, or a value of
    // the wrong type. A colour must be an integer in the JSON itself, so even 1.0 is refused,
    // although an integer is accepted where a double is expected.
    const char* bad[] = {
        R"([])",
        R"({"type":"solid"})",
        R"({"type":"solid","color":"red"})",
        R"({"type":"solid","color":1.5})",
        R"({"type":"gradient","stops":[]})",
        R"({"type":"gradient","gradientType":"linear"})",
        R"({"type":"gradient","gradientType":"linear","stops":[{"color":1}]})",
        R"({"type":"gradient","gradientType":"linear","stops":[{"color":1.0,"position":0}]})",
        R"({"type":"gradient","gradientType":"linear","stops":[3]})",
        R"({"type":"gradient","gradientType":"linear","stops":[],"angle":"up"})",
    };
    for (const char* text : bad) EXPECT_THROW(FillStyle::fromJson(json::parse(text)), LayerTypeError) << text;
    // Here the type name is a proper string but not a known one. That is a different error from a
    // value of the wrong type, and callers can tell them apart.
    EXPECT_THROW(FillStyle::fromJson(json::parse(R"({"type":"gradient","gradientType":"angular","stops":[]})")),
                 LayerArgumentError);
}

TEST(FillStyleValue, EqualityHashAndCopy) {
    const GradientFill a = twoStop(GradientType::radial);
    EXPECT_EQ(FillStyle(a), FillStyle(twoStop(GradientType::radial)));
    EXPECT_EQ(FillStyle(a).hash(), FillStyle(twoStop(GradientType::radial)).hash());
    EXPECT_NE(FillStyle(a), FillStyle(twoStop(GradientType::sweep)));
    // The centre differs by only 1e-12 and still counts as different, so points are compared
    // exactly.
    EXPECT_NE(a, a.copyWith(std::nullopt, std::nullopt, std::nullopt, QPointF(0.5, 0.5 + 1e-12)));
    EXPECT_NE(a, a.copyWith(std::nullopt, std::vector<GradientStop>{{kRed, 0}, {kBlue, 0.9}}));
    EXPECT_NE(FillStyle(SolidFill{kRed}), FillStyle(a));
    EXPECT_EQ(a.copyWith(GradientType::linear).stops, a.stops);
    EXPECT_EQ((GradientStop{kRed, 0.4}.copyWith(kBlue)), (GradientStop{kBlue, 0.4}));
    EXPECT_EQ(gradientTypeText(GradientType::sweep), "GradientType.sweep");
}

TEST(FillStyleValue, PlainValuesAssignSortAndCompareNumbersByValue) {
    // The last entry is default-built, which is a solid fill of colour 0, as the first check after
    // sorting shows.
    std::vector<FillStyle> fills{twoStop(GradientType::sweep), SolidFill{kBlue}, SolidFill{kRed}, FillStyle()};
    std::sort(fills.begin(), fills.end(), [](const FillStyle& a, const FillStyle& b) {
        // Gradients have no single colour, so they get the largest key and sort last. As unsigned
        // numbers the keys run 0, 0xFF0000FF for blue, 0xFFFF0000 for red and 0xFFFFFFFF for the
        // gradient.
        const uint32_t ca = a.isSolid() ? a.solid()->color : 0xFFFFFFFFu;
        const uint32_t cb = b.isSolid() ? b.solid()->color : 0xFFFFFFFFu;
        return ca < cb;
    });
    EXPECT_EQ(fills[0], FillStyle(SolidFill{0}));
    EXPECT_EQ(fills[1], FillStyle(SolidFill{kBlue}));
    EXPECT_EQ(fills[2], FillStyle(SolidFill{kRed}));
    EXPECT_EQ(fills[3], FillStyle(twoStop(GradientType::sweep)));

    // Zero and negative zero are equal as numbers but differ in their bits. A hash taken from the
    // raw bits would break the rule that equal values hash alike.
    const GradientFill zero = twoStop(GradientType::linear).copyWith(std::nullopt, std::nullopt, 0.0, QPointF(0, 0));
    const GradientFill negativeZero =
        twoStop(GradientType::linear).copyWith(std::nullopt, std::nullopt, -0.0, QPointF(-0.0, -0.0));
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(zero.hash(), negativeZero.hash());
    EXPECT_EQ(FillStyle(zero).toJson(), FillStyle(negativeZero).toJson());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN and infinity are refused in every numeric member tried here. NaN in particular would
    // make a fill unequal to itself.
    EXPECT_THROW(zero.copyWith(std::nullopt, std::nullopt, nan), std::invalid_argument);
    EXPECT_THROW(zero.copyWith(std::nullopt, std::nullopt, std::nullopt, QPointF(0, HUGE_VAL)), std::invalid_argument);
    EXPECT_THROW(GradientStop{}.copyWith(std::nullopt, nan), std::invalid_argument);
    // A number too large for a double is not a number to the reader.
    EXPECT_THROW(FillStyle::fromJson(json::parse(R"({"gradientType":"linear","stops":[],"radius":1e999})")),
                 std::exception);
}

TEST(GradientSampling, FollowsTheStopsAndTheGeometry) {
    // With a radius of zero the distance cannot be divided by it. Even the centre then takes the
    // last colour, as if it lay beyond the end of the gradient.
    EXPECT_EQ(twoStop(GradientType::radial)
                  .copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0)
                  .sampleAt({0.5, 0.5}),
              kBlue);
    // Halfway between red and blue each channel is 127.5, which rounds up to 128 = 0x80.
    EXPECT_EQ(twoStop(GradientType::linear).sampleAt({0.5, 0.5}), 0xFF800080u);
    EXPECT_EQ(twoStop(GradientType::linear).sampleAt({0.5, 1.0}), kRed);  // the first stop lies at the bottom

    // Two stops share the position 0.5, which makes a hard edge from green to blue.
    const GradientFill hard{GradientType::linear,
                            {GradientStop{kRed, 0}, {0xFF00FF00u, 0.5}, {kBlue, 0.5}, {0xFF000000u, 1}}};
    // Exactly on the edge the first stop of the pair wins, so the colour is green.
    EXPECT_EQ(hard.sampleAt({0.5, 0.5}), 0xFF00FF00u);
    // Blue at 0.5 fades to black at 1, so t = 0.6 is a fifth of the way, and blue drops to 255 *
    // 0.8 = 204 = 0xCC.
    EXPECT_EQ(hard.sampleAt({0.5, 0.4}), 0xFF0000CCu);  // t = 0.6: onward from the second of the pair

    const GradientFill sweep = twoStop(GradientType::sweep);
    // The sweep starts to the right of the centre and runs clockwise on screen, since y grows
    // downwards. The point straight below the centre is therefore a quarter of the way round.
    EXPECT_EQ(sweep.tAt(QPointF(0.9, 0.5), 1), 0.0);
    EXPECT_EQ(sweep.tAt(QPointF(0.5, 0.9), 1), 0.25);
    // A single stop colours everything, wherever the point lies and whatever the stop's position
    // is.
    EXPECT_EQ((GradientFill{GradientType::sweep, {{kRed, 0.3}}}.sampleAt({0, 0})), kRed);
    // Radial distances are measured in units of the box's height.
    EXPECT_DOUBLE_EQ(*twoStop(GradientType::radial).tAt({1.0, 0.5}, 2.0), 2.0);
}

// The largest difference among red, green and blue; alpha is not compared. The casts to int
// matter, because subtracting from an int with unsigned operands would wrap round instead of going
// negative.
double channelDistance(QRgb a, uint32_t b) {
    return std::max({std::abs(qRed(a) - int((b >> 16) & 0xFF)), std::abs(qGreen(a) - int((b >> 8) & 0xFF)),
                     std::abs(qBlue(a) - int(b & 0xFF))});
}

// The canvas gradient of each kind paints, pixel for pixel, the colour sampling predicts.
TEST(GradientPainting, CanvasGradientAgreesWithSampling) {
    // One fill of each kind, with centres and an angle away from the defaults, so that a mirrored
    // or swapped axis shows up. The radial fill's radius of 0.4 leaves pixels beyond its end,
    // which must be painted in the last colour.
    const GradientFill fills[] = {
        GradientFill{GradientType::linear, {{kRed, 0}, {0xFF00FF00u, 0.3}, {kBlue, 1}}, 0.7},
        GradientFill{GradientType::radial, {{kRed, 0}, {kBlue, 1}}, 0, {0.3, 0.6}, 0.4},
        GradientFill{GradientType::sweep, {{kRed, 0}, {0xFF00FF00u, 0.5}, {kBlue, 1}}, 0, {0.4, 0.5}},
    };
    const int size = 120;
    for (const GradientFill& fill : fills) {
        QImage image(size, size, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the canvas's life before the image is saved and its pixels are
            // read.
            Canvas canvas(image);
            Paint paint;
            // The shader gets the same rectangle that is drawn, so the unit coordinates used for
            // sampling cover exactly this image.
            paint.shader = fill.toPlatformGradient(QRectF(0, 0, size, size));
            canvas.drawRect(QRectF(0, 0, size, size), paint);
        }
        // Saved before the comparison, so there is a picture to look at when the check below
        // fails.
        image.save(test::outputDir("layers_fill") + "/gradient_" + QString::fromUtf8(gradientTypeName(fill.type)) +
                   ".png");
        int bad = 0;
        // Every seventh pixel is enough: positions 0 to 119 give 18 columns and 18 rows, 324
        // samples for each fill.
        for (int y = 0; y < size; y += 7) {
            for (int x = 0; x < size; x += 7) {
                // Pixels are coloured at their centres, hence the half. Pixel 0 of 120 stands for
                // 0.5 / 120, and sampling at its corner would shift every colour slightly.
                const uint32_t expected = fill.sampleAt({(x + 0.5) / size, (y + 0.5) / size});
                // A channel may be off by up to 6 of 255, which leaves room for rounding and for
                // the way the painter interpolates colours.
                if (channelDistance(image.pixel(x, y), expected) > 6) ++bad;
            }
        }
        // The sweep's seam to the right of the centre may differ by a pixel row.
        EXPECT_LE(bad, 2) << gradientTypeName(fill.type);
    }
}

}  // namespace
}  // namespace vd
