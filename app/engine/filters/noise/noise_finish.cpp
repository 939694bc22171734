/*
 * Supplies the steps of noise reduction that work on luminance and colour difference. One pair of
 * functions carries luminance out of a band as an image and puts a smoothed version back into the
 * full colour; the finishing step splits a slice into float planes, blurs them with alpha as
 * weight and rebuilds the rows. Blurring covers the whole slice, including the neighbouring rows
 * around the band, while only the band's own rows are written out. Each blur is made of three box
 * averages, run through a portable or an AVX2 function that share the same bodies.
 */
#include "engine/filters/noise/noise_finish.h"

#include "engine/filters/engine/band_slice.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace vd {

namespace {

// Twice one minus the blue and the red luminance weight, which keeps the differences within
// -127.5..127.5: pure blue has y 18.411, and (255 - 18.411) / 1.8556 is 127.5. Splitting and
// rebuilding must use the same pair.
constexpr double kCb = 1.8556, kCr = 1.5748;

// Straight, not premultiplied, values for each pixel of a slice, with w the alpha as 0..1. A
// transparent pixel is 0 in all four planes.
struct Planes {
    int width = 0, height = 0;
    std::vector<float> y, cb, cr, w;
};

typedef double Double4 __attribute__((vector_size(32)));
typedef float Single4 __attribute__((vector_size(16)));

// The box sums of rows first .. first + Lines - 1 in lockstep, lane l holding row first + l: each
// row's running sum waits on its last step, so rows side by side keep the adder busy.
template <int Lines>
VD_INLINE void boxRowGroup(const float* const* src, float* const* dst, int width, int radius, double scale) {
    const int last = width - 1;
    double sum[Lines] = {};
    for (int k = -radius; k <= radius; ++k)
        for (int l = 0; l < Lines; ++l) sum[l] += double(src[l][std::clamp(k, 0, last)]);
    const auto edgeStep = [&](int k) {
        for (int l = 0; l < Lines; ++l) dst[l][k] = float(sum[l] * scale);
        // The window for k + 1 gains one sample on the right and loses one on the left, with the
        // end samples repeated. In a row one pixel wide both are sample 0 and the sum stays as it
        // is.
        const int added = std::min(k + radius + 1, last), removed = std::max(k - radius, 0);
        if (added != removed)
            for (int l = 0; l < Lines; ++l) sum[l] += double(src[l][added]) - double(src[l][removed]);
    };
    // Inside, no sample needs its index clamped; at the edges the same sums in the same order.
    const int from = std::min(width, radius), to = std::max(from, width - radius - 1);
    // With width 10 and radius 2 the edge steps are columns 0, 1 and 7 to 9, and the plain loop
    // does 2 to 6, where k + 3 reaches column 9 at most. A row no longer than the window leaves
    // the plain loop empty.
    int k = 0;
    for (; k < from; ++k) edgeStep(k);
    for (; k < to; ++k)
        for (int l = 0; l < Lines; ++l) {
            dst[l][k] = float(sum[l] * scale);
            sum[l] += double(src[l][k + radius + 1]) - double(src[l][k - radius]);
        }
    for (; k < width; ++k) edgeStep(k);
}

// A box average over 2 radius + 1 samples of each row, edge samples repeated: a running sum, in
// double so that a long row's sums stay exact to the float they give.
VD_INLINE void boxRowsBody(const std::vector<float>& in, std::vector<float>& out, int width, int height, int radius) {
    constexpr int kLines = 4;
    const double scale = 1.0 / (2 * radius + 1);
    int line = 0;
    for (; line + kLines <= height; line += kLines) {
        const float* src[kLines];
        float* dst[kLines];
        for (int l = 0; l < kLines; ++l)
            src[l] = in.data() + qsizetype(line + l) * width, dst[l] = out.data() + qsizetype(line + l) * width;
        boxRowGroup<kLines>(src, dst, width, radius, scale);
    }
    // Up to three rows left over go singly, with the same arithmetic per row.
    for (; line < height; ++line) {
        const float* src[1] = {in.data() + qsizetype(line) * width};
        float* dst[1] = {out.data() + qsizetype(line) * width};
        boxRowGroup<1>(src, dst, width, radius, scale);
    }
}

// The same down each column, a whole row of running sums at a time, so that each step reads and
// writes rows in order and runs on vector lanes.
VD_INLINE void boxColumnsBody(const std::vector<float>& in, std::vector<float>& out, int width, int height, int radius,
                              std::vector<double>& sums) {
    const double scale = 1.0 / (2 * radius + 1);
    const auto row = [&in, width, height](int k) { return in.data() + qsizetype(std::clamp(k, 0, height - 1)) * width; };
    // One running sum per column. The buffer belongs to the caller and is refilled here, so later
    // passes of the same size need no new allocation.
    sums.assign(std::size_t(width), 0.0);
    double* sum = sums.data();
    const int vectorWidth = width / 4 * 4;
    for (int k = -radius; k <= radius; ++k) {
        const float* src = row(k);
        for (int x = 0; x < width; ++x) sum[x] += double(src[x]);
    }
    // Row k of in is read again when it leaves the window, after row k of out was written, so the
    // two must be separate buffers.
    for (int k = 0; k < height; ++k) {
        float* dst = out.data() + qsizetype(k) * width;
        for (int x = 0; x < width; ++x) dst[x] = float(sum[x] * scale);
        const int added = std::clamp(k + radius + 1, 0, height - 1), removed = std::clamp(k - radius, 0, height - 1);
        if (added == removed) continue;
        const float* plus = row(added);
        const float* minus = row(removed);
        int x = 0;
        for (; x < vectorWidth; x += 4) {
            // Loaded and stored through memcpy because the buffers need not have the alignment of
            // the vector types. These two names hide the row numbers of the same name above.
            Single4 added, removed;
            std::memcpy(&added, plus + x, sizeof added);
            std::memcpy(&removed, minus + x, sizeof removed);
            Double4 s;
            std::memcpy(&s, sum + x, sizeof s);
            s += __builtin_convertvector(added, Double4) - __builtin_convertvector(removed, Double4);
            std::memcpy(sum + x, &s, sizeof s);
        }
        for (; x < width; ++x) sum[x] += double(plus[x]) - double(minus[x]);
    }
}

void boxPassesPortable(const std::vector<float>& in, std::vector<float>& scratch, std::vector<float>& out, int width,
                       int height, int radius, std::vector<double>& sums) {
    // Rows go into scratch and columns come back out of it, so out may be the same vector as in,
    // but scratch must differ from both.
    boxRowsBody(in, scratch, width, height, radius);
    boxColumnsBody(scratch, out, width, height, radius, sums);
}

#if VD_HAVE_AVX2_PATH
// The same sums in the same order on wider lanes, with nothing fused: the same bits.
VD_AVX2_EXACT void boxPassesAvx2(const std::vector<float>& in, std::vector<float>& scratch, std::vector<float>& out,
                                 int width, int height, int radius, std::vector<double>& sums) {
    boxRowsBody(in, scratch, width, height, radius);
    boxColumnsBody(scratch, out, width, height, radius, sums);
}
#endif

void boxPasses(std::vector<float>& plane, std::vector<float>& scratch, int width, int height, int radius,
               std::vector<double>& sums) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return boxPassesAvx2(plane, scratch, plane, width, height, radius, sums);
#endif
    boxPassesPortable(plane, scratch, plane, width, height, radius, sums);
}

