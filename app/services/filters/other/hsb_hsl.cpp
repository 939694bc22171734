#include "services/filters/other/hsb_hsl.h"

#include "services/filters/engine/run_in_bands.h"
#include "services/filters/engine/straight_color.h"

#include <algorithm>
#include <cmath>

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

QByteArray hsbHslBand(const BandSlice& slice, HsbHslMode input, HsbHslMode output) {
    const qsizetype first = slice.rowStart(slice.start) * 4;
    const qsizetype size = qsizetype(slice.end - slice.start) * slice.width * 4;
    if (input == output) return slice.bytes.mid(first, size);
    QByteArray out(size, '\0');
    const auto* in = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData()) + first;
    auto* to = reinterpret_cast<std::uint8_t*>(out.data());
    for (qsizetype i = 0; i < size; i += 4) {
        const std::uint8_t a = in[i + 3];
        if (a == 0) continue;
        const auto rgb = readAs(input, toStraight(in[i], a) / 255.0, toStraight(in[i + 1], a) / 255.0,
                                toStraight(in[i + 2], a) / 255.0);
        const auto written = writeAs(output, rgb);
        for (int c = 0; c < 3; ++c) to[i + c] = toPremultiplied(unitToByte(written[c]), a);
        to[i + 3] = a;
    }
    return out;
}

Task<QImage> hsbHsl(QImage image, HsbHslMode input, HsbHslMode output, const FilterRunContext& context) {
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandKernel kernel = [input, output](const BandSlice& slice) { return hsbHslBand(slice, input, output); };
    co_return co_await runPixelateBands(std::move(image), 0, context, std::move(kernel));
}

}  // namespace vd
