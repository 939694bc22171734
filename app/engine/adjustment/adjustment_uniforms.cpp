#include "engine/adjustment/adjustment_uniforms.h"

#include "layers/adjustments/image_adjustments.h"
#include "engine/adjustment/color_matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr double kActive = 1e-6;

float channel(std::uint32_t argb, int shift) {
    return float(((argb >> shift) & 0xFFu) / 255.0);
}

void putColor(float* out, std::uint32_t argb) {
    out[0] = channel(argb, 16);
    out[1] = channel(argb, 8);
    out[2] = channel(argb, 0);
}

template <std::size_t N>
void put(std::vector<float>& values, int at, const std::array<float, N>& block) {
    std::copy(block.begin(), block.end(), values.begin() + at);
}

float clamped(double value, double low, double high) {
    return float(std::clamp(value, low, high));
}

// Halves away from zero, as the slot contract says.
float roundedSamples(double samples) {
    return float(std::round(std::clamp(samples, 3.0, 24.0)));
}

void putMixers(std::vector<float>& values, const ImageAdjustments& a) {
    std::optional<std::array<double, 9>> mixer;
    if (a.channelMixer && !a.channelMixer->isIdentity()) mixer = a.channelMixer->m;
    std::optional<std::array<double, 9>> calibration;
    if (a.calibration) calibration = calibrationMatrix(*a.calibration);
    const std::optional<std::array<double, 9>> product = multiply3x3(mixer, calibration);
    const std::array<double, 9> shown = product.value_or(std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1});
    for (int i = 0; i < 9; ++i) values[adjust_slot::mixer + i] = float(shown[i]);
    values[adjust_slot::mixerActive] = product ? 1 : 0;
}

void putSplitTone(std::vector<float>& values, const ImageAdjustments& a) {
    const bool active = a.splitTone && a.splitTone->strength > kActive;
    if (active) {
        put(values, adjust_slot::splitTone, splitToneUniforms(*a.splitTone));
        put(values, adjust_slot::splitToneExtra, splitToneExtraUniforms(*a.splitTone));
    } else {
        std::fill_n(values.begin() + adjust_slot::splitTone, 9, 0.5f);
        values[adjust_slot::splitToneExtra + 7] = 0.5f;
    }
    values[adjust_slot::splitToneActive] = active ? 1 : 0;
}

void putGradientMap(std::vector<float>& values, const ImageAdjustments& a) {
    if (!a.gradientMap || a.gradientMap->isIdentity()) return;
    put(values, adjust_slot::gradientMap, gradientMapUniforms(*a.gradientMap));
    values[adjust_slot::gradientCount] = float(a.gradientMap->count());
    values[adjust_slot::gradientAmount] = clamped(a.gradientMap->amount, 0, 1);
}

void putBlocks(std::vector<float>& values, const ImageAdjustments& a) {
    if (a.hsl && !a.hsl->isIdentity()) {
        put(values, adjust_slot::hsl, colorMixerUniforms(*a.hsl));
        values[adjust_slot::hslActive] = 1;
    }
    putMixers(values, a);
    putSplitTone(values, a);
    putGradientMap(values, a);
    if (a.colorOverlay && a.colorOverlay->opacity > kActive)
        put(values, adjust_slot::overlay, colorOverlayUniforms(*a.colorOverlay));
    if (a.blackWhite && a.blackWhite->amount > kActive)
        put(values, adjust_slot::blackWhite, blackWhiteUniforms(*a.blackWhite));
    if (a.selectiveColor && !a.selectiveColor->isIdentity()) {
        put(values, adjust_slot::selective, selectiveColorUniforms(*a.selectiveColor));
        values[adjust_slot::selectiveActive] = 1;
    }
}

