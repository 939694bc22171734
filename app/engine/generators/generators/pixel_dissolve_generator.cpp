/*
 * Paints the background, then walks a grid of square cells and draws the survivors over it. A
 * cell's distance from the origin, as a fraction of the reach, sets its chance of survival, its
 * size and its opacity. The cell's hash decides both whether it survives and which palette colour
 * it takes, so a seed repeats its picture. CellPainter clips the shapes to the canvas and blends
 * them into the shared buffer.
 */
#include "engine/generators/generators/pixel_dissolve_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vd {

using namespace param_fields;

namespace {

// The order must match the schema's "shape" names, since the index is cast to this type.
enum class DissolveShape : uint8_t { square, triangle, circle };

// A view of a buffer it does not own, with one colour; the buffer must outlive it.
struct CellPainter {
    uint8_t* bytes;
    int w, h;
    int r, g, b;

    // Does no bounds check, so callers clip first. Widening y to size_t keeps the offset from
    // overflowing int.
    void blend(int x, int y, double k) const { gen::over(bytes + (size_t(y) * w + x) * 4, r, g, b, k); }

    // x1 and y1 are exclusive. Opacity is not tested here, so the caller does that.
    void rect(int x0, int y0, int x1, int y1, double opacity) const {
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) blend(x, y, opacity);
    }

    void circle(double cx, double cy, double radius, double opacity) const {
        if (opacity <= 0 || radius <= 0) return;
        // The extra pixel on each side takes in the soft edge.
        const gen::Span xs = gen::spanOf(cx - radius - 1, cx + radius + 1, w);
        const gen::Span ys = gen::spanOf(cy - radius - 1, cy + radius + 1, h);
        for (int y = ys.begin; y < ys.end; ++y) {
            for (int x = xs.begin; x < xs.end; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                // Measured from the pixel's centre: with radius 5, a centre 5.25 away gets
                // coverage 0.25.
                const double coverage = gen::clampUnit(radius - std::sqrt(dx * dx + dy * dy) + 0.5);
                if (coverage > 0) blend(x, y, coverage * opacity);
            }
        }
    }

    // A convex polygon, anti-aliased over one pixel by the signed distance to its nearest edge.
    template <size_t N>
    void convexPoly(const std::array<double, N>& xs, const std::array<double, N>& ys, double opacity) const {
        if (opacity <= 0 || N <= 2) return;
        double area = 0;
        // The shoelace sum is twice the signed area. Its sign gives the winding, which makes
        // distances positive inside whichever way the corners run.
        for (size_t l = 0; l < N; ++l) area += xs[l] * ys[(l + 1) % N] - xs[(l + 1) % N] * ys[l];
        if (area == 0) return;
        const double sign = area >= 0 ? 1.0 : -1.0;
        const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
        const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
        // Starts may reach w or h and ends may reach -1, so a polygon wholly off the canvas leaves
        // the loops empty.
        const int x0 = gen::floorIn(*minX - 1, 0, w), x1 = gen::ceilIn(*maxX + 1, -1, w - 1);
        const int y0 = gen::floorIn(*minY - 1, 0, h), y1 = gen::ceilIn(*maxY + 1, -1, h - 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                double distance = std::numeric_limits<double>::infinity();
                // The minimum can only fall, and below -0.5 the coverage is zero, so the remaining
                // edges are skipped.
                for (size_t l = 0; l < N && distance >= -0.5; ++l) {
                    const double ex = xs[(l + 1) % N] - xs[l], ey = ys[(l + 1) % N] - ys[l];
                    const double length = std::sqrt(ex * ex + ey * ey);
                    // Repeated corners give an edge without direction, and dividing by its length
                    // would fail.
                    if (!(length > 0)) continue;
                    distance = std::min(distance, (ex * (py - ys[l]) - ey * (px - xs[l])) * sign / length);
                }
                // A centre exactly on an edge gets half coverage; one half a pixel inside gets all
                // of it.
                const double coverage = gen::clampUnit(distance + 0.5);
                if (coverage > 0) blend(x, y, coverage * opacity);
            }
        }
    }
};

}  // namespace

double cellHash(int64_t row, int64_t column, int64_t seed) {
    // Unsigned products wrap, so negative rows, columns and seeds are well defined.
    uint64_t hash = (static_cast<uint64_t>(row) * 0x9E3779B1ull) ^ (static_cast<uint64_t>(column) * 0x27D4EB2Dull) ^
                    (static_cast<uint64_t>(seed) * 0x165667B1ull);
    // Folds higher bits down, since the result reads the low 16 bits. Dividing by 65535 makes both
    // 0 and 1 possible.
    hash ^= hash >> 15;
    hash *= 0x85EBCA6Bull;
    return static_cast<double>((hash ^ (hash >> 13)) & 0xFFFF) / 65535.0;
}

const ParamsSchemaPtr& PixelDissolveGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "pixelDissolve", {color("colorA", 0xFFFFFFFF), color("colorB", 0x00000000), colors("paletteColors", {}),
                          number("originX", 1.0), number("originY", 0.0), number("pixelSize", 0.015),
                          number("reach", 0.6), number("density", 1.0), number("shrink", 0.8), number("fade", 0.5),
                          enumIndex("shape", {"square", "triangle", "circle"}), number("rotation", 0.0)});
    return instance;
}

