/*
 * Colours the buffer one pixel at a time, with no blending between neighbours. generate reads the
 * parameters once, maps a pixel to centred coordinates, turns them and asks colorAt for a colour.
 * The regular patterns follow from floors and fractions of the cell coordinates, while memphis
 * hashes the cell to pick a shape and palette entry. No state passes between pixels, so rows can
 * be filled in any order.
 */
#include "engine/generators/generators/pattern_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

using namespace param_fields;

namespace {

// The order must match the names in the schema's "kind" list, because generate casts the index
// straight to this type.
enum class PatternKind : uint8_t { checker, grid, dots, stripes, waves, hexagons, memphis };

// Whether a whole number held as a double is odd; huge or non-finite values never overflow.
bool isOdd(double whole) {
    // fmod keeps the sign, so -3 gives -1 and needs abs; infinity gives NaN, which compares
    // unequal and counts as even.
    return std::abs(std::fmod(whole, 2.0)) == 1.0;
}

// The low 16 bits of the two's complement of a whole number held as a double.
uint32_t low16(double whole) {
    if (!std::isfinite(whole)) return 0;
    // Reducing before the cast keeps it within int64_t's range. -1 stays -1 and masks to 65535, as
    // in memphisHash.
    return static_cast<uint32_t>(static_cast<int64_t>(std::fmod(whole, 65536.0)) & 0xFFFF);
}

uint32_t memphisHashOf(uint32_t column, uint32_t row, uint32_t seed) {
    uint32_t hash = 0x811C9DC5u;
    // Masking after each product keeps 31 bits, and unsigned arithmetic makes the overflow wrap.
    for (const uint32_t value : {column, row, seed}) hash = ((hash ^ value) * 16777619u) & 0x7FFFFFFFu;
    return hash;
}

// lx and ly run from -0.5 to 0.5 about the cell centre. No shape reaches the cell's border, so
// neighbouring cells need no test. The triangle's half-width grows from 0.12 at ly = -0.3 to about
// 0.47 at 0.28.
bool memphisCovers(int shape, double lx, double ly) {
    switch (shape) {
        case 0:
            return lx * lx + ly * ly <= 0.09;
        case 1: {
            const double r = std::sqrt(lx * lx + ly * ly);
            return r >= 0.22 && r <= 0.34;
        }
        case 2:
            return ly > -0.3 && ly < 0.28 && std::abs(lx) < 0.6 * ly + 0.3;
        default:
            return (std::abs(lx) < 0.1 && std::abs(ly) < 0.32) || (std::abs(ly) < 0.1 && std::abs(lx) < 0.32);
    }
}

uint32_t memphisAt(uint32_t seed16, const std::vector<uint32_t>& palette, uint32_t background, double u, double v) {
    const double cx = std::floor(u), cy = std::floor(v);
    const uint32_t hash = memphisHashOf(low16(cx), low16(cy), seed16);
    const int shape = memphisShape(hash);
    if (shape < 0) return background;
    // Bits 3 and 4 chose the shape, so the colour starts at bit 5. The palette must not be empty,
    // which generate ensures.
    return memphisCovers(shape, u - cx - 0.5, v - cy - 0.5) ? palette[(hash >> 5) % palette.size()] : background;
}

// Cube rounding of axial hexagon coordinates; halves round away from zero.
std::pair<double, double> hexRound(double q, double r) {
    const double s = -q - r;
    double rq = std::round(q), rr = std::round(r);
    const double rs = std::round(s);
    const double dq = std::abs(rq - q), dr = std::abs(rr - r), ds = std::abs(rs - s);
    // Rounded coordinates must still sum to zero, so the one with the largest error is rebuilt
    // from the others. (0.4, 0.4) has s = -0.8 and rounds to 0, 0, -1; r is then rebuilt as 1. An
    // error largest in s needs no change, as s is not returned.
    if (dq > dr && dq > ds)
        rq = -rr - rs;
    else if (dr > ds)
        rr = -rq - rs;
    return {rq, rr};
}

}  // namespace

