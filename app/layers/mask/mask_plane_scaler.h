// Shrinks a mask plane as its rows arrive, top to bottom: each pixel of the result is the mean of
// the whole stored pixels its box covers, rounded to nearest. Only the result and one row of sums
// are held, so a plane read row by row from a PNG is never whole in memory.
#pragma once

#include "layers/mask/mask_codec.h"

#include <QSize>

#include <cstdint>
#include <vector>

namespace vd {

class MaskPlaneScaler {
  public:
    // `size` is at most `stored` on each side and at least one pixel.
    MaskPlaneScaler(QSize stored, QSize size);

    // The next stored row, stored.width() bytes.
    void addRow(const std::uint8_t* row);
    // The result, once every stored row was added.
    MaskPlane take();

    // A whole plane of `stored` pixels at `size`.
    static MaskPlane scaled(const QByteArray& plane, QSize stored, QSize size);

  private:
    void emitRow();

    QSize _stored;
    QSize _size;
    // Where each result column's box starts in a stored row, and one past the last.
    std::vector<int> _columnStarts;
    std::vector<std::uint64_t> _sums;
    int _row = 0;
    int _resultRow = 0;
    int _boxTop = 0;
    MaskPlane _plane;
};

}  // namespace vd
