/*
 * Tries the possible start folders in order and takes the first that is a folder on disk, with the
 * home folder as the last resort that is returned unchecked.
 */
#include "ui/file_panels/panel_start_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vd {
namespace {

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

std::optional<QStandardPaths::StandardLocation> locationOf(PanelFolderKind kind) {
    switch (kind) {
        case PanelFolderKind::pictures:
            return QStandardPaths::PicturesLocation;
        case PanelFolderKind::videos:
            return QStandardPaths::MoviesLocation;
        case PanelFolderKind::home:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::string panelStartFolder(const std::optional<std::string>& remembered, PanelFolderKind kind) {
    // A remembered path that is empty, gone or now names a file falls through to the kind's own
    // folder; the home kind has none and goes on to the last line.
    if (remembered && isFolder(QString::fromStdString(*remembered))) return *remembered;
    if (const auto location = locationOf(kind)) {
        // Without a user-dirs entry the toolkit names "~/Pictures" whether or not it exists.
        const QString folder = QStandardPaths::writableLocation(*location);
        if (isFolder(folder)) return folder.toStdString();
    }
    return QDir::homePath().toStdString();
}

}  // namespace vd
