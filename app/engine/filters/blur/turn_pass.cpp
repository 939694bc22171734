#include "engine/filters/blur/turn_pass.h"

#include "engine/filters/blur/directional_taps.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace vd {

namespace {

using namespace directional_taps;

// A tap's motion: a turn by the angle's cosine and sine about the centre, or a scale by k.
struct Tap {
    bool spin;
    float c, s, k;
};

Tap tapOf(bool spin, float t) {
    return spin ? Tap{true, std::cos(t), std::sin(t), 0} : Tap{false, 0, 0, std::exp(t)};
}

struct Turn {
    bool spin;
    float cx, cy, a, b;
};

// A row's sampler places for one tap: texel indices and fractions on both axes, the indices 0
// where the place is not finite (a sampler reads transparent there).
struct RowPlaces {
    std::vector<std::int32_t> x, y, finite;
    std::vector<float> tx, ty;

    explicit RowPlaces(int width) : x(std::size_t(width)), y(x.size()), finite(x.size()), tx(x.size()), ty(x.size()) {}
};

// The program's place for each pixel centre of the row moved by the tap, normalised and scaled
// back by the sampler, less half a pixel, floored and clamped as the sampler does: loops of
// whole rows on vector lanes.
VD_INLINE void storePlace(float fx, float fy, int x, RowPlaces& out) {
    constexpr float kLimit = float(1 << 30);
    // Finite exactly where a value less itself is zero.
    const bool finite = fx - fx == 0.0f && fy - fy == 0.0f;
    const float floorX = std::floor(fx), floorY = std::floor(fy);
    out.x.data()[x] = std::int32_t(finite ? std::min(std::max(floorX, -kLimit), kLimit) : 0.0f);
    out.y.data()[x] = std::int32_t(finite ? std::min(std::max(floorY, -kLimit), kLimit) : 0.0f);
    out.tx.data()[x] = fx - floorX;
    out.ty.data()[x] = fy - floorY;
    out.finite.data()[x] = finite ? 1 : 0;
}

VD_INLINE void tapPlacesBody(const Turn& turn, const Tap& tap, int width, int height, float ys, RowPlaces& out) {
    const float w = float(width), h = float(height), cx = turn.cx, cy = turn.cy;
    if (tap.spin) {
        const float c = tap.c, s = tap.s, dy = ys - cy;
        for (int x = 0; x < width; ++x) {
            const float dx = (float(x) + 0.5f) - cx;
            const float sx = cx + dx * c - dy * s, sy = cy + dx * s + dy * c;
            storePlace(sx / w * w - 0.5f, sy / h * h - 0.5f, x, out);
        }
        return;
    }
    const float k = tap.k, sy = cy + (ys - cy) * k, rowPlace = sy / h * h - 0.5f;
    for (int x = 0; x < width; ++x) {
        const float sx = cx + ((float(x) + 0.5f) - cx) * k;
        storePlace(sx / w * w - 0.5f, rowPlace, x, out);
    }
}

void tapPlacesPortable(const Turn& turn, const Tap& tap, int width, int height, float ys, RowPlaces& out) {
    tapPlacesBody(turn, tap, width, height, ys, out);
}

#if VD_HAVE_AVX2_PATH
// Without FMA: the program's multiplies and adds round apart.
VD_AVX2_EXACT void tapPlacesAvx2(const Turn& turn, const Tap& tap, int width, int height, float ys, RowPlaces& out) {
    tapPlacesBody(turn, tap, width, height, ys, out);
}
#endif

void tapPlaces(const Turn& turn, const Tap& tap, int width, int height, float ys, RowPlaces& out) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return tapPlacesAvx2(turn, tap, width, height, ys, out);
#endif
    tapPlacesPortable(turn, tap, width, height, ys, out);
}

// The sampler's read at pixel i's place: transparent off the finite plane.
inline Lanes readAt(const Rows& rows, const RowPlaces& places, int i) {
    const std::size_t at = std::size_t(i);
    if (!places.finite[at]) return Lanes{0, 0, 0, 0};
    const Place x{places.x[at], places.tx[at]}, y{places.y[at], places.ty[at]};
    if (x.index < 0 || y.index < 0 || x.index + 1 >= rows.width || y.index + 1 >= rows.height)
        return sampleAt(rows, x, y);
    // Inside the image no read needs clamping.
    const std::uint8_t* upper = rows.bytes + (qsizetype(y.index - rows.first) * rows.width + x.index) * 4;
    const std::uint8_t* lower = upper + qsizetype(rows.width) * 4;
    const Lanes a = lanesAt(upper), b = lanesAt(upper + 4), c = lanesAt(lower), d = lanesAt(lower + 4);
    const Lanes top = a + (b - a) * x.fraction;
    const Lanes bottom = c + (d - c) * x.fraction;
    return top + (bottom - top) * y.fraction;
}

void turnRows(const BandSlice& slice, const Turn& turn, std::uint8_t* rows) {
    const int width = slice.width;
    const Rows in{const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(slice.bytes.constData())),
                  slice.sliceStart, width, slice.height};
    const Tap first = tapOf(turn.spin, turn.a), second = tapOf(turn.spin, turn.b);
    RowPlaces a(width), b(width);
    const Lanes zero{0, 0, 0, 0};
    for (int y = slice.start; y < slice.end; ++y) {
        const float ys = float(y) + 0.5f;
        tapPlaces(turn, first, width, slice.height, ys, a);
        tapPlaces(turn, second, width, slice.height, ys, b);
        std::uint8_t* out = rows + qsizetype(y - slice.start) * width * 4;
        for (int x = 0; x < width; ++x) storeLanes((zero + readAt(in, a, x) + readAt(in, b, x)) * 0.5f, out + 4 * x);
    }
}

}  // namespace

Task<QImage> turnPass(QImage image, BlurMotion motion, double a, double b, const FilterRunContext& context) {
    const Turn turn{motion.kind == BlurMotion::Kind::spin, float(motion.center.x()), float(motion.center.y()),
                    float(a), float(b)};
    if (image.isNull()) throw FilterRefusal("This filter could not start - try again");
    // Every band reads the whole image: a turn's taps reach anywhere in it. The bands are views.
    const QImage packed = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QByteArray pixels = viewFilterPixels(packed);
    const int width = packed.width(), height = packed.height();
    const BandRunOptions options{32, 0, kCancellableBandPixels, std::make_shared<const QImage>(packed)};
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [turn](const BandSlice& slice, std::uint8_t* rows) { turnRows(slice, turn, rows); };
    std::optional<QByteArray> bytes = co_await runInBands(height, context.isCancelled, height, std::move(pixels), width,
                                                          std::move(writer), options);
    if (!bytes) throw FilterCancelledSignal();
    co_return imageFromFilterPixels(std::move(*bytes), width, height);
}

}  // namespace vd
