#include "support/test_paths.h"

#include <QDir>
#include <QFileInfo>

namespace vd::test {

QString buildPath(const QString& relative) {
    // /proc/self/exe rather than the application's folder: it answers before QCoreApplication exists.
    static const QDir root(QDir::cleanPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                                           QStringLiteral("/" VD_BUILD_ROOT_FROM_EXECUTABLE)));
    return root.filePath(relative);
}

QString outputDir(const QString& suite) {
    const QString dir = buildPath(QStringLiteral(VD_ASSETS_BUILD_DIR "/../test_output/") + suite);
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

QString assetsDir() {
    return buildPath(QStringLiteral(VD_ASSETS_BUILD_DIR));
}

}  // namespace vd::test
