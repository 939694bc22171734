#include "engine/filters/sharpen/basic_sharpen.h"

#include "engine/filters/blur/binomial_blur.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/pixel_math.h"
#include "framework/canvas/programs/program_math.h"
#include "framework/canvas/programs/unsharp_mask_program.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace vd {

namespace {

struct SharpenSettings {
    float amount = 0;
    float threshold = 0;
    float knee = 0;
};

// One pixel as the program and its row shader draw it: straight colour, sharpened, premultiplied
// by the input's alpha and rounded.
void sharpenPixel(const std::uint8_t* in, const std::uint8_t* blur, const SharpenSettings& s, std::uint8_t* out) {
    constexpr float k = 1.0f / 255.0f;
    const program_math::Rgba input = program_math::straight({in[0] * k, in[1] * k, in[2] * k, in[3] * k});
    const program_math::Rgba blurred = program_math::straight({blur[0] * k, blur[1] * k, blur[2] * k, blur[3] * k});
    float sharp[3];
    for (int c = 0; c < 3; ++c) sharp[c] = unsharp::sharpen(input[c], blurred[c], s.amount, s.threshold, s.knee);
    float rgba[4];
    program_math::storePremultiplied(rgba, sharp[0], sharp[1], sharp[2], input[3]);
    out[3] = kernels::toByte(std::clamp(rgba[3], 0.0f, 1.0f));
    for (int c = 0; c < 3; ++c) out[c] = std::min(kernels::toByte(std::clamp(rgba[c], 0.0f, 1.0f)), out[3]);
}

// Opaque pixels' channels do not mix: each answer is one of 256 x 256, by input and blurred
// level (three bytes more, so that a four-byte read of the last answer stays inside).
using OpaqueTable = std::vector<std::uint8_t>;

std::shared_ptr<const OpaqueTable> opaqueTable(const SharpenSettings& s) {
    auto table = std::make_shared<OpaqueTable>(256 * 256 + 3);
    for (int input = 0; input < 256; ++input)
        for (int blurred = 0; blurred < 256; ++blurred) {
            const std::uint8_t in[4] = {std::uint8_t(input), 0, 0, 255};
            const std::uint8_t blur[4] = {std::uint8_t(blurred), 0, 0, 255};
            std::uint8_t out[4];
            sharpenPixel(in, blur, s, out);
            (*table)[input * 256 + blurred] = out[0];
        }
    return table;
}

// A pixel through the table where it and its blur are opaque, else in the program's arithmetic.
VD_INLINE void sharpenOne(const std::uint8_t* in, const std::uint8_t* blur, const SharpenSettings& s,
                          const std::uint8_t* lookup, std::uint8_t* out) {
    if (in[3] == 255 && blur[3] == 255) {
        for (int c = 0; c < 3; ++c) out[c] = lookup[in[c] * 256 + blur[c]];
        out[3] = 255;
    } else {
        sharpenPixel(in, blur, s, out);
    }
}

void sharpenRowPortable(const std::uint8_t* in, const std::uint8_t* blur, qsizetype pixels, const SharpenSettings& s,
                        const std::uint8_t* lookup, std::uint8_t* out) {
    for (qsizetype i = 0; i < pixels; ++i) sharpenOne(in + 4 * i, blur + 4 * i, s, lookup, out + 4 * i);
}

#if VD_HAVE_AVX2_PATH
// Eight opaque pixels at a time: their 32 values' answers gathered from the table, alpha 255;
// a run with any translucent pixel goes by the pixel.
VD_AVX2 void sharpenRowAvx2(const std::uint8_t* in, const std::uint8_t* blur, qsizetype pixels,
                            const SharpenSettings& s, const std::uint8_t* lookup, std::uint8_t* out) {
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u)), low = _mm256_set1_epi32(0xff);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const auto* table = reinterpret_cast<const int*>(lookup);
    qsizetype i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const std::uint8_t *from = in + 4 * i, *blurred = blur + 4 * i;
        const __m256i both = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)),
                                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blurred)));
        if (!_mm256_testc_si256(both, alpha)) {
            for (qsizetype k = i; k < i + 8; ++k) sharpenOne(in + 4 * k, blur + 4 * k, s, lookup, out + 4 * k);
            continue;
        }
        __m256i answers[4];
        for (int g = 0; g < 4; ++g) {
            const __m256i level = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + 8 * g)));
            const __m256i soft =
                _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(blurred + 8 * g)));
            const __m256i index = _mm256_or_si256(_mm256_slli_epi32(level, 8), soft);
            answers[g] = _mm256_and_si256(_mm256_i32gather_epi32(table, index, 1), low);
        }
        const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(answers[0], answers[1]),
                                                  _mm256_packus_epi32(answers[2], answers[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i),
                            _mm256_or_si256(_mm256_permutevar8x32_epi32(bytes, order), alpha));
    }
    sharpenRowPortable(in + 4 * i, blur + 4 * i, pixels - i, s, lookup, out + 4 * i);
}
#endif

void sharpenRow(const std::uint8_t* in, const std::uint8_t* blur, qsizetype pixels, const SharpenSettings& s,
                const std::uint8_t* lookup, std::uint8_t* out) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return sharpenRowAvx2(in, blur, pixels, s, lookup, out);
#endif
    sharpenRowPortable(in, blur, pixels, s, lookup, out);
}

void sharpenRows(const BandSlice& slice, const SharpenSettings& s, const OpaqueTable& table, std::uint8_t* rows) {
    const qsizetype rowBytes = qsizetype(slice.width) * 4;
    // Kept from band to band: a band's own buffer would be fresh pages, cleared on first touch.
    thread_local std::vector<std::uint8_t> blurredRows;
    const std::size_t bytes = std::size_t(slice.end - slice.start) * std::size_t(rowBytes);
    if (blurredRows.size() < bytes) blurredRows.resize(bytes);
    binomialBlurRows(slice, 1, blurredRows.data());
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    for (int y = slice.start; y < slice.end; ++y) {
        const qsizetype offset = qsizetype(y - slice.start) * rowBytes;
        sharpenRow(pixels + slice.rowStart(y) * 4, blurredRows.data() + offset, slice.width, s, table.data(),
                   rows + offset);
    }
}

}  // namespace

Task<QImage> basicSharpen(QImage image, const FilterRunContext& context, double amount, double kneeLowLevels,
                          double kneeHighLevels) {
    const SharpenSettings settings{float(amount), float(kneeLowLevels / 255),
                                   float(std::clamp(kneeHighLevels - kneeLowLevels, 0.0, 255.0) / 255)};
    std::shared_ptr<const OpaqueTable> table = opaqueTable(settings);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [settings, table](const BandSlice& slice, std::uint8_t* rows) {
        sharpenRows(slice, settings, *table, rows);
    };
    co_return co_await runPixelateBands(std::move(image), binomialBlurHalo(1), context, std::move(writer));
}

}  // namespace vd
