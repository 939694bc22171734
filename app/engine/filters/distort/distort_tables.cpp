/*
 * Computes pixel displacements for rows and columns, from a curve, a mix of random waves or a
 * plain sine, and packs them into RGBA bytes for a texture. The builders sample at pixel centres
 * and return floats; encodeOffsetTable then lays the rows first and the columns after them,
 * turning each float into a 24-bit code with offsetCode. storedOffset encodes and decodes one
 * value the same way, which gives the rounded offset that the texture carries.
 */
#include "engine/filters/distort/distort_tables.h"

#include "engine/filters/model/filter_value.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

namespace {

constexpr int kTableRowTexels = 8192;
constexpr double kTwoOverPi = 0.6366197723675814;

double shaped(double w, WaveShape shape) {
    switch (shape) {
        case WaveShape::triangle:
            // The arcsine turns the sine into straight ramps within half a pi of zero, and 2 / pi
            // scales them to -1 .. 1: w = 0.5 gives 1/3.
            return std::asin(w) * kTwoOverPi;
        case WaveShape::square:
            return w > 0 ? 1 : (w < 0 ? -1 : 0);
        case WaveShape::sine:
            break;
    }
    return w;
}

std::vector<float> waveAxis(int generators, int length, WavePrng& prng, WaveShape shape, double amplitudeMax,
                            double amplitudeMin, double scale, double wavelengthMax, double wavelengthMin) {
    // At least one generator: none would divide by zero.
    const int count = std::max(1, generators);
    std::vector<double> wavelength(count), amplitude(count), phase(count);
    for (int g = 0; g < count; ++g) {
        // The order of the draws, wavelength, amplitude, then phase for each generator, is part of
        // what a seed means: changing it changes the result for the same seed. The floor of 0.001
        // keeps the division in the sine's argument away from zero.
        wavelength[g] = std::max(prng.next() * (wavelengthMax - wavelengthMin) + wavelengthMin, 0.001);
        amplitude[g] = prng.next() * (amplitudeMax - amplitudeMin) + amplitudeMin;
        phase[g] = prng.next() * 2 * std::numbers::pi;
    }
    std::vector<float> values(std::max(0, length));
    for (int i = 0; i < length; ++i) {
        double sum = 0;
        for (int g = 0; g < count; ++g)
            sum += amplitude[g] * shaped(std::sin((i + 0.5) * 2 * std::numbers::pi / wavelength[g] + phase[g]), shape);
        // Dividing by count averages the generators, so adding more does not raise the possible
        // peak.
        values[i] = float(scale / count * sum);
    }
    return values;
}

std::vector<float> rippleAxis(int length, double amplitude, double wavelength) {
    std::vector<float> values(std::max(0, length));
    for (int i = 0; i < length; ++i) values[i] = float(std::sin((i + 0.5) * 2 * std::numbers::pi / wavelength) * amplitude);
    return values;
}

}  // namespace

double WavePrng::next() {
    _state += 0x6D2B79F5u;
    std::uint32_t t = _state;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return double(t ^ (t >> 14)) / 4294967296.0;
}

std::uint32_t offsetCode(double v) {
    // A non-finite offset takes the code of zero. The clamp must precede the cast, since
    // converting an out-of-range double to an unsigned integer is undefined. An offset of 1.5
    // gives 384 + 0x800000 = 0x800180.
    const double scaled = std::isfinite(v) ? std::round(v * 256) + 0x800000 : 0x800000;
    return std::uint32_t(std::clamp(scaled, 0.0, double(0xFFFFFF)));
}

float storedOffset(double offset) { return float(int(offsetCode(offset)) - 0x800000) / 256.0f; }

