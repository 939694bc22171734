/*
 * Turns each colour channel fully on or off by comparing it with a pseudo-random threshold made
 * from the pixel's position and the seed. setupOf derives the hash keys and the pattern size once,
 * and mezzotintBand then asks threshold for one hash a pixel and cuts three thresholds from it.
 * Nothing depends on neighbouring pixels or on where a band starts, so no halo is needed and bands
 * join without a seam.
 */
#include "engine/filters/pixelate/mezzotint.h"

#include "engine/filters/engine/lowbias32.h"
#include "engine/filters/pixelate/cell_tables.h"
#include "engine/filters/stylize/stylize_common.h"

namespace vd {

namespace {

// Rounds down for negative a as well, for positive b. Plain division would send -3 to 3 all to
// cell 0 when b is 4, making that cell nearly twice as wide; here -1 and -4 give -1 and -5 gives
// -2.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t positiveMod(std::uint32_t a, std::int64_t b) { return std::int64_t(a % std::uint32_t(b)); }

// The result is at least 1, also for a NaN, so it can be used as a divisor; the upper cap keeps it
// within the 32 bits positiveMod uses.
std::int64_t sizeOf(double n, double scale) {
    const double v = std::round(n * scale);
    return v >= 1 ? std::int64_t(std::min(v, 1e9)) : 1;
}

struct Mezzotint {
    MezzotintType type;
    double originX, originY;
    std::int64_t dot = 1, segment = 1;
    std::uint32_t hA, hC, hD, s0, s1, s3;

    // The order of the MezzotintType enumerators picks the pattern: dots hash a square block,
    // lines a stretch of one row, and the remaining types a stretch of a diagonal.
    std::uint32_t threshold(std::int64_t rx, std::int64_t ry) const {
        const int t = int(type);
        if (t <= int(MezzotintType::coarseDots)) return hashWith(hashWith(hA, floorDiv(ry, dot)), floorDiv(rx, dot));
        if (t <= int(MezzotintType::longLines)) {
            // Each row gets its own phase, so the ends of the segments do not line up from row to
            // row.
            const std::int64_t phase = positiveMod(hashWith(s0, ry), segment);
            return hashWith(hashWith(hA, ry), floorDiv(rx + phase, segment));
        }
        const std::int64_t d1 = rx + ry;
        const std::uint32_t j = hashWith(hashWith(hA, d1), floorDiv(rx + positiveMod(hashWith(s1, d1), segment), segment));
        // Bit 30 lies just above the 30 bits that carry the three thresholds, so choosing between
        // the two diagonal directions does not skew them.
        if (j & (1u << 30)) return j;
        const std::int64_t d2 = rx - ry;
        return hashWith(hashWith(hC, d2), floorDiv(rx + positiveMod(hashWith(s3, d2), segment), segment));
    }
};

Mezzotint setupOf(std::int64_t seed, MezzotintType type, double originX, double originY, double scale) {
    static constexpr double kDots[] = {1, 2, 3, 4};
    static constexpr double kSegments[] = {6, 16, 40, 4, 8, 16};
    Mezzotint m{type, originX, originY};
    const int t = int(type);
    if (t <= 3) m.dot = sizeOf(kDots[t], scale);
    else m.segment = sizeOf(kSegments[t - 4], scale);
    const auto s = std::uint32_t(seed);
    const std::uint32_t hB = lowbias32(s ^ 0x1B873593u);
    m.hA = lowbias32(s);
    m.hC = lowbias32(s ^ 0x68E31DA4u);
    m.hD = lowbias32(s ^ 0x27D4EB2Fu);
    m.s0 = lowbias32(hB);
    m.s1 = hashWith(hB, 1);
    m.s3 = hashWith(hB, 3);
    return m;
}

QByteArray mezzotintBand(const BandSlice& slice, const Mezzotint& m) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    const bool grainy = m.type == MezzotintType::grainyDots;
    for (int y = slice.start; y < slice.end; ++y) {
        const auto ry = std::int64_t(std::floor(y + 0.5 - m.originY));
        for (int x = 0; x < slice.width; ++x) {
            const std::uint8_t* p = pixelAt(slice.bytes, slice, x, y);
            std::uint8_t* o = outputAt(out, slice, x, y);
            const std::uint32_t a = p[3];
            o[3] = std::uint8_t(a);
            if (a == 0) continue;
            const auto rx = std::int64_t(std::floor(x + 0.5 - m.originX));
            const std::uint32_t j = m.threshold(rx, ry);
            const std::uint32_t g = grainy ? hashWith(hashWith(m.hD, ry), rx) : 0;
            for (int c = 0; c < 3; ++c) {
                std::uint32_t t = (j >> (10 * c)) & 1023u;
                // Averaging with a second hash for each pixel breaks up the even blocks and draws
                // the thresholds towards the middle of the range.
                if (grainy) t = (t + ((g >> (10 * c)) & 1023u)) >> 1;
                // Compares p / a with t / 1024 without dividing. With a = 255, a channel of 128 is
                // lit for thresholds up to 514; a channel equal to alpha is lit at every threshold
                // and a zero one at none. Lit means alpha, the highest premultiplied value.
                o[c] = std::uint32_t(p[c]) * 1024 > a * t ? std::uint8_t(a) : 0;
            }
        }
    }
    return out;
}

}  // namespace

BandFilter mezzotintBands(std::int64_t seed, MezzotintType type, double originX, double originY, double scale) {
    const Mezzotint m = setupOf(seed, type, originX, originY, scale);
    return {0, [m](const BandSlice& slice) { return mezzotintBand(slice, m); }};
}

Task<QImage> mezzotint(QImage image, const FilterRunContext& context, std::int64_t seed, MezzotintType type,
                       double originX, double originY, double scale) {
    return runBandFilter(std::move(image), context, mezzotintBands(seed, type, originX, originY, scale));
}

}  // namespace vd
