#include "support/test_paths.h"

#include <QDir>
#include <QFileInfo>

namespace vd::test {

QString sourcePath(const QString& relative) {
    static const QString root = [] {
        const QString given = qEnvironmentVariable("VD_SOURCE_ROOT");
        if (given.isEmpty())
            qFatal("VD_SOURCE_ROOT is not set: run the test through ctest, or set it to the source folder");
        return given;
    }();
    return QDir(root).filePath(relative);
}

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
