// Pictures and videos a test makes for a person to look at: kept only when VD_KEEP_RENDER names a
// folder.
#pragma once

#include <QFile>
#include <QImage>
#include <QString>

namespace vd::test {

// Saves image as <VD_KEEP_RENDER>/<name>.png when that variable is set.
inline void keepForLook(const QImage& image, const QString& name) {
    if (const QString folder = qEnvironmentVariable("VD_KEEP_RENDER"); !folder.isEmpty())
        image.save(folder + "/" + name + ".png");
}

// Copies a file the test made (a video) as <VD_KEEP_RENDER>/<fileName> when that variable is set.
inline void keepFileForLook(const QString& path, const QString& fileName) {
    if (const QString folder = qEnvironmentVariable("VD_KEEP_RENDER"); !folder.isEmpty()) {
        QFile::remove(folder + "/" + fileName);
        QFile::copy(path, folder + "/" + fileName);
    }
}

}  // namespace vd::test
