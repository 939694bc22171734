/*
 * Converts colours between D50-relative XYZ, Lab, the [0, 1] values that lookup tables take and
 * give, and sRGB, and measures the CIEDE2000 distance between two Lab colours. XYZ is the meeting
 * point: sRGB enters and leaves through it, and Lab is reached from it. Lab then passes through a
 * normalising pair whose scale depends on the table's encoding. The Lab and normalising functions
 * overwrite their three-value argument, so a caller that still needs the input must keep a copy.
 */
#include "engine/color/icc/icc_pcs.h"

#include "core/graphics/srgb_transfer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;
constexpr double kToXyz[9] = {0.4360747, 0.3850649, 0.1430804, 0.2225045, 0.7168786,
                              0.0606169, 0.0139322, 0.0971045, 0.7141733};
constexpr double kToSrgb[9] = {3.1338561, -1.6168667, -0.4906146, -0.9787684, 1.9161415,
                               0.033454,  0.0719453,  -0.2289914, 1.4052427};

// Below the threshold a straight line replaces the cube root, whose slope would grow without bound
// near zero. The two branches meet at t = 216/24389, where both give 6/29, about 0.2069.
double labF(double t) {
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

// Testing the cube rather than t puts the switch at the same point as in labF, so the two
// functions undo each other on both branches. For example, t = 16/116 takes the linear branch and
// gives 0.
double labInverse(double t) {
    const double cube = t * t * t;
    return cube > kEpsilon ? cube : (116.0 * t - 16.0) / kKappa;
}

double clampUnit(double v) {
    return std::clamp(v, 0.0, 1.0);
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

double hueDegrees(double b, double a) {
    // A neutral colour has no hue, so it is given 0; deltaE2000 relies on this when it sums two
    // hues.
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = std::atan2(b, a) * 180.0 / std::numbers::pi;
    return h < 0 ? h + 360.0 : h;
}

}  // namespace

void xyzToLab(double* v) {
    // All three terms are computed before v is overwritten, because a and b each need two of them.
    // The D50 white itself gives (100, 0, 0).
    const double fx = labF(v[0] / kD50[0]), fy = labF(v[1] / kD50[1]), fz = labF(v[2] / kD50[2]);
    v[0] = 116.0 * fy - 16.0;
    v[1] = 500.0 * (fx - fy);
    v[2] = 200.0 * (fy - fz);
}

void labToXyz(double* v) {
    const double fy = (v[0] + 16.0) / 116.0, fx = v[1] / 500.0 + fy, fz = fy - v[2] / 200.0;
    v[0] = labInverse(fx) * kD50[0];
    v[1] = labInverse(fy) * kD50[1];
    v[2] = labInverse(fz) * kD50[2];
}

void pcsNormToLab(double* v, LutEncoding encoding) {
    if (encoding == LutEncoding::legacy16) {
        // In this encoding L = 100 sits at 65280/65535, about 0.9961, so an input of 1.0 decodes
        // to about 100.39. For a and b, zero sits at 128 × 256 / 65535.
        v[0] = v[0] * 65535.0 / 65280.0 * 100.0;
        v[1] = v[1] * 65535.0 / 256.0 - 128.0;
        v[2] = v[2] * 65535.0 / 256.0 - 128.0;
    } else {
        v[0] = v[0] * 100.0;
        v[1] = v[1] * 255.0 - 128.0;
        v[2] = v[2] * 255.0 - 128.0;
    }
}

void labToPcsNorm(double* v, LutEncoding encoding) {
    if (encoding == LutEncoding::legacy16) {
        v[0] = clampUnit(v[0] / 100.0 * 65280.0 / 65535.0);
        v[1] = clampUnit((v[1] + 128.0) * 256.0 / 65535.0);
        v[2] = clampUnit((v[2] + 128.0) * 256.0 / 65535.0);
    } else {
        v[0] = clampUnit(v[0] / 100.0);
        v[1] = clampUnit((v[1] + 128.0) / 255.0);
        v[2] = clampUnit((v[2] + 128.0) / 255.0);
    }
}

void xyzToPcsNorm(double* v) {
    // An XYZ value of 1.0 is stored as 32768 of 65535, about 0.50001, which leaves room for values
    // up to just under 2 before the clamp acts.
    for (int k = 0; k < 3; ++k) v[k] = clampUnit(v[k] * 32768.0 / 65535.0);
}

void srgbToXyzD50(double* out, double r, double g, double b) {
    const double linear[3] = {srgbToLinear(r), srgbToLinear(g), srgbToLinear(b)};
    // The rows sum to about 0.9642, 1 and 0.8252, so sRGB white lands on D50 white without a
    // separate adaptation step.
    for (int row = 0; row < 3; ++row)
        out[row] = kToXyz[row * 3] * linear[0] + kToXyz[row * 3 + 1] * linear[1] + kToXyz[row * 3 + 2] * linear[2];
}

void xyzD50ToSrgb(const double* xyz, double* out) {
    double linear[3];
    for (int row = 0; row < 3; ++row)
        linear[row] =
            clampUnit(kToSrgb[row * 3] * xyz[0] + kToSrgb[row * 3 + 1] * xyz[1] + kToSrgb[row * 3 + 2] * xyz[2]);
    for (int k = 0; k < 3; ++k) out[k] = linearToSrgb(linear[k]);
}

double deltaE2000(double l1, double a1, double b1, double l2, double a2, double b2) {
    constexpr double k25pow7 = 6103515625.0;
    const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    const double cBar7 = std::pow(cBar, 7);
    // The factor stretches a for colours of low chroma: g is 0.5 at zero chroma and falls towards
    // 0 as the mean chroma passes well beyond 25.
    const double g = 0.5 * (1.0 - std::sqrt(cBar7 / (cBar7 + k25pow7)));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    const double h1p = hueDegrees(b1, a1p), h2p = hueDegrees(b2, a2p);
    // When either chroma is zero, the mean hue stays the plain sum: the neutral colour contributes
    // 0, so the sum is the other colour's hue.
    double dhp = 0.0, hBarP = h1p + h2p;
    if (c1p * c2p != 0.0) {
        dhp = h2p - h1p;
        // Hues wrap at 360, so the shorter way round is taken. For h1p = 350 and h2p = 10, the
        // difference of -340 becomes 20, and the sum of 360 becomes 0, giving a mean hue of 0
        // rather than 180.
        if (dhp > 180.0) dhp -= 360.0;
        else if (dhp < -180.0) dhp += 360.0;
        if (std::abs(h1p - h2p) > 180.0) hBarP += hBarP < 360.0 ? 360.0 : -360.0;
        hBarP /= 2.0;
    }
    const double dLp = l2 - l1, dCp = c2p - c1p;
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(radians(dhp / 2.0));
    const double lBar = (l1 + l2) / 2.0, cBarP = (c1p + c2p) / 2.0;
    const double t = 1.0 - 0.17 * std::cos(radians(hBarP - 30.0)) + 0.24 * std::cos(radians(2.0 * hBarP)) +
                     0.32 * std::cos(radians(3.0 * hBarP + 6.0)) - 0.20 * std::cos(radians(4.0 * hBarP - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hBarP - 275.0) / 25.0, 2));
    const double cBarP7 = std::pow(cBarP, 7);
    const double rC = 2.0 * std::sqrt(cBarP7 / (cBarP7 + k25pow7));
    const double lShift = (lBar - 50.0) * (lBar - 50.0);
    const double sL = 1.0 + 0.015 * lShift / std::sqrt(20.0 + lShift);
    const double sC = 1.0 + 0.045 * cBarP;
    const double sH = 1.0 + 0.015 * cBarP * t;
    const double rT = -std::sin(radians(2.0 * dTheta)) * rC;
    const double l = dLp / sL, c = dCp / sC, h = dHp / sH;
    // The cross term couples chroma and hue around a mean hue of 275 degrees. Its factor stays
    // within ±1.74, below the 2 at which the sum under the root could turn negative.
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

}  // namespace vd
