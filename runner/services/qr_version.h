// The version of a found QR symbol, which the barcode reader does not report: the module
// grid (17 + 4 × version modules a side) whose finder and timing patterns best match the
// picture inside the symbol's corners.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vd {

struct PointF {
    double x = 0;
    double y = 0;
};

// luminance: width × height bytes. corners: the symbol's outer corners, top-left, top-right,
// bottom-right, bottom-left. Answers 1 to 40, or 0 when no grid matches well.
int estimateQrVersion(std::span<const uint8_t> luminance, int width, int height, const std::array<PointF, 4>& corners);

}  // namespace vd
