#include "engine/filters/sharpen/basic_sharpen.h"

#include "engine/filters/blur/binomial_blur.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "framework/canvas/kernels/pixel_math.h"
#include "framework/canvas/programs/program_math.h"
#include "framework/canvas/programs/unsharp_mask_program.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

void sharpenRows(const BandSlice& slice, const SharpenSettings& s, const OpaqueTable& table, std::uint8_t* rows) {
    const qsizetype rowBytes = qsizetype(slice.width) * 4;
    // Kept from band to band: a band's own buffer would be fresh pages, cleared on first touch.
    thread_local std::vector<std::uint8_t> blurredRows;
    const std::size_t bytes = std::size_t(slice.end - slice.start) * std::size_t(rowBytes);
    if (blurredRows.size() < bytes) blurredRows.resize(bytes);
    const std::vector<std::uint8_t>& blurred = blurredRows;
    binomialBlurRows(slice, 1, blurredRows.data());
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    const std::uint8_t* lookup = table.data();
    for (int y = slice.start; y < slice.end; ++y) {
        const std::uint8_t* in = pixels + slice.rowStart(y) * 4;
        const std::uint8_t* blur = blurred.data() + qsizetype(y - slice.start) * rowBytes;
        std::uint8_t* out = rows + qsizetype(y - slice.start) * rowBytes;
        for (qsizetype i = 0; i < rowBytes; i += 4) {
            if (in[i + 3] == 255 && blur[i + 3] == 255) {
                for (int c = 0; c < 3; ++c) out[i + c] = lookup[in[i + c] * 256 + blur[i + c]];
                out[i + 3] = 255;
            } else {
                sharpenPixel(in + i, blur + i, s, out + i);
            }
        }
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
