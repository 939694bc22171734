#include "engine/filters/sharpen/basic_sharpen.h"

#include "engine/filters/blur/binomial_blur.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "framework/canvas/kernels/pixel_math.h"
#include "framework/canvas/programs/program_math.h"
#include "framework/canvas/programs/unsharp_mask_program.h"
#include "framework/threads/mutex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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

// Opaque pixels' channels do not mix: each answer is one of 256 x 256, by input and blurred level.
using OpaqueTable = std::vector<std::uint8_t>;

std::shared_ptr<const OpaqueTable> opaqueTable(const SharpenSettings& s) {
    auto table = std::make_shared<OpaqueTable>(256 * 256);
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

// Pixels by whole words: where a pixel and its blur are opaque, its three answers from the
// table (bytes in memory order, so the word's lowest is red), else the program's arithmetic.
void sharpenRow(const std::uint8_t* in, const std::uint8_t* blur, qsizetype pixels, const SharpenSettings& s,
                const std::uint8_t* lookup, std::uint8_t* out) {
    static_assert(std::endian::native == std::endian::little);
    for (qsizetype i = 0; i < pixels; ++i) {
        std::uint32_t p, q;
        std::memcpy(&p, in + 4 * i, 4);
        std::memcpy(&q, blur + 4 * i, 4);
        if ((p & q) >> 24 != 0xff) {
            sharpenPixel(in + 4 * i, blur + 4 * i, s, out + 4 * i);
            continue;
        }
        const std::uint32_t red = lookup[(p & 0xff) << 8 | (q & 0xff)];
        const std::uint32_t green = lookup[(p & 0xff00) | (q >> 8 & 0xff)];
        const std::uint32_t blue = lookup[(p >> 8 & 0xff00) | (q >> 16 & 0xff)];
        const std::uint32_t word = red | green << 8 | blue << 16 | 0xff000000u;
        std::memcpy(out + 4 * i, &word, 4);
    }
}

bool operator==(const SharpenSettings& a, const SharpenSettings& b) {
    return a.amount == b.amount && a.threshold == b.threshold && a.knee == b.knee;
}

// The tables of the settings run last: each of the three filters works its table once, not
// once a run (the table costs as much as sharpening a large photo's tenth).
struct TableCache {
    static constexpr std::size_t kKept = 4;
    Mutex mutex;
    std::vector<std::pair<SharpenSettings, std::shared_ptr<const OpaqueTable>>> tables GUARDED_BY(mutex);
};

std::shared_ptr<const OpaqueTable> tableFor(const SharpenSettings& s) {
    static TableCache cache;
    {
        MutexLock lock(cache.mutex);
        for (const auto& [settings, table] : cache.tables)
            if (settings == s) return table;
    }
    std::shared_ptr<const OpaqueTable> table = opaqueTable(s);
    MutexLock lock(cache.mutex);
    if (cache.tables.size() == TableCache::kKept) cache.tables.erase(cache.tables.begin());
    cache.tables.emplace_back(s, table);
    return table;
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

// The bands' writer for the settings, with their table.
BandWriter sharpenWriter(double amount, double kneeLowLevels, double kneeHighLevels) {
    const SharpenSettings settings{float(amount), float(kneeLowLevels / 255),
                                   float(std::clamp(kneeHighLevels - kneeLowLevels, 0.0, 255.0) / 255)};
    std::shared_ptr<const OpaqueTable> table = tableFor(settings);
    return
        [settings, table](const BandSlice& slice, std::uint8_t* rows) { sharpenRows(slice, settings, *table, rows); };
}

}  // namespace

Task<QImage> basicSharpen(QImage image, const FilterRunContext& context, double amount, double kneeLowLevels,
                          double kneeHighLevels) {
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = sharpenWriter(amount, kneeLowLevels, kneeHighLevels);
    co_return co_await runPixelateBands(std::move(image), binomialBlurHalo(1), context, std::move(writer));
}

}  // namespace vd
