// Softens the steps JPEG leaves on its 8 x 8 block edges: small steps between fully opaque runs of
// four pixels across an edge are spread over the run; steps of 24 levels or more are real edges
// and stay.
#pragma once

#include <QByteArray>

namespace vd {

// bytes: packed premultiplied RGBA, changed in place. gridX, gridY: the block grid's offset,
// so that a column x is a block edge when (gridX + x) mod 8 is 0.
void deblockJpegInPlace(QByteArray& bytes, int width, int height, int gridX, int gridY);

}  // namespace vd
