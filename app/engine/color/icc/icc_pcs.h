// Conversions around the ICC profile connection space (XYZ relative to D50, CIE L*a*b*, the
// normalised forms lookup tables take and give, sRGB) and the CIEDE2000 colour difference.
// Three-value arrays hold (X, Y, Z), (L, a, b) or gamma-encoded (R, G, B) in [0, 1].
#pragma once

#include "engine/color/icc/icc_lut.h"

namespace vd {

inline constexpr double kD50[3] = {0.9642, 1.0, 0.8249};

void xyzToLab(double* v);
void labToXyz(double* v);
void pcsNormToLab(double* v, LutEncoding encoding);
// Each result clamped to [0, 1].
void labToPcsNorm(double* v, LutEncoding encoding);
void xyzToPcsNorm(double* v);
void srgbToXyzD50(double* out, double r, double g, double b);
// Clamped channel by channel in linear light, then encoded: every output lies in [0, 1].
void xyzD50ToSrgb(const double* xyz, double* out);
double deltaE2000(double l1, double a1, double b1, double l2, double a2, double b2);

}  // namespace vd