// Three box passes each way, in place.
void threeBoxes(std::vector<float>& plane, std::vector<float>& scratch, std::vector<double>& sums, int width,
                int height, int radius) {
    // Three box passes come close to a Gaussian and together reach 3 x radius pixels, which is
    // what the halo of a band has to cover.
    for (int pass = 0; pass < 3; ++pass) boxPasses(plane, scratch, width, height, radius, sums);
}

// Each value plane blurred as value x weight over the blurred weight, where any weight reached
// it: the weight's blur is shared by every plane.
void blurWeighted(std::initializer_list<std::vector<float>*> values, const std::vector<float>& weights, int width,
                  int height, int radius) {
    // The weights keep transparent pixels from pulling values towards 0: where an opaque 100 and
    // an empty pixel count half each, the numerator is 50, the denominator 0.5 and the result
    // still 100.
    std::vector<float> denominator = weights, numerator(weights.size()), scratch(weights.size());
    std::vector<double> sums;
    threeBoxes(denominator, scratch, sums, width, height, radius);
    for (std::vector<float>* plane : values) {
        for (std::size_t i = 0; i < numerator.size(); ++i) numerator[i] = (*plane)[i] * weights[i];
        threeBoxes(numerator, scratch, sums, width, height, radius);
        for (std::size_t i = 0; i < numerator.size(); ++i)
            if (denominator[i] > 1e-6f) (*plane)[i] = numerator[i] / denominator[i];
    }
}

// 255 / alpha for each alpha: a premultiplied level times it is the straight level, one multiply
// instead of a division (they differ by at most the last bit of a double).
const std::array<double, 256>& straightScales() {
    // Built on the first call, while the language makes other threads that arrive meanwhile wait.
    // Entry 0 stays 0, as alpha 0 has no straight colour to recover.
    static const std::array<double, 256> scales = [] {
        std::array<double, 256> table{};
        for (int a = 1; a < 256; ++a) table[std::size_t(a)] = 255.0 / a;
        return table;
    }();
    return scales;
}