void putEffects(std::vector<float>& values, const ImageAdjustments& a) {
    constexpr double kRadians = std::numbers::pi / 180;
    values[adjust_slot::caAngle] = float(a.caAngle * kRadians);
    values[adjust_slot::caRadial] = clamped(a.caRadialIntensity, 0, 1);
    values[adjust_slot::caSamples] = roundedSamples(a.caSamples);
    values[adjust_slot::bokehRadius] = clamped(a.bokehRadius, 0, 1);
    values[adjust_slot::bokehTilt] = float(a.bokehTilt * kRadians);
    values[adjust_slot::bokehFocusArea] = clamped(a.bokehFocusArea, 0, 1);
    values[adjust_slot::bokehFocusX] = clamped(a.bokehFocusX, 0, 1);
    values[adjust_slot::bokehFocusY] = clamped(a.bokehFocusY, 0, 1);
    values[adjust_slot::invert] = float(a.invert);
    values[adjust_slot::posterize] = float(a.posterizeLevels);
    values[adjust_slot::threshold] = float(a.threshold);
    values[adjust_slot::hueShift] = float(a.hueShift);
    values[adjust_slot::saturation] = clamped(a.saturation, -1, 1);
    const auto [inner, outer] = vignetteEdges(a.vignetteMidpoint, a.vignetteFeather);
    values[adjust_slot::vignetteInner] = float(inner);
    values[adjust_slot::vignetteOuter] = float(outer);
    values[adjust_slot::vignetteRoundness] = clamped(a.vignetteRoundness, -1, 1);
    values[adjust_slot::grainRoughness] = clamped(a.grainRoughness, 0, 1);
    values[adjust_slot::texture] = clamped(a.texture, -1, 1);
    values[adjust_slot::dehaze] = clamped(a.dehaze, -1, 1);
    values[adjust_slot::shadowTint] = a.calibration ? clamped(a.calibration->shadowTint, -1, 1) : 0;
}

}  // namespace

std::array<float, 37> selectiveColorUniforms(const SelectiveColor& value) {
    std::array<float, 37> out{};
    const std::array<const std::array<double, 9>*, 4> lists{&value.c, &value.m, &value.y, &value.k};
    for (int list = 0; list < 4; ++list)
        for (int i = 0; i < 9; ++i) out[9 * list + i] = float((*lists[list])[i]);
    out[36] = value.mode == SelectiveColorMode::absolute ? 1 : 0;
    return out;
}

std::array<float, 9> blackWhiteUniforms(const BlackWhiteMix& value) {
    std::array<float, 9> out{};
    out[0] = clamped(value.amount, 0, 1);
    for (int i = 0; i < 8; ++i) out[1 + i] = clamped(value.w[i], -1, 1);
    return out;
}

std::array<float, 11> splitToneUniforms(const SplitTone& value) {
    std::array<float, 11> out{};
    putColor(out.data(), value.s);
    putColor(out.data() + 3, value.m);
    putColor(out.data() + 6, value.h);
    out[9] = float(value.strength);
    out[10] = float(value.balance);
    return out;
}

std::array<float, 8> splitToneExtraUniforms(const SplitTone& value) {
    constexpr float kGrey = 128.0f / 255.0f;
    std::array<float, 8> out{float(value.sLum), float(value.mLum), float(value.hLum)};
    putColor(out.data() + 3, value.g);
    for (int i = 3; i < 6; ++i) out[i] -= kGrey;
    out[6] = float(value.gLum);
    out[7] = float(value.blending);
    return out;
}

std::array<float, 9> colorOverlayUniforms(const ColorOverlay& value) {
    std::array<float, 9> out{};
    putColor(out.data(), value.start);
    putColor(out.data() + 3, value.end);
    out[6] = float(value.angle * 3.1415926535 / 180);
    out[7] = float(value.opacity);
    out[8] = float(static_cast<int>(value.blend));
    return out;
}

std::array<float, 20> gradientMapUniforms(const GradientMap& value) {
    std::array<float, 20> out{};
    const std::vector<GradientMapStop> stops = value.sortedStops();
    if (stops.empty()) return out;
    for (std::size_t i = 0; i < GradientMap::kMaxStopsInUse; ++i) {
        const GradientMapStop& stop = stops[std::min(i, std::min(stops.size(), GradientMap::kMaxStopsInUse) - 1)];
        out[i] = float(stop.p);
        out[5 + i] = channel(stop.c, 16);
        out[10 + i] = channel(stop.c, 8);
        out[15 + i] = channel(stop.c, 0);
    }
    return out;
}

std::array<float, 24> colorMixerUniforms(const ColorMixer& value) {
    std::array<float, 24> out{};
    for (int i = 0; i < 8; ++i) {
        out[i] = float(value.h[i]);
        out[8 + i] = float(value.s[i]);
        out[16 + i] = float(value.l[i]);
    }
    return out;
}

