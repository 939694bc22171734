// Reading the pictures that wells and thumbnails show. Their paths come from presets, projects
// and tools as well as from the user, so only regular files are opened, and a file too large or a
// picture with too many pixels is not decoded at all.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>

class QObject;

namespace vd {

inline constexpr int64_t kShowcaseMaxPictureFileBytes = 256LL * 1024 * 1024;
inline constexpr int64_t kShowcaseMaxPicturePixels = 100LL * 1000 * 1000;

// The last segment of the path after "/" or "\".
std::string showcaseFileNameOf(const std::string& path);

// Whether a regular file (after links) is at the path now; any error counts as no.
bool showcaseIsRegularFile(const std::string& path);

// The picture decoded at decodeWidth pixels wide (its height following its proportions; never
// scaled up), or a null image when the file is not a regular file, is over the caps or cannot be
// decoded.
QImage showcaseReadPictureAtWidth(const std::string& path, int decodeWidth);

// The same on a worker, so the window never waits for a decode, and kept for the last few files
// (ShowcasePicturePreviews): `landed` hears the picture on the calling thread, unless `owner` has
// gone by then.
void showcaseReadPictureLater(QObject* owner, std::string path, int decodeWidth,
                              std::function<void(QImage)> landed);

}  // namespace vd
