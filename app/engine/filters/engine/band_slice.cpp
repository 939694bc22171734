/*
 * Translates between image rows and positions in a band's own bytes.
 */
#include "engine/filters/engine/band_slice.h"

#include <algorithm>

namespace vd {

qsizetype BandSlice::rowStart(int y) const {
    // Clamps to the image, not the slice: y must still land on a held row.
    const int clamped = std::clamp(y, 0, std::max(0, height - 1));
    return qsizetype(clamped - sliceStart) * width;
}

std::pair<int, int> BandSlice::sliceRows() const {
    const qsizetype rowBytes = qsizetype(width) * 4;
    return {sliceStart, sliceStart + int(rowBytes > 0 ? bytes.size() / rowBytes : 0)};
}

}  // namespace vd
