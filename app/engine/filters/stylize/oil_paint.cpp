/*
 * Derives a field of stroke directions from the picture and feeds it to a shader in two passes.
 * oilFlowField measures brightness gradients, blurs their products with a Gaussian and encodes
 * direction and strength as bytes; oilFlowImages does this on a reduced copy and adds the squares
 * image. oilPaint then draws the first pass from the picture and the second from the first pass's
 * output, so the order is fixed. The Gaussian has a portable and an AVX2 build of one shared body,
 * which must keep giving equal results.
 */
#include "engine/filters/stylize/oil_paint.h"

#include "engine/filters/engine/draw_in_bands.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/stylize/oil_paint_shader.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/simd.h"
#include "framework/canvas/programs/oil_paint_program.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if VD_HAVE_AVX2_PATH && !defined(__clang__)
#include <immintrin.h>
#endif

#if defined(__GNUC__)
// Vectors of doubles pass only between inlined functions here: no call's ABI is at stake.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace vd {

namespace {

using Plane = std::vector<float>;

// Four doubles side by side; arithmetic on it works element by element.
typedef double Doubles __attribute__((vector_size(32)));

#if VD_HAVE_AVX2_PATH && !defined(__clang__)
// One conversion, where GCC's own goes through memory. Clang refuses the call from the shared
// bodies, which are not built for AVX themselves: its builds (the sanitizer and fuzzing ones) take
// the generic conversion.
VD_AVX2_EXACT inline Doubles avx2DoublesAt(const float* p) {
    return Doubles(_mm256_cvtps_pd(_mm_loadu_ps(p)));
}
#endif

// The four floats at p as doubles.
template <bool Avx2>
VD_INLINE Doubles doublesAt(const float* p) {
#if VD_HAVE_AVX2_PATH && !defined(__clang__)
    if constexpr (Avx2) return avx2DoublesAt(p);
#endif
    kernels::Float4 values;
    // Copied rather than cast, because p need not be aligned for a vector.
    std::memcpy(&values, p, sizeof values);
    return __builtin_convertvector(values, Doubles);
}

// out[x] for every x below width: the sum in order over the taps of weights[i] times
// sources[i][x], as a float. Sixteen sums at a time stay in registers across the taps.
template <bool Avx2>
VD_INLINE void weightedSums(const std::vector<const float*>& sources, const std::vector<float>& weights,
                            std::size_t width, float* out) {
    const std::size_t taps = weights.size();
    std::size_t x = 0;
    // Sums are kept in double and rounded to float once at the end. Width 35 takes two rounds of
    // 16 and leaves 3 values to the loop below.
    for (; x + 16 <= width; x += 16) {
        Doubles a{}, b{}, c{}, d{};
        for (std::size_t i = 0; i < taps; ++i) {
            const double weight = weights[i];
            const float* source = sources[i] + x;
            a += weight * doublesAt<Avx2>(source), b += weight * doublesAt<Avx2>(source + 4);
            c += weight * doublesAt<Avx2>(source + 8), d += weight * doublesAt<Avx2>(source + 12);
        }
        const Doubles sums[4] = {a, b, c, d};
        for (int k = 0; k < 4; ++k) {
            const kernels::Float4 rounded = __builtin_convertvector(sums[k], kernels::Float4);
            std::memcpy(out + x + 4 * k, &rounded, sizeof rounded);
        }
    }
    // Adds the same products in the same tap order as the vectors above, so a value does not
    // depend on which loop computes it.
    for (; x < width; ++x) {
        double sum = 0;
        for (std::size_t i = 0; i < taps; ++i) sum += double(weights[i]) * sources[i][x];
        out[x] = float(sum);
    }
}

// The plane blurred by a Gaussian of deviation sigma, rows then columns, edges repeated. Each
// value's sum runs over the kernel in order; a whole row's sums run side by side, so that the
// loops go over contiguous values without a clamp at every tap.
template <bool Avx2>
VD_INLINE void gaussianBody(Plane& plane, int w, int h, double sigma) {
    // Three deviations to each side: sigma 0.5 gives r = 2 and five taps. The minimum of 1 keeps
    // at least three.
    const int r = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> weights(std::size_t(2 * r + 1));
    double total = 0;
    for (int i = -r; i <= r; ++i) total += std::exp(-double(i) * i / (2 * sigma * sigma));
    for (int i = -r; i <= r; ++i)
        weights[std::size_t(i + r)] = float(std::exp(-double(i) * i / (2 * sigma * sigma)) / total);
    const std::size_t width = std::size_t(w);
    std::vector<const float*> sources(weights.size());
    Plane across(plane.size());
    std::vector<float> padded(width + 2 * std::size_t(r));
    for (int y = 0; y < h; ++y) {
        const float* row = plane.data() + std::size_t(y) * width;
        // With r = 2 the row 5, 7, 9 becomes 5, 5, 5, 7, 9, 9, 9, so each tap is a plain shifted
        // pointer into padded.
        std::fill_n(padded.begin(), r, row[0]);
        std::copy_n(row, width, padded.begin() + r);
        std::fill_n(padded.begin() + r + std::ptrdiff_t(width), r, row[width - 1]);
        for (int i = -r; i <= r; ++i) sources[std::size_t(i + r)] = padded.data() + r + i;
        weightedSums<Avx2>(sources, weights, width, across.data() + std::size_t(y) * width);
    }
    for (int y = 0; y < h; ++y) {
        for (int i = -r; i <= r; ++i)
            sources[std::size_t(i + r)] = across.data() + std::size_t(std::clamp(y + i, 0, h - 1)) * width;
        weightedSums<Avx2>(sources, weights, width, plane.data() + std::size_t(y) * width);
    }
}

// The same sums on four doubles a vector where AVX2 is on: no multiply and add fused, so the
// same plane to the bit.
void gaussianPortable(Plane& plane, int w, int h, double sigma) {
    gaussianBody<false>(plane, w, h, sigma);
}

#if VD_HAVE_AVX2_PATH
VD_AVX2_EXACT void gaussianAvx2(Plane& plane, int w, int h, double sigma) {
    gaussianBody<true>(plane, w, h, sigma);
}
#endif

void gaussian(Plane& plane, int w, int h, double sigma) {
#if VD_HAVE_AVX2_PATH
    // Chosen at run time, so the AVX2 build is entered only where the kernels report it usable.
    if (kernels::useAvx2()) return gaussianAvx2(plane, w, h, sigma);
#endif
    gaussianPortable(plane, w, h, sigma);
}

std::uint8_t unitByte(double v) {
    // 0.5 becomes 127.5 and rounds to 128; values outside 0 to 1 are clamped first.
    return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

// Lengths are multiplied by scale so that strokes keep their proportion on a scaled picture, with
// lower limits that keep them from vanishing. At scale 1 a stylization of 4 gives a smoothing of
// 1.2 * 4 + 1 = 5.8.
OilPaintParams OilPaintParams::from(const FilterValues& values, QPointF origin, double scale) {
    OilPaintParams p;
    p.smoothing = std::max(1.0, (1.2 * values.number("stylization") + 1) * scale);
    p.strokeLength = std::max(1.0, (2 * values.number("cleanliness") + 2) * scale);
    p.brushSize = std::max(0.5, (2 * values.number("scale") + 2) * scale);
    p.bristle = values.number("bristle") / 10;
    p.lighting = values.flag("lighting");
    p.angle = values.number("angle");
    p.shine = values.number("shine") / 10;
    p.originShiftX = -origin.x();
    p.originShiftY = -origin.y();
    // The inner limit keeps a scale value of 0 from dividing by zero; a value of 2 at scale 0.5
    // gives 1.
    p.inverseScale = 1 / (std::max(0.5, values.number("scale")) * scale);
    return p;
}

QSize oilFlowSize(QSize picture) {
    // Reduces the longer side to kOilFlowSide and leaves smaller pictures as they are. The 1 in
    // the maximum avoids dividing by zero for an empty picture, and the result is at least 1 x 1.
    const double f = std::min(1.0, double(kOilFlowSide) / std::max({picture.width(), picture.height(), 1}));
    return {std::max(1, int(std::lround(picture.width() * f))), std::max(1, int(std::lround(picture.height() * f)))};
}

QByteArray oilFlowField(const QByteArray& bytes, int w, int h, double sigma) {
    const std::size_t n = std::size_t(w) * std::size_t(h);
    QByteArray out(qsizetype(n) * 4, '\0');
    if (n == 0) return out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    Plane light(n);
    for (std::size_t i = 0; i < n; ++i)
        light[i] = float((0.299 * p[i * 4] + 0.587 * p[i * 4 + 1] + 0.114 * p[i * 4 + 2]) / 255);
    // Coordinates are clamped, so the gradients at the border see the edge pixels repeated.
    const auto at = [&](int x, int y) {
        return double(light[std::size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]);
    };
    Plane jxx(n), jxy(n), jyy(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double gx = (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1)) -
                              (at(x - 1, y - 1) + 2 * at(x - 1, y) + at(x - 1, y + 1));
            const double gy = (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1)) -
                              (at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1));
            const std::size_t i = std::size_t(y) * w + x;
            // Products are stored instead of the gradients: the two flanks of a thin line have
            // opposite gradients that would cancel in the blur, while their products add up.
            jxx[i] = float(gx * gx), jxy[i] = float(gx * gy), jyy[i] = float(gy * gy);
        }
    for (Plane* plane : {&jxx, &jxy, &jyy}) gaussian(*plane, w, h, sigma);
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::size_t i = 0; i < n; ++i) {
        const double xx = jxx[i], xy = jxy[i], yy = jyy[i];
        const double e = std::sqrt((xx - yy) * (xx - yy) + 4 * xy * xy);
        // The eigenvalues of the matrix (xx, xy; xy, yy): l1 is the strength across the edge, l2
        // along it.
        const double l1 = (xx + yy + e) / 2, l2 = (xx + yy - e) / 2;
        // This vector is perpendicular to the main gradient, so it runs along the edge. A
        // horizontal edge with yy = 1 and the rest 0 gives (1, 0).
        double vx = l1 - xx, vy = -xy;
        // The vector vanishes in flat areas and also on an exactly vertical edge (xy = 0, xx above
        // yy), where pointing down is the right direction.
        if (vx * vx + vy * vy < 1e-12) vx = 0, vy = 1;
        const double theta = std::atan2(vy, vx);
        // 1 where all gradients share one direction, 0 where none dominates or the area is flat.
        // With xx = 3, yy = 1 and xy = 0 it is (3 - 1) / 4 = 0.5.
        const double anisotropy = l1 + l2 > 1e-9 ? std::clamp((l1 - l2) / (l1 + l2), 0.0, 1.0) : 0.0;
        // The angle is doubled because a stroke has no head or tail: theta and theta + 180 degrees
        // must give the same bytes. Theta = 90 degrees stores 0 and 128.
        o[i * 4] = unitByte(std::cos(2 * theta) * 0.5 + 0.5);
        o[i * 4 + 1] = unitByte(std::sin(2 * theta) * 0.5 + 0.5);
        o[i * 4 + 2] = unitByte(anisotropy);
        o[i * 4 + 3] = 255;
    }
    return out;
}

