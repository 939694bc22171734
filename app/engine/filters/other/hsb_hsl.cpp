#include "engine/filters/other/hsb_hsl.h"

#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/simd.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/engine/straight_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vd {

namespace {

double hueOf(double r, double g, double b, double max, double delta) {
    if (delta == 0) return 0;
    double h;
    if (max == r) {
        h = (g - b) / delta;
        if (h < 0) h += 6;
    } else if (max == g) {
        h = (b - r) / delta + 2;
    } else {
        h = (r - g) / delta + 4;
    }
    return h / 6;
}

std::array<double, 3> fromHue(double hue, double chroma, double m) {
    if (hue >= 1) hue = 0;
    const double h6 = hue * 6;
    const double x = chroma * (1 - std::abs(std::fmod(h6, 2.0) - 1));
    std::array<double, 3> rgb;
    if (h6 < 1)
        rgb = {chroma, x, 0};
    else if (h6 < 2)
        rgb = {x, chroma, 0};
    else if (h6 < 3)
        rgb = {0, chroma, x};
    else if (h6 < 4)
        rgb = {0, x, chroma};
    else if (h6 < 5)
        rgb = {x, 0, chroma};
    else
        rgb = {chroma, 0, x};
    for (double& v : rgb) v += m;
    return rgb;
}

std::array<double, 3> readAs(HsbHslMode mode, double x, double y, double z) {
    switch (mode) {
        case HsbHslMode::hsb: return fromHue(x, y * z, z - y * z);
        case HsbHslMode::hsl: {
            const double chroma = (1 - std::abs(2 * z - 1)) * y;
            return fromHue(x, chroma, z - chroma / 2);
        }
        default: return {x, y, z};
    }
}

std::array<double, 3> writeAs(HsbHslMode mode, const std::array<double, 3>& rgb) {
    switch (mode) {
        case HsbHslMode::hsb: return rgbToHsb(rgb[0], rgb[1], rgb[2]);
        case HsbHslMode::hsl: return rgbToHsl(rgb[0], rgb[1], rgb[2]);
        default: return rgb;
    }
}

std::uint8_t unitToByte(double v) {
    const double scaled = v * 255;
    if (scaled <= 0) return 0;
    if (scaled >= 255) return 255;
    return std::uint8_t(scaled + 0.5);  // positive here: halves round up, as lround would
}

// One pixel through the exact double maths: the reference every faster path agrees with.
void convertPixel(const std::uint8_t* in, std::uint8_t* to, HsbHslMode input, HsbHslMode output) {
    const std::uint8_t a = in[3];
    if (a == 0) {
        std::memset(to, 0, 4);
        return;
    }
    const auto rgb =
        readAs(input, toStraight(in[0], a) / 255.0, toStraight(in[1], a) / 255.0, toStraight(in[2], a) / 255.0);
    const auto written = writeAs(output, rgb);
    for (int c = 0; c < 3; ++c) to[c] = toPremultiplied(unitToByte(written[c]), a);
    to[3] = a;
}

// The saturation byte of every (brightest, darkest) pair of straight channels, as the double
// maths rounds it: 64 KiB made once, where per pixel a division and its halfway cases would be.
const std::array<std::uint8_t, 256 * 256>& saturationBytes() {
    static const auto table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        for (int max = 0; max < 256; ++max)
            for (int min = 0; min <= max; ++min)
                t[max * 256 + min] = unitToByte(rgbToHsb(max / 255.0, min / 255.0, min / 255.0)[1]);
        return t;
    }();
    return table;
}

using kernels::Float32x8;
using kernels::Int32x8;
using kernels::Uint32x8;

// floor(num / den) for 0 <= num < 2^17 and 1 <= den < 2^10: exact in float, since a quotient
// that is not whole lies at least 1/den away from the next whole number.
VD_INLINE void divide(const Int32x8& num, const Int32x8& den, Int32x8& quotient) {
    quotient = __builtin_convertvector(
        __builtin_convertvector(num, Float32x8) / __builtin_convertvector(den, Float32x8), Int32x8);
}

