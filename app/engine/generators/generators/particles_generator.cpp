/*
 * Scatters randomly placed, sized and tinted shapes over the raster, compositing each over those
 * before it. generate draws all randomness from one generator, in a fixed order per particle:
 * position, size, palette entry, three values for jitter, then whatever the style needs. Adding,
 * removing or reordering a draw therefore changes every later particle. Since shapes overlap and
 * share that sequence, they are drawn one by one and not through the row loop.
 */
#include "engine/generators/generators/particles_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/noise/seeded_random.h"
#include "engine/generators/palette/palette_harmony.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vd {

using namespace param_fields;

namespace {

// A brush for one particle: a borrowed pointer to the pixels, the raster's size and the colour.
// The pixel buffer must outlive it. Each method limits its loops with spanOf, so a shape may hang
// over the edge, and blends through gen::over.
struct Particle {
    uint8_t* bytes;
    int w, h;
    int r, g, b;

    // Draws a disc that is full in the middle and fades to nothing at the radius. softness sets
    // how much of the radius the fade takes, from 0.15 at 0 to all of it at 1. radius divides the
    // distance, so it must be above zero; generate passes at least 0.6.
    void disc(double x, double y, double radius, double alpha, double softness, bool ring) const {
        const double rim = 0.85 * gen::clampUnit(softness) + 0.15;
        const gen::Span xs = gen::spanOf(x - radius, x + radius, w);
        const gen::Span ys = gen::spanOf(y - radius, y + radius, h);
        for (int py = ys.begin; py < ys.end; ++py) {
            for (int px = xs.begin; px < xs.end; ++px) {
                const double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y)) / radius;
                if (d >= 1) continue;
                double e = 1 - d;
                // e is the depth inside the edge as a fraction of the radius. At softness 0.8 rim
                // is 0.83, so a depth of 0.415 becomes 0.5.
                e = e >= rim ? 1.0 : e / rim;
                // Smoothstep flattens both ends of the fade, so no visible crease shows at the
                // edge or where full strength begins.
                const double c = e * e * (3 - 2 * e);
                // A ring is dimmed to 0.55 at its centre and regains strength outwards, giving a
                // brighter border.
                const double k = ring ? c * (0.55 + 0.45 * d) : c;
                gen::over(bytes + (size_t(py) * w + px) * 4, r, g, b, k * alpha);
            }
        }
    }

    // Combines a round Gaussian core with a horizontal and a vertical arm. The arms taper to zero
    // at reach, which also bounds the loops.
    void sparkle(double x, double y, double radius, double opacity) const {
        const double reach = 3.2 * radius;
        // The minimums keep the core and arms of a very small sparkle from slipping between pixel
        // positions.
        const double core = std::max(0.6 * radius, 0.8);
        const double thickness = std::max(0.22 * radius, 0.6);
        const gen::Span xs = gen::spanOf(x - reach, x + reach, w);
        const gen::Span ys = gen::spanOf(y - reach, y + reach, h);
        for (int py = ys.begin; py < ys.end; ++py) {
            for (int px = xs.begin; px < xs.end; ++px) {
                const double dx = std::abs(px - x), dy = std::abs(py - y);
                const double glow = std::exp(-(dx * dx + dy * dy) / (core * core));
                // This arm fades linearly along x and as a Gaussian in y; down is the same with
                // the axes exchanged.
                const double across = std::max(1 - dx / reach, 0.0) * std::exp(-dy * dy / (thickness * thickness));
                const double down = std::max(1 - dy / reach, 0.0) * std::exp(-dx * dx / (thickness * thickness));
                // Taking the stronger arm, not their sum, keeps the crossing from being counted
                // twice.
                const double v = gen::clampUnit(glow + 0.7 * std::max(across, down));
                if (v > 0.01) gen::over(bytes + (size_t(py) * w + px) * 4, r, g, b, v * opacity);
            }
        }
    }

    // Draws a rotated rectangle or triangle with hard edges. It takes three values from the
    // caller's generator, for angle, width and shape, whether or not any pixel ends up in view, so
    // clipping does not disturb later particles.
    void confetti(double x, double y, double radius, double alpha, SeededRandom& random) const {
        const double angle = random.nextDouble() * std::numbers::pi;
        // radius is half the length, and the half-width is 0.35 to 0.6 of it.
        const double halfWidth = (random.nextDouble() * 0.25 + 0.35) * radius;
        const bool rectangle = random.nextDouble() >= 0.4;
        // Half the side of a box that holds the piece at any angle: its corners lie at most about
        // 1.17 radii from the centre.
        const double e = (std::max(radius, halfWidth) + 1) * 1.5;
        const double ca = std::cos(angle), sa = std::sin(angle);
        const gen::Span xs = gen::spanOf(x - e, x + e, w);
        const gen::Span ys = gen::spanOf(y - e, y + e, h);
        for (int py = ys.begin; py < ys.end; ++py) {
            for (int px = xs.begin; px < xs.end; ++px) {
                // Turns the pixel's offset into the piece's own axes, so the tests below need no
                // rotation.
                const double along = (px - x) * ca + (py - y) * sa;
                const double across = (py - y) * ca - (px - x) * sa;
                bool inside;
                if (rectangle) {
                    inside = std::abs(along) <= radius && std::abs(across) <= halfWidth;
                } else {
                    // u goes from 0 at the triangle's tip to 1 at its base, and the allowed
                    // half-length grows with it: at u = 0.5 it is half the radius.
                    const double u = (across + halfWidth) / (2 * halfWidth);
                    inside = u >= 0 && u <= 1 && std::abs(along) <= u * radius;
                }
                if (inside) gen::over(bytes + (size_t(py) * w + px) * 4, r, g, b, alpha);
            }
        }
    }
};

