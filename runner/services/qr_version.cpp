/*
 * Estimates a QR symbol's version by laying the module grid of each of the 40 versions over the
 * picture and scoring how well the fixed patterns fit. The four corners place the grid, and a
 * threshold taken from the symbol's area tells dark from light. A result of 0 means no estimate:
 * bad input, a flat picture or no grid that fits well enough.
 */
#include "runner/services/qr_version.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

// A grid point of an N-module symbol, (column, row) in module units, in picture pixels.
PointF modulePoint(const std::array<PointF, 4>& c, double column, double row, int modules) {
    // Bilinear blend of the corners, which must run top left, top right, bottom right, bottom left
    // as the grid sees them.
    const double u = column / modules;
    const double v = row / modules;
    return {c[0].x * (1 - u) * (1 - v) + c[1].x * u * (1 - v) + c[2].x * u * v + c[3].x * (1 - u) * v,
            c[0].y * (1 - u) * (1 - v) + c[1].y * u * (1 - v) + c[2].y * u * v + c[3].y * (1 - u) * v};
}

// The finder pattern: a dark ring, a light ring and a dark 3 × 3 centre in 7 × 7 modules.
bool finderDark(int column, int row) {
    // Distance from the centre in square rings: 3 is the dark border, 2 the light ring, 1 and 0
    // the dark centre.
    const int ring = std::max(std::abs(column - 3), std::abs(row - 3));
    return ring != 2;
}

}  // namespace

int estimateQrVersion(std::span<const uint8_t> luminance, int width, int height, const std::array<PointF, 4>& corners) {
    if (width <= 0 || height <= 0 || luminance.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return 0;
    // Threshold halfway between the darkest and lightest pixel inside the symbol's bounds.
    double minX = width, minY = height, maxX = 0, maxY = 0;
    for (const PointF& p : corners) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    const int x0 = std::clamp(static_cast<int>(minX), 0, width - 1);
    const int x1 = std::clamp(static_cast<int>(maxX), 0, width - 1);
    const int y0 = std::clamp(static_cast<int>(minY), 0, height - 1);
    const int y1 = std::clamp(static_cast<int>(maxY), 0, height - 1);
    uint8_t darkest = 255, lightest = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const uint8_t l = luminance[static_cast<size_t>(y) * width + x];
            darkest = std::min(darkest, l), lightest = std::max(lightest, l);
        }
    }
    // A single brightness throughout offers nothing to compare.
    if (lightest <= darkest) return 0;
    const int threshold = (darkest + lightest) / 2;

    int best = 0;
    double bestScore = 0;
    for (int version = 1; version <= 40; ++version) {
        // Version 1 has 21 modules a side, version 40 has 177.
        const int modules = 17 + 4 * version;
        int matches = 0, samples = 0;
        auto expect = [&](int column, int row, bool dark) {
            // The added 0.5 aims at the module's centre, away from blurred edges.
            const PointF p = modulePoint(corners, column + 0.5, row + 0.5, modules);
            const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
            // Counted before the bounds test, so a point outside the picture lowers the score.
            ++samples;
            if (x < 0 || y < 0 || x >= width || y >= height) return;
            const bool isDark = luminance[static_cast<size_t>(y) * width + x] < threshold;
            matches += isDark == dark ? 1 : 0;
        };
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                const bool dark = finderDark(column, row);
                // Finders stand in three corners; the bottom right has none.
                expect(column, row, dark);
                expect(modules - 7 + column, row, dark);
                expect(column, modules - 7 + row, dark);
            }
        }
        // The timing patterns in row 6 and column 6 alternate between the finders, dark at even
        // positions. Their length depends on the version, which helps tell neighbouring versions
        // apart.
        for (int i = 8; i < modules - 8; ++i) {
            expect(i, 6, i % 2 == 0);
            expect(6, i, i % 2 == 0);
        }
        const double score = static_cast<double>(matches) / samples;
        // Strictly better only: an aliasing grid of a larger version never displaces the true one.
        if (score > bestScore) bestScore = score, best = version;
    }
    // Version 1 takes 147 finder and 10 timing samples, so at least 142 of 157 must match.
    return bestScore >= 0.9 ? best : 0;
}

}  // namespace vd
