#include "engine/filters/blur/translate_pass.h"

#include "engine/filters/blur/directional_taps.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vd {

namespace {

using namespace directional_taps;

// A tap's place on the columns, with the byte offsets of the two texels it reads, clamped.
struct ColumnTap {
    qsizetype left = 0;
    qsizetype right = 0;
    float fraction = 0;
};

ColumnTap columnTap(int x, float offset, int width) {
    const Place place = placeOf(x, offset, width);
    return {qsizetype(std::clamp(place.index, 0, width - 1)) * 4,
            qsizetype(std::clamp(place.index + 1, 0, width - 1)) * 4, place.fraction};
}

// The sampler's read from two rows at a column tap, in its order.
inline Lanes readTap(const std::uint8_t* upper, const std::uint8_t* lower, const ColumnTap& tap, float below) {
    const Lanes a = lanesAt(upper + tap.left), b = lanesAt(upper + tap.right);
    const Lanes c = lanesAt(lower + tap.left), d = lanesAt(lower + tap.right);
    const Lanes top = a + (b - a) * tap.fraction;
    const Lanes bottom = c + (d - c) * tap.fraction;
    return top + (bottom - top) * below;
}

struct Pass {
    float dx, dy, a, b;
};

void passRows(const BandSlice& slice, const Pass& pass, std::uint8_t* rows) {
    const int width = slice.width, height = slice.height;
    Rows in{const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(slice.bytes.constData())),
            slice.sliceStart, width, height};
    std::vector<ColumnTap> first(width), second(width);
    for (int x = 0; x < width; ++x) {
        first[x] = columnTap(x, pass.a * pass.dx, width);
        second[x] = columnTap(x, pass.b * pass.dx, width);
    }
    const Lanes zero{0, 0, 0, 0};
    for (int y = slice.start; y < slice.end; ++y) {
        const Place rowA = placeOf(y, pass.a * pass.dy, height), rowB = placeOf(y, pass.b * pass.dy, height);
        const std::uint8_t *a0 = in.row(rowA.index), *a1 = in.row(rowA.index + 1);
        const std::uint8_t *b0 = in.row(rowB.index), *b1 = in.row(rowB.index + 1);
        std::uint8_t* out = rows + qsizetype(y - slice.start) * width * 4;
        for (int x = 0; x < width; ++x) {
            const Lanes sum = zero + readTap(a0, a1, first[x], rowA.fraction) + readTap(b0, b1, second[x], rowB.fraction);
            storeLanes(sum * 0.5f, out + 4 * x);
        }
    }
}

}  // namespace

Task<QImage> translatePass(QImage image, QPointF direction, double a, double b, const FilterRunContext& context) {
    const Pass pass{float(direction.x()), float(direction.y()), float(a), float(b)};
    // The rows a tap reaches: its offset down the columns and the row past it it blends with.
    const int halo = int(std::ceil(std::max(std::abs(pass.a * pass.dy), std::abs(pass.b * pass.dy)))) + 2;
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [pass](const BandSlice& slice, std::uint8_t* rows) { passRows(slice, pass, rows); };
    co_return co_await runPixelateBands(std::move(image), halo, context, std::move(writer));
}

}  // namespace vd
