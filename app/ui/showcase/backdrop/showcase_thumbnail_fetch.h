// Small pictures of remote stock photos for the pickers' tiles. The addresses come from the
// backend, so only https is fetched, the body is capped, and the picture is decoded straight to
// the tile's width after its header has shown a bounded pixel count.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace vd {

inline constexpr qint64 kShowcaseThumbnailMaxBytes = 8 * 1024 * 1024;
inline constexpr qint64 kShowcaseThumbnailMaxPixels = 40'000'000;

// Only https addresses with a host.
bool showcaseThumbnailAddressAllowed(const QString& address);

// The picture in `bytes` decoded `width` pixels wide (the height keeps its proportion); none when
// it is not a picture, its header gives no size, or it holds more than the pixel cap.
std::optional<QImage> showcaseDecodeThumbnail(const QByteArray& bytes, int width);

// Fetches, then decodes on a worker; none for a refused address or any failure. Results are
// cached by address and width for the process.
Task<std::optional<QImage>> showcaseFetchThumbnail(QString address, int width);

}  // namespace vd
