/*
 * Paints wood, marble or noise with canvas calls driven by a seeded number stream.
 * paintProceduralTexture lowers the key, tests its words from the most specific to the least, and
 * hands one painter a canvas, its colours and a fresh Draws. A painter takes its numbers from that
 * single stream, so adding or removing one draw shifts everything painted after it.
 */
#include "engine/image/textures/procedural_texture.h"

#include "framework/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace vd {
namespace {

constexpr int kTextureSide = 512;

// Uniform doubles in [0, 1) and whole numbers from a fixed generator: the same seed always
// paints the same texture.
class Draws {
  public:
    explicit Draws(std::uint32_t seed) : _engine(seed) {}
    // The divisor is 2^32, one more than the largest output, so the result stops just short of 1.
    double next() { return double(_engine()) / 4294967296.0; }
    // last is included: upTo(5) gives 0 to 5. It must not be negative, since last + 1 is the
    // divisor.
    int upTo(int last) { return static_cast<int>(_engine() % std::uint32_t(last + 1)); }

  private:
    std::mt19937 _engine;
};

// Replaces the colour's own alpha rather than scaling it: 0.55 becomes 140.25, rounded to 140
// (0x8C).
std::uint32_t withAlpha(std::uint32_t argb, double alpha) {
    return (std::uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)) << 24) | (argb & 0x00FFFFFFu);
}

// Each channel blended toward white (t > 0) or black (t < 0) by |t|.
std::uint32_t shaded(std::uint32_t argb, double t) {
    // |t| must stay within 1, or a channel would leave its eight bits. Channel 136 with t = -0.25
    // becomes 102, with t = 0.05 it becomes 142.
    const auto channel = [t](int shift, std::uint32_t colour) {
        const double c = (colour >> shift) & 0xFF;
        const double target = t >= 0 ? 255.0 : 0.0;
        return std::uint32_t(std::lround(c + (target - c) * std::abs(t))) << shift;
    };
    return (argb & 0xFF000000u) | channel(16, argb) | channel(8, argb) | channel(0, argb);
}

void paintWood(Canvas& canvas, double w, double h, std::uint32_t base, Draws& r) {
    canvas.drawRect(QRectF(0, 0, w, h), Paint::fill(base));
    const int bands = 12 + r.upTo(5);
    const double band = h / bands;
    for (int i = 0; i < bands; ++i) {
        // d runs from -0.05 to just under 0.2 and is negated below, so a strip is at most 5%
        // lighter or 20% darker than the base.
        const double d = r.next() * 0.25 - 0.05;
        canvas.drawRect(QRectF(0, i * band, w, 0.55 * band), Paint::fill(withAlpha(shaded(base, -d), 0.7)));
        const double y0 = i * band + 0.5 * band;
        QPainterPath grain(QPointF(0, y0));
        // The sine swings 0.18 of a band and the jitter adds 0.04, so the line stays between 0.28
        // and 0.72 of its band. Adding i shifts the phase, so neighbouring lines differ.
        for (int j = 1; j <= 24; ++j)
            grain.lineTo(w * j / 24, y0 + std::sin(0.7 * j + i) * band * 0.18 + (r.next() - 0.5) * band * 0.08);
        Paint stroke = Paint::stroke(withAlpha(shaded(base, -0.25), 0.55), 1.2);
        canvas.drawPath(grain, stroke);
    }
}

void paintMarble(Canvas& canvas, double w, double h, std::uint32_t base, std::uint32_t vein, Draws& r) {
    canvas.drawRect(QRectF(0, 0, w, h), Paint::fill(base));
    const int veins = 6 + r.upTo(3);
    for (int i = 0; i < veins; ++i) {
        double y = r.next() * h;
        QPainterPath path(QPointF(0, y));
        for (int j = 1; j <= 60; ++j) {
            // y accumulates, by up to 13.5 pixels a step either way, so a vein wanders and may run
            // off the top or bottom.
            y += (r.next() - 0.5) * 18 + std::sin(0.18 * j + 1.4 * i) * 4.5;
            path.lineTo(w * j / 60, y);
        }
        const double width = 1 + r.next() * 1.5;
        canvas.drawPath(path, Paint::stroke(withAlpha(vein, 0.35 + r.next() * 0.25), width));
    }
    for (int i = 0; i < 30; ++i) {
        const QPointF centre(r.next() * w, r.next() * h);
        const double radius = 18 + r.next() * 80;
        Paint blotch = Paint::fill(withAlpha(shaded(base, r.next() < 0.5 ? 0.05 : -0.05), 0.18));
        blotch.maskFilter = MaskFilter::blur(BlurStyle::normal, 22);
        canvas.drawCircle(centre, radius, blotch);
    }
}

void paintNoise(Canvas& canvas, double w, double h, Draws& r) {
    canvas.drawRect(QRectF(0, 0, w, h), Paint::fill(0xFF888888u));
    // One speck for every 40 square pixels: 512 x 512 gives 6554.
    const long specks = std::lround(w * h / 40);
    for (long i = 0; i < specks; ++i) {
        const QPointF at(r.next() * w, r.next() * h);
        const double l = (r.next() - 0.5) * 0.35;
        canvas.drawRect(QRectF(at, QSizeF(2.5, 2.5)), Paint::fill(withAlpha(shaded(0xFF888888u, l), 0.5)));
    }
}

}  // namespace

QImage paintProceduralTexture(std::string_view key) {
    std::string lower(key);
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const auto has = [&lower](const char* word) { return lower.find(word) != std::string::npos; };
    QImage image(kTextureSide, kTextureSide, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    const double side = kTextureSide;
    // Order decides: "wood_oak" also contains "wood", so the general word is tested later.
    // "Black_Marble" reaches the dark marble through its two separate words; a key with none of
    // the words, even an empty one, gets noise.
    if (has("wood_oak")) {
        Draws r(1);
        paintWood(canvas, side, side, 0xFFB8956Au, r);
    } else if (has("wood_walnut") || has("walnut")) {
        Draws r(2);
        paintWood(canvas, side, side, 0xFF6B4A35u, r);
    } else if (has("wood")) {
        Draws r(3);
        paintWood(canvas, side, side, 0xFF8E6B47u, r);
    } else if (has("marble_black") || (has("marble") && has("black"))) {
        Draws r(4);
        paintMarble(canvas, side, side, 0xFF2C2A2Au, 0xFFD8D2C8u, r);
    } else if (has("marble")) {
        Draws r(5);
        paintMarble(canvas, side, side, 0xFFF0EFEBu, 0xFFA89E92u, r);
    } else {
        Draws r(6);
        paintNoise(canvas, side, side, r);
    }
    return image;
}

}  // namespace vd
