/*
 * Tries the argument as an existing path first, then as a URL, and falls back to the path.
 */
#include "runner/open_argument.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace vd {

OpenArgument classifyOpenArgument(const QString& argument, const QString& workingDirectory) {
    const QString path = QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(argument));
    if (QFileInfo::exists(path)) return {OpenArgument::Kind::File, path};
    const QUrl url(argument, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) {
        if (url.isLocalFile()) return {OpenArgument::Kind::File, QDir::cleanPath(url.toLocalFile())};
        return {OpenArgument::Kind::Link, url.toString(QUrl::FullyEncoded)};
    }
    // A plain name such as new.png has no scheme, so a missing file still comes back as an
    // absolute path.
    return {OpenArgument::Kind::File, path};
}

}  // namespace vd