uint32_t memphisHash(int64_t column, int64_t row, int64_t seed) {
    const auto bits = [](int64_t v) { return static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xFFFF); };
    return memphisHashOf(bits(column), bits(row), bits(seed));
}

int memphisShape(uint32_t hash) {
    // Low halves up to 22937 leave the cell empty, about 35% of them.
    if ((hash & 0xFFFF) / 65535.0 < 0.35) return -1;
    return static_cast<int>((hash >> 3) & 3);
}

const ParamsSchemaPtr& PatternGenerator::schema() const {
    // Built once and shared: generatorFor finds a generator by the address of its schema.
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "pattern", {enumIndex("kind", {"checker", "grid", "dots", "stripes", "waves", "hexagons", "memphis"}),
                    number("scale", 0.06), number("angleRad", 0.0), color("colorA", 0xFF000000),
                    color("colorB", 0xFFFFFFFF), colors("paletteColors", {})});
    return instance;
}

QByteArray PatternGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const auto kind = static_cast<PatternKind>(p.enumIndex("kind"));
    // A cell is a fraction of the longer side: 0.06 of 1000 pixels is 60. The fallback avoids
    // division by zero.
    const double cell = p.number("scale") <= 0 ? 0.001 : p.number("scale");
    // Sample points turn by the negative angle, so the pattern itself turns by the positive one.
    const double ca = std::cos(-p.number("angleRad")), sa = std::sin(-p.number("angleRad"));
    const uint32_t colorA = p.color("colorA"), colorB = p.color("colorB");
    std::vector<uint32_t> palette = p.colors("paletteColors");
    if (palette.empty()) palette.push_back(colorA);
    const uint32_t seed16 = static_cast<uint32_t>(static_cast<uint64_t>(context.seed) & 0xFFFF);
    const int w = context.width, h = context.height;
    QByteArray buffer = newUnclearedPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const double side = std::max(w, h);
    const double sqrt3 = std::sqrt(3.0);
    const auto colorAt = [&](double bigU, double bigV) -> uint32_t {
        const double u = bigU / cell, v = bigV / cell;
        const double fu = u - std::floor(u), fv = v - std::floor(v);
        switch (kind) {
            case PatternKind::checker:
                return isOdd(std::floor(u) + std::floor(v)) ? colorB : colorA;
            case PatternKind::grid:
                return fu < 0.06 || fu > 0.94 || fv < 0.06 || fv > 0.94 ? colorA : colorB;
            case PatternKind::dots:
                return (fu - 0.5) * (fu - 0.5) + (fv - 0.5) * (fv - 0.5) > 0.35 * 0.35 ? colorB : colorA;
            case PatternKind::stripes:
                return isOdd(std::floor(u)) ? colorB : colorA;
            case PatternKind::waves:
                return isOdd(std::floor(v + 0.25 * std::sin(2 * std::numbers::pi * u))) ? colorB : colorA;
            case PatternKind::hexagons: {
                const auto [qi, ri] = hexRound((sqrt3 / 3 * bigU - bigV / 3) / cell, (2.0 / 3 * bigV) / cell);
                // Adjacent hexagons differ by 1 or 2 in q - r modulo 3, so no two of colorA touch.
                return std::fmod(qi - ri, 3.0) == 0 ? colorA : colorB;
            }
            case PatternKind::memphis:
                return memphisAt(seed16, palette, colorB, u, v);
        }
        return colorA;
    };
    gen::forEachRow(h, w * 8, [&](int y) {
        uint8_t* px = bytes + size_t(y) * w * 4;
        const double bigY = y / side - (h / 2.0) / side;
        for (int x = 0; x < w; ++x, px += 4) {
            const double bigX = x / side - (w / 2.0) / side;
            gen::writePremultipliedArgb(px, colorAt(bigX * ca - bigY * sa, bigX * sa + bigY * ca));
        }
    });
    return buffer;
}

}  // namespace vd
