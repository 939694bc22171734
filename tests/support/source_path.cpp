#include "support/source_path.h"

#include <QDir>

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

}  // namespace vd::test
