// The shared colour maths: the sRGB transfer, Oklab, hexadecimal colour text and contrast.
#include "core/graphics/color_conversions.h"
#include "core/graphics/oklab.h"
#include "core/graphics/relative_luminance.h"
#include "core/graphics/srgb_transfer.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace vd {
namespace {

TEST(SrgbTransfer, BothWaysInDoubleAndFloat) {
    // Both sides of the threshold of each direction, and the ends.
    for (const double encoded : {0.0, 0.02, 0.04045, 0.05, 0.5, 188.0 / 255, 1.0}) {
        const double linear = srgbToLinear(encoded);
        // The standard's two thresholds meet only to 3e-8.
        EXPECT_NEAR(linearToSrgb(linear), encoded, 1e-7) << encoded;
        EXPECT_NEAR(srgbToLinearFloat(float(encoded)), linear, 1e-6) << encoded;
        EXPECT_NEAR(linearToSrgbFloat(float(linear)), encoded, 1e-6) << encoded;
    }
    EXPECT_DOUBLE_EQ(srgbToLinear(0.04), 0.04 / 12.92);
    EXPECT_NEAR(srgbToLinear(128 / 255.0), 0.2158605, 1e-6);
    EXPECT_DOUBLE_EQ(linearToSrgb(0.002), 0.002 * 12.92);
    EXPECT_DOUBLE_EQ(linearToSrgb(1), 1);
}

TEST(Oklab, RedAndBlueMatchAnIndependentComputation) {
    // The reference goes through CIE XYZ (the published M1 and M2), not our direct matrix; the two
    // routes differ in the fourth decimal.
    const std::string out = test::runPython(R"(
import json
def oklab(rgb):
    r, g, b = rgb
    x = 0.4123907993 * r + 0.3575843394 * g + 0.1804807884 * b
    y = 0.2126390059 * r + 0.7151686788 * g + 0.0721923054 * b
    z = 0.0193308187 * r + 0.1191947798 * g + 0.9505321522 * b
    lms = [0.8189330101 * x + 0.3618667424 * y - 0.1288597137 * z,
           0.0329845436 * x + 0.9293118715 * y + 0.0361456387 * z,
           0.0482003018 * x + 0.2643662691 * y + 0.6338517070 * z]
    l, m, s = [v ** (1 / 3) for v in lms]
    return [0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s]
print(json.dumps([oklab([1, 0, 0]), oklab([0, 0, 1])]))
)");
    const auto expected = nlohmann::json::parse(out);
    const Oklab red = oklabFromLinearSrgb({1, 0, 0});
    const Oklab blue = oklabFromLinearSrgb({0, 0, 1});
    for (const auto& [lab, reference] : {std::pair{red, expected[0]}, std::pair{blue, expected[1]}}) {
        EXPECT_NEAR(lab.lightness, reference[0].get<double>(), 3e-4);
        EXPECT_NEAR(lab.a, reference[1].get<double>(), 3e-4);
        EXPECT_NEAR(lab.b, reference[2].get<double>(), 3e-4);
    }
    EXPECT_NEAR(red.lightness, 0.62796, 1e-5);
    EXPECT_NEAR(blue.b, -0.31153, 1e-5);
    // Back again, also outside the gamut.
    for (const LinearRgb& rgb : {LinearRgb{1, 0, 0}, LinearRgb{0.2, 0.5, 0.9}, LinearRgb{-0.1, 1.2, 0.3}}) {
        const LinearRgb back = linearSrgbFromOklab(oklabFromLinearSrgb(rgb));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], rgb[c], 1e-6);
    }
}

TEST(ColorConversions, HexTextReadsAndWritesAsStored) {
    struct Case {
        const char* text;
        std::optional<std::string> opaque;  // toHex of what it reads, none when it reads nothing
    };
    const Case cases[] = {
        {" #ff8000 ", "#FF8000"}, {"abc", "#AABBCC"}, {"F0A", "#FF00AA"},    {"#000000", "#000000"},
        {"#abcd", {}},            {"#ABCDE", {}},     {"#", {}},            {"##FFFFFF", {}},
        {"#GG0000", {}},          {"", {}},           {"#FFFFFFFFF", {}},   {"# FF8000", {}},
    };
    for (const Case& c : cases) {
        const std::optional<QColor> read = ColorConversions::fromHex(c.text);
        ASSERT_EQ(read.has_value(), c.opaque.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(ColorConversions::toHex(*read), *c.opaque) << c.text;
        }
    }

    const QColor orange = *ColorConversions::fromHex(" #ff8000 ");
    EXPECT_EQ(ColorConversions::red(orange), 255);
    EXPECT_EQ(ColorConversions::green(orange), 128);
    EXPECT_EQ(ColorConversions::blue(orange), 0);
    EXPECT_EQ(ColorConversions::alpha(orange), 255);

    const QColor halfRed = *ColorConversions::fromHex("#FF000080");
    EXPECT_NEAR(halfRed.alphaF(), 128 / 255.0, 1e-6);
    EXPECT_EQ(ColorConversions::alpha(halfRed), 128);
    EXPECT_EQ(ColorConversions::toHex(halfRed, true), "#FF000080");
    EXPECT_EQ(ColorConversions::toHex(halfRed), "#FF0000");
}

TEST(RelativeLuminance, ContrastFollowsTheAccessibilityFormula) {
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::black), 21);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1);
    EXPECT_DOUBLE_EQ(relativeLuminance(Qt::white), 1);
    EXPECT_NEAR(relativeLuminance(Qt::red), 0.2126, 1e-12);
    // #777777 on white is the well-known 4.48:1, just short of the 4.5 the guidelines ask.
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.005);
}

}  // namespace
}  // namespace vd
