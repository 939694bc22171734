// Smart Blur's selective mean on vector lanes: a row of the grid's taps mixed, tested against the
// threshold and summed eight at a time. Where the taps lie a whole number of pixels apart, as at
// its defaults, every tap of a pixel shares the pixel's bilinear weights and a row's taps are
// neighbouring texels of a band's float planes; other grids gather each tap's texels. The same
// taps, tests and sums as the smart blur program's first pass, in another order.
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

// Whether the lanes draw this grid: a machine with AVX2 (every grid a quality names fits them).
bool smartGridOnLanes(const SmartGridSettings& settings);
// The rows a band reads above and below its own.
int smartGridHalo(const SmartGridSettings& settings);
// Writes the band's own rows, packed. noise: the grain texture, premultiplied RGBA8888 (a null
// one shifts nothing off the centre of its cell).
void smartGridRows(const BandSlice& slice, const SmartGridSettings& settings, const QImage& noise,
                   std::uint8_t* rows);

}  // namespace vd
