#include "ui/showcase/screen_source/showcase_media_files.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace vd {

std::string showcaseFileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool showcaseIsRegularFile(const std::string& path) {
    if (path.empty()) return false;
    const QFileInfo info(QString::fromStdString(path));
    return info.exists() && info.isFile();
}

bool showcasePictureWithinCaps(const std::string& path) {
    if (!showcaseIsRegularFile(path)) return false;
    const QFileInfo info(QString::fromStdString(path));
    if (info.size() > kShowcaseMaxPictureFileBytes) return false;
    QImageReader reader(info.filePath());
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() &&
           static_cast<int64_t>(size.width()) * size.height() <= kShowcaseMaxPicturePixels;
}

QImage showcaseReadPictureAtWidth(const std::string& path, int decodeWidth) {
    if (!showcaseIsRegularFile(path)) return {};
    const QFileInfo info(QString::fromStdString(path));
    if (info.size() > kShowcaseMaxPictureFileBytes) return {};
    QImageReader reader(info.filePath());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    if (static_cast<int64_t>(size.width()) * size.height() > kShowcaseMaxPicturePixels) return {};
    if (decodeWidth > 0 && size.width() > decodeWidth) {
        const auto height =
            std::max<int64_t>(1, std::llround(static_cast<double>(decodeWidth) * size.height() / size.width()));
        reader.setScaledSize(QSize(decodeWidth, static_cast<int>(std::min<int64_t>(height, 1 << 15))));
    }
    QImage picture = reader.read();
    return picture;
}

}  // namespace vd
