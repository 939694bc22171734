// Smart Blur's mean where every colour passes and the grid stays put, as Smart Sharpen's lens
// removal asks: the sum of a fixed grid of bilinear taps is a row of weights across and one down,
// each a handful of texels, so it runs in two passes whatever the radius. Transparent taps beside
// an opaque centre add nothing to the sum (their colour is 0) and are left out of the count, from
// a mask of the grid's transparent columns per row, only in bands that hold a transparent pixel.
// The same taps and counts as the smart blur program, summed in another order.
#pragma once

#include <cstdint>

namespace vd {

struct BandSlice;

struct GridMeanSettings {
    float radius = 0;  // pixels
    int half = 1;      // the grid's half size in taps
};

// The rows a band reads above and below its own.
int gridMeanHalo(const GridMeanSettings& settings);
// Writes the band's own rows, packed.
void gridMeanRows(const BandSlice& slice, const GridMeanSettings& settings, std::uint8_t* rows);

}  // namespace vd
