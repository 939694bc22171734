/*
 * Turns picture paths into file names, file checks and decoded images, where a file that fails a
 * check or the decoding yields a null image.
 */
#include "ui/showcase/screen_source/showcase_media_files.h"

#include "engine/image/decode/srgb_decode.h"
#include "framework/async/task.h"
#include "ui/showcase/screen_source/showcase_picture_previews.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// Parameters are taken by value because the coroutine can outlive the call. owner is tested after
// the wait, so landed never runs for a deleted owner, nor for a null one.
Task<void> readLater(QPointer<QObject> owner, std::string path, int decodeWidth, std::function<void(QImage)> landed) {
    Task<QImage> reading = ShowcasePicturePreviews::instance().at(std::move(path), decodeWidth);
    QImage picture = co_await reading;
    if (owner) landed(std::move(picture));
}

}  // namespace

std::string showcaseFileNameOf(const std::string& path) {
    // Either kind of slash counts, and a path that ends in one gives an empty name.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool showcaseIsRegularFile(const std::string& path) {
    if (path.empty()) return false;
    const QFileInfo info(QString::fromStdString(path));
    return info.exists() && info.isFile();
}

QImage showcaseReadPictureAtWidth(const std::string& path, int decodeWidth) {
    if (!showcaseIsRegularFile(path)) return {};
    const QFileInfo info(QString::fromStdString(path));
    if (info.size() > kShowcaseMaxPictureFileBytes) return {};
    const QSize size = decodedSizeOfFile(info.filePath());
    if (!size.isValid() || size.isEmpty()) return {};
    DecodeOptions options;
    options.maxPixels = kShowcaseMaxPicturePixels;
    // Only shrinks: asked for 64, a picture 512 wide is decoded at 64, while one 48 wide keeps its
    // width. A decodeWidth of 0 sets no target.
    if (decodeWidth > 0 && size.width() > decodeWidth) options.targetWidth = decodeWidth;
    try {
        return decodeImageFileSrgbSync(info.filePath(), options);
    } catch (const ImageDecodeError&) {
        return {};
    }
}

void showcaseReadPictureLater(QObject* owner, std::string path, int decodeWidth,
                              std::function<void(QImage)> landed) {
    static_cast<void>(readLater(QPointer<QObject>(owner), std::move(path), decodeWidth, std::move(landed)));
}

}  // namespace vd
