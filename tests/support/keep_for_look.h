// Pictures a test makes for a person to look at: kept only when VD_KEEP_RENDER names a folder.
#pragma once

#include <QImage>
#include <QString>

namespace vd::test {

// Saves image as <VD_KEEP_RENDER>/<name>.png when that variable is set.
inline void keepForLook(const QImage& image, const QString& name) {
    if (const QString folder = qEnvironmentVariable("VD_KEEP_RENDER"); !folder.isEmpty())
        image.save(folder + "/" + name + ".png");
}

}  // namespace vd::test
