/*
 * Walks the vertical block edges and then the horizontal ones, handing two pixels from each side
 * of an edge to one filter that evens out small steps per colour channel. The second pass reads
 * what the first wrote, so swapping them can change pixels where edges cross.
 */
#include "engine/filters/noise/jpeg_deblock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vd {

namespace {

constexpr int kEdgeStep = 24;
constexpr int kFlatStep = 6;

int signOf(int v) { return (v > 0) - (v < 0); }
std::uint8_t clampByte(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

// One four-pixel run across a block edge; p0 may be p1 and q1 may be q0 at the image's border.
void filterRun(std::uint8_t* p0, std::uint8_t* p1, std::uint8_t* q0, std::uint8_t* q1) {
    if (p0[3] != 255 || p1[3] != 255 || q0[3] != 255 || q1[3] != 255) return;
    for (int c = 0; c < 3; ++c) {
        const int a = p0[c], cc = p1[c], d = q0[c], b = q1[c];
        if (cc == d) continue;
        const int diff = d - cc;
        if (std::abs(diff) >= kEdgeStep || std::abs(a - cc) >= kFlatStep || std::abs(b - d) >= kFlatStep) continue;
        // A run of 100, 100, 108, 108 has diff 8, so e is 3 and f is 1, giving 101, 103, 105, 107.
        // Rounding works on the magnitude, so falling steps mirror rising ones.
        const int e = signOf(3 * diff) * ((std::abs(3 * diff) + 4) / 8);
        const int f = signOf(diff) * ((std::abs(diff) + 4) / 8);
        p1[c] = clampByte(cc + e);
        q0[c] = clampByte(d - e);
        // At the border p0 is p1 itself, and this write would replace the larger correction just
        // stored there.
        if (p0 != p1) p0[c] = clampByte(a + f);
        if (q1 != q0) q1[c] = clampByte(b - f);
    }
}

// Unsigned wrapping keeps the mod 8 right for negative offsets: -3 with position 3 gives 0.
bool onGrid(int offset, int position) { return ((unsigned(offset) + unsigned(position)) & 7u) == 0; }

}  // namespace

void deblockJpegInPlace(QByteArray& bytes, int width, int height, int gridX, int gridY) {
    if (bytes.size() < qsizetype(width) * height * 4) return;
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    const auto at = [&](int x, int y) { return data + (qsizetype(y) * width + x) * 4; };
    for (int x = 1; x < width; ++x) {
        if (!onGrid(gridX, x)) continue;
        const int p0 = x == 1 ? 0 : x - 2, q1 = x == width - 1 ? x : x + 1;
        for (int y = 0; y < height; ++y) filterRun(at(p0, y), at(x - 1, y), at(x, y), at(q1, y));
    }
    for (int y = 1; y < height; ++y) {
        if (!onGrid(gridY, y)) continue;
        const int p0 = y == 1 ? 0 : y - 2, q1 = y == height - 1 ? y : y + 1;
        for (int x = 0; x < width; ++x) filterRun(at(x, p0), at(x, y - 1), at(x, y), at(x, q1));
    }
}

}  // namespace vd
