#include "framework/assets/asset_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace vd {

QString assetsDir() {
    const QString overridden = qEnvironmentVariable("VIRELDECK_ASSETS_DIR");
    if (!overridden.isEmpty()) return QDir::cleanPath(overridden);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../assets"));
}

QString assetPath(const QString& relative) {
    return QDir(assetsDir()).filePath(relative);
}

}  // namespace vd