// The hue byte the double maths gives a hue of whole sixths (1, 3 or 5): where one channel
// pair is equal, the hue's quotient is exactly plus or minus one.
std::uint8_t wholeSixthHue(int sixths) {
    return unitToByte(double(sixths) / 6);
}

// Whether any lane of a mask is set.
VD_INLINE bool anyLane(const Int32x8& mask) {
    std::uint64_t words[4];
    std::memcpy(words, &mask, sizeof words);
    return (words[0] | words[1] | words[2] | words[3]) != 0;
}

// Whether all eight pixels at p are opaque.
VD_INLINE bool allOpaque(const std::uint8_t* p) {
    std::uint64_t words[4];
    std::memcpy(words, p, sizeof words);
    constexpr std::uint64_t kAlphas = 0xFF000000FF000000u;
    return (words[0] & words[1] & words[2] & words[3] & kAlphas) == kAlphas;
}

// RGB to HSB of count premultiplied pixels, eight at a time in integer lanes. Saturations come
// from a table of the double maths' answers; every hue byte is the exactly rounded quotient
// except where the exact hue lies halfway between two bytes, which the double maths rounds by its
// own rounding noise: hues of whole sixths take its answer from three values, the rare other
// halfway hues go through it.
VD_INLINE void rgbToHsbRowBody(const std::uint8_t* in, std::uint8_t* to, qsizetype count) {
    const std::uint8_t* saturation = saturationBytes().data();
    const int sixth1 = wholeSixthHue(1), sixth3 = wholeSixthHue(3), sixth5 = wholeSixthHue(5);
    qsizetype i = 0;
    for (; i + 8 <= count; i += 8) {
        Uint32x8 p;
        std::memcpy(&p, in + 4 * i, sizeof p);
        const Int32x8 a = Int32x8(p >> 24);
        Int32x8 r = Int32x8(p & 0xFF), g = Int32x8((p >> 8) & 0xFF), b = Int32x8((p >> 16) & 0xFF);
        const bool opaque = allOpaque(in + 4 * i);
        if (!opaque) {
            // toStraight: (c 255 + a / 2) / a, at most 255; a transparent pixel comes out 0 below.
            const Int32x8 divisor = a > 0 ? a : 1, half = a >> 1;
            divide(r * 255 + half, divisor, r);
            divide(g * 255 + half, divisor, g);
            divide(b * 255 + half, divisor, b);
            r = r < 255 ? r : 255;
            g = g < 255 ? g : 255;
            b = b < 255 ? b : 255;
        }
        const Int32x8 max = r > g ? (r > b ? r : b) : (g > b ? g : b);
        const Int32x8 min = r < g ? (r < b ? r : b) : (g < b ? g : b);
        const Int32x8 delta = max - min;
        // hue = (sector + n / delta) / 6, rounded: floor((85 (sector delta + n) + delta) / 2 delta).
        const Int32x8 redN = g - b;
        const Int32x8 n = max == r ? redN : max == g ? b - r : r - g;
        const Int32x8 sector = max == r ? (redN < 0 ? 6 : 0) : max == g ? 2 : 4;
        const Int32x8 hueNum = delta > 0 ? 85 * (sector * delta + n) + delta : 0;
        const Int32x8 hueDen = delta > 0 ? 2 * delta : 1;
        const Int32x8 sixths = sector + (n > 0 ? 1 : -1);
        const Int32x8 whole = (delta > 0) & ((n == delta) | (n == -delta));
        Int32x8 quotientHue;
        divide(hueNum, hueDen, quotientHue);
        const Int32x8 hueHalfway = (delta > 0) & ~whole & (quotientHue * hueDen == hueNum);
        // Saturation from the table: its halfway cases are too common (any delta of max / 2) for
        // a quotient with a way out.
        const Int32x8 pair = max * 256 + min;
        Int32x8 s = {saturation[pair[0]], saturation[pair[1]], saturation[pair[2]], saturation[pair[3]],
                     saturation[pair[4]], saturation[pair[5]], saturation[pair[6]], saturation[pair[7]]};
        Int32x8 h = whole ? (sixths == 1 ? sixth1 : sixths == 3 ? sixth3 : sixth5) : quotientHue, v = max;
        if (!opaque) {
            // toPremultiplied: (a v + 127) / 255.
            const Int32x8 by255 = Int32x8{} + 255;
            divide(a * h + 127, by255, h);
            divide(a * s + 127, by255, s);
            divide(a * v + 127, by255, v);
        }
        const Uint32x8 out = Uint32x8(h) | (Uint32x8(s) << 8) | (Uint32x8(v) << 16) | (Uint32x8(a) << 24);
        std::memcpy(to + 4 * i, &out, sizeof out);
        if (!anyLane(hueHalfway)) continue;
        for (int l = 0; l < 8; ++l) {
            std::uint8_t* pixel = to + 4 * (i + l);
            if (hueHalfway[l]) {
                const double red = r[l] / 255.0, green = g[l] / 255.0, blue = b[l] / 255.0;
                const double high = max[l] / 255.0, low = min[l] / 255.0;
                pixel[0] = toPremultiplied(unitToByte(hueOf(red, green, blue, high, high - low)), std::uint32_t(a[l]));
            }
        }
    }
    for (; i < count; ++i) convertPixel(in + 4 * i, to + 4 * i, HsbHslMode::rgb, HsbHslMode::hsb);
}

