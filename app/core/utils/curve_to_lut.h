// Turns tone curves into lookup tables: one 256-entry table per curve through a natural
// cubic spline, and the 256 RGBA pixels that apply the master curve and then each
// channel's own curve in one lookup.
#pragma once

#include <QPointF>

#include <array>
#include <cstdint>
#include <vector>

namespace vd {

using ChannelLut = std::array<uint8_t, 256>;
using CombinedToneLut = std::array<uint8_t, 1024>;

// Entry i is the curve's output level for input level i; the identity curve costs a fill.
ChannelLut buildChannelLut(const std::vector<QPointF>& curvePoints);

// Pixel i is (R[M[i]], G[M[i]], B[M[i]], 255) with M the master curve's table.
CombinedToneLut buildCombinedToneLut(const std::vector<QPointF>& master, const std::vector<QPointF>& red,
                                     const std::vector<QPointF>& green, const std::vector<QPointF>& blue);

}  // namespace vd
