// What the band kernels of the stylize and pixelate families share: the straight copy of a
// slice, pixel access with clamped edges, the output buffer of a band, luma and rounding.
#pragma once

#include "engine/filters/engine/band_slice.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vd {

// Every pixel of the slice, halo rows included, in straight colour (alpha kept), in the slice's
// own layout so that BandSlice::rowStart indexes it.
QByteArray straightRows(const BandSlice& slice);

// The band's output rows, zeroed: width x (end - start) pixels.
inline QByteArray bandBuffer(const BandSlice& slice) {
    return QByteArray(qsizetype(slice.width) * std::max(0, slice.end - slice.start) * 4, '\0');
}

// The four bytes of pixel (x, y) of bytes laid out as the slice, both clamped to the image.
inline const std::uint8_t* pixelAt(const QByteArray& bytes, const BandSlice& slice, int x, int y) {
    const int column = std::clamp(x, 0, slice.width - 1);
    return reinterpret_cast<const std::uint8_t*>(bytes.constData()) + (slice.rowStart(y) + column) * 4;
}

// The four bytes of output pixel (x, y), y an image row of the band.
inline std::uint8_t* outputAt(QByteArray& out, const BandSlice& slice, int x, int y) {
    return reinterpret_cast<std::uint8_t*>(out.data()) + (qsizetype(y - slice.start) * slice.width + x) * 4;
}

inline int lumaOf(int r, int g, int b) { return (77 * r + 150 * g + 29 * b) >> 8; }

// 0 at or below 0 (and for NaN), 255 at or above 255, else rounded half away from zero.
inline std::uint8_t clampRound(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return std::uint8_t(std::lround(v));
}

inline bool bandIsEmpty(const BandSlice& slice) { return slice.width <= 0 || slice.end <= slice.start; }

}  // namespace vd
