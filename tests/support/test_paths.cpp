#include "support/test_paths.h"

#include <QDir>

namespace vd::test {

QString outputDir(const QString& suite) {
    const QString dir = QStringLiteral(VD_ASSETS_BUILD_DIR "/../test_output/") + suite;
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

QString assetsDir() {
    return QStringLiteral(VD_ASSETS_BUILD_DIR);
}

}  // namespace vd::test
