// Fitting a video frame to a device screen: cutting the cover crop out of RGBA bytes, off the UI
// thread, and choosing the size to decode a source at so the visible part stays within live limits.
#pragma once

#include "framework/async/task.h"
#include "framework/channels/encodable_value.h"
#include "services/showcase/renderer/showcase_cover_pixels.h"

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <memory>
#include <span>

namespace vd {

// The crop rectangle of a width × height frame of tightly packed RGBA, as tightly packed RGBA.
// Throws std::invalid_argument when the crop leaves the frame or the bytes are too few for it.
QByteArray cropRgba(std::span<const uint8_t> rgba, int width, int height, const QRect& crop);

// The cover crop for aspect of a width × height frame, cut on a thread of the crops' own: what a
// video screen uploads. The bytes are only read.
Task<ShowcaseCoverPixels> showcaseVideoCover(std::shared_ptr<const EncodableBytes> rgba, int width, int height,
                                             double aspect);

// The longest edge to decode a source at so that the longer side of its cover crop is at most
// maxEdge and the whole frame at most maxPixels (0: no pixel limit); 0 means full size.
int64_t showcaseDecodeMaxEdge(int64_t maxEdge, int64_t maxPixels, int64_t sourceWidth, int64_t sourceHeight,
                              double aspect);

}  // namespace vd