Task<OilFlowImages> oilFlowImages(QImage image, double sigma) {
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<OilFlowImages()> work = [image = std::move(image), sigma] {
        const QSize size = oilFlowSize(image.size());
        // Sigma is given in pixels of the full picture and shrinks with it: at half the width, 6
        // becomes 3.
        const double f = image.width() > 0 ? double(size.width()) / image.width() : 1;
        const QImage reduced =
            size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const int w = size.width(), h = size.height();
        QImage field =
            imageFromFilterPixels(oilFlowField(readFilterPixels(reduced), w, h, std::max(0.5, sigma * f)), w, h);
        QImage squares = oilFlowSquares(field);
        return OilFlowImages{std::move(field), std::move(squares)};
    };
    co_return co_await runPixelJob(std::move(work));
}

Task<QImage> oilPaint(QImage image, OilPaintParams params, const FilterRunContext& context) {
    // The cancellation test is taken over before the first suspension, and the later code uses run
    // in place of the caller's reference.
    const FilterRunContext run{context.isCancelled};
    OilPaintShader& shader = OilPaintShader::instance();
    std::function<bool()> isReady = [&shader] { return shader.isReady(); };
    std::function<void()> preload = [&shader] { shader.preload(); };
    // Has to finish before the passes, which dereference what shader.build returns.
    co_await ensureShaderReady(std::move(isReady), std::move(preload));
    const std::shared_ptr<const QImage> noise = co_await FrostNoiseTexture::instance().ensure();
    const QImage picture = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const OilFlowImages flow = co_await oilFlowImages(picture, params.brushSize);
    run.throwIfCancelled();
    const int width = picture.width(), height = picture.height();
    // Without a noise texture the shader is given a null image.
    const QImage noiseImage = noise ? *noise : QImage();
    // Captures by reference, which holds because flow, picture and noiseImage live in this
    // coroutine's frame until the pass has been awaited.
    std::function<Shader(double)> strokes = [&](double top) {
        return *shader.build(flow.field, flow.squares, picture, noiseImage, params, 0, top);
    };
    QImage painted = co_await drawInBands(height, kBandPixelBudget, run, std::move(strokes), width);
    // Reads painted in place of picture, so the first pass must be complete in all its bands
    // before this one starts.
    std::function<Shader(double)> body = [&](double top) {
        return *shader.build(flow.field, flow.squares, painted, noiseImage, params, 1, top);
    };
    QImage result = co_await drawInBands(height, kBandPixelBudget, run, std::move(body), width);
    co_return result;
}

}  // namespace vd