QByteArray encodeOffsetTable(const std::vector<float>& rowOffsets, const std::vector<float>& columnOffsets,
                             int* width, int* height) {
    const std::size_t n = rowOffsets.size() + columnOffsets.size();
    const int w = n == 0 ? 1 : int(std::min<std::size_t>(n, kTableRowTexels));
    // Rounds up to whole texture rows: 10000 offsets need 8192 x 2 texels, and the 6384 left over
    // are filled with the code of offset zero.
    const int h = n == 0 ? 1 : int((n + w - 1) / w);
    QByteArray bytes(qsizetype(w) * h * 4, 0);
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < qsizetype(w) * h; ++i) {
        const std::size_t index = std::size_t(i);
        const double v = index < rowOffsets.size()                          ? rowOffsets[index]
                         : index < n ? columnOffsets[index - rowOffsets.size()]
                                     : 0.0;
        const std::uint32_t u = offsetCode(v);
        p[4 * i] = (u >> 16) & 0xFF;
        p[4 * i + 1] = (u >> 8) & 0xFF;
        p[4 * i + 2] = u & 0xFF;
        // Full alpha lets the three code bytes take any value in the premultiplied format
        // buildOffsetTable uses, where a colour may not exceed its alpha.
        p[4 * i + 3] = 255;
    }
    if (width) *width = w;
    if (height) *height = h;
    return bytes;
}

QImage buildOffsetTable(const std::vector<float>& rowOffsets, const std::vector<float>& columnOffsets) {
    int width = 0, height = 0;
    const QByteArray bytes = encodeOffsetTable(rowOffsets, columnOffsets, &width, &height);
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) std::copy_n(bytes.constData() + qsizetype(y) * width * 4, width * 4, image.scanLine(y));
    return image;
}

double shearOffsetAt(const std::vector<CurvePoint>& points, double x) {
    const int n = int(points.size());
    if (n == 0) return 0;
    if (n == 1 || x <= points.front().y) return points.front().offset;
    if (x >= points.back().y) return points.back().offset;
    // The search relies on points in ascending y. It stops at n - 2 at the latest, so that i + 1
    // is still a point.
    int i = 0;
    while (i < n - 2 && x > points[i + 1].y) ++i;
    const double h = points[i + 1].y - points[i].y;
    if (!(h > 0)) return points[i].offset;
    // The slope between a point's two neighbours, one-sided at the ends, where the indices clamp.
    // For (y, offset) points (0, 0), (0.5, 10), (1, 0) the first two slopes are 20 and 0, so x =
    // 0.25 gives 1.25 + 5 = 6.25.
    const auto tangent = [&](int k) {
        const int after = std::min(k + 1, n - 1), before = std::max(k - 1, 0);
        const double dt = points[after].y - points[before].y;
        return dt > 0 ? (points[after].offset - points[before].offset) / dt : 0.0;
    };
    const double s = (x - points[i].y) / h, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * points[i].offset + (s3 - 2 * s2 + s) * h * tangent(i) +
           (-2 * s3 + 3 * s2) * points[i + 1].offset + (s3 - s2) * h * tangent(i + 1);
}

std::vector<float> buildShearTable(double width, const std::vector<CurvePoint>& points, int rows) {
    std::vector<float> offsets(std::max(0, rows));
    for (int i = 0; i < rows; ++i) offsets[i] = float(-shearOffsetAt(points, (i + 0.5) / rows) * width);
    return offsets;
}

OffsetTables buildWaveTable(int columns, int generators, int rows, std::uint32_t seed, WaveShape shape,
                            double amplitudeMax, double amplitudeMin, double scaleH, double scaleV,
                            double wavelengthMax, double wavelengthMin) {
    // One generator serves both axes, rows first. An axis takes three draws per wave generator
    // whatever its length, so a different row count leaves the column waves unchanged.
    WavePrng prng(seed);
    std::vector<float> rowOffsets =
        waveAxis(generators, rows, prng, shape, amplitudeMax, amplitudeMin, scaleH, wavelengthMax, wavelengthMin);
    std::vector<float> columnOffsets =
        waveAxis(generators, columns, prng, shape, amplitudeMax, amplitudeMin, scaleV, wavelengthMax, wavelengthMin);
    return {std::move(rowOffsets), std::move(columnOffsets)};
}

OffsetTables buildRippleTable(int columns, int rows, double amplitude, double wavelength) {
    const double length = std::max(wavelength, 0.001);
    return {rippleAxis(rows, amplitude, length), rippleAxis(columns, amplitude, length)};
}

}  // namespace vd
