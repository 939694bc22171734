#include "runner/services/white_balance.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

constexpr double kMinKelvin = 1667;
constexpr double kMaxKelvin = 25000;
constexpr double kTintScale = 3000;

struct Uv {
    double u = 0;
    double v = 0;
};

// The black-body locus in CIE 1960 uv (Krystek's rational approximation).
Uv planckian(double kelvin) {
    const double t = kelvin;
    return {
        (0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t * t) / (1 + 8.42420235e-4 * t + 7.08145163e-7 * t * t),
        (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t * t) / (1 - 2.89741816e-5 * t + 1.61456053e-7 * t * t)};
}

// The unit normal of the locus at kelvin, pointing above it (towards green).
Uv locusNormal(double kelvin) {
    const Uv a = planckian(kelvin - 1), b = planckian(kelvin + 1);
    const double du = b.u - a.u, dv = b.v - a.v;
    const double length = std::hypot(du, dv);
    Uv normal{-dv / length, du / length};
    if (normal.v < 0) normal = {-normal.u, -normal.v};
    return normal;
}

std::array<double, 3> xyzFromUv(const Uv& uv) {
    const double d = 2 * uv.u - 8 * uv.v + 4;
    const double x = 3 * uv.u / d, y = 2 * uv.v / d;
    return {x / y, 1.0, (1 - x - y) / y};
}

Uv uvFromXyz(const std::array<double, 3>& xyz) {
    const double d = xyz[0] + 15 * xyz[1] + 3 * xyz[2];
    return {4 * xyz[0] / d, 6 * xyz[1] / d};
}

std::array<double, 3> times(const CameraMatrix& m, const std::array<double, 3>& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

CameraMatrix inverse(const CameraMatrix& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    CameraMatrix r{};
    if (std::abs(det) < 1e-12) return srgbCameraMatrix();
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

}  // namespace

CameraMatrix srgbCameraMatrix() {
    return {
        {{3.2404542, -1.5371385, -0.4985314}, {-0.9692660, 1.8760108, 0.0415560}, {0.0556434, -0.2040259, 1.0572252}}};
}

ChannelMultipliers multipliersFor(const WhiteBalance& balance, const CameraMatrix& camera) {
    const double kelvin = std::clamp(balance.temperature, kMinKelvin, kMaxKelvin);
    const Uv locus = planckian(kelvin);
    const Uv normal = locusNormal(kelvin);
    const double duv = balance.tint / kTintScale;
    const Uv white{locus.u + normal.u * duv, locus.v + normal.v * duv};
    const std::array<double, 3> response = times(camera, xyzFromUv(white));
    ChannelMultipliers multipliers{};
    for (int c = 0; c < 3; ++c) multipliers[c] = response[c] > 1e-9 ? response[1] / response[c] : 1;
    return multipliers;
}

WhiteBalance whiteBalanceFor(const ChannelMultipliers& multipliers, const CameraMatrix& camera) {
    std::array<double, 3> response{};
    for (int c = 0; c < 3; ++c) response[c] = multipliers[c] > 1e-9 ? 1 / multipliers[c] : 1;
    const Uv white = uvFromXyz(times(inverse(camera), response));
    // Nearest point of the locus: a coarse walk in mireds, then a golden-section refinement.
    auto distance = [&](double kelvin) {
        const Uv p = planckian(kelvin);
        return std::hypot(white.u - p.u, white.v - p.v);
    };
    double best = kMinKelvin;
    for (double mired = 1e6 / kMaxKelvin; mired <= 1e6 / kMinKelvin; mired += 5)
        if (distance(1e6 / mired) < distance(best)) best = 1e6 / mired;
    double low = std::max(kMinKelvin, 1e6 / (1e6 / best + 5)), high = std::min(kMaxKelvin, 1e6 / (1e6 / best - 5));
    for (int i = 0; i < 60; ++i) {
        const double a = high - (high - low) * 0.618, b = low + (high - low) * 0.618;
        if (distance(a) < distance(b))
            high = b;
        else
            low = a;
    }
    const double kelvin = (low + high) / 2;
    const Uv locus = planckian(kelvin);
    const Uv normal = locusNormal(kelvin);
    const double duv = (white.u - locus.u) * normal.u + (white.v - locus.v) * normal.v;
    return {kelvin, duv * kTintScale};
}

}  // namespace vd
