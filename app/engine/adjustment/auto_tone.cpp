/*
 * Weighs three channel histograms by alpha, picks a low and a high level per channel or from their
 * sum, and folds the stretch between them and an optional gain into three lookup tables. A second
 * pass over the pixels reads each colour through its table. Both passes work on straight levels,
 * so they must un-premultiply in the same way. The worker entry runs the same synchronous
 * computation on the pool.
 */
#include "engine/adjustment/auto_tone.h"

#include "framework/async/worker_pool.h"
#include "layers/smart_object/smart_filter_entry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace vd {
namespace {

using Histogram = std::array<std::uint64_t, 256>;

// In the order of AutoToneMode: tone, contrast, color.
constexpr std::array<AutoToneModeInfo, 3> kModes{{
    {"Auto Tone", true, false},
    {"Auto Contrast", false, false},
    {"Auto Color", true, true},
}};

// Alpha must not be 0, as it divides. Adding half of alpha rounds to nearest: channel 64 at alpha
// 128 gives (16320 + 64) / 128 = 128. The cap keeps a channel larger than its alpha inside the 256
// table entries.
int straightLevel(int channel, int alpha) {
    if (alpha == 255) return channel;
    return std::min(255, (channel * 255 + alpha / 2) / alpha);
}

struct Stretch {
    int low = 0;
    int high = 255;
    double at(int level) const {
        // Crossed or equal ends leave the level as it is and avoid a division by zero. Otherwise,
        // with low 20 and high 220, level 70 becomes 50 * 255 / 200 = 63.75.
        if (high <= low) return level;
        return std::clamp(double(level - low) * 255.0 / double(high - low), 0.0, 255.0);
    }
};

std::uint64_t roundedShare(std::uint64_t weight, double fraction) {
    return static_cast<std::uint64_t>(std::llround(double(weight) * fraction));
}

// Means are taken after the stretch, and weight must not be 0. Means of 100, 120 and 140 average
// 120 and give gains of 1.2, 1 and about 0.86; the clamp limits how far a strongly tinted picture
// is pulled towards grey.
std::array<double, 3> balanceGains(const std::array<Histogram, 3>& histograms, const std::array<Stretch, 3>& stretch,
                                   std::uint64_t weight) {
    std::array<double, 3> means{};
    for (int k = 0; k < 3; ++k) {
        double sum = 0;
        for (int v = 0; v < 256; ++v) sum += stretch[k].at(v) * double(histograms[k][v]);
        means[k] = sum / double(weight);
    }
    const double average = (means[0] + means[1] + means[2]) / 3;
    std::array<double, 3> gains{1, 1, 1};
    for (int k = 0; k < 3; ++k)
        if (means[k] > 1e-6) gains[k] = std::clamp(average / means[k], 0.7, 1.4);
    return gains;
}

}  // namespace

// The mode's value indexes the table directly, so it must be 0, 1 or 2.
const AutoToneModeInfo& autoToneModeInfo(AutoToneMode mode) {
    return kModes[static_cast<int>(mode)];
}


// Reads 256 entries. The comparison is strict: with 5 counts at level 10, 100 at level 50 and a
// threshold of 5, low is 50. If no sum exceeds the threshold, the ends stay 0 and 255.
std::pair<int, int> histogramTails(const std::uint64_t* histogram, std::uint64_t threshold) {
    int low = 0, high = 255;
    std::uint64_t sum = 0;
    for (int v = 0; v < 256; ++v)
        if ((sum += histogram[v]) > threshold) {
            low = v;
            break;
        }
    sum = 0;
    for (int v = 255; v >= 0; --v)
        if ((sum += histogram[v]) > threshold) {
            high = v;
            break;
        }
    return {low, high};
}

QByteArray computeAutoToneRgba(const AutoToneRequest& request) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(request.rgba.constData());
    const std::int64_t pixels =
        std::min<std::int64_t>(std::int64_t(request.width) * request.height, request.rgba.size() / 4);
    std::array<Histogram, 3> histograms{};
    std::uint64_t weight = 0;
    for (std::int64_t i = 0; i < pixels; ++i) {
        const int alpha = in[4 * i + 3];
        // A transparent pixel has no straight colour, and straightLevel would divide by zero.
        if (alpha == 0) continue;
        for (int k = 0; k < 3; ++k) histograms[k][straightLevel(in[4 * i + k], alpha)] += std::uint64_t(alpha);
        weight += std::uint64_t(alpha);
    }
    // With nothing visible there is nothing to measure; this also keeps the later division by
    // weight valid.
    if (weight == 0) return request.rgba;
    std::array<Stretch, 3> stretch{};
    if (request.perChannel) {
        const std::uint64_t threshold = roundedShare(weight, request.clipFraction);
        for (int k = 0; k < 3; ++k)
            std::tie(stretch[k].low, stretch[k].high) = histogramTails(histograms[k].data(), threshold);
    } else {
        Histogram sum{};
        for (int v = 0; v < 256; ++v) sum[v] = histograms[0][v] + histograms[1][v] + histograms[2][v];
        // The summed histogram holds three counts per unit of weight, hence the share of 3 *
        // weight. One stretch for all channels keeps neutral greys neutral.
        const auto [low, high] = histogramTails(sum.data(), roundedShare(3 * weight, request.clipFraction));
        for (Stretch& s : stretch) s = {low, high};
    }
    const std::array<double, 3> gains =
        request.balanceColor ? balanceGains(histograms, stretch, weight) : std::array<double, 3>{1, 1, 1};
    std::array<std::array<std::uint8_t, 256>, 3> tables{};
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v)
            tables[k][v] = static_cast<std::uint8_t>(std::lround(std::clamp(stretch[k].at(v) * gains[k], 0.0, 255.0)));
    // Bytes beyond the counted pixels stay zero.
    QByteArray out(request.rgba.size(), '\0');
    auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::int64_t i = 0; i < pixels; ++i) {
        const int alpha = in[4 * i + 3];
        dst[4 * i + 3] = static_cast<std::uint8_t>(alpha);
        if (alpha == 0) continue;
        for (int k = 0; k < 3; ++k) {
            const int t = tables[k][straightLevel(in[4 * i + k], alpha)];
            // Premultiplies again with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            dst[4 * i + k] = static_cast<std::uint8_t>(alpha == 255 ? t : (t * alpha + 127) / 255);
        }
    }
    return out;
}

Task<QByteArray> autoToneOnWorker(AutoToneRequest request) {
    // Taken out before the capture below, so the job carries settings while the pixels travel as
    // its argument.
    QByteArray bytes = std::move(request.rgba);
    request.rgba.clear();
    auto job = [request](QByteArray input) {
        AutoToneRequest copy = request;
        copy.rgba = std::move(input);
        return computeAutoToneRgba(copy);
    };
    co_return co_await WorkerPool::shared().run(std::move(job), std::move(bytes));
}

}  // namespace vd
