// The band work of Reduce Noise's last step: the colour-difference planes blurred with alpha as
// weight, the luminance sharpened against its own blur, and the colour put back together.
#pragma once

#include <QByteArray>

#include <algorithm>

namespace vd {

struct BandSlice;

// BT.709 luminance of straight 0..255 values.
double luma709(double r, double g, double b);
// A straight value back into a premultiplied byte: clamped, times alpha, never above alpha.
// Rounded as lround would, for a value that cannot be negative, without a call into the maths
// library; inline, as it runs three times a pixel.
inline unsigned char premultiplyStraight(double value, int alpha) {
    const double v = std::clamp(value, 0.0, 255.0);
    return (unsigned char)std::min(alpha, int(v * alpha / 255 + 0.5));
}

// The band's rows with luminance carried in red, premultiplied: (Y a / 255, 0, 0, a).
QByteArray lumaPlaneRows(const BandSlice& slice);
// Each pixel's straight colour moved by the difference between the plane's luminance and its own.
QByteArray applyLuma(const QByteArray& image, const QByteArray& plane);
// The band's own rows with the colour difference blurred over chromaRadius and the luminance
// sharpened by sharpenAmount over sharpenRadius.
QByteArray finishNoiseRows(const BandSlice& slice, int chromaRadius, int sharpenRadius, double sharpenAmount);

}  // namespace vd