Planes planesOf(const BandSlice& slice) {
    Planes planes;
    planes.width = slice.width;
    // Taken from the byte count, so halo rows are included; finishNoiseRows relies on this when it
    // uses one index for both bytes and planes. The max keeps a width of 0 from being divided by.
    planes.height = int(slice.bytes.size() / 4 / std::max(1, slice.width));
    const std::size_t count = std::size_t(planes.width) * planes.height;
    planes.y.assign(count, 0);
    planes.cb.assign(count, 0);
    planes.cr.assign(count, 0);
    planes.w.assign(count, 0);
    const auto* p = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    const std::array<double, 256>& scales = straightScales();
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        if (p[3] == 0) continue;
        const double k = scales[p[3]];
        const double r = p[0] * k, g = p[1] * k, b = p[2] * k;
        const double y = luma709(r, g, b);
        planes.y[i] = float(y);
        planes.cb[i] = float((b - y) / kCb);
        planes.cr[i] = float((r - y) / kCr);
        planes.w[i] = float(p[3] / 255.0);
    }
    return planes;
}

}  // namespace

// The weights add up to 1, so a grey keeps its level, and adding one amount to all three channels
// raises the luminance by that amount.
double luma709(double r, double g, double b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }


QByteArray lumaPlaneRows(const BandSlice& slice) {
    QByteArray out(qsizetype(slice.end - slice.start) * slice.width * 4, 0);
    const auto* in = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    const std::array<double, 256>& scales = straightScales();
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            // rowStart counts pixels within the slice, halo included, while the target counts from
            // the band's first own row.
            const std::uint8_t* p = in + (slice.rowStart(y) + x) * 4;
            std::uint8_t* q = target + (qsizetype(y - slice.start) * slice.width + x) * 4;
            const int a = p[3];
            if (a == 0) continue;
            const double k = scales[std::size_t(a)];
            const double luma = luma709(p[0] * k, p[1] * k, p[2] * k);
            // Straight 100 at alpha 128 is 50.2 and is stored as 50. The cap at alpha keeps the
            // pixel valid as premultiplied colour.
            q[0] = std::uint8_t(std::min(int(luma * a / 255 + 0.5), a));
            q[3] = std::uint8_t(a);
        }
    return out;
}

// Both buffers must describe the same pixels: one index runs through both, and the image's alpha
// turns the plane's red back into a straight level.
QByteArray applyLuma(const QByteArray& image, const QByteArray& plane) {
    QByteArray out = image;
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* l = reinterpret_cast<const std::uint8_t*>(plane.constData());
    const std::array<double, 256>& scales = straightScales();
    for (qsizetype i = 0; i < out.size() / 4; ++i, p += 4, l += 4) {
        const int a = p[3];
        if (a == 0) continue;
        const double k = scales[std::size_t(a)];
        const double r = p[0] * k, g = p[1] * k, b = p[2] * k;
        // An opaque (120, 100, 80) has luminance 102.8; a plane value of 110 gives d 7.2 and the
        // pixel (127, 107, 87), so the differences between channels survive unless one is clamped.
        const double d = l[0] * k - luma709(r, g, b);
        p[0] = premultiplyStraight(r + d, a);
        p[1] = premultiplyStraight(g + d, a);
        p[2] = premultiplyStraight(b + d, a);
    }
    return out;
}

QByteArray finishNoiseRows(const BandSlice& slice, int chromaRadius, int sharpenRadius, double sharpenAmount) {
    Planes planes = planesOf(slice);
    if (chromaRadius > 0) {
        blurWeighted({&planes.cb, &planes.cr}, planes.w, planes.width, planes.height, chromaRadius);
    }
    std::vector<float> blurredY;
    if (sharpenAmount > 0) {
        // Blurred on a copy, as the sharpening needs the unblurred y beside it.
        blurredY = planes.y;
        blurWeighted({&blurredY}, planes.w, planes.width, planes.height, sharpenRadius);
    }
    // Starts as zeros, so pixels skipped for alpha 0 come out fully transparent.
    QByteArray out(qsizetype(slice.end - slice.start) * slice.width * 4, 0);
    const auto* in = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const qsizetype i = slice.rowStart(y) + x;
            const int a = in[i * 4 + 3];
            if (a == 0) continue;
            // Unsharp masking: y 100 over a blurred 90 with amount 0.4 becomes 104. Without
            // sharpening blurredY is empty and must not be indexed.
            const double luma = sharpenAmount > 0 ? planes.y[i] + (planes.y[i] - blurredY[i]) * sharpenAmount : planes.y[i];
            const double r = planes.cr[i] * kCr + luma, b = planes.cb[i] * kCb + luma;
            // Green is solved from the luminance formula, so the pixel keeps luma whatever the
            // blur did to the two differences, as long as no channel is clamped.
            const double g = (luma - 0.2126 * r - 0.0722 * b) / 0.7152;
            std::uint8_t* q = target + (qsizetype(y - slice.start) * slice.width + x) * 4;
            q[0] = premultiplyStraight(r, a);
            q[1] = premultiplyStraight(g, a);
            q[2] = premultiplyStraight(b, a);
            q[3] = std::uint8_t(a);
        }
    return out;
}

}  // namespace vd
