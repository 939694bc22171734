// Fitting a video frame to a device screen: cutting the cover crop out of RGBA bytes and choosing
// the size to decode a source at so the visible part stays within live limits.
#pragma once

#include <QByteArray>
#include <QRect>

#include <cstdint>

namespace vd {

// The crop rectangle of a width × height frame of tightly packed RGBA, as tightly packed RGBA.
// The whole-frame crop hands back the same buffer. Throws std::invalid_argument when the crop
// leaves the frame or the bytes are too few for it.
QByteArray cropRgba(const QByteArray& rgba, int width, int height, const QRect& crop);

// The longest edge to decode a source at so that the longer side of its cover crop is at most
// maxEdge and the whole frame at most maxPixels (0: no pixel limit); 0 means full size.
int64_t showcaseDecodeMaxEdge(int64_t maxEdge, int64_t maxPixels, int64_t sourceWidth, int64_t sourceHeight,
                              double aspect);

}  // namespace vd
