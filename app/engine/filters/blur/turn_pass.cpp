#include "engine/filters/blur/turn_pass.h"

#include "engine/filters/blur/directional_taps.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <cmath>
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

// The sampler's read at its places (fx, fy) before flooring: transparent off the finite plane.
inline Lanes readAt(const Rows& rows, float fx, float fy) {
    if (!std::isfinite(fx) || !std::isfinite(fy)) return Lanes{0, 0, 0, 0};
    const float floorX = std::floor(fx), floorY = std::floor(fy);
    const Place x{kernels::floorToIndex(fx), fx - floorX}, y{kernels::floorToIndex(fy), fy - floorY};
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

// A row's sampler places for one tap, in the program's arithmetic: the pixel centre moved by the
// tap, normalised and scaled back, less half a pixel. A loop of whole rows on vector lanes.
VD_INLINE void tapPlacesBody(const Turn& turn, const Tap& tap, int width, int height, float ys, float* fx,
                             float* fy) {
    const float w = float(width), h = float(height);
    for (int x = 0; x < width; ++x) {
        const float xs = float(x) + 0.5f;
        float sx, sy;
        if (tap.spin) {
            sx = turn.cx + (xs - turn.cx) * tap.c - (ys - turn.cy) * tap.s;
            sy = turn.cy + (xs - turn.cx) * tap.s + (ys - turn.cy) * tap.c;
        } else {
            sx = turn.cx + (xs - turn.cx) * tap.k;
            sy = turn.cy + (ys - turn.cy) * tap.k;
        }
        fx[x] = sx / w * w - 0.5f;
        fy[x] = sy / h * h - 0.5f;
    }
}

void tapPlacesPortable(const Turn& turn, const Tap& tap, int width, int height, float ys, float* fx, float* fy) {
    tapPlacesBody(turn, tap, width, height, ys, fx, fy);
}

#if VD_HAVE_AVX2_PATH
// Without FMA: the program's multiplies and adds round apart.
VD_AVX2_EXACT void tapPlacesAvx2(const Turn& turn, const Tap& tap, int width, int height, float ys, float* fx,
                                 float* fy) {
    tapPlacesBody(turn, tap, width, height, ys, fx, fy);
}
#endif

void tapPlaces(const Turn& turn, const Tap& tap, int width, int height, float ys, float* fx, float* fy) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return tapPlacesAvx2(turn, tap, width, height, ys, fx, fy);
#endif
    tapPlacesPortable(turn, tap, width, height, ys, fx, fy);
}

void turnRows(const BandSlice& slice, const Turn& turn, std::uint8_t* rows) {
    const int width = slice.width;
    const Rows in{const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(slice.bytes.constData())),
                  slice.sliceStart, width, slice.height};
    const Tap first = tapOf(turn.spin, turn.a), second = tapOf(turn.spin, turn.b);
    std::vector<float> places(std::size_t(width) * 4);
    float *ax = places.data(), *ay = ax + width, *bx = ay + width, *by = bx + width;
    const Lanes zero{0, 0, 0, 0};
    for (int y = slice.start; y < slice.end; ++y) {
        const float ys = float(y) + 0.5f;
        tapPlaces(turn, first, width, slice.height, ys, ax, ay);
        tapPlaces(turn, second, width, slice.height, ys, bx, by);
        std::uint8_t* out = rows + qsizetype(y - slice.start) * width * 4;
        for (int x = 0; x < width; ++x) {
            const Lanes sum = zero + readAt(in, ax[x], ay[x]) + readAt(in, bx[x], by[x]);
            storeLanes(sum * 0.5f, out + 4 * x);
        }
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
