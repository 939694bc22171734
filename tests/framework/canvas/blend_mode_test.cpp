// Every blend mode against the W3C compositing formulas, computed here in doubles.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace vd {
namespace {

using test::Rgba;

// One pixel in 0..1: three colour channels premultiplied by alpha, then alpha at index 3.
struct Unit {
    double c[4];
};

Unit toUnit(const Rgba& p) {
    return {{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0}};
}

// Porter-Duff: result = s·Fa + d·Fb on every premultiplied channel.
Unit porterDuff(const Unit& s, const Unit& d, double fa, double fb) {
    Unit r;
    for (int c = 0; c < 4; ++c) r.c[c] = s.c[c] * fa + d.c[c] * fb;
    return r;
}

using Separable = std::function<double(double cb, double cs)>;
using Triple = std::array<double, 3>;
using NonSeparable = std::function<Triple(const Triple& cb, const Triple& cs)>;

// The weights add up to 1, so adding the same amount to each channel raises the result by exactly
// that amount; setLum depends on this.
double lum(const Triple& c) {
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

Triple clipColor(Triple c) {
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]});
    const double x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        // Pulls the channels towards the luminosity until the lowest is 0. With l = 0.3 and n =
        // -0.1 the distances shrink by 0.3 / 0.4 = 0.75, and -0.1 becomes 0.3 - 0.4 * 0.75 = 0.
        // The divisor is above zero because l is not negative here.
        if (n < 0) v = l + (v - l) * l / (l - n);
    }
    for (double& v : c) {
        // The same pull from above: the highest channel lands on 1 and the luminosity stays l.
        if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

Triple setLum(const Triple& c, double l) {
    const double d = l - lum(c);
    return clipColor({c[0] + d, c[1] + d, c[2] + d});
}

double sat(const Triple& c) {
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

// Stretches the channels so that the lowest is 0 and the highest is s, with the middle one in
// proportion. Sorting indices rather than values lets each result go back to its own channel:
// (0.2, 0.8, 0.5) with s = 0.3 gives (0, 0.3, 0.15).
Triple setSat(const Triple& c, double s) {
    std::array<int, 3> order{0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return c[a] < c[b]; });
    Triple r{0, 0, 0};
    const double mn = c[order[0]], mid = c[order[1]], mx = c[order[2]];
    // A grey has no spread to scale; it stays at zero, which also avoids 0 / 0.
    if (mx > mn) {
        r[order[1]] = (mid - mn) * s / (mx - mn);
        r[order[2]] = s;
    }
    return r;
}

// W3C general formula: co = cs(1 - ab) + cb(1 - as) + as·ab·B(Cb, Cs); ao = as + ab - as·ab.
Unit blendNonSeparable(const Unit& s, const Unit& d, const NonSeparable& b) {
    const double sa = s.c[3], da = d.c[3];
    Triple mixed{0, 0, 0};
    // The blend function works on plain colours, so alpha is divided out first. If either alpha is
    // 0 the division is skipped, and the mixed term has weight 0 anyway.
    if (sa > 0 && da > 0) {
        const Triple cs{s.c[0] / sa, s.c[1] / sa, s.c[2] / sa};
        const Triple cb{d.c[0] / da, d.c[1] / da, d.c[2] / da};
        mixed = b(cb, cs);
    }
    Unit r;
    for (int c = 0; c < 3; ++c) r.c[c] = s.c[c] * (1 - da) + d.c[c] * (1 - sa) + sa * da * mixed[c];
    r.c[3] = sa + da - sa * da;
    return r;
}

Unit blendSeparable(const Unit& s, const Unit& d, const Separable& b) {
    return blendNonSeparable(s, d, [&](const Triple& cb, const Triple& cs) {
        return Triple{b(cb[0], cs[0]), b(cb[1], cs[1]), b(cb[2], cs[2])};
    });
}

double hardLight(double cb, double cs) {
    return cs <= 0.5 ? cb * 2 * cs : cb + (2 * cs - 1) - cb * (2 * cs - 1);
}

// Gives the expected pixel for one mode, s being the source and d the backdrop. In the lambdas b
// is the backdrop and c the source, both with alpha divided out.
Unit reference(BlendMode mode, const Unit& s, const Unit& d) {
    const double sa = s.c[3], da = d.c[3];
    switch (mode) {
        case BlendMode::clear:
            return porterDuff(s, d, 0, 0);
        case BlendMode::src:
            return porterDuff(s, d, 1, 0);
        case BlendMode::dst:
            return porterDuff(s, d, 0, 1);
        case BlendMode::srcOver:
            return porterDuff(s, d, 1, 1 - sa);
        case BlendMode::dstOver:
            return porterDuff(s, d, 1 - da, 1);
        case BlendMode::srcIn:
            return porterDuff(s, d, da, 0);
        case BlendMode::dstIn:
            return porterDuff(s, d, 0, sa);
        case BlendMode::srcOut:
            return porterDuff(s, d, 1 - da, 0);
        case BlendMode::dstOut:
            return porterDuff(s, d, 0, 1 - sa);
        case BlendMode::srcATop:
            return porterDuff(s, d, da, 1 - sa);
        case BlendMode::dstATop:
            return porterDuff(s, d, 1 - da, sa);
        case BlendMode::xorMode:
            return porterDuff(s, d, 1 - da, 1 - sa);
        case BlendMode::plus: {
            Unit r;
            for (int c = 0; c < 4; ++c) r.c[c] = std::min(1.0, s.c[c] + d.c[c]);
            return r;
        }
        // Multiplies premultiplied values, alpha included, so a transparent source clears the
        // backdrop. The multiply mode goes through the general formula and leaves the backdrop
        // alone there.
        case BlendMode::modulate: {
            Unit r;
            for (int c = 0; c < 4; ++c) r.c[c] = s.c[c] * d.c[c];
            return r;
        }
        case BlendMode::screen:
            return blendSeparable(s, d, [](double b, double c) { return b + c - b * c; });
        case BlendMode::overlay:
            // Overlay is hard light with the two colours swapped: the backdrop decides between
            // darkening and lightening.
            return blendSeparable(s, d, [](double b, double c) { return hardLight(c, b); });
        case BlendMode::darken:
            return blendSeparable(s, d, [](double b, double c) { return std::min(b, c); });
        case BlendMode::lighten:
            return blendSeparable(s, d, [](double b, double c) { return std::max(b, c); });
        case BlendMode::colorDodge:
            return blendSeparable(s, d, [](double b, double c) {
                // Tested first so that a black backdrop stays black even under a full source
                // channel, where b / (1 - c) would be 0 / 0.
                if (b == 0) return 0.0;
                return c >= 1 ? 1.0 : std::min(1.0, b / (1 - c));
            });
        case BlendMode::colorBurn:
            return blendSeparable(s, d, [](double b, double c) {
                // A full backdrop channel stays full even when the source is 0, so this test must
                // precede the one on c.
                if (b == 1) return 1.0;
                return c <= 0 ? 0.0 : 1 - std::min(1.0, (1 - b) / c);
            });
        case BlendMode::hardLight:
            return blendSeparable(s, d, hardLight);
        case BlendMode::softLight:
            return blendSeparable(s, d, [](double b, double c) {
                if (c <= 0.5) return b - (1 - 2 * c) * b * (1 - b);
                // The two curves meet at b = 0.25, where both give 0.5.
                const double dd = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
                return b + (2 * c - 1) * (dd - b);
            });
        case BlendMode::difference:
            return blendSeparable(s, d, [](double b, double c) { return std::abs(b - c); });
        case BlendMode::exclusion:
            return blendSeparable(s, d, [](double b, double c) { return b + c - 2 * b * c; });
        case BlendMode::multiply:
            return blendSeparable(s, d, [](double b, double c) { return b * c; });
        case BlendMode::hue:
            // The luminosity is set last because setSat changes it.
            return blendNonSeparable(
                s, d, [](const Triple& b, const Triple& c) { return setLum(setSat(c, sat(b)), lum(b)); });
        case BlendMode::saturation:
            return blendNonSeparable(
                s, d, [](const Triple& b, const Triple& c) { return setLum(setSat(b, sat(c)), lum(b)); });
        case BlendMode::color:
            return blendNonSeparable(s, d, [](const Triple& b, const Triple& c) { return setLum(c, lum(b)); });
        case BlendMode::luminosity:
            return blendNonSeparable(s, d, [](const Triple& b, const Triple& c) { return setLum(b, lum(c)); });
    }
    return d;
}

// Valid premultiplied pixels: edge cases first, then a fixed pseudo-random spread.
std::vector<Rgba> samplePixels() {
    std::vector<Rgba> pixels = {
        {0, 0, 0, 0},        {255, 255, 255, 255}, {0, 0, 0, 255},    {255, 0, 0, 255},
        {0, 128, 255, 255},  {128, 0, 0, 128},     {64, 64, 64, 128}, {1, 0, 2, 3},
        {200, 100, 50, 200}, {12, 200, 90, 255},   {30, 30, 0, 60},   {255, 255, 0, 255},
    };
    std::mt19937 random(2024);
    for (int i = 0; i < 12; ++i) {
        const int a = int(random() % 256);
        // Alpha is drawn first and each colour is taken modulo a + 1, so no channel exceeds alpha.
        // Braces evaluate from left to right, which keeps the sequence fixed.
        pixels.push_back({int(random() % (a + 1)), int(random() % (a + 1)), int(random() % (a + 1)), a});
    }
    return pixels;
}

// How the source reaches the backdrop: an image draw, or a layer closed with the mode.
enum class Route { drawImage, layer };

QImage blendWithCanvas(BlendMode mode, const QImage& source, const QImage& backdrop, Route route) {
    QImage result = backdrop.copy();
    Canvas canvas(result);
    Paint paint;
    paint.blendMode = mode;
    if (route == Route::drawImage) {
        canvas.drawImage(source, QPointF(0, 0), paint);
    } else {
        // In this route the mode takes effect at restore, when the finished layer meets the
        // backdrop.
        canvas.saveLayer(std::nullopt, paint);
        canvas.drawImage(source, QPointF(0, 0));
        canvas.restore();
    }
    return result;
}

class BlendModeTest : public ::testing::TestWithParam<Route> {};

TEST_P(BlendModeTest, everyModeMatchesTheW3cFormulasWithinOneLevel) {
    const std::vector<Rgba> pixels = samplePixels();
    const int n = int(pixels.size());
    QImage source = test::blankCanvasImage(n, n);
    QImage backdrop = test::blankCanvasImage(n, n);
    // The source varies along x and the backdrop along y, so the 24 samples meet in all 576 pairs
    // in a single draw.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            test::setPixel(source, x, y, pixels[x]);
            test::setPixel(backdrop, x, y, pixels[y]);
        }
    for (int m = 0; m < blendModeCount; ++m) {
        const BlendMode mode = *blendModeFromIndex(m);
        const QImage result = blendWithCanvas(mode, source, backdrop, GetParam());
        int failures = 0;
        // Stops after three bad pixels per mode, so a broken mode does not flood the output.
        for (int y = 0; y < n && failures < 3; ++y)
            for (int x = 0; x < n && failures < 3; ++x) {
                const Unit expected = reference(mode, toUnit(pixels[x]), toUnit(pixels[y]));
                const Rgba actual = test::pixelAt(result, x, y);
                for (int c = 0; c < 4; ++c) {
                    const double want = std::clamp(expected.c[c], 0.0, 1.0) * 255.0;
                    // The wanted value keeps its fraction: for 127.5 both 127 and 128 pass, while
                    // 126 does not.
                    if (std::abs(actual[c] - want) > 1.0) {
                        ++failures;
                        ADD_FAILURE() << blendModeName(mode) << " src (" << pixels[x][0] << "," << pixels[x][1] << ","
                                      << pixels[x][2] << "," << pixels[x][3] << ") dst (" << pixels[y][0] << ","
                                      << pixels[y][1] << "," << pixels[y][2] << "," << pixels[y][3] << ") channel " << c
                                      << ": got " << actual[c] << ", want " << want;
                        // One report per pixel pair is enough; the other channels are skipped.
                        break;
                    }
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, BlendModeTest, ::testing::Values(Route::drawImage, Route::layer),
                         [](const auto& info) { return info.param == Route::drawImage ? "drawImage" : "layer"; });

// Pins index values at the start, middle and end of the range 0..28, with no mode on either side
// of it. A mode inserted in between would shift those after it and fail here.
TEST(BlendModeIndexTest, indicesFollowTheStoredTable) {
    EXPECT_EQ(blendModeFromIndex(0), BlendMode::clear);
    EXPECT_EQ(blendModeFromIndex(3), BlendMode::srcOver);
    EXPECT_EQ(blendModeFromIndex(13), BlendMode::modulate);
    EXPECT_EQ(blendModeFromIndex(28), BlendMode::luminosity);
    EXPECT_EQ(blendModeFromIndex(29), std::nullopt);
    EXPECT_EQ(blendModeFromIndex(-1), std::nullopt);
    // The enumerator cannot be called xor, which is a reserved word in C++, so its name differs
    // from the text.
    EXPECT_EQ(blendModeName(BlendMode::xorMode), "xor");
    EXPECT_EQ(blendModeName(BlendMode::colorDodge), "colorDodge");
}

}  // namespace
}  // namespace vd