QByteArray PixelDissolveGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const auto shape = static_cast<DissolveShape>(p.enumIndex("shape"));
    const uint32_t colorA = p.color("colorA");
    const std::vector<uint32_t> palette = p.colors("paletteColors");
    const int w = context.width, h = context.height;
    QByteArray buffer = newPixelBuffer(w, h);
    if (buffer.isEmpty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const uint32_t background = p.color("colorB");
    // Must precede the cells, which blend with what is already in the buffer.
    for (uint8_t* px = bytes; px != bytes + buffer.size(); px += 4) gen::writePremultipliedArgb(px, background);
    const double side = std::max(w, h);
    // The cell edge in pixels, at least 2: 0.015 of a 1000-pixel side is 15.
    const double e = std::max(gen::clampUnit(p.number("pixelSize"), 0.002, 0.2) * side, 2.0);
    // At least one pixel, as the distances below are divided by it.
    const double reach = std::max(gen::clampUnit(p.number("reach"), 0.02, 2.0) * side, 1.0);
    const double ox = p.number("originX") * w, oy = p.number("originY") * h;
    const double shrink = gen::clampUnit(p.number("shrink"));
    const double fade = gen::clampUnit(p.number("fade"));
    // Above 1, a solid core forms: at density 2, cells with t up to 0.5 all survive.
    const double density = gen::clampUnit(p.number("density"), 0.0, 2.0);
    const double rotation = p.number("rotation");
    const double cr = std::cos(rotation), sr = std::sin(rotation);
    const int columns = static_cast<int>(std::ceil(w / e)), rows = static_cast<int>(std::ceil(h / e));
    for (int i = 0; i <= rows; ++i) {
        // The bounds are inclusive. The last column starts at or past the edge, yet a turned
        // corner can still reach into the canvas.
        for (int j = 0; j <= columns; ++j) {
            const double tx = (j * e + e / 2 - ox) / reach, ty = (i * e + e / 2 - oy) / reach;
            const double t = std::sqrt(tx * tx + ty * ty);
            if (t >= 1) continue;
            const double v = cellHash(i, j, context.seed);
            // At t = 0.25 and density 1, cells with v up to 0.75 stay.
            if (v > (1 - t) * density) continue;
            const double sizeFactor = 1 - t * shrink;
            uint32_t color = colorA;
            // v is reused as the palette position: 0.6 with four colours gives index 2, and v = 1
            // is held to the last. Since survivors have v no greater than (1 - t) x density,
            // distant cells take the earlier colours.
            if (!palette.empty()) color = palette[static_cast<size_t>(gen::floorIn(v * palette.size(), 0, int(palette.size()) - 1))];
            const double opacity = argbAlpha(color) / 255.0 * (1 - t * fade);
            const CellPainter painter{bytes, w, h, argbRed(color), argbGreen(color), argbBlue(color)};
            // The margin on each side keeps a shrunken cell centred: for e = 15 and factor 0.6 it
            // is 3, leaving z = 9.
            const double m = (1 - sizeFactor) * e * 0.5;
            const double x0 = j * e + m, y0 = i * e + m, z = e - 2 * m;
            const double cx = x0 + z / 2, cy = y0 + z / 2;
            const auto turnX = [&](double x, double y) { return (x - cx) * cr - (y - cy) * sr + cx; };
            const auto turnY = [&](double x, double y) { return (x - cx) * sr + (y - cy) * cr + cy; };
            if (shape == DissolveShape::circle) {
                painter.circle(cx, cy, z / 2, opacity);
            } else if (shape == DissolveShape::square && rotation == 0) {
                // rect has no opacity test of its own, unlike circle and convexPoly.
                if (opacity <= 0) continue;
                // Unturned squares snap to whole pixels for hard edges, and max keeps them at
                // least one pixel wide.
                const int X0 = static_cast<int>(std::round(x0)), Y0 = static_cast<int>(std::round(y0));
                const int X1 = static_cast<int>(std::round(j * e + e - m)), Y1 = static_cast<int>(std::round(i * e + e - m));
                painter.rect(X0, Y0, X0 + std::max(X1 - X0, 1), Y0 + std::max(Y1 - Y0, 1), opacity);
            } else if (shape == DissolveShape::square) {
                // Corners go round the outline in order, as convexPoly joins each to the next.
                const std::array<double, 4> xs{x0, x0 + z, x0 + z, x0}, ys{y0, y0, y0 + z, y0 + z};
                std::array<double, 4> tx4{}, ty4{};
                for (size_t k = 0; k < 4; ++k) tx4[k] = turnX(xs[k], ys[k]), ty4[k] = turnY(xs[k], ys[k]);
                painter.convexPoly(tx4, ty4, opacity);
            } else {
                std::array<double, 3> xs{cx, x0, x0 + z}, ys{y0, y0 + z, y0 + z};
                if (rotation != 0)
                    for (size_t k = 0; k < 3; ++k) {
                        // Copies are needed because turnY must see the x from before xs[k] is
                        // overwritten.
                        const double x = xs[k], y = ys[k];
                        xs[k] = turnX(x, y), ys[k] = turnY(x, y);
                    }
                painter.convexPoly(xs, ys, opacity);
            }
        }
    }
    return buffer;
}

}  // namespace vd
