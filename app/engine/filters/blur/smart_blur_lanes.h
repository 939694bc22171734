// Smart Blur's selective mean on vector lanes, for grids whose taps lie a whole number of pixels
// apart, as at its defaults: every tap of a pixel then shares the pixel's bilinear weights, so a
// row of the grid's taps is eight neighbouring texels of a band's float planes, mixed, tested
// against the threshold and summed eight at a time. The same taps, tests and sums as the smart
// blur program's first pass, in another order.
#pragma once

#include <QImage>

#include <cstdint>

namespace vd {

struct BandSlice;

struct SmartGridSettings {
    float radius = 0;     // pixels
    float threshold = 0;  // levels
    int half = 1;         // the grid's half size in taps
    bool jitter = true;
    float noiseX = 0, noiseY = 0;  // where the image's top-left lies in the grain
};

// Whether the lanes draw this grid: a machine with AVX2, and taps radius / half apart a whole
// number of pixels from 1 up.
bool smartGridOnLanes(const SmartGridSettings& settings);
// The rows a band reads above and below its own.
int smartGridHalo(const SmartGridSettings& settings);
// Writes the band's own rows, packed. noise: the grain texture, premultiplied RGBA8888 (a null
// one shifts nothing off the centre of its cell).
void smartGridRows(const BandSlice& slice, const SmartGridSettings& settings, const QImage& noise,
                   std::uint8_t* rows);

}  // namespace vd