std::optional<std::array<double, 9>> calibrationMatrix(const CameraCalibration& value) {
    const std::array<double, 6> moves{value.rH, value.rS, value.gH, value.gS, value.bH, value.bS};
    if (std::all_of(moves.begin(), moves.end(), [](double v) { return std::abs(v) < kActive; })) return std::nullopt;
    std::array<std::array<double, 3>, 3> primaries{};
    for (int p = 0; p < 3; ++p) {
        const double h = std::clamp(moves[2 * p], -1.0, 1.0), s = std::clamp(moves[2 * p + 1], -1.0, 1.0);
        const double hue = std::fmod(std::fmod(120.0 * p + 30 * h, 360.0) + 360.0, 360.0);
        const double fade = 1 - std::abs(std::fmod(hue / 60, 2.0) - 1);
        const int sector = std::min(5, int(hue / 60));
        // Per 60-degree sector: the channel at full, the one fading, the one at zero.
        constexpr int kOrder[6][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}};
        std::array<double, 3> rgb{};
        rgb[kOrder[sector][0]] = 1;
        rgb[kOrder[sector][1]] = std::round(fade * 255) / 255;
        rgb[kOrder[sector][2]] = 0;
        const double t = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2], u = 0.5 * s + 1;
        for (int c = 0; c < 3; ++c) primaries[p][c] = t + (rgb[c] - t) * u;
    }
    std::array<double, 9> out{};
    for (int row = 0; row < 3; ++row) {
        const double sum = primaries[0][row] + primaries[1][row] + primaries[2][row];
        for (int p = 0; p < 3; ++p)
            out[3 * row + p] = std::abs(sum) < kActive ? primaries[p][row] : primaries[p][row] / sum;
    }
    return out;
}

std::optional<std::array<double, 9>> multiply3x3(const std::optional<std::array<double, 9>>& a,
                                                 const std::optional<std::array<double, 9>>& b) {
    if (!a) return b;
    if (!b) return a;
    std::array<double, 9> out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[3 * i + j] = (*a)[3 * i] * (*b)[j] + (*a)[3 * i + 1] * (*b)[3 + j] + (*a)[3 * i + 2] * (*b)[6 + j];
    return out;
}

std::pair<double, double> vignetteEdges(double midpoint, double feather) {
    if (std::abs(midpoint - 0.5) < kActive && std::abs(feather - 0.5) < kActive) return {0.5, 1.0};
    midpoint = std::clamp(midpoint, 0.0, 1.0);
    feather = std::clamp(feather, 0.0, 1.0);
    const double centre = (midpoint - 0.5) * 0.5 + 0.75, half = (feather * 0.9 + 0.05) / 2;
    const double inner = centre - half;
    return {inner, std::max(centre + half, inner + 0.001)};
}

std::vector<float> adjustmentUniforms(const ImageAdjustments& a, QSizeF size, bool hasLut, double lutIntensity,
                                      double lutConstant, bool hasCurves) {
    std::vector<float> values(kAdjustmentUniformCount, 0.0f);
    values[adjust_slot::size] = float(size.width());
    values[adjust_slot::size + 1] = float(size.height());
    const ColorMatrix matrix = composedMatrixFor(a, false);
    for (int i = 0; i < 20; ++i) values[adjust_slot::matrix + i] = float(matrix[i]);
    const std::array<double, 10> tones{a.exposure,  a.highlights, a.shadows,        a.whites,    a.blacks,
                                       a.sharpness, a.vignette,   a.grainIntensity, a.grainSize, a.chromaticAberration};
    for (int i = 0; i < 10; ++i) values[adjust_slot::exposure + i] = float(tones[i]);
    values[adjust_slot::lutIntensity] = hasLut && lutIntensity > 0 ? clamped(lutIntensity, 0, 1) : 0;
    values[adjust_slot::lutConstant] = float(lutConstant);
    values[adjust_slot::hasCurves] = hasCurves ? 1 : 0;
    values[adjust_slot::vibrance] = float(a.vibrance);
    values[adjust_slot::clarity] = float(a.clarity);
    putBlocks(values, a);
    putEffects(values, a);
    return values;
}

}  // namespace vd
