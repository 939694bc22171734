#include "framework/canvas/kernels/gaussian_fixed_rows.h"

#include "framework/canvas/kernels/cpu_dispatch.h"

#include <cmath>
#include <utility>

namespace vd::kernels {

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

// The loops with their radius fixed, so the taps unroll and the samples stay in registers; the
// compiler turns the 32-bit expressions into 16-bit lanes (the sums fit) and the column
// products' high halves into one multiply-high each.
template <int R>
VD_INLINE void rowBody(const u8* centre, u16* __restrict__ out, int count, const u16* weights, int step) {
    u16 w[R + 1];
    for (int k = 0; k <= R; ++k) w[k] = weights[k];
    for (int i = 0; i < count; ++i) {
        std::uint32_t sum = std::uint32_t(w[0]) * centre[i];
        for (int k = 1; k <= R; ++k) sum += std::uint32_t(w[k]) * (centre[i - k * step] + centre[i + k * step]);
        out[i] = u16(sum);
    }
}

template <int R>
VD_INLINE void columnsBody(const u16* const* rows, u8* __restrict__ out, int count, const u16* weights) {
    const u16* row[2 * R + 1];
    u16 w[R + 1];
    for (int k = 0; k <= 2 * R; ++k) row[k] = rows[k];
    // The weights scaled by 256, so the high half of each product is the term in 1/256ths.
    for (int k = 0; k <= R; ++k) w[k] = u16(weights[k] << 8);
    for (int i = 0; i < count; ++i) {
        // Each of the 2R + 1 truncated terms loses half a step on average: added back, with half
        // a level for the rounding.
        std::uint32_t sum = R + 128;
        for (int k = -R; k <= R; ++k) sum += (std::uint32_t(row[R + k][i]) * w[k < 0 ? -k : k]) >> 16;
        out[i] = u8(std::uint16_t(sum) >> 8);
    }
}

using RowLoop = void (*)(const u8*, u16*, int, const u16*, int);
using ColumnsLoop = void (*)(const u16* const*, u8*, int, const u16*);

struct FixedLoops {
    RowLoop row[kMaxFixedRadius + 1];
    ColumnsLoop columns[kMaxFixedRadius + 1];
};

template <int... R>
FixedLoops portableLoops(std::integer_sequence<int, R...>) {
    return {{[](const u8* c, u16* o, int n, const u16* w, int s) { rowBody<R>(c, o, n, w, s); }...},
            {[](const u16* const* r, u8* o, int n, const u16* w) { columnsBody<R>(r, o, n, w); }...}};
}

#if VD_HAVE_AVX2_PATH
template <int... R>
FixedLoops avx2Loops(std::integer_sequence<int, R...>) {
    return {{[](const u8* c, u16* o, int n, const u16* w, int s) VD_AVX2 { rowBody<R>(c, o, n, w, s); }...},
            {[](const u16* const* r, u8* o, int n, const u16* w) VD_AVX2 { columnsBody<R>(r, o, n, w); }...}};
}
#endif

const FixedLoops& fixedLoops() {
    static const FixedLoops chosen = [] {
        const auto radii = std::make_integer_sequence<int, kMaxFixedRadius + 1>();
#if VD_HAVE_AVX2_PATH
        if (useAvx2()) return avx2Loops(radii);
#endif
        return portableLoops(radii);
    }();
    return chosen;
}

}  // namespace

std::vector<std::uint16_t> fixedGaussianKernel(double sigma, int radius) {
    if (radius < 1 || radius > kMaxFixedRadius || !(sigma > 0)) return {};
    std::vector<double> w(radius + 1);
    double sum = 0;
    for (int k = 0; k <= radius; ++k) {
        w[k] = std::exp(-double(k) * k / (2.0 * sigma * sigma));
        sum += k == 0 ? w[k] : 2 * w[k];
    }
    const double scale = 1.0 / sum;
    std::vector<std::uint16_t> out(radius + 1);
    double carried = 0;
    int sides = 0;
    for (int k = radius; k >= 1; --k) {
        const double wanted = w[k] * scale * 256 + carried;
        const double rounded = std::nearbyint(wanted);
        carried = wanted - rounded;
        out[k] = std::uint16_t(rounded);
        sides += int(rounded);
    }
    const int centre = 256 - 2 * sides;
    if (centre < 0 || centre > 255) return {};
    out[0] = std::uint16_t(centre);
    return out;
}

void fixedGaussianRow(const std::uint8_t* centre, std::uint16_t* out, int count, const std::vector<std::uint16_t>& w,
                      int step) {
    fixedLoops().row[w.size() - 1](centre, out, count, w.data(), step);
}

void fixedGaussianColumns(const std::uint16_t* const* rows, std::uint8_t* out, int count,
                          const std::vector<std::uint16_t>& w) {
    fixedLoops().columns[w.size() - 1](rows, out, count, w.data());
}

}  // namespace vd::kernels