void rgbToHsbRowPortable(const std::uint8_t* in, std::uint8_t* to, qsizetype count) {
    rgbToHsbRowBody(in, to, count);
}

#if VD_HAVE_AVX2_PATH
VD_AVX2 void rgbToHsbRowAvx2(const std::uint8_t* in, std::uint8_t* to, qsizetype count) {
    rgbToHsbRowBody(in, to, count);
}
#endif

void rgbToHsbRow(const std::uint8_t* in, std::uint8_t* to, qsizetype count) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return rgbToHsbRowAvx2(in, to, count);
#endif
    rgbToHsbRowPortable(in, to, count);
}

}  // namespace

std::array<double, 3> rgbToHsb(double r, double g, double b) {
    const double max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
    return {hueOf(r, g, b, max, delta), max == 0 ? 0 : delta / max, max};
}

std::array<double, 3> rgbToHsl(double r, double g, double b) {
    const double max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
    const double lightness = (max + min) / 2;
    const double saturation = delta == 0 ? 0 : std::min(1.0, delta / (1 - std::abs(2 * lightness - 1)));
    return {hueOf(r, g, b, max, delta), saturation, lightness};
}

void hsbHslBand(const BandSlice& slice, std::uint8_t* into, HsbHslMode input, HsbHslMode output) {
    const qsizetype first = slice.rowStart(slice.start) * 4;
    const qsizetype size = qsizetype(slice.end - slice.start) * slice.width * 4;
    const auto* in = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData()) + first;
    if (input == output) {
        std::memcpy(into, in, size);
        return;
    }
    if (input == HsbHslMode::rgb && output == HsbHslMode::hsb) return rgbToHsbRow(in, into, size / 4);
    for (qsizetype i = 0; i < size; i += 4) convertPixel(in + i, into + i, input, output);
}

Task<QImage> hsbHsl(QImage image, HsbHslMode input, HsbHslMode output, const FilterRunContext& context) {
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [input, output](const BandSlice& slice, std::uint8_t* into) {
        hsbHslBand(slice, into, input, output);
    };
    co_return co_await runPixelateBands(std::move(image), 0, context, std::move(writer));
}

}  // namespace vd