// Indexed by the numeric value of ParticleStyle; each pair holds the counts at density 0 and at
// density 1.
constexpr std::array<std::array<int, 2>, 4> kParticleCounts{{{6, 46}, {12, 220}, {12, 180}, {40, 420}}};

// Varies hue by up to 8, saturation by 0.1 and lightness by 0.12 either way, with extra lightness
// for two of the styles.
uint32_t jitter(uint32_t color, SeededRandom& random, ParticleStyle style) {
    const HslColor hsl = argbToHsl(color);
    // Separate declarators fix the order of the draws; as arguments of one call their order would
    // be unspecified.
    const double p = random.nextDouble(), q = random.nextDouble(), t = random.nextDouble();
    const double lift = style == ParticleStyle::sparkles || style == ParticleStyle::bokeh ? 0.08 : 0.0;
    return hslToArgb(hsl.hue + (2 * p - 1) * 8, gen::clampUnit(hsl.saturation + (2 * q - 1) * 0.1),
                     gen::clampUnit(hsl.lightness + (2 * t - 1) * 0.12 + lift));
}

}  // namespace

// Interpolates between the pair for the style: the pair 6 and 46 at density 0.5 gives 26.
int particleCount(ParticleStyle style, double density) {
    const auto [fewest, most] = kParticleCounts[static_cast<size_t>(style)];
    return static_cast<int>(std::round(fewest + (most - fewest) * gen::clampUnit(density)));
}

const ParamsSchemaPtr& ParticlesGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "particles", {enumIndex("style", {"bokeh", "sparkles", "confetti", "snow"}),
                      colors("colors", {0xFFFFFFFF, 0xFFFFE9A8, 0xFFA8D8FF}), number("density", 0.5), number("size", 0.05),
                      number("sizeVariance", 0.5), number("opacity", 0.8), number("softness", 0.8)});
    return instance;
}

QByteArray ParticlesGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const auto style = static_cast<ParticleStyle>(p.enumIndex("style"));
    const std::vector<uint32_t> palette = p.colors("colors");
    const int w = context.width, h = context.height;
    QByteArray buffer = newPixelBuffer(w, h);
    if (buffer.isEmpty() || palette.empty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const double side = std::max(w, h);
    const int count = particleCount(style, p.number("density"));
    const double size = gen::clampUnit(p.number("size"), 0.002, 0.4);
    const double opacity = gen::clampUnit(p.number("opacity"));
    const double variance = gen::clampUnit(p.number("sizeVariance"));
    const double softness = p.number("softness");
    SeededRandom random(context.seed == 0 ? 1 : context.seed);
    for (int i = 0; i < count; ++i) {
        const double x = random.nextDouble() * w;
        const double y = random.nextDouble() * h;
        const double f = random.nextDouble();
        // At size 0.05, a longer side of 1000 and variance 0.5, the radius lies between 25 and 75
        // pixels.
        const double radius = std::max(size * side * ((2 * f - 1) * variance + 1), 0.6);
        const uint32_t color = jitter(palette[random.nextInt(palette.size())], random, style);
        const Particle particle{bytes, w, h, argbRed(color), argbGreen(color), argbBlue(color)};
        switch (style) {
            case ParticleStyle::bokeh:
                particle.disc(x, y, radius, (random.nextDouble() * 0.35 + 0.18) * opacity, softness, true);
                break;
            case ParticleStyle::sparkles:
                particle.sparkle(x, y, radius, opacity);
                break;
            case ParticleStyle::confetti:
                // The opacity draw is an argument, so it happens before the draws inside confetti.
                particle.confetti(x, y, radius, (random.nextDouble() * 0.15 + 0.85) * opacity, random);
                break;
            case ParticleStyle::snow:
                particle.disc(x, y, radius, (random.nextDouble() * 0.5 + 0.4) * opacity, softness, false);
                break;
        }
    }
    return buffer;
}

}  // namespace vd
